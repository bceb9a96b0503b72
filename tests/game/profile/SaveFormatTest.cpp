// Each save file read from bytes laid out by hand, then written back: the
// bytes must come out the same, so files of one build read in any other.
// Shop states an earlier build wrote, with the rival's race in each of its
// phases, come back the same too.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <memory>

#include "game/gui/RewardAlertSystemGui.h"
#include "game/main/GameApplication.h"
#include "game/records/TypeEntity.h"
#include "tests/game/profile/ProfileFixture.h"
#include "tests/game/profile/SaveFixtures.h"
#include "tests/game/profile/TestLevel.h"

namespace ProfileTest {
namespace {

// One file format: build gives the bytes, load reads them through the game and checks some values,
// save writes them again. An ASSERT that fails inside load leaves only that function, and the test
// body goes on.
struct FormatCase {
  const char* name;
  std::string file;
  // Counted by hand from the field widths, apart from build, so that a slip in a fixture shows up
  // as such and not as a reading error.
  std::size_t size;  // as the layout adds up
  Bytes (*build)();
  std::function<void(ProfileFixture&)> load;
  std::function<void(ProfileFixture&)> save;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Runs while kFormats is being initialised, before any test; kUser is a compile-time constant, so
// the order of initialisation does not matter.
std::string Slot(int slot) { return "Save" + std::to_string(kUser) + "_" + std::to_string(slot) + ".dat"; }

class SaveFormat : public ProfileFixture, public testing::WithParamInterface<FormatCase> {
 protected:
  // Every case gets the same state, whichever file it reads. The level links stand in for a
  // running game: level number 5 is being played, and starting a level builds a new TestLevel.
  void SetUp() override {
    gUsersLoaded = true;
    mProfile->mUserId = kUser;
    DefineAchievements(3);
    mProfile->mLinks.mInLevel = [] { return true; };
    mProfile->mLinks.mLevelNumber = [] { return 5; };
    mProfile->mLinks.mStartLevel = [this](int) {
      // Destroys the old level first; the assignment alone would construct the new one while the
      // old one still lives.
      mLevel.reset();
      mLevel = std::make_unique<TestLevel>();
      return true;
    };
  }
  // Also runs after a failed ASSERT, so the level goes while the fixture's profile, map and
  // records still stand.
  void TearDown() override { mLevel.reset(); }

 public:
  // Public because the Level case reaches it from a lambda outside the class.
  std::unique_ptr<TestLevel> mLevel;
};

// The sizes follow the layouts. Users: 16 bytes of header, two users of 2 + 6 + 4 and a sum of 8
// give 48. ShopState: version 4, 22 kinds of 3, board choice 4, then 9, three rows of 45 and 29
// for the competition board and 17 for the money board, 264 in all.
const FormatCase kFormats[] = {
    {"Users", "Users.dat", 48, UsersFile,
     [](ProfileFixture& f) {
       ASSERT_TRUE(f.mProfile->LoadUsers(true));
       EXPECT_EQ(f.mProfile->mUserList.Count(), 2u);
       // SetUp had set id 3; the list's current player replaces it.
       EXPECT_EQ(f.mProfile->mUserId, 1u);
       EXPECT_EQ(f.mProfile->mNextUserId, 2u);
       EXPECT_EQ(f.mInfo->mPlayerName, u"def");
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mProfile->SaveUsers()); }},
    {"Settings", Slot(1), 15, SettingsFile,
     [](ProfileFixture& f) {
       ASSERT_TRUE(f.mProfile->LoadSettings(true));
       EXPECT_EQ(f.mProfile->mSoundVolume, 0.25f);
       EXPECT_EQ(f.mProfile->mMusicVolume, 0.5f);
       EXPECT_EQ(f.mProfile->mStartWindowed, 1);
       EXPECT_FALSE(gPrettyCursor);
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mProfile->SaveSettings()); }},
    {"Achievements", Slot(2), 48, AchievementsFile,
     [](ProfileFixture& f) {
       ASSERT_TRUE(f.mProfile->LoadAchievements());
       EXPECT_EQ(f.mAchievements->mTotalPrize, 300u);
       EXPECT_EQ(f.mAchievements->GetAchievement(2)->mProgress, 10u);
       // Progress 10 meets the goal of 10 that DefineAchievements gives.
       EXPECT_TRUE(f.mAchievements->GetAchievement(2)->IsCompleted());
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mAchievements->SaveProgress(f.mProfile->GetSlotFileName(2, kUser))); }},
    {"ShopState", Slot(3), 4 + 22 * 3 + 4 + 9 + 3 * 45 + 29 + 17, ShopStateFile,
     [](ProfileFixture& f) {
       ASSERT_TRUE(f.mProfile->LoadShopState());
       EXPECT_EQ(f.mCosts->GetCostPtr(TE_GARDEN)->mBoughtStep, 3);
       EXPECT_EQ(f.mCosts->GetCostPtr(TE_JUICER)->mBought, 1);
       EXPECT_EQ(f.mMap->mBoards.mCurrent, 1);
       EXPECT_EQ(f.mMap->mBoards.Compete().mCompetitors.size(), 3u);
       EXPECT_EQ(f.mMap->mBoards.Money().mMoney, 1200u);
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mProfile->SaveShopState()); }},
    {"Level", Slot(4), 24 + 2 * 13 + 12, LevelFile,
     [](ProfileFixture& f) {
       // Counted from 0, so index 4 is the level number 5 that the link reports.
       f.mProfile->mLevelIndex = 4;
       // SetUp defines ids 1 to 3 only, while the file queues 6 and 9.
       f.DefineAchievements(10);  // the queued rewards are known ones
       ASSERT_TRUE(f.mProfile->LoadLevel());
       // Take this reference only after LoadLevel, since starting the level replaces mLevel. The
       // cast holds because the test passes itself, a SaveFormat, as the fixture.
       auto& level = *static_cast<SaveFormat&>(f).mLevel;
       EXPECT_EQ(level.mFirst.mMoney, 250);
       EXPECT_EQ(level.mSecond.mTime, 0.25f);
       EXPECT_EQ(gRivalCounter, 7u);
       EXPECT_EQ(f.mRewards->mQueue, (std::vector<uint32_t>{6, 9}));
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mProfile->SaveLevel()); }},
    {"Progress", Slot(5), 289, ProgressFile,
     [](ProfileFixture& f) {
       ASSERT_TRUE(f.mProfile->LoadProgress());
       EXPECT_EQ(f.mInfo->mLevelsCompleted, 12);
       EXPECT_EQ(f.mInfo->mPlayerMoney, 4321);
       // The last completed level, index 11, holds 11 % 3 = 2; index 12 is the first without a
       // pass.
       EXPECT_EQ(f.mInfo->GetLevelPass(11), 2);
       EXPECT_EQ(f.mInfo->GetLevelPass(12), -1);
       EXPECT_EQ(f.mProfile->mPendingClip, 3);
       EXPECT_TRUE(f.mProfile->mClipFlags[5]);
       EXPECT_EQ(gMapLevelChosen, 1);
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mProfile->SaveProgress()); }},
    {"BestTimes", "Save0b.dat", 4 + 67 * 12 + 10, BestTimesFile,
     [](ProfileFixture& f) {
       ASSERT_TRUE(f.mProfile->LoadBestTimes());
       EXPECT_EQ(gTimeScores[4].mName, u"Ōlga!");
       EXPECT_EQ(gTimeScores[4].mSeconds, 5);
       EXPECT_EQ(gTimeScores[66].mMinutes, 6);
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mProfile->SaveBestTimes()); }},
};

TEST_P(SaveFormat, ReadsTheLayoutAndWritesItBackByteForByte) {
  const Bytes original = GetParam().build();
  ASSERT_EQ(original.size(), GetParam().size) << "the fixture does not add up to the layout";
  WriteFile(GetParam().file, original);
  GetParam().load(*this);
  // With the file gone, the bytes compared below can only come from the save.
  std::filesystem::remove(Folder() / GetParam().file);
  GetParam().save(*this);
  EXPECT_EQ(ReadFile(GetParam().file), original);
  // The message is evaluated only when the check fails, and then there is a report for front() to
  // return.
  EXPECT_EQ(mReports.Count(), 0u) << mReports.Reports().front();
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFormat, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

class WrittenShopState : public ProfileFixture, public testing::WithParamInterface<const char*> {};

// The save-file fuzz seeds that the game wrote, each its file's bytes behind
// one selector byte. A race saved with a cut in hand starts the cut again
// when read, so it is not among them.
TEST_P(WrittenShopState, ReadsAndWritesBackByteForByte) {
  const std::filesystem::path seed =
      std::filesystem::path(FIXTURES_DIR) / ".." / "fuzz" / "seeds" / "save_files" / GetParam();
  std::ifstream in(seed, std::ios::binary);
  const Bytes bytes(std::istreambuf_iterator<char>(in), {});
  // A seed that cannot be opened reads as empty and stops here, before begin() + 1 would step past
  // the end.
  ASSERT_GT(bytes.size(), 1u) << seed;
  const Bytes original(bytes.begin() + 1, bytes.end());
  gUsersLoaded = true;
  mProfile->mUserId = kUser;
  WriteFile(Slot(3), original);
  ASSERT_TRUE(mProfile->LoadShopState());
  // The log is checked besides the return value, so a load that reports damage fails even if it
  // returns true.
  EXPECT_FALSE(Logged("damaged")) << LogText();
  std::filesystem::remove(Folder() / Slot(3));
  ASSERT_TRUE(mProfile->SaveShopState()) << LogText();
  EXPECT_EQ(ReadFile(Slot(3)), original);
  EXPECT_EQ(mReports.Count(), 0u);
}

// The cases are listed by index, since the dot in these file names is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Seeds, WrittenShopState,
                         testing::Values("shop_money_board.dat", "shop_race_crossfade.dat", "shop_race_mid_swap.dat",
                                         "shop_race_phase0.dat", "shop_race_phase1.dat", "shop_race_phase2.dat"));

}  // namespace
}  // namespace ProfileTest

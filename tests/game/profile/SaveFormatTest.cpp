// Each save file read from bytes laid out by hand, then written back: the
// bytes must come out the same, so files of one build read in any other.
#include <functional>
#include <memory>

#include "game/gui/RewardAlertSystemGui.h"
#include "game/main/GameApplication.h"
#include "tests/game/profile/ProfileFixture.h"
#include "tests/game/profile/TestLevel.h"

namespace ProfileTest {
namespace {

constexpr uint32_t kUser = 3;

Bytes UsersFile() {
  // Two users "abc" (0) and "def" (1), the second current, next id 2.
  return ByteBuilder()
      .U32(877).U32(2).U32(2).U32(1)
      .U16(3).Utf16(u"abc").U32(0)
      .U16(3).Utf16(u"def").U32(1)
      .ByteSum()
      .Get();
}

Bytes SettingsFile() { return ByteBuilder().U32(877).F32(0.25f).F32(0.5f).U8(0).U8(1).U8(0).Get(); }

Bytes AchievementsFile() {
  return ByteBuilder().U32(877).U32(300).U32(3).U32(1).U32(4).U32(0).U32(2).U32(10).U32(1).U32(3).U32(0).U32(2).Get();
}

Bytes BoardsRecord() {
  ByteBuilder b;
  b.I32(1);                                          // the money board shows
  b.U8(0).I32(1).U32(3);                             // competition board, phase 1, 3 rows
  for (int row = 0; row < 3; ++row) {
    b.I32(10 + row).I32(0).F32(2.5f).F32(40.0f + row).F32(5).F32(20.0f * row).U8(1).F32(1).F32(0).F32(5).F32(20.0f * row).F32(0);
  }
  b.F32(10).F32(10).U8(0).F32(1).I32(-1).I32(-1).I32(2).I32(-1);
  b.U8(1).U32(5000).U32(1200).F32(1).U32(4);          // money board
  return b.Get();
}

Bytes ShopStateFile() {
  ByteBuilder b;
  b.U32(877);
  const int kinds[] = {1, 5, 10, 14, 17, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66, 130, 131, 132, 133, 134, 138};
  for (int kind : kinds) b.U16(kind == 5 ? 3 : kind == 30 ? 2 : 0).U8(kind == 30 || kind == 5 ? 1 : 0);
  return b.Append(BoardsRecord()).Get();
}

Bytes LevelFile() {
  return ByteBuilder()
      .U32(877).U32(4).U32(7)                    // level 5, rival counter 7
      .U8(1).I32(250).F32(1.5f).U32(9)           // first crate and its length
      .U8(2).I32(-3).F32(0.25f).U32(9)           // second crate
      .U32(2).U32(6).U32(9)                      // two queued rewards
      .Get();
}

Bytes ProgressFile() {
  ByteBuilder b;
  b.U32(877).U8(1).U16(12).I32(4321).I32(3).U8(1).U8(0).U8(1).U8(0).U8(0).U8(1);
  for (int level = 0; level < 67; ++level) b.I32(level < 12 ? level % 3 : -1);
  return b.Get();
}

Bytes BestTimesFile() {
  ByteBuilder b;
  b.U32(877);
  for (int level = 0; level < 67; ++level) {
    if (level == 4) {
      b.U32(5).Utf16(u"Ōlga!").I32(2).I32(5);
    } else {
      b.U32(0).I32(level / 10).I32(level % 60);
    }
  }
  return b.Get();
}

struct FormatCase {
  const char* name;
  std::string file;
  std::size_t size;  // as the layout adds up
  Bytes (*build)();
  std::function<void(ProfileFixture&)> load;
  std::function<void(ProfileFixture&)> save;
};

std::string Slot(int slot) { return "Save" + std::to_string(kUser) + "_" + std::to_string(slot) + ".dat"; }

class SaveFormat : public ProfileFixture, public testing::WithParamInterface<FormatCase> {
 protected:
  void SetUp() override {
    gUsersLoaded = true;
    mProfile->mUserId = kUser;
    DefineAchievements(3);
    mProfile->mLinks.mInLevel = [] { return true; };
    mProfile->mLinks.mLevelNumber = [] { return 5; };
    mProfile->mLinks.mStartLevel = [this](int) {
      mLevel.reset();
      mLevel = std::make_unique<TestLevel>();
    };
  }
  void TearDown() override { mLevel.reset(); }

 public:
  std::unique_ptr<TestLevel> mLevel;
};

const FormatCase kFormats[] = {
    {"Users", "Users.dat", 48, UsersFile,
     [](ProfileFixture& f) {
       ASSERT_TRUE(f.mProfile->LoadUsers(true));
       EXPECT_EQ(f.mProfile->mUserList.Count(), 2u);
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
       EXPECT_TRUE(f.mAchievements->GetAchievement(2)->IsCompleted());
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mAchievements->SaveProgress(f.mProfile->GetSlotFileName(2, kUser))); }},
    {"ShopState", Slot(3), 4 + 22 * 3 + 4 + 9 + 3 * 45 + 29 + 17, ShopStateFile,
     [](ProfileFixture& f) {
       ASSERT_TRUE(f.mProfile->LoadShopState());
       EXPECT_EQ(f.mCosts->GetCostPtr(5)->mBoughtStep, 3);
       EXPECT_EQ(f.mCosts->GetCostPtr(30)->mBought, 1);
       EXPECT_EQ(f.mMap->mBoards.mCurrent, 1);
       EXPECT_EQ(f.mMap->mBoards.mCompete.mCompetitors.size(), 3u);
       EXPECT_EQ(f.mMap->mBoards.mMoney.mMoney, 1200u);
     },
     [](ProfileFixture& f) { EXPECT_TRUE(f.mProfile->SaveShopState()); }},
    {"Level", Slot(4), 12 + 2 * 13 + 12, LevelFile,
     [](ProfileFixture& f) {
       f.mProfile->mLevelIndex = 4;
       ASSERT_TRUE(f.mProfile->LoadLevel());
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
       EXPECT_EQ(f.mInfo->GetLevelPass(11), 2);
       EXPECT_EQ(f.mInfo->GetLevelPass(12), -1);
       EXPECT_EQ(f.mProfile->mPendingClip, 3);
       EXPECT_TRUE(f.mProfile->mClipFlags[5]);
       EXPECT_EQ(gStartHintDone, 1);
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
  std::filesystem::remove(Folder() / GetParam().file);
  GetParam().save(*this);
  EXPECT_EQ(ReadFile(GetParam().file), original);
  EXPECT_EQ(mReports.Count(), 0u) << mReports.Reports().front();
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFormat, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ProfileTest

// A stray byte in a save file, followed by runs of the game that load
// everything and save on the way out: the damaged bytes stay recoverable,
// kept aside byte for byte where no later save touches them, and the good
// copy the run falls back to is not written over by the save that follows.
#include <functional>
#include <ostream>

#include "game/records/TypeEntity.h"
#include "tests/game/profile/SaveFixtures.h"
#include "tests/game/profile/TestLevel.h"

namespace ProfileTest {
namespace {

constexpr int kLevelIndex = 4;

std::string SlotOfFirstUser(int slot) { return "Save0_" + std::to_string(slot) + ".dat"; }

struct StrayByte {
  const char* name;
  std::string file;
  std::size_t offset;  // a byte whose change the reader refuses
};

void PrintTo(const StrayByte& c, std::ostream* os) { *os << c.name; }

const StrayByte kStrayBytes[] = {
    {"Users", "Users.dat", 18},                   // a name's unit: the checksum differs
    {"Settings", SlotOfFirstUser(1), 1},          // the version
    {"Achievements", SlotOfFirstUser(2), 12},     // the first record's id
    {"ShopState", SlotOfFirstUser(3), 5},         // a bought step past the last
    {"LevelInProgress", SlotOfFirstUser(4), 21},  // the records held: one unknown
    {"Progress", SlotOfFirstUser(5), 24},         // the first level's result
    {"BestTimes", "Save0b.dat", 7},               // the first name's length
};

class DamageAcrossRuns : public ProfileFixture {
 protected:
  DamageAcrossRuns() {
    DefineAchievements(3);
    Link();
    MakeUsers({u"abc"});
  }
  ~DamageAcrossRuns() override {
    mProfile.reset();
    mLevel.reset();
  }

  // The shell's hooks: a level of two crates is being played.
  void Link() {
    mProfile->mLinks.mInLevel = [] { return true; };
    mProfile->mLinks.mLevelNumber = [] { return kLevelIndex + 1; };
    mProfile->mLinks.mStartLevel = [this](int) {
      NewLevel();
      return true;
    };
    NewLevel();
  }
  void NewLevel() {
    mLevel.reset();
    mLevel = std::make_unique<TestLevel>();
  }

  // Some play, saved as the game saves it; a second time, so that the
  // first becomes the copy of every file.
  void PlayAndSaveTwice() {
    for (int round = 1; round <= 2; ++round) {
      mInfo->mLevelsCompleted = static_cast<uint16_t>(round * 3);
      mInfo->mPlayerMoney = round * 100;
      mInfo->mLevelPass[0] = round;
      mProfile->mSoundVolume = 0.25f * static_cast<float>(round);
      mLevel->mFirst.mMoney = round * 10;
      gTimeScores[0].mName = round == 1 ? u"abc" : u"abcd";
      mAchievements->GetAchievement(1)->mProgress = static_cast<uint32_t>(round);
      mCosts->GetCostPtr(TE_GARDEN)->mBoughtStep = static_cast<uint16_t>(round);
      ASSERT_TRUE(mProfile->SaveSettings());
      ASSERT_TRUE(mProfile->SaveAll());
    }
  }

  Bytes Damage(const std::string& name, std::size_t offset) {
    Bytes bytes = ReadFile(name);
    EXPECT_LT(offset, bytes.size()) << name;
    bytes[offset] ^= 0x40;
    WriteFile(name, bytes);
    return bytes;
  }

  // One run of the game: start-up reads, the menu's load, a continued
  // level, the options confirmed and the save on the way out.
  void Run() {
    mProfile.reset();
    mProfile = std::make_unique<Profile>();
    Link();
    gUsersLoaded = false;
    mProfile->LoadUsers(false);
    mProfile->LoadSettings(false);
    mProfile->LoadUsers(true);
    mProfile->LoadAll();
    mProfile->mLevelIndex = kLevelIndex;
    if (mProfile->GetSavedLevel() == kLevelIndex) mProfile->LoadLevel();
    mProfile->SaveSettings();
    mProfile->SaveAll();
  }

  std::unique_ptr<TestLevel> mLevel;
};

class StrayByteInAFile : public DamageAcrossRuns, public testing::WithParamInterface<StrayByte> {};

TEST_P(StrayByteInAFile, IsKeptAsideAndTheCopyOutlivesTheNextSave) {
  const StrayByte& c = GetParam();
  PlayAndSaveTwice();
  const Bytes copy = ReadFile(c.file + ".bak");
  const Bytes damaged = Damage(c.file, c.offset);

  Run();
  EXPECT_EQ(ReadFile(c.file + ".damaged"), damaged) << LogText();
  EXPECT_TRUE(Logged(c.file + " is damaged; kept as ")) << LogText();
  EXPECT_EQ(ReadFile(c.file + ".bak"), copy) << "the copy the run fell back to is kept";
  EXPECT_TRUE(FileThere(c.file)) << "the run's own save is written";

  Run();
  EXPECT_EQ(ReadFile(c.file + ".damaged"), damaged);
  EXPECT_FALSE(FileThere(c.file + ".damaged.2")) << "nothing new is damaged";
  EXPECT_EQ(mReports.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, StrayByteInAFile, testing::ValuesIn(kStrayBytes),
                         [](const testing::TestParamInfo<StrayByte>& info) { return info.param.name; });

// The case as a player met it: no copy to fall back to. The levels and the
// money stay in the kept file, and no run saves progress in its place
// before the player is told where it is.
TEST_F(DamageAcrossRuns, ProgressWithoutACopySurvivesTwoRuns) {
  PlayAndSaveTwice();
  const std::string progress = SlotOfFirstUser(5);
  std::filesystem::remove(Folder() / (progress + ".bak"));
  const Bytes damaged = Damage(progress, 30);  // the third level's result

  Run();
  EXPECT_EQ(mInfo->mPlayerMoney, 0) << "the damaged file is refused whole";
  Run();
  EXPECT_EQ(mProfile->GetDamagedSaves().KeptAs(DamagedSaves::kProgress), PathOf(progress + ".damaged"))
      << "not told yet";
  EXPECT_FALSE(FileThere(progress));
  ASSERT_EQ(ReadFile(progress + ".damaged"), damaged);
  Bytes repaired = damaged;
  repaired[30] ^= 0x40;
  WriteFile(progress, repaired);
  ASSERT_TRUE(mProfile->LoadProgress());
  EXPECT_EQ(mInfo->mLevelsCompleted, 6);
  EXPECT_EQ(mInfo->mPlayerMoney, 200);
}

// A file damaged with no copy (a progress file with one stray byte,
// tests/fixtures/saves/damaged_progress, and the others likewise): the
// player is told where it is kept before anything is saved in its place,
// in every run until told; once told, a fresh file is saved and nothing is
// told again.
struct UntoldCase {
  const char* name;
  DamagedSaves::Kind kind;
  std::string file;
  std::function<Bytes()> damaged;
};

void PrintTo(const UntoldCase& c, std::ostream* os) { *os << c.name; }

Bytes WithOneByteMore(Bytes bytes) {
  bytes.push_back(0);
  return bytes;
}

const UntoldCase kUntold[] = {
    {"Progress", DamagedSaves::kProgress, "Save0_5.dat", [] { return WithOneByteMore(ProgressFile()); }},
    {"Settings", DamagedSaves::kSettings, "Save0_1.dat", [] { return WithOneByteMore(SettingsFile()); }},
    {"Achievements", DamagedSaves::kAchievements, "Save0_2.dat", [] { return WithOneByteMore(AchievementsFile()); }},
    {"ShopState", DamagedSaves::kShopState, "Save0_3.dat", [] { return WithOneByteMore(ShopStateFile()); }},
    {"BestTimes", DamagedSaves::kBestTimes, "Save0b.dat", [] { return WithOneByteMore(BestTimesFile()); }},
};

class DamagedWithoutACopy : public ProfileFixture, public testing::WithParamInterface<UntoldCase> {};

TEST_P(DamagedWithoutACopy, IsToldOnceBeforeAnythingTakesItsPlace) {
  const UntoldCase& c = GetParam();
  DefineAchievements(3);
  CopyFixture("damaged_progress");
  if (c.kind != DamagedSaves::kProgress) {
    std::filesystem::remove(Folder() / "Save0_5.dat");
    WriteFile(c.file, c.damaged());
  }
  const Bytes damaged = ReadFile(c.file);
  const auto run = [this] {
    mProfile.reset();
    mProfile = std::make_unique<Profile>();
    gUsersLoaded = false;
    mProfile->LoadUsers(false);
    mProfile->LoadSettings(false);
    mProfile->LoadUsers(true);
    mProfile->LoadAll();
  };
  for (int unanswered = 0; unanswered < 2; ++unanswered) {
    run();
    EXPECT_EQ(mProfile->GetDamagedSaves().First(), c.kind) << "run " << unanswered;
    EXPECT_EQ(mProfile->GetDamagedSaves().KeptAs(c.kind), PathOf(c.file + ".damaged")) << "run " << unanswered;
    mProfile->SaveSettings();
    EXPECT_TRUE(mProfile->SaveAll());
    EXPECT_FALSE(FileThere(c.file)) << "nothing in its place before the player is told";
  }
  mProfile->AcceptDamage();
  EXPECT_EQ(mProfile->GetDamagedSaves().First(), DamagedSaves::kKinds);
  EXPECT_TRUE(FileThere(c.file)) << "a fresh one is saved at once";
  run();
  EXPECT_EQ(mProfile->GetDamagedSaves().First(), DamagedSaves::kKinds) << "told once";
  EXPECT_EQ(ReadFile(c.file + ".damaged"), damaged);
  EXPECT_FALSE(FileThere(c.file + ".damaged.2"));
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedWithoutACopy, testing::ValuesIn(kUntold),
                         [](const testing::TestParamInfo<UntoldCase>& info) { return info.param.name; });

// The user list and the level in progress are told of in the run that set
// them aside: a list is made again from the files and written at once, and
// no level save is the usual state. Until told, the level is not saved in
// its place.
TEST_F(ProfileFixture, ADamagedListIsToldInTheRunThatSetItAside) {
  CopyFixture("damaged_list");
  ASSERT_TRUE(mProfile->LoadUsers(true));
  mProfile->LoadAll();
  EXPECT_EQ(mProfile->GetDamagedSaves().First(), DamagedSaves::kUsers);
  EXPECT_EQ(mProfile->GetDamagedSaves().KeptAs(DamagedSaves::kUsers), PathOf("Users.dat.damaged"));
  mProfile->AcceptDamage();
  EXPECT_EQ(mProfile->GetDamagedSaves().First(), DamagedSaves::kKinds);

  mProfile.reset();
  mProfile = std::make_unique<Profile>();
  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(mProfile->GetDamagedSaves().First(), DamagedSaves::kKinds) << "the list made again reads";
}

TEST_F(DamageAcrossRuns, ALevelSaveOfAnotherLayoutIsToldBeforeTheLevelIsSavedInItsPlace) {
  PlayAndSaveTwice();
  const std::string level = SlotOfFirstUser(4);
  std::filesystem::remove(Folder() / (level + ".bak"));
  Bytes save = ReadFile(level);
  save[12] = 0x07;  // a layout of records still to come
  WriteFile(level, save);

  Run();
  EXPECT_EQ(mProfile->GetDamagedSaves().First(), DamagedSaves::kLevel);
  EXPECT_EQ(mProfile->GetDamagedSaves().KeptAs(DamagedSaves::kLevel), PathOf(level + ".damaged"));
  EXPECT_FALSE(FileThere(level)) << "the level is not saved before the player is told";
  EXPECT_EQ(ReadFile(level + ".damaged"), save);
  mProfile->AcceptDamage();
  EXPECT_TRUE(FileThere(level));
}

}  // namespace
}  // namespace ProfileTest

// Damaged save files: each is refused whole, without a crash, leaving the
// defaults, and moved aside as "<name>.damaged" byte for byte; with a good
// ".bak" copy beside it the copy is read instead; and reading never deletes
// or rewrites a file.
#include <functional>
#include <random>
#include <ostream>

#include "game/main/GameApplication.h"
#include "game/records/TypeEntity.h"
#include "tests/game/profile/SaveFixtures.h"

namespace ProfileTest {
namespace {

// One save format as the tests drive it: good builds a sound file, load runs the profile's reader
// for it, and the two predicates look at the fixture afterwards. The load functions drop what the
// reader returns, so these tests judge a load by the values it left behind.
struct Format {
  std::string file;
  Bytes (*good)();
  std::function<void(ProfileFixture&)> load;
  // True when the values are those of the good fixture.
  std::function<bool(ProfileFixture&)> loadedGood;
  // True when nothing of the file was applied.
  std::function<bool(ProfileFixture&)> keptDefaults;
};

// The values index kFormatTable and kNames, so a format added or moved here must take the same
// place in both.
enum FormatId { kUsers, kSettings, kAchievements, kShopState, kProgress, kBestTimes };

const Format& FormatOf(FormatId id) {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The rows stand in FormatId order, because the id is used as a plain index with no range
  // check.
  static const Format kFormatTable[] = {
      // A list refused is made again from the players' files on disk (ids 0
      // and 1, see SetUp), whatever ids it held.
      {"Users.dat", UsersFile, [](ProfileFixture& f) { f.mProfile->LoadUsers(true); },
       [](ProfileFixture& f) { return f.mProfile->mUserList.Count() == 2 && gUsersLoaded; },
       [](ProfileFixture& f) {
         // DamagedSave::Load clears gUsersLoaded first, so finding it set shows that the reader
         // finished with a list even though the file was refused.
         const auto& users = f.mProfile->mUserList.Items();
         return users.size() == 2 && users[0].mId == 0 && users[1].mId == 1 && gUsersLoaded;
       }},
      {SlotName(1), SettingsFile, [](ProfileFixture& f) { f.mProfile->LoadSettings(true); },
       [](ProfileFixture& f) { return f.mProfile->mSoundVolume == 0.25f; },
       [](ProfileFixture& f) { return f.mProfile->mSoundVolume == 0.7f && gPrettyCursor; }},
      {SlotName(2), AchievementsFile, [](ProfileFixture& f) { f.mProfile->LoadAchievements(); },
       [](ProfileFixture& f) { return f.mAchievements->mTotalPrize == 300; },
       [](ProfileFixture& f) {
         // Achievement 1 is defined in SetUp, so the pointer can be followed. Progress applied
         // before the reader reached the damage would show here.
         return f.mAchievements->mTotalPrize == 0 && f.mAchievements->GetAchievement(1)->mProgress == 0;
       }},
      {SlotName(3), ShopStateFile, [](ProfileFixture& f) { f.mProfile->LoadShopState(); },
       [](ProfileFixture& f) { return f.mCosts->GetCostPtr(TE_GARDEN)->mBoughtStep == 3; },
       [](ProfileFixture& f) {
         // The steps lie near the start of the file and the boards after them. A file cut in the
         // boards must therefore leave the already parsed steps unapplied too.
         return f.mCosts->GetCostPtr(TE_GARDEN)->mBoughtStep == 0 && f.mCosts->GetCostPtr(TE_JUICER)->mBought == 0 &&
                f.mMap->mBoards.mCurrent == 2 && f.mMap->mBoards.Compete().mCompetitors.size() == 5;
       }},
      {SlotName(5), ProgressFile, [](ProfileFixture& f) { f.mProfile->LoadProgress(); },
       [](ProfileFixture& f) { return f.mInfo->mPlayerMoney == 4321; },
       [](ProfileFixture& f) {
         return f.mInfo->mPlayerMoney == 0 && f.mInfo->mLevelsCompleted == 0 && f.mInfo->mLevelPass[0] == -1;
       }},
      {"Save0b.dat", BestTimesFile, [](ProfileFixture& f) { f.mProfile->LoadBestTimes(); },
       [](ProfileFixture&) { return gTimeScores[4].mName == u"Ōlga!"; },
       [](ProfileFixture&) { return gTimeScores[4].mName.empty() && gTimeScores[4].mMinutes == 3; }},
  };
  return kFormatTable[id];
}

// Shortens and never pads: a size past the end returns the bytes whole, so a case with too large a
// cut would damage nothing.
Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(std::min(size, bytes.size()));
  return bytes;
}

// Stores the value low byte first: 876 is 0x36C and becomes 6C 03 00 00. The offset is not
// checked, so all four bytes must lie inside the file.
Bytes Poke32(Bytes bytes, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
  return bytes;
}

// The user list with one field changed and its checksum made good again, so
// that only the field's own check can refuse it.
Bytes UsersWith(std::size_t offset, uint32_t value, int width) {
  // The first 40 bytes are the body. The old sum is cut off, the field changed, and ByteSum
  // appends a sum for the new body. UsersWith(28, 7, 2) writes 07 00 at bytes 28 and 29.
  Bytes bytes = Cut(UsersFile(), 40);
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
  return ByteBuilder().Append(bytes).ByteSum().Get();
}

// The bytes come from a function, so each test that uses the case builds its own.
struct DamageCase {
  const char* name;
  FormatId format;
  std::function<Bytes()> make;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// The offsets follow the fixtures' layouts and must change with them. In the shop file the board
// index is at 70 and a competitor count at 70 + 4 + 5 = 79. In the progress file 21 + 4 * 3 = 33
// is the fourth result. In the best times file four 12-byte records follow the version, so the
// fifth starts at 52 and a cut at 60 ends inside it. UsersFlippedByte keeps the old sum, unlike
// the cases made with UsersWith.
const DamageCase kDamages[] = {
    {"UsersEmpty", kUsers, [] { return Bytes(); }},
    {"UsersShorterThanItsChecksum", kUsers, [] { return Cut(UsersFile(), 7); }},
    {"UsersCutInTheList", kUsers, [] { return Cut(UsersFile(), 30); }},
    {"UsersFlippedByte", kUsers, [] { Bytes b = UsersFile(); b[22] ^= 0x01; return b; }},
    {"UsersWrongVersion", kUsers, [] { return UsersWith(0, 876, 4); }},
    {"UsersHugeCount", kUsers, [] { return UsersWith(8, 0xFFFFFFFF, 4); }},
    {"UsersHugeNameLength", kUsers, [] { return UsersWith(16, 0xFFFF, 2); }},
    {"UsersNameRunsIntoTheSum", kUsers, [] { return UsersWith(28, 7, 2); }},
    {"SettingsCutInAField", kSettings, [] { return Cut(SettingsFile(), 10); }},
    {"SettingsWrongVersion", kSettings, [] { return Poke32(SettingsFile(), 0, 878); }},
    {"SettingsOneByteTooMany", kSettings, [] { return ByteBuilder().Append(SettingsFile()).U8(0).Get(); }},
    {"AchievementsCutInARecord", kAchievements, [] { return Cut(AchievementsFile(), 30); }},
    {"AchievementsWrongVersion", kAchievements, [] { return Poke32(AchievementsFile(), 0, 0); }},
    {"AchievementsHugeCount", kAchievements, [] { return Poke32(AchievementsFile(), 8, 0x7FFFFFFF); }},
    {"AchievementsUnknownId", kAchievements, [] { return Poke32(AchievementsFile(), 36, 99); }},
    {"ShopCutInTheSteps", kShopState, [] { return Cut(ShopStateFile(), 20); }},
    {"ShopCutInTheBoards", kShopState, [] { return Cut(ShopStateFile(), 120); }},
    {"ShopWrongVersion", kShopState, [] { return Poke32(ShopStateFile(), 0, 1); }},
    {"ShopStepPastTheLast", kShopState, [] { Bytes b = ShopStateFile(); b[4 + 3] = 9; return b; }},
    {"ShopHugeCompetitorCount", kShopState, [] { return Poke32(ShopStateFile(), 70 + 4 + 5, 0x10000000); }},
    {"ShopBoardIndexOutOfRange", kShopState, [] { return Poke32(ShopStateFile(), 70, 7); }},
    {"ProgressCutInTheResults", kProgress, [] { return Cut(ProgressFile(), 200); }},
    {"ProgressWrongVersion", kProgress, [] { return Poke32(ProgressFile(), 0, 1000); }},
    {"ProgressResultOutOfRange", kProgress, [] { return Poke32(ProgressFile(), 21 + 4 * 3, 3); }},
    {"BestTimesCutInAName", kBestTimes, [] { return Cut(BestTimesFile(), 4 + 4 * 12 + 8); }},
    {"BestTimesWrongVersion", kBestTimes, [] { return Poke32(BestTimesFile(), 0, 877 * 2); }},
    {"BestTimesHugeNameLength", kBestTimes, [] { return Poke32(BestTimesFile(), 4, 0xFFFFFFF0); }},
    {"BestTimesNameLongerThanTheFile", kBestTimes, [] { return Poke32(BestTimesFile(), 4 + 4 * 12, 60000); }},
};

class DamagedSave : public ProfileFixture, public testing::WithParamInterface<DamageCase> {
 protected:
  // The folder as it was with the damaged file moved aside.
  static std::map<std::string, Bytes> KeptAside(std::map<std::string, Bytes> files, const std::string& name) {
    // Copied before the original entry is erased. at() throws when the snapshot lacks the name, so
    // a test that forgot to write its file fails here.
    files[name + ".damaged"] = files.at(name);
    files.erase(name);
    return files;
  }
  void SetUp() override {
    gUsersLoaded = true;
    mProfile->mUserId = kUser;
    // Ids 1 to 3 exist, so the id 99 in AchievementsUnknownId matches no achievement.
    DefineAchievements(3);
    // Files of other players that no read may touch.
    WriteFile("Save0_5.dat", ProgressFile());
    // Together with Save0_5.dat this gives players 0 and 1 a file each, which is what a refused
    // user list is rebuilt from. Both files are part of the snapshots as well, so a change to
    // either fails the test.
    WriteFile("Save1_1.dat", SettingsFile());
  }
  void Load() {
    // The flag is cleared just for the user list, whose predicates then check that the load set it
    // again. The other formats load with the list marked as loaded.
    if (GetParam().format == kUsers) gUsersLoaded = false;
    FormatOf(GetParam().format).load(*this);
  }
};

TEST_P(DamagedSave, IsRefusedWholeAndKeptAside) {
  const Format& format = FormatOf(GetParam().format);
  WriteFile(format.file, GetParam().make());
  const auto before = Snapshot();
  Load();
  EXPECT_TRUE(format.keptDefaults(*this)) << LogText();
  // Compares the names and bytes of the whole folder: an original left in place, a changed byte in
  // the moved file or a newly written file would each fail.
  EXPECT_EQ(Snapshot(), KeptAside(before, format.file));
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_P(DamagedSave, TheGoodCopyIsReadInstead) {
  const Format& format = FormatOf(GetParam().format);
  WriteFile(format.file, GetParam().make());
  WriteFile(format.file + ".bak", format.good());
  const auto before = Snapshot();
  Load();
  EXPECT_TRUE(format.loadedGood(*this)) << LogText();
  // The expected folder is the same as without a copy: the .bak file stays, and the original is
  // not written again from it.
  EXPECT_EQ(Snapshot(), KeptAside(before, format.file));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSave, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A missing file with its copy beside it: the copy is the last good save.
TEST_F(ProfileFixture, AMissingFileIsReadFromItsCopy) {
  gUsersLoaded = true;
  mProfile->mUserId = kUser;
  // No file stands under the plain name, so the money of 4321 can come from the copy alone.
  WriteFile(SlotName(5) + ".bak", ProgressFile());
  EXPECT_TRUE(mProfile->LoadProgress());
  EXPECT_EQ(mInfo->mPlayerMoney, 4321);
}

}  // namespace
}  // namespace ProfileTest

namespace ProfileTest {
namespace {

// Every cut of each file and a run of random byte changes: whatever the
// bytes, loading them must neither crash nor raise a report.
class AnyBytes : public ProfileFixture, public testing::WithParamInterface<FormatId> {
 protected:
  void SetUp() override {
    gUsersLoaded = true;
    mProfile->mUserId = kUser;
    DefineAchievements(3);
  }
  // One fixture serves hundreds of loads in a row, so the file is overwritten each time and
  // whatever an earlier load left behind stays in memory.
  void LoadFrom(const Bytes& bytes) {
    WriteFile(FormatOf(GetParam()).file, bytes);
    if (GetParam() == kUsers) gUsersLoaded = false;
    FormatOf(GetParam()).load(*this);
    // Puts the flag back whatever the load did, so each round starts with the same value.
    gUsersLoaded = true;
  }
};

TEST_P(AnyBytes, LoadWithoutACrash) {
  const Bytes good = FormatOf(GetParam()).good();
  // Runs from the empty file up to one byte short of the whole; the whole file has its turn at the
  // end.
  for (std::size_t size = 0; size < good.size(); ++size) LoadFrom(Cut(good, size));
  // A fixed seed for each format, 877 for kUsers up to 882 for kBestTimes, so a failing round
  // comes back on the next run.
  std::mt19937 random(877 + GetParam());
  for (int round = 0; round < 300; ++round) {
    Bytes bytes = good;
    // Changes one to four bytes. Two changes may hit the same byte or write the value already
    // there, so a round can leave the file sound; hence no check that it is refused.
    for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
      bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
    }
    LoadFrom(bytes);
  }
  EXPECT_EQ(mReports.Count(), 0u);
  LoadFrom(good);
  EXPECT_TRUE(FormatOf(GetParam()).loadedGood(*this)) << "after all that, a good file still loads";
}

std::string FormatName(const testing::TestParamInfo<FormatId>& info) {
  // In FormatId order, as the parameter is the index. The test framework needs these names unique
  // and made of letters, digits or underscores.
  static const char* const kNames[] = {"Users", "Settings", "Achievements", "ShopState", "Progress", "BestTimes"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Files, AnyBytes,
                         testing::Values(kUsers, kSettings, kAchievements, kShopState, kProgress, kBestTimes),
                         FormatName);

}  // namespace
}  // namespace ProfileTest

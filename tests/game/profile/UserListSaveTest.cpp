// Creating, selecting and deleting players, and what a lost user list may
// never cost them.
#include <functional>
#include <ostream>
#include <utility>

#include "game/util/GameFlags.h"
#include "tests/game/profile/SaveFixtures.h"

namespace ProfileTest {
namespace {

using UserFiles = ProfileFixture;

// The files SaveAll writes for a player (the settings only the options write).
std::vector<std::string> SlotFilesOf(uint32_t id) {
  std::vector<std::string> names;
  for (int slot : {2, 3, 5}) names.push_back("Save" + std::to_string(id) + "_" + std::to_string(slot) + ".dat");
  return names;
}

TEST_F(UserFiles, ANewPlayerGetsTheirFilesAndTheList) {
  DefineAchievements(2);
  MakeUsers({u"abc"});
  EXPECT_EQ(mProfile->mUserId, 0u);
  EXPECT_EQ(mProfile->mNextUserId, 1u);
  for (const std::string& name : SlotFilesOf(0)) EXPECT_TRUE(FileThere(name)) << name;
  EXPECT_FALSE(FileThere("Save0_4.dat")) << "no level is running";
  EXPECT_TRUE(FileThere("Users.dat"));
  EXPECT_TRUE(FileThere("Save0b.dat"));
  EXPECT_EQ(mInfo->mPlayerName, u"abc");
}

// The chain that lost players' farms: the list is damaged, ids start over
// at 0, and the new player's set-up wrote over and deleted user 0's files.
TEST_F(UserFiles, ADamagedListNeverCostsAnotherPlayerTheirFiles) {
  DefineAchievements(2);
  MakeUsers({u"abc", u"def"});
  mInfo->mPlayerMoney = 999;
  ASSERT_TRUE(mProfile->SaveAll());
  Bytes users = ReadFile("Users.dat");
  users[20] ^= 0xFF;
  WriteFile("Users.dat", users);
  std::filesystem::remove(Folder() / "Users.dat.bak");
  const auto before = Snapshot();

  // A new run: the list does not load; the players are listed again from
  // their files, and nothing of theirs is written over.
  mProfile = std::make_unique<Profile>();
  gUsersLoaded = false;
  EXPECT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(mProfile->mUserList.Count(), 2u);
  mProfile->LoadAll();
  EXPECT_EQ(ReadFile("Users.dat.damaged"), before.at("Users.dat")) << "the damaged list is kept aside";

  MakeUsers({u"ghi"});
  EXPECT_EQ(mProfile->mUserId, 2u) << "the new id must be above every id that has files";
  for (uint32_t id : {0u, 1u}) {
    for (const std::string& name : SlotFilesOf(id)) {
      ASSERT_TRUE(FileThere(name)) << name;
      EXPECT_EQ(ReadFile(name), before.at(name)) << name;
    }
  }
  EXPECT_TRUE(FileThere("Save2_5.dat"));
}

// A list whose users hold the ids given, the first current, with a progress
// file for each.
void ListWithFiles(ProfileFixture& f, uint32_t nextId, const std::vector<uint32_t>& ids) {
  ByteBuilder list;
  list.U32(877).U32(nextId).U32(static_cast<uint32_t>(ids.size())).U32(0);
  for (uint32_t id : ids) {
    list.U16(1).Utf16(u"p").U32(id);
    f.WriteFile("Save" + std::to_string(id) + "_5.dat", ProgressFile());
  }
  f.WriteFile("Users.dat", list.ByteSum().Get());
  ASSERT_TRUE(f.mProfile->LoadUsers(true));
  f.mProfile->LoadAll();
}

void AddNewUser(ProfileFixture& f, const std::u16string& name) {
  f.mProfile->mUserList.AddItem(name, f.mProfile->mNextUserId);
  f.mProfile->mUserList.Select(static_cast<int>(f.mProfile->mUserList.Count()) - 1);
  f.mProfile->CreateUser();
}

// The last id is handed out once, above every id in use; after it no id
// wraps round to a user who has one.
TEST_F(UserFiles, TheLastIdIsGivenOnceAndThenNoneWrapsRound) {
  ListWithFiles(*this, 0, {0xfffffffeu});
  AddNewUser(*this, u"new");
  EXPECT_EQ(mProfile->mUserId, 0xffffffffu);
  EXPECT_EQ(ReadFile("Save4294967294_5.dat"), ProgressFile());
  EXPECT_EQ(mProfile->mNextUserId, 0xffffffffu);

  const auto before = Snapshot();
  AddNewUser(*this, u"more");
  EXPECT_EQ(mProfile->mUserList.Count(), 2u) << "the refused player is not listed";
  EXPECT_EQ(mProfile->mUserId, 0xffffffffu);
  ASSERT_NE(mProfile->mUserList.GetSelectedItem(), nullptr);
  EXPECT_EQ(mProfile->mUserList.GetSelectedItem()->mName, u"new");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(Logged("no user id is left")) << LogText();
}

// A list that holds the last id and says the next is 2: the new player was
// given that id and its set-up deleted the other player's files.
TEST_F(UserFiles, CreatingAUserNeverTakesAnotherPlayersFiles) {
  ListWithFiles(*this, 2, {0, 0xffffffffu});
  const auto before = Snapshot();
  AddNewUser(*this, u"new");
  EXPECT_EQ(mProfile->mUserList.Count(), 2u);
  EXPECT_EQ(mProfile->mUserId, 0u);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(UserFiles, AnEmptyListIsNoCurrentPlayer) {
  // Files of a player whose entry is gone; nothing may save over them.
  WriteFile("Save0_5.dat", ProgressFile());
  WriteFile("Users.dat", ByteBuilder().U32(877).U32(0).U32(0).U32(0).ByteSum().Get());
  EXPECT_TRUE(mProfile->LoadUsers(true));
  EXPECT_FALSE(gUsersLoaded);
  mProfile->LoadAll();
  EXPECT_EQ(mInfo->mPlayerMoney, 0) << "no one's progress is loaded";
  mProfile->SaveAll();
  EXPECT_EQ(ReadFile("Save0_5.dat"), ProgressFile());
  EXPECT_FALSE(FileThere("Save0_3.dat"));
  MakeUsers({u"new"});
  EXPECT_EQ(mProfile->mUserId, 1u);
}

TEST_F(UserFiles, DeletingOneOfThreeRemovesItsFilesAndTheLastBecomesCurrent) {
  DefineAchievements(1);
  MakeUsers({u"a", u"b", u"c"});
  mProfile->mUserList.Select(0);
  mProfile->DeleteUser();
  for (const std::string& name : SlotFilesOf(0)) {
    EXPECT_FALSE(FileThere(name)) << name;
    EXPECT_FALSE(FileThere(name + ".bak")) << name;
  }
  EXPECT_EQ(mProfile->mUserList.Count(), 2u);
  EXPECT_EQ(mProfile->mUserId, 2u);
  for (const std::string& name : SlotFilesOf(1)) EXPECT_TRUE(FileThere(name)) << name;

  mProfile->LoadUsers(true);
  EXPECT_EQ(mProfile->mUserList.Count(), 2u);
  EXPECT_EQ(mProfile->mUserList.Items()[0].mName, u"b");
}

std::vector<std::pair<std::u16string, uint32_t>> Listed(const Profile& profile) {
  std::vector<std::pair<std::u16string, uint32_t>> items;
  for (const UserList::Item& item : profile.mUserList.Items()) items.emplace_back(item.mName, item.mId);
  return items;
}

// "abc" and "def" both with id 0 (tests/fixtures/saves/shared_id): deleting
// "def" deleted the farm "abc" plays.
TEST_F(UserFiles, PlayersWhoShareAnIdEachGetAFarmAndDeletingOneSparesTheOther) {
  CopyFixture("shared_id");
  const Bytes farm = ReadFile("Save0_5.dat");
  ASSERT_TRUE(mProfile->LoadUsers(true));
  using Items = std::vector<std::pair<std::u16string, uint32_t>>;
  EXPECT_EQ(Listed(*mProfile), (Items{{u"abc", 0}, {u"def", 1}}));
  EXPECT_EQ(mProfile->mUserId, 1u) << "def stays selected";
  EXPECT_EQ(ReadFile("Save1_5.dat"), farm) << "def's farm copied first";

  // Read again, in this run or the next: the list was written with the new id.
  mProfile = std::make_unique<Profile>();
  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(Listed(*mProfile), (Items{{u"abc", 0}, {u"def", 1}}));
  EXPECT_EQ(mProfile->mNextUserId, 2u);
  EXPECT_FALSE(FileThere("Save2_5.dat")) << "copied once";

  mProfile->LoadAll();
  mProfile->mUserList.Select(1);
  mProfile->DeleteUser();
  EXPECT_FALSE(FileThere("Save1_5.dat"));
  EXPECT_EQ(ReadFile("Save0_5.dat"), farm) << "abc's farm lives";
  EXPECT_EQ(mProfile->mUserId, 0u);
  EXPECT_EQ(mInfo->mLevelsCompleted, 3);
  EXPECT_EQ(mInfo->mPlayerMoney, 500);
}

// A list that still shares an id (one that could not be written with a new
// one): deleting a player leaves the files the other reads.
TEST_F(UserFiles, DeletingNeverRemovesFilesAnotherListedPlayerReads) {
  CopyFixture("shared_id");
  const auto before = Snapshot();
  gUsersLoaded = true;
  mProfile->mUserList.AddItem(u"abc", 0);
  mProfile->mUserList.AddItem(u"def", 0);
  mProfile->mUserList.Select(1);
  mProfile->DeleteUser();
  EXPECT_EQ(mProfile->mUserList.Count(), 1u);
  EXPECT_EQ(ReadFile("Save0_5.dat"), before.at("Save0_5.dat"));
  EXPECT_EQ(mInfo->mPlayerMoney, 500);
}

// A user list that cannot be read, with players' files on disk: they are
// listed again, named by what still reads of the damaged list or its copy,
// else "Player" and their id; nobody's files are written over and a new
// player's id is above theirs.
struct RebuildCase {
  const char* name;
  std::function<void(ProfileFixture&)> make;
  std::vector<std::pair<std::u16string, uint32_t>> listed;
  uint32_t current;
};

void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }

Bytes ListOf(uint32_t selected, const std::vector<std::pair<std::u16string, uint32_t>>& players) {
  ByteBuilder list;
  list.U32(877).U32(0).U32(static_cast<uint32_t>(players.size())).U32(selected);
  for (const auto& [name, id] : players) list.U16(static_cast<uint32_t>(name.size())).Utf16(name).U32(id);
  return list.ByteSum().Get();
}

const RebuildCase kRebuilds[] = {
    {"CutInsideTheSecondPlayer", [](ProfileFixture& f) { f.CopyFixture("damaged_list"); },
     {{u"abc", 0}, {u"Player 1", 1}}, 0},
    {"Missing",
     [](ProfileFixture& f) {
       f.WriteFile("Save4_5.dat", ProgressFile());
       f.WriteFile("Save2_1.dat", SettingsFile());
     },
     {{u"Player 2", 2}, {u"Player 4", 4}}, 2},
    {"DamagedWithItsCopy",
     [](ProfileFixture& f) {
       f.WriteFile("Save0_5.dat", ProgressFile());
       f.WriteFile("Save1_5.dat", ProgressFile());
       f.WriteFile("Save7_5.dat.damaged", ProgressFile());
       Bytes list = ListOf(1, {{u"abc", 0}, {u"def", 1}});
       list.back() ^= 1;
       f.WriteFile("Users.dat", list);
       Bytes copy = ListOf(0, {{u"old", 1}, {u"gone", 5}, {u"seven", 7}});
       copy.back() ^= 1;
       f.WriteFile("Users.dat.bak", copy);
     },
     {{u"abc", 0}, {u"def", 1}, {u"seven", 7}}, 1},
};

class UserListRebuild : public ProfileFixture, public testing::WithParamInterface<RebuildCase> {};

TEST_P(UserListRebuild, ListsThePlayersWhoseFilesAreThere) {
  const RebuildCase& c = GetParam();
  c.make(*this);
  auto before = Snapshot();
  before.erase("Users.dat");
  before.erase("Users.dat.bak");
  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(Listed(*mProfile), c.listed);
  EXPECT_EQ(mProfile->mUserId, c.current);
  EXPECT_TRUE(gUsersLoaded) << "no name is asked for";
  mProfile->LoadAll();
  for (const auto& [name, bytes] : before) EXPECT_EQ(ReadFile(name), bytes) << name;

  // Written as rebuilt, the list reads whole in the next run.
  mProfile = std::make_unique<Profile>();
  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(Listed(*mProfile), c.listed);
  MakeUsers({u"new"});
  EXPECT_GT(mProfile->mUserId, c.listed.back().second);
}

INSTANTIATE_TEST_SUITE_P(Lists, UserListRebuild, testing::ValuesIn(kRebuilds),
                         [](const testing::TestParamInfo<RebuildCase>& info) { return info.param.name; });

TEST_F(UserFiles, TheOnlyPlayerCannotBeDeleted) {
  MakeUsers({u"solo"});
  const auto before = Snapshot();
  mProfile->DeleteUser();
  EXPECT_EQ(mProfile->mUserList.Count(), 1u);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(UserFiles, NothingIsSavedWhileALoaderRuns) {
  MakeUsers({u"abc"});
  mInfo->mPlayerMoney = 555;
  const auto before = Snapshot();
  gLoading = 1;
  EXPECT_FALSE(mProfile->SaveAll());
  gLoading = 0;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(UserFiles, SwitchingPlayersSavesTheOldAndLoadsTheNew) {
  MakeUsers({u"abc", u"def"});
  mInfo->mPlayerMoney = 77;
  mProfile->mUserList.Select(0);
  mProfile->SaveAll();
  mProfile->LoadAll();
  EXPECT_EQ(mProfile->mUserId, 0u);
  EXPECT_EQ(mInfo->mPlayerMoney, 0);
  mProfile->mUserList.Select(1);
  mProfile->SaveAll();
  mProfile->LoadAll();
  EXPECT_EQ(mInfo->mPlayerMoney, 77);
}

TEST_F(UserFiles, AFailedWriteIsReportedAsAFailure) {
  MakeUsers({u"abc"});
  // A file where the save folder should be: nothing can be written there.
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder().parent_path());
  WriteFileAt(Folder(), "not a folder");
  EXPECT_FALSE(mProfile->SaveAll());
  EXPECT_TRUE(Logged("some save files could not be written")) << LogText();
}

TEST_F(UserFiles, TheFolderIsMadeWithItsParents) {
  setenv("XDG_DATA_HOME", (mDir.Path() / "deep" / "er" / "data").c_str(), 1);
  MakeUsers({u"abc"});
  EXPECT_TRUE(std::filesystem::exists(mDir.Path() / "deep/er/data/verdalia/Save0_5.dat"));
  const auto mode = std::filesystem::status(mDir.Path() / "deep").permissions();
  EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace ProfileTest

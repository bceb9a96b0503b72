// Players listed with one id each get a copy of the files they played, but
// never at any cost: the players a list may hold and the bytes the copies
// take are bounded, the disk's free space is asked first, and a copy that
// cannot be finished takes every other copy with it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "game/profile/SharedIds.h"
#include "game/profile/UsersFile.h"
#include "tests/game/profile/SaveFixtures.h"
#include "tests/support/FileSizeLimit.h"

namespace ProfileTest {
namespace {

using Items = std::vector<std::pair<std::u16string, uint32_t>>;

Items Listed(const Profile& profile) {
  Items items;
  for (const UserList::Item& item : profile.mUserList.Items()) items.emplace_back(item.mName, item.mId);
  return items;
}

Bytes ListOf(uint32_t nextId, const Items& players) {
  ByteBuilder list;
  list.U32(877).U32(nextId).U32(static_cast<uint32_t>(players.size())).U32(0);
  for (const auto& [name, id] : players) list.U16(static_cast<uint32_t>(name.size())).Utf16(name).U32(id);
  return list.ByteSum().Get();
}

// The names of the save folder's files that belong to no id but these.
std::vector<std::string> FilesOfOtherIds(const std::map<std::string, Bytes>& files, std::set<uint32_t> ids) {
  std::vector<std::string> others;
  for (const auto& [name, bytes] : files) {
    if (name.rfind("Save", 0) != 0 || name.rfind("Save0b", 0) == 0) continue;
    const uint32_t id = static_cast<uint32_t>(std::stoul(name.substr(4)));
    if (!ids.count(id)) others.push_back(name);
  }
  return others;
}


using SharedIdsCopies = ProfileFixture;

// A 16 kB list of 1000 players who all share id 0
// (tests/fixtures/saves/crowded_list) asked for 999 copies of their files.
// It is a damaged list: kept aside as it was, and listed again from the
// files, with no copy made.
TEST_F(SharedIdsCopies, AListOfMorePlayersThanItMayHoldIsDamagedAndCopiesNothing) {
  CopyFixture("crowded_list");
  const Bytes list = ReadFile("Users.dat");
  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(Listed(*mProfile), (Items{{u"P0001", 0}}));
  mProfile->LoadAll();
  EXPECT_EQ(ReadFile("Users.dat.damaged"), list);
  EXPECT_EQ(FilesOfOtherIds(Snapshot(), {0}), std::vector<std::string>{});
  EXPECT_EQ(mInfo->mPlayerMoney, 300);
}

// Copies too large are refused whole: three players of id 0, whose files
// with their copies take 9 MB, would have taken 18 MB more.
TEST_F(SharedIdsCopies, CopiesLargerThanTheBoundAreNotMadeAndTheIdsStayShared) {
  WriteFile("Users.dat", ListOf(1, {{u"abc", 0}, {u"def", 0}, {u"ghi", 0}}));
  WriteFile("Save0_5.dat", ProgressFile());
  WriteFile("Save0_4.dat", Bytes(6u << 20, 7));
  WriteFile("Save0_4.dat.bak", Bytes(3u << 20, 7));
  const auto before = Snapshot();
  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(Listed(*mProfile), (Items{{u"abc", 0}, {u"def", 0}, {u"ghi", 0}}));
  EXPECT_EQ(Snapshot(), before) << "nothing copied, the list as it was";

  mProfile->LoadAll();
  mProfile->mUserList.Select(1);
  mProfile->DeleteUser();
  EXPECT_EQ(ReadFile("Save0_5.dat"), before.at("Save0_5.dat")) << "the others' farm stays";
}

// The files of id 0 copy; those of id 1, larger than the disk takes, do
// not: the copy made for id 0's second player goes too, and the list keeps
// the ids it had.
TEST_F(SharedIdsCopies, ACopyThatCannotBeFinishedTakesTheCopiesMadeBeforeItAlong) {
  WriteFile("Users.dat", ListOf(2, {{u"a", 0}, {u"c", 1}, {u"b", 0}, {u"d", 1}}));
  WriteFile("Save0_5.dat", ProgressFile());
  WriteFile("Save1_5.dat", ProgressFile());
  WriteFile("Save1_4.dat", Bytes(2u << 20, 7));
  const auto before = Snapshot();
  {
    TestSupport::FileSizeLimit full(1u << 20);
    ASSERT_TRUE(full.Set());
    ASSERT_TRUE(mProfile->LoadUsers(true));
  }
  EXPECT_EQ(Listed(*mProfile), (Items{{u"a", 0}, {u"c", 1}, {u"b", 0}, {u"d", 1}}));
  EXPECT_EQ(Snapshot(), before) << "no copy is left behind";
}

// Asked of the disk first: the copies are made only while they leave
// kKeepFree bytes free, and not at all when the free space is unknown.
struct FreeSpaceCase {
  const char* name;
  std::optional<int64_t> spare;  // free bytes above kKeepFree and the copies', nothing when unknown
  bool copied;
};

void PrintTo(const FreeSpaceCase& c, std::ostream* os) { *os << c.name; }

class SharedIdsFreeSpace : public ProfileFixture, public testing::WithParamInterface<FreeSpaceCase> {};

TEST_P(SharedIdsFreeSpace, CopiesOnlyWhatTheDiskCanSpare) {
  const FreeSpaceCase& c = GetParam();
  const Bytes progress = ProgressFile();
  WriteFile("Save0_5.dat", progress);
  WriteFile("Save0_5.dat.bak", progress);
  const auto before = Snapshot();
  ::UsersFile data;
  data.mNextId = 1;
  data.mUsers = {{u"abc", 0}, {u"def", 0}, {u"ghi", 0}};
  const uint64_t copies = 2 * 2 * progress.size();
  std::optional<uint64_t> free;
  if (c.spare) free = SharedIds::kKeepFree + copies + *c.spare;
  SharedIds::GiveEachTheirOwn(data, 1, Folder().string(), PathOf("Users.dat"), free);

  const auto after = Snapshot();
  EXPECT_EQ(after.count("Save1_5.dat") && after.count("Save2_5.dat.bak"), c.copied);
  EXPECT_EQ(data.mUsers[2].mId, c.copied ? 2u : 0u);
  if (!c.copied) {
    EXPECT_EQ(after, before);
  }
}

const FreeSpaceCase kFreeSpace[] = {
    {"Unknown", std::nullopt, false},
    {"OneByteShort", -1, false},
    {"None", -static_cast<int64_t>(SharedIds::kKeepFree) - 1000, false},
    {"JustEnough", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Disks, SharedIdsFreeSpace, testing::ValuesIn(kFreeSpace),
                         [](const testing::TestParamInfo<FreeSpaceCase>& info) { return info.param.name; });

// The journal of copies from id 0 to id 1 that a killed run leaves.
Bytes JournalOfACopyToOne() { return ByteBuilder().U32(877).U32(1).U32(0).U32(1).Get(); }

// The folder's files of the id, by their names without "Save<id>_".
std::map<std::string, Bytes> FilesOf(const std::map<std::string, Bytes>& files, uint32_t id) {
  const std::string prefix = "Save" + std::to_string(id) + "_";
  std::map<std::string, Bytes> of;
  for (const auto& [name, bytes] : files)
    if (name.rfind(prefix, 0) == 0) of.emplace(name.substr(prefix.size()), bytes);
  return of;
}

bool HoldsTemporaryFiles(const std::map<std::string, Bytes>& files) {
  return std::any_of(files.begin(), files.end(), [](const auto& file) {
    return file.first.size() > 4 && file.first.compare(file.first.size() - 4, 4, ".tmp") == 0;
  });
}

// A run killed while it copies: a size limit ends the child with SIGXFSZ as
// its copy of the 2 MB level save passes 1 MB, a kill at a known point of
// the copy rather than at a chosen time. The next start removes what the
// copy made and copies again: the second player gets id 1 and whole files.
TEST_F(SharedIdsCopies, ACopyKilledHalfWayIsUndoneAtTheNextStart) {
  WriteFile("Users.dat", ListOf(1, {{u"abc", 0}, {u"def", 0}}));
  WriteFile("Save0_1.dat", SettingsFile());
  WriteFile("Save0_4.dat", Bytes(2u << 20, 7));
  WriteFile("Save0_5.dat", ProgressFile());
  const auto before = Snapshot();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit size{};
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = 1u << 20;
    setrlimit(RLIMIT_FSIZE, &size);
    std::signal(SIGXFSZ, SIG_DFL);
    mProfile->LoadUsers(true);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not cut short: " << status;
  EXPECT_TRUE(HoldsTemporaryFiles(Snapshot())) << "the kill left a file half written";

  mProfile.reset();
  mProfile = std::make_unique<Profile>();
  gUsersLoaded = false;
  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(Listed(*mProfile), (Items{{u"abc", 0}, {u"def", 1}}));
  EXPECT_EQ(mProfile->mNextUserId, 2u);
  const auto after = Snapshot();
  EXPECT_EQ(FilesOf(after, 1), FilesOf(before, 0)) << "a whole copy, made again";
  EXPECT_EQ(FilesOfOtherIds(after, {0, 1}), std::vector<std::string>{});
  EXPECT_FALSE(HoldsTemporaryFiles(after));
  EXPECT_FALSE(FileThere("Copying.dat"));
}

// What a kill leaves at other points, laid out by hand: once the list with
// the new id was written the copy is whole and stays; with the list lost,
// the copy's files are removed before the list is made again from the
// files, so that they never pass for a player of their own.
struct KilledCopyCase {
  const char* name;
  bool listWritten;  // else lost
  std::vector<std::pair<std::u16string, uint32_t>> listed;
};

void PrintTo(const KilledCopyCase& c, std::ostream* os) { *os << c.name; }

class KilledCopy : public ProfileFixture, public testing::WithParamInterface<KilledCopyCase> {};

TEST_P(KilledCopy, IsKeptWhenFinishedAndRemovedOtherwise) {
  const KilledCopyCase& c = GetParam();
  WriteFile("Save0_5.dat", ProgressFile());
  if (c.listWritten) {
    WriteFile("Users.dat", ListOf(2, {{u"abc", 0}, {u"def", 1}}));
    WriteFile("Save1_5.dat", ProgressFile());
  } else {
    WriteFile("Save0_1.dat", SettingsFile());
    WriteFile("Save1_1.dat", SettingsFile());
    const Bytes progress = ProgressFile();
    WriteFile("Save1_5.dat.tmp", Bytes(progress.begin(), progress.begin() + 40));
  }
  WriteFile("Copying.dat", JournalOfACopyToOne());

  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(Listed(*mProfile), c.listed);
  const auto after = Snapshot();
  EXPECT_EQ(FilesOf(after, 1).count("5.dat"), c.listWritten ? 1u : 0u);
  EXPECT_FALSE(HoldsTemporaryFiles(after));
  EXPECT_FALSE(FileThere("Copying.dat"));
}

const KilledCopyCase kKilledCopies[] = {
    {"AfterTheListWasWritten", true, {{u"abc", 0}, {u"def", 1}}},
    {"WithTheListLost", false, {{u"Player 0", 0}}},
};

INSTANTIATE_TEST_SUITE_P(Kills, KilledCopy, testing::ValuesIn(kKilledCopies),
                         [](const testing::TestParamInfo<KilledCopyCase>& info) { return info.param.name; });

// A journal of a copy from id 1 to id 0 beside a list that cannot be read:
// left by a copied folder, a removal that failed or a damaged disk, it may
// name files that are a player's own. Without a list to say whose they are,
// only files that hold their source's bytes, a copy's, are removed.
enum class LostList { kDamaged, kCut, kMissing };

struct UnlistedJournalCase {
  const char* name;
  LostList list;
  bool copied;  // id 0's files are the copy's; else the player's own
};

void PrintTo(const UnlistedJournalCase& c, std::ostream* os) { *os << c.name; }

class JournalBesideALostList : public ProfileFixture, public testing::WithParamInterface<UnlistedJournalCase> {};

TEST_P(JournalBesideALostList, RemovesOnlyFilesThatHoldTheirSourcesBytes) {
  const UnlistedJournalCase& c = GetParam();
  const Bytes list = ListOf(2, {{u"abc", 0}, {u"def", 1}});
  if (c.list == LostList::kDamaged) {
    Bytes damaged = list;
    damaged[20] ^= 0x5a;
    WriteFile("Users.dat", damaged);
  } else if (c.list == LostList::kCut) {
    WriteFile("Users.dat", Bytes(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2)));
  }
  const Bytes otherSettings = ByteBuilder().U32(877).F32(0.9f).F32(0.1f).U8(1).U8(0).U8(1).Get();
  Bytes otherProgress = ProgressFile();
  otherProgress[7] ^= 0x11;  // other money
  WriteFile("Save1_1.dat", otherSettings);
  WriteFile("Save1_5.dat", otherProgress);
  if (c.copied) {
    WriteFile("Save0_1.dat", otherSettings);
    WriteFile("Save0_5.dat.tmp", Bytes(otherProgress.begin(), otherProgress.begin() + 40));
  } else {
    WriteFile("Save0_1.dat", SettingsFile());
    WriteFile("Save0_2.dat", AchievementsFile());
    WriteFile("Save0_3.dat", ShopStateFile());
    WriteFile("Save0_5.dat", ProgressFile());
  }
  WriteFile("Copying.dat", ByteBuilder().U32(877).U32(1).U32(1).U32(0).Get());
  const auto before = Snapshot();

  ASSERT_TRUE(mProfile->LoadUsers(true));
  std::set<uint32_t> ids;
  for (const UserList::Item& item : mProfile->mUserList.Items()) ids.insert(item.mId);
  const auto after = Snapshot();
  if (c.copied) {
    EXPECT_EQ(FilesOf(after, 0), (std::map<std::string, Bytes>{})) << "the copy's files are removed";
    EXPECT_EQ(ids, (std::set<uint32_t>{1}));
  } else {
    EXPECT_EQ(FilesOf(after, 0), FilesOf(before, 0)) << "the player's own files stay as they were";
    EXPECT_EQ(ids, (std::set<uint32_t>{0, 1}));
  }
  EXPECT_EQ(FilesOf(after, 1), FilesOf(before, 1));
  EXPECT_FALSE(FileThere("Copying.dat"));
}

const UnlistedJournalCase kUnlistedJournals[] = {
    {"DamagedListOwnFiles", LostList::kDamaged, false}, {"CutListOwnFiles", LostList::kCut, false},
    {"MissingListOwnFiles", LostList::kMissing, false}, {"DamagedListCopiedFiles", LostList::kDamaged, true},
    {"CutListCopiedFiles", LostList::kCut, true},       {"MissingListCopiedFiles", LostList::kMissing, true},
};

INSTANTIATE_TEST_SUITE_P(Lists, JournalBesideALostList, testing::ValuesIn(kUnlistedJournals),
                         [](const testing::TestParamInfo<UnlistedJournalCase>& info) { return info.param.name; });

// A list made full takes no new player, so it never grows past what reads.
TEST_F(SharedIdsCopies, AFullListTakesNoNewPlayerAndStaysReadable) {
  Items players;
  for (uint32_t id = 0; id < ::UsersFile::kMaxUsers; ++id) {
    std::u16string name = u"p";
    for (char digit : std::to_string(id)) name.push_back(static_cast<char16_t>(digit));
    players.emplace_back(name, id);
  }
  WriteFile("Users.dat", ListOf(static_cast<uint32_t>(players.size()), players));
  ASSERT_TRUE(mProfile->LoadUsers(true));
  mProfile->LoadAll();
  mProfile->mUserList.AddItem(u"one more", mProfile->mNextUserId);
  mProfile->mUserList.Select(static_cast<int>(mProfile->mUserList.Count()) - 1);
  EXPECT_FALSE(mProfile->CreateUser());
  EXPECT_EQ(mProfile->mUserList.Count(), ::UsersFile::kMaxUsers);
  mProfile->SaveAll();

  mProfile.reset();
  mProfile = std::make_unique<Profile>();
  ASSERT_TRUE(mProfile->LoadUsers(true));
  EXPECT_EQ(Listed(*mProfile), players);
  EXPECT_FALSE(FileThere("Users.dat.damaged"));
}

}  // namespace
}  // namespace ProfileTest

/*
 * Gives each profile test a private data folder and a freshly built set of game objects. The
 * constructor points XDG_DATA_HOME into a temporary folder and resets the globals before it
 * creates the objects; the destructor undoes this in reverse and puts the variable back. The file
 * helpers work on the profile's folder below that path, so tests can plant files, run the profile
 * and compare the folder before and after.
 */
#include "tests/game/profile/ProfileFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "game/main/GameApplication.h"
#include "game/util/GameFlags.h"

namespace ProfileTest {

ProfileFixture::ProfileFixture() : mFiles(mDir.Path().string()) {
  mLog.OpenDebugWindow();
  mFiles.AddSearchPath("media");
  if (const char* home = std::getenv("XDG_DATA_HOME")) {
    // Keeps unset apart from empty, so the destructor can restore either. The value is copied, as
    // the pointer from getenv may not survive setenv.
    mHadDataHome = true;
    mOldDataHome = home;
  }
  setenv("XDG_DATA_HOME", (mDir.Path() / "data").c_str(), 1);

  // These globals outlive a fixture, so values from an earlier test in the same process must be
  // cleared before the objects are built.
  gUsersLoaded = false;
  gRivalCounter = 0;
  gMapLevelChosen = 0;
  gPrettyCursor = true;
  gLoading = 0;
  gLevelStars.clear();
  gTimeScores.clear();
  TableCost::InitLevelStars();

  mCosts = std::make_unique<TableCost>();
  mInfo = std::make_unique<GameInfo>();
  mAchievements = std::make_unique<AchievementSystem>();
  mMap = std::make_unique<Map>();
  mRewards = std::make_unique<RewardAlertSystemGui>();
  mProfile = std::make_unique<Profile>();
}

ProfileFixture::~ProfileFixture() {
  // The reverse of the order of creation, with the profile going first.
  mProfile.reset();
  mRewards.reset();
  mMap.reset();
  mAchievements.reset();
  mInfo.reset();
  mCosts.reset();
  if (mHadDataHome) {
    setenv("XDG_DATA_HOME", mOldDataHome.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

// A missing file gives no bytes, just like an empty one; use FileThere to tell them apart.
Bytes ProfileFixture::ReadFile(const std::string& name) const {
  std::ifstream in(Folder() / name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncates, so a shorter file leaves no tail of a longer one. Empty bytes still create the file.
void ProfileFixture::WriteFile(const std::string& name, const Bytes& bytes) const {
  std::filesystem::create_directories(Folder());
  std::ofstream out(Folder() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes a full path and creates no folders, unlike WriteFile.
void ProfileFixture::WriteFileAt(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::map<std::string, Bytes> ProfileFixture::Snapshot() const {
  std::map<std::string, Bytes> files;
  std::error_code error;
  // With the error code a folder that does not exist yet gives an empty map instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
    const std::string name = entry.path().filename().string();
    files[name] = ReadFile(name);
  }
  return files;
}

// copy_file throws when the target exists, so call this before writing files of the same names.
void ProfileFixture::CopyFixture(const std::string& folder) const {
  std::filesystem::create_directories(Folder());
  const std::filesystem::path fixture = std::filesystem::path(FIXTURES_DIR) / "saves" / folder;
  for (const auto& entry : std::filesystem::directory_iterator(fixture))
    std::filesystem::copy_file(entry.path(), Folder() / entry.path().filename());
}

void ProfileFixture::DefineAchievements(int count) {
  // Ids start at 1 and prizes are 100 times the id: a count of 3 gives 100, 200 and 300.
  for (int id = 1; id <= count; ++id) {
    auto achievement = std::make_unique<Achievement>();
    achievement->Header = "header" + std::to_string(id);
    achievement->Prize = 100 * id;
    achievement->MaxProgress = 10;
    mAchievements->AddAchievement(static_cast<uint32_t>(id), std::move(achievement));
  }
}

void ProfileFixture::MakeUsers(const std::vector<std::u16string>& names) {
  for (const std::u16string& name : names) {
    mProfile->mUserList.AddItem(name, mProfile->mNextUserId);
    // The new entry is the last one, and it is selected before CreateUser runs.
    mProfile->mUserList.Select(static_cast<int>(mProfile->mUserList.Count()) - 1);
    mProfile->CreateUser();
  }
}

}  // namespace ProfileTest

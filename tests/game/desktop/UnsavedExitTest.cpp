// The game's own program, whose saves fail (a save folder it may not write
// in, a folder in a save file's place, a full disk), ends with status 2
// however it ends: the player's "No" to the question about it, SIGTERM, the
// window manager's close, and a connection to the X server cut by another
// program (xkill, a window manager's force quit), where the game ends
// without the teardown that would need the server. With its saves kept the
// same ways out end with 0.
//
// Under a file size limit (ulimit -f) a write past it fails as on a full
// disk: the game is not ended by SIGXFSZ half way through a file, it tells
// the player, keeps every old file whole and says so in its exit status.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/gui/GameDialog.h"
#include "game/gui/GuiWindow.h"
#include "game/main/GameApplication.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/Watchdog.h"
#include "tests/support/XDesktop.h"
#include "tests/support/XServer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;
using Files = std::map<std::string, Bytes>;
using TestSupport::GameProcess;

// What the game logs as its menu comes, its screens loaded; as it shows
// the question about its saves; and as it reads a press on the question's
// "No".
constexpr const char* kMenuMark = "SetCurrent 2";
constexpr const char* kToldMark = "The player is told ";
constexpr const char* kNoPressedMark = "SetMessages YESNO_CANCEL";
// What it prints as it ends with its saves failed.
constexpr const char* kUnsavedMark = "the players' files could not all be saved";
// Clicks on "No" until one is taken: one a look of the watchdog's, the
// first ones perhaps while the question still comes in (it takes a press
// only once it is seen in place). As many as the looks a healthy game may
// stand still: far more than it takes to come in.
constexpr int kMostClicks = TestSupport::Watchdog::kStillLooks;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The regular files of a folder, by name.
Files Snapshot(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadAll(entry.path());
  return files;
}

void WriteAll(const fs::path& folder, const Files& files) {
  fs::create_directories(folder);
  for (const auto& [name, bytes] : files)
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a first game leaves: its player "Tester" (id 0) and their files, no
// backups. The window's title, and where the save question's "No" is in the
// game's 1024 x 768 picture, as the same game shows the question once a
// folder stands in the progress file's place.
struct FirstGame {
  Files files;
  std::string title;
  float noX = 0.0f;
  float noY = 0.0f;
};

void MakeFirstGame(FirstGame& made) {
  TestSupport::GameDriver first;
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(first.TheProfile().SaveAll());
  made.title = first.GetTitle();
  for (auto& [name, bytes] : Snapshot(first.Folder() / "data" / "verdalia"))
    if (fs::path(name).extension() != ".bak") made.files[name] = std::move(bytes);
}

void FindNo(FirstGame& made) {
  TestSupport::GameDriver game;
  const fs::path saves = game.Folder() / "data" / "verdalia";
  WriteAll(saves, made.files);
  fs::remove(saves / "Save0_5.dat");
  fs::create_directory(saves / "Save0_5.dat");
  ASSERT_TRUE(game.Open());
  ASSERT_TRUE(game.ToMenu());
  ASSERT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_YES_NO; }, 120));
  auto* ask = dynamic_cast<GameDialog*>(MenuTest::Dialogs(game).Get(GMT_YES_NO));
  ASSERT_TRUE(ask && ask->mWindow);
  ASSERT_TRUE(game.StepUntil([&] { return ask->mWindow->InPlace(); }, 120));
  const Orvik::GuiElement* no = ask->mWindow->GetByName("YESNO_CANCEL");
  ASSERT_NE(no, nullptr);
  made.noX = no->mPos.x + (no->mHitRect.left + no->mHitRect.right) / 2.0f;
  made.noY = no->mPos.y + (no->mHitRect.top + no->mHitRect.bottom) / 2.0f;
}

enum class Trouble { kNone, kReadOnlyFolder, kFolderInPlace, kFullDisk };
enum class Way { kNo, kSigterm, kWindowManagersClose, kCutConnection };

// What the player is told of each trouble.
std::string Caption(Trouble trouble) {
  switch (trouble) {
    case Trouble::kNone: return "";
    case Trouble::kReadOnlyFolder: return "yesno_unsaved_not_allowed";
    case Trouble::kFolderInPlace: return "yesno_folder_in_save";
    case Trouble::kFullDisk: return "yesno_unsaved_disk_full";
  }
  return "";
}

// The game in a folder of its own: its saves (the first game's), its lock,
// its media, where it writes a crash record; the trouble made there.
class GameFolder {
 public:
  GameFolder(const FirstGame& first, Trouble trouble) {
    WriteAll(Saves(), first.files);
    fs::create_directory_symlink(MEDIA_DIR, mFolder.Path() / "media");
    switch (trouble) {
      case Trouble::kNone:
        break;
      case Trouble::kReadOnlyFolder:
        fs::permissions(Saves(), fs::perms::owner_read | fs::perms::owner_exec);
        mOptions.modesBind = true;
        break;
      case Trouble::kFolderInPlace:
        fs::remove(Saves() / "Save0_5.dat");
        fs::create_directory(Saves() / "Save0_5.dat");
        std::ofstream(Saves() / "Save0_5.dat" / "mine.txt") << "mine";
        break;
      case Trouble::kFullDisk:
        mOptions.fileSizeLimit = 0;
        break;
    }
    mBefore = Snapshot(Saves());
    mOptions.folder = mFolder.Path();
    mOptions.environment = {{"SDL_AUDIODRIVER", "dummy"},
                            {"VERDALIA_HEADLESS", "1"},
                            {"VERDALIA_LOG", "1"},
                            {"XDG_RUNTIME_DIR", mFolder.Path().string()},
                            {"XDG_DATA_HOME", (mFolder.Path() / "data").string()},
                            {"HOME", mFolder.Path().string()},
                            // This checks how the game ends; the in-process
                            // game tests check leaks.
                            {"ASAN_OPTIONS", "detect_leaks=0"}};
  }
  ~GameFolder() { fs::permissions(Saves(), fs::perms::owner_all); }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  fs::path Saves() const { return mFolder.Path() / "data" / "verdalia"; }
  GameProcess::Options& Options() { return mOptions; }
  const Files& Before() const { return mBefore; }

  // The saves folder as the game left it: no file half written, and each
  // old file whole, as it was or as the game wrote it again.
  void ExpectNothingHalfWritten(const std::string& when) const {
    for (const auto& entry : fs::directory_iterator(Saves()))
      EXPECT_NE(entry.path().extension(), ".tmp") << when << ": " << entry.path().filename() << " left behind";
    for (const auto& entry : fs::recursive_directory_iterator(mFolder.Path()))
      EXPECT_NE(entry.path().filename(), GameApplication::kCrashRecord) << when << ": the game crashed";
  }

 private:
  TestSupport::TempDir mFolder;
  GameProcess::Options mOptions;
  Files mBefore;
};

// The end as the game's process met it, with its output.
std::string Told(const GameProcess::End& end, const GameProcess& game) {
  return "status " + std::to_string(end.status) + (end.signal ? ", signal " + std::to_string(end.signal) : "") +
         (end.hung ? ", hung" : "") + ":\n" + game.Output();
}

struct ExitCase {
  const char* name;
  Trouble trouble;
  Way way;
  bool windowManager;
  int status;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class EveryWayOut : public testing::TestWithParam<ExitCase> {};

TEST_P(EveryWayOut, EndsWithTheStatusItsSavesGive) {
  const ExitCase& c = GetParam();
  FirstGame first;
  MakeFirstGame(first);
  if (c.way == Way::kNo && !HasFatalFailure()) FindNo(first);
  if (HasFatalFailure()) return;
  TestSupport::XServer server(1024, 768, c.windowManager);
  ASSERT_TRUE(server.Ok()) << server.Error();
  GameFolder folder(first, c.trouble);
  folder.Options().environment.push_back({"SDL_VIDEODRIVER", "x11"});
  folder.Options().environment.push_back({"DISPLAY", server.Name()});
  GameProcess game(folder.Options());
  ASSERT_TRUE(game.Started());
  // At the menu, its screens loaded, and asking about the saves.
  ASSERT_TRUE(game.WaitFor(c.trouble == Trouble::kNone ? kMenuMark : std::string(kToldMark) + Caption(c.trouble)))
      << "the game never reached its menu:\n" << game.Output();
  TestSupport::XDesktop desktop(server.Name().c_str());
  ASSERT_TRUE(desktop.Ok());
  const unsigned long window = desktop.FindWindow(first.title);
  ASSERT_NE(window, 0u) << game.Output();
  switch (c.way) {
    case Way::kNo: {
      TestSupport::XDesktop::Geometry where;
      ASSERT_TRUE(desktop.GetGeometry(window, where));
      // The picture is letterboxed into the window.
      const float scale = std::min(where.width / 1024.0f, where.height / 768.0f);
      desktop.MovePointer(where.x + static_cast<int>((where.width - 1024.0f * scale) / 2.0f + first.noX * scale),
                          where.y + static_cast<int>((where.height - 768.0f * scale) / 2.0f + first.noY * scale));
      bool taken = false;
      for (int click = 0; click < kMostClicks && !taken && !game.OutputEnded(); ++click) {
        desktop.Click();
        taken = game.WaitFor(kNoPressedMark, 1);
      }
      ASSERT_TRUE(taken) << "\"No\" never took a click:\n" << game.Output();
      break;
    }
    case Way::kSigterm:
      kill(game.Pid(), SIGTERM);
      break;
    case Way::kWindowManagersClose:
      desktop.AskToClose(window);
      break;
    case Way::kCutConnection:
      desktop.KillClient(window);
      break;
  }
  const GameProcess::End end = game.Finish();
  EXPECT_TRUE(!end.hung && end.signal == 0 && end.status == c.status) << Told(end, game);
  EXPECT_EQ(game.Output().find(kUnsavedMark) != std::string::npos, c.status == GameApplication::kUnsavedExit)
      << Told(end, game);
  folder.ExpectNothingHalfWritten(c.name);
  // Where no file could be written, every old file is as it was.
  if (c.trouble == Trouble::kReadOnlyFolder || c.trouble == Trouble::kFullDisk) {
    EXPECT_EQ(Snapshot(folder.Saves()), folder.Before()) << "the old files changed";
  }
  if (c.trouble == Trouble::kFolderInPlace) {
    EXPECT_EQ(ReadAll(folder.Saves() / "Save0_5.dat" / "mine.txt"), (Bytes{'m', 'i', 'n', 'e'}));
  }
}

constexpr int kSaved = 0;
constexpr int kUnsaved = GameApplication::kUnsavedExit;

const ExitCase kExits[] = {
    {"NoToAReadOnlyFolder", Trouble::kReadOnlyFolder, Way::kNo, true, kUnsaved},
    {"NoToAFullDisk", Trouble::kFullDisk, Way::kNo, false, kUnsaved},
    {"SigtermWithAFolderInAFilesPlace", Trouble::kFolderInPlace, Way::kSigterm, false, kUnsaved},
    {"SigtermWithAFullDisk", Trouble::kFullDisk, Way::kSigterm, true, kUnsaved},
    {"WindowManagersCloseWithAReadOnlyFolder", Trouble::kReadOnlyFolder, Way::kWindowManagersClose, true, kUnsaved},
    {"WindowManagersCloseWithAFolderInAFilesPlace", Trouble::kFolderInPlace, Way::kWindowManagersClose, true,
     kUnsaved},
    {"CutConnectionWithAReadOnlyFolder", Trouble::kReadOnlyFolder, Way::kCutConnection, true, kUnsaved},
    {"CutConnectionWithAFolderInAFilesPlace", Trouble::kFolderInPlace, Way::kCutConnection, false, kUnsaved},
    {"CutConnectionWithAFullDisk", Trouble::kFullDisk, Way::kCutConnection, false, kUnsaved},
    {"CutConnectionSaved", Trouble::kNone, Way::kCutConnection, true, kSaved},
};
INSTANTIATE_TEST_SUITE_P(FailingSaves, EveryWayOut, testing::ValuesIn(kExits),
                         [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// Limits below the players' files: 0, where the start's first write fails
// and the game asks about it at the menu; and limits only some files pass,
// where the saves on the way out fail half way through a file.
enum class Limit { kZero, kAboveTheSmallestFile, kBelowTheLargestFile };

rlim_t BytesOf(Limit limit, const Files& files) {
  std::size_t smallest = SIZE_MAX, largest = 0;
  for (const auto& [name, bytes] : files) {
    smallest = std::min(smallest, bytes.size());
    largest = std::max(largest, bytes.size());
  }
  switch (limit) {
    case Limit::kZero: return 0;
    case Limit::kAboveTheSmallestFile: return smallest;
    case Limit::kBelowTheLargestFile: return largest - 1;
  }
  return 0;
}

const char* NameOf(Limit limit) {
  switch (limit) {
    case Limit::kZero: return "Zero";
    case Limit::kAboveTheSmallestFile: return "AboveTheSmallestFile";
    case Limit::kBelowTheLargestFile: return "BelowTheLargestFile";
  }
  return "";
}

void PrintTo(Limit limit, std::ostream* os) { *os << NameOf(limit); }

class UnderAFileSizeLimit : public testing::TestWithParam<Limit> {};

TEST_P(UnderAFileSizeLimit, TheGameTellsOfAFullDiskKeepsItsOldFilesAndEndsWithStatus2) {
  FirstGame first;
  MakeFirstGame(first);
  if (HasFatalFailure()) return;
  const rlim_t limit = BytesOf(GetParam(), first.files);
  GameFolder folder(first, Trouble::kNone);
  folder.Options().fileSizeLimit = limit;
  folder.Options().environment.push_back({"SDL_VIDEODRIVER", "offscreen"});
  GameProcess game(folder.Options());
  ASSERT_TRUE(game.Started());
  // SDL turns SIGTERM into a close; at the menu the players' files are
  // loaded, and the way out saves them.
  const bool atMenu = game.WaitFor(kMenuMark);
  if (atMenu) kill(game.Pid(), SIGTERM);
  const GameProcess::End end = game.Finish();
  const std::string when = "under a limit of " + std::to_string(limit) + " bytes";
  ASSERT_TRUE(atMenu) << when << ": " << Told(end, game);
  EXPECT_EQ(end.signal, 0) << when << ", ended by a signal as it wrote: " << Told(end, game);
  EXPECT_EQ(end.status, GameApplication::kUnsavedExit) << when << ": " << Told(end, game);
  folder.ExpectNothingHalfWritten(when);
  const Files after = Snapshot(folder.Saves());
  for (const auto& [name, bytes] : folder.Before()) {
    if (bytes.size() <= limit) continue;
    const auto kept = after.find(name);
    EXPECT_TRUE(kept != after.end() && kept->second == bytes) << when << ": " << name << " is not as it was";
  }
  // Told as a full disk: by the question at the menu when the start's
  // writes failed, and on the way out by the program's last words and its
  // log, which names the file.
  const std::string& output = game.Output();
  if (limit == 0) {
    EXPECT_NE(output.find(std::string(kToldMark) + Caption(Trouble::kFullDisk)), std::string::npos) << Told(end, game);
  }
  EXPECT_NE(output.find(kUnsavedMark), std::string::npos) << when << ": " << Told(end, game);
  EXPECT_NE(output.find(".tmp: File too large"), std::string::npos) << when << ": " << Told(end, game);
}

INSTANTIATE_TEST_SUITE_P(Limits, UnderAFileSizeLimit,
                         testing::Values(Limit::kZero, Limit::kAboveTheSmallestFile, Limit::kBelowTheLargestFile),
                         [](const testing::TestParamInfo<Limit>& info) { return std::string(NameOf(info.param)); });

}  // namespace

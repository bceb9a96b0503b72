// Every way out that comes from the X side ends the game as a quit does: a
// window another program destroys, a connection to the server cut (xkill,
// a window manager's force quit) and the server's own end (a logout). The
// players' files and the level in progress are written, every thread
// stops, and the process ends with status 0 and no crash record, whatever
// moment of the game it meets: the menu, a level in play, or any step of a
// level's load.
//
// Each scenario runs in a process of its own on an X server of the test's
// (the DISABLED_ case below, started again by the cases): a cut connection
// ends that process, and SDL stays with the display it first opened.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/CrashHandler.h"
#include "engine/platform/Window.h"
#include "game/game/LevelShell.h"
#include "game/main/Game.h"
#include "game/main/GameApplication.h"
#include "game/profile/Profile.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/CommandRun.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempDir.h"
#include "tests/support/XDesktop.h"
#include "tests/support/XServer.h"

namespace {

using TestSupport::GameDriver;
using TestSupport::XDesktop;
using TestSupport::XServer;

// Frames a closing game may take to end; only a guard against one that
// never does.
constexpr int kMostFrames = 600;
// Five seconds of a level at the driver's sixty frames a second.
constexpr int kFramesInLevel = 300;
// What a scenario prints as the game is about to meet its end, the files it
// expects written from then on, and the steps of a load it counted.
constexpr const char* kEndMark = "[ END ]";
constexpr const char* kFileMark = "[ FILE ] ";
constexpr const char* kStepsMark = "[ STEPS ] ";
// What it prints when the game closed as on any close, its files checked.
constexpr const char* kClosedMark = "[ CLOSED ]";
// A file dated this far back was not written since the scenario dated it.
constexpr auto kBackdate = std::chrono::hours(24 * 365);

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// ---- in the scenario's process ----

// Stands in for the level's loading screen, drawing through it, and acts
// at one of its steps (counted from 1; the step after the last is the
// screen's end, before the loader lets the window go). 0 never acts.
class ActingLoadScreen : public ProgressScreen {
 public:
  ActingLoadScreen(std::unique_ptr<ProgressScreen> screen, int step, std::function<void()> act, int& steps)
      : mScreen(std::move(screen)), mStep(step), mAct(std::move(act)), mSteps(steps) {}
  ~ActingLoadScreen() override {
    if (mSteps + 1 == mStep) mAct();
  }
  void DrawProgress(float p) override {
    if (++mSteps == mStep) mAct();
    if (mScreen) mScreen->DrawProgress(p);
  }

 private:
  std::unique_ptr<ProgressScreen> mScreen;
  int mStep;
  std::function<void()> mAct;
  int& mSteps;
};

// The files a quit writes now, dated back (those there already) and named
// for the test.
std::vector<std::filesystem::path> MarkFiles(GameDriver& game, bool inLevel) {
  Profile& profile = game.TheProfile();
  const std::filesystem::path saves = game.Folder() / "data" / "verdalia";
  std::vector<std::filesystem::path> files = {saves / "Users.dat", saves / "Save0b.dat"};
  for (const int slot : {Profile::kAchievements, Profile::kShopState, Profile::kProgress})
    files.emplace_back(profile.GetSlotFileName(slot, profile.mUserId));
  if (inLevel) files.emplace_back(profile.GetSlotFileName(Profile::kLevel, profile.mUserId));
  for (const auto& file : files) {
    if (std::filesystem::exists(file))
      std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - kBackdate);
    std::cout << kFileMark << file.string() << std::endl;
  }
  std::cout << kEndMark << std::endl;
  return files;
}

// Written since they were marked.
void ExpectWritten(const std::vector<std::filesystem::path>& files, const std::string& when) {
  const auto dated = std::filesystem::file_time_type::clock::now() - kBackdate / 2;
  for (const auto& file : files) {
    EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::last_write_time(file) > dated)
        << when << ": " << file.filename().string() << " was not saved";
  }
}

// What the X side does to the game: another program destroys its window,
// cuts its connection, or the server ends; or a connection the game did
// not open (as SDL's second one, or a library's) is cut on the game's
// thread, where Xlib gives no way back from it.
void EndFromX(const std::string& how, const std::string& title) {
  if (how == "server") {
    const auto server = static_cast<pid_t>(std::atol(Environment("VERDALIA_X_SERVER_PID").c_str()));
    // Never 0: that would be this process's group.
    if (server > 0) kill(server, SIGTERM);
    return;
  }
  XDesktop other;
  if (how == "foreign") {
    // The game ends in there.
    other.MeetACut();
    return;
  }
  const unsigned long window = other.FindWindow(title);
  if (how == "destroy") {
    other.Destroy(window);
  } else {
    other.KillClient(window);
  }
}

}  // namespace

// VERDALIA_QUIT_AT says when: "menu", "level" (five seconds into level 1),
// "step:<k>" of level 1's load, "begun" (the load over, the level's first
// frame to come), or "count" (the load's steps counted, nothing done).
// VERDALIA_QUIT_BY says what: "destroy", "kill", "server" or "foreign".
TEST(DISABLED_QuitScenario, TheGameMeetsItsEnd) {
  const std::string at = Environment("VERDALIA_QUIT_AT");
  const std::string by = Environment("VERDALIA_QUIT_BY");
  ASSERT_FALSE(at.empty() || by.empty());
  GameDriver::Options options;
  options.window = true;
  options.levelLoadScreen = true;
  GameDriver game(options);
  // A fault on the way out leaves its record in the game's folder.
  Orvik::Platform::CrashHandler::Install(GameApplication::kCrashRecord);
  ASSERT_TRUE(game.Start());
  const std::string title = game.GetTitle();
  const auto end = [&] { EndFromX(by, title); };
  std::vector<std::filesystem::path> files;
  if (at == "menu") {
    files = MarkFiles(game, false);
    end();
  } else if (at == "level") {
    ASSERT_TRUE(game.StartLevel(1));
    GameDriver::LetTheLevelRun();
    ASSERT_TRUE(game.Step(kFramesInLevel));
    files = MarkFiles(game, true);
    end();
  } else {
    const int step = at.rfind("step:", 0) == 0 ? std::atoi(at.c_str() + 5) : 0;
    int steps = 0;
    Game::Instance()->mMakeLevelLoadScreen = [&] {
      return std::make_unique<ActingLoadScreen>(_GetLevelShell().MakeLevelLoadScreen(), step, end, steps);
    };
    files = MarkFiles(game, at == "begun");
    const bool started = game.StartLevel(1);
    if (at == "count") {
      ASSERT_TRUE(started);
      std::cout << kStepsMark << steps << std::endl;
      return;
    }
    if (at == "begun") {
      ASSERT_TRUE(started);
      end();
    }
  }
  game.StepUntil([] { return false; }, kMostFrames);
  if (by == "destroy") {
    // The game closed as on any close: its folder goes with the driver.
    EXPECT_TRUE(game.Ended()) << "the game goes on without its window";
    ExpectWritten(files, at);
    return;
  }
  if (by == "kill" && game.Ended()) {
    // The server destroys the windows of a connection it cuts: the game's
    // own connection may see its window go before SDL's sees the cut, and
    // the game then closes as on any close, with its saves, before its
    // folder goes with the driver.
    ExpectWritten(files, at);
    std::cout << kClosedMark << std::endl;
    return;
  }
  ADD_FAILURE() << "the game went on without its X server";
}

namespace {

// ---- in the test's process ----

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

struct ScenarioRun {
  TestSupport::CommandRun run;
  bool ended = false;              // it came to the end it was given
  bool closed = false;             // the game closed as on any close
  std::vector<std::string> files;  // the files it expects written
  int steps = -1;                  // the load's steps it counted
};

// Runs the scenario on the server, its temporary folders (the game's own,
// with its saves) under folder.
ScenarioRun RunScenario(const XServer& server, const std::string& at, const std::string& by,
                        const TestSupport::TempDir& folder) {
  const std::string what = "VERDALIA_QUIT_AT=" + at + " VERDALIA_QUIT_BY=" + by;
  std::ostringstream command;
  // As the shell's last word: a crash shows as its signal, after the
  // stacks of its threads (the scenario prints them itself).
  command << "exec env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX DISPLAY=" << server.Name()
          << " SDL_VIDEODRIVER=x11 VERDALIA_LOG=1 TMPDIR=" << folder.Path().string()
          << " VERDALIA_X_SERVER_PID=" << server.Pid() << " " << what << " " << Self()
          << " --gtest_also_run_disabled_tests --gtest_filter=DISABLED_QuitScenario.TheGameMeetsItsEnd 2>&1";
  ScenarioRun result;
  result.run = TestSupport::RunCommand(command.str(), "the game's end (" + what + ")");
  std::istringstream lines(result.run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line == kEndMark) result.ended = true;
    if (line == kClosedMark) result.closed = true;
    if (line.rfind(kFileMark, 0) == 0) result.files.push_back(line.substr(std::string(kFileMark).size()));
    if (line.rfind(kStepsMark, 0) == 0) result.steps = std::atoi(line.c_str() + std::string(kStepsMark).size());
  }
  return result;
}

// The game ended with status 0, with every file it keeps written after its
// end came, and without a crash record. A game that ends its process
// leaves its folder to be looked at here; one that closes as on any close
// looks at its files itself, before its folder goes.
void ExpectEndedWithSaves(const ScenarioRun& scenario, const TestSupport::TempDir& folder, const std::string& when,
                          bool endsItsProcess) {
  const TestSupport::CommandRun& run = scenario.run;
  ASSERT_TRUE(scenario.ended) << when << ": the game never got there:\n" << run.output;
  const bool passed = run.output.find("[  PASSED  ] 1 test") != std::string::npos;
  // A game that closed as on any close checked its files itself.
  if (scenario.closed) endsItsProcess = false;
  EXPECT_TRUE(run.status == 0 && !run.hung && passed != endsItsProcess)
      << when << ": the game's process ended with status " << run.status
      << (run.signal ? " by signal " + std::to_string(run.signal) : std::string()) << ":\n"
      << run.output;
  if (endsItsProcess) {
    std::vector<std::filesystem::path> files(scenario.files.begin(), scenario.files.end());
    ExpectWritten(files, when);
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
    EXPECT_NE(entry.path().filename(), GameApplication::kCrashRecord) << when << ": the game crashed on its way out";
}

struct Ending {
  const char* name;
  bool windowManager;
  const char* at;
  const char* by;
};

void PrintTo(const Ending& ending, std::ostream* os) { *os << ending.name; }

class FromTheXSide : public testing::TestWithParam<Ending> {};

// xkill, a window manager's force quit and a logout end the game the way a
// quit does, where Xlib's own answer ends it at once with status 1.
TEST_P(FromTheXSide, TheEndOfTheConnectionEndsTheGameWithItsSaves) {
  const Ending& ending = GetParam();
  XServer server(1280, 1024, ending.windowManager);
  ASSERT_TRUE(server.Ok()) << server.Error();
  TestSupport::TempDir folder;
  ExpectEndedWithSaves(RunScenario(server, ending.at, ending.by, folder), folder, ending.name, true);
}

const Ending kEndings[] = {
    {"KilledAtTheMenu", true, "menu", "kill"},
    {"KilledInALevel", false, "level", "kill"},
    {"KilledWhileALevelLoads", true, "step:5", "kill"},
    {"ServerEndsAtTheMenu", false, "menu", "server"},
    {"ServerEndsInALevel", true, "level", "server"},
    {"AConnectionNotTheGamesEndsAtTheMenu", false, "menu", "foreign"},
};
INSTANTIATE_TEST_SUITE_P(Connections, FromTheXSide, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// Another program destroys the window at each step of a level's load in
// turn, and once the load is over: each time the game closes with its
// saves. Under a window manager, hiding the destroyed window once left the
// game waiting for ever for the server to unmap it.
TEST(UnderOpenbox, AWindowDestroyedAtAnyStepOfALevelsLoadEndsTheGameWithItsSaves) {
  int steps = 0;
  {
    XServer server(1280, 1024, true);
    ASSERT_TRUE(server.Ok()) << server.Error();
    TestSupport::TempDir folder;
    const ScenarioRun count = RunScenario(server, "count", "destroy", folder);
    ASSERT_GT(count.steps, 0) << count.run.output;
    steps = count.steps;
  }
  std::vector<std::string> moments;
  for (int step = 1; step <= steps + 1; ++step) moments.push_back("step:" + std::to_string(step));
  moments.emplace_back("begun");
  for (const std::string& moment : moments) {
    XServer server(1280, 1024, true);
    ASSERT_TRUE(server.Ok()) << server.Error();
    TestSupport::TempDir folder;
    ExpectEndedWithSaves(RunScenario(server, moment, "destroy", folder), folder, moment, false);
    if (HasFailure()) return;
  }
}

// A program that never ends is a failure that says what was waited for and
// where the program's threads were, not a test run that never ends.
TEST(AWatchdog, TurnsAHungProgramIntoAFailureWithItsStacks) {
  const TestSupport::CommandRun run = TestSupport::RunCommand("exec sleep 600", "a sleeper's end", 1);
  EXPECT_TRUE(run.hung);
  EXPECT_EQ(run.status, -1);
  EXPECT_NE(run.output.find("watchdog: a sleeper's end did not happen: what it waits on stood still for 1 look in"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("sleep 600"), std::string::npos) << "the stacks name the process:\n" << run.output;
  EXPECT_TRUE(run.output.find("Thread 1") != std::string::npos || run.output.find("waits in") != std::string::npos)
      << "no stacks:\n" << run.output;
}

}  // namespace

// A title the server refuses (longer than any request it takes) is an X
// error in SDL's first requests, before the window exists: a line in the
// log, and the window is made all the same.
TEST(DISABLED_QuitScenario, AnOversizeTitle) {
  const std::string title(16u << 20, 'T');
  const std::unique_ptr<Orvik::Platform::Window> window = Orvik::Platform::Window::Create(title, 640, 480);
  EXPECT_NE(window, nullptr) << Orvik::Platform::Window::LastError();
}

TEST(OnABareDesktop, AWindowWithAnOversizeTitleDoesNotEndTheProcess) {
  XServer server(1280, 1024, false);
  ASSERT_TRUE(server.Ok()) << server.Error();
  const TestSupport::CommandRun run = TestSupport::RunCommand(
      "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX DISPLAY=" + server.Name() + " SDL_VIDEODRIVER=x11 " + Self() +
      " --gtest_also_run_disabled_tests --gtest_filter=DISABLED_QuitScenario.AnOversizeTitle 2>&1");
  EXPECT_TRUE(run.status == 0 && run.output.find("[  PASSED  ] 1 test") != std::string::npos)
      << "status " << run.status << ":\n" << run.output;
}

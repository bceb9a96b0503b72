// The game on a desktop as players have it: an X server with a window
// manager and one without, the game presenting by copying what changed, by
// swapping whole frames, and by buffer age where the server offers it.
// What the screen shows is read back from the X server and compared with
// the same frame drawn whole, and with the game's picture where it should
// sit in the window; the windows it maps and the errors the server answers
// it with are watched too.
//
// SDL stays with the display it first opened, so each scenario runs in a
// process of its own: a case here starts the X server, then this program
// again with only that scenario (a DISABLED_ case below), on that display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Events.h"
#include "engine/platform/SurfacePresenter.h"
#include "engine/platform/Window.h"
#include "engine/platform/XWindowSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/TypeNameGui.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "game/records/GameInfo.h"
#include "game/util/GameFlags.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/CommandRun.h"
#include "tests/support/FixedRandClock.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"
#include "tests/support/PartialRedrawFrames.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/XDesktop.h"
#include "tests/support/XServer.h"

namespace {

using TestSupport::GameDriver;
using TestSupport::XDesktop;
using TestSupport::XServer;
using Kind = Orvik::Platform::SurfacePresenter::Kind;

constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;
// The menu seeds the random numbers from the clock: the scenarios that
// compare pictures seed them from this second instead.
constexpr int64_t kRandClock = 1765800000;
// Frames a window may take to get where the window system puts it; only a
// guard against a request that is never granted.
constexpr int kMostFrames = 600;

struct Desktop {
  const char* name;
  bool windowManager;
  int width;
  int height;
  const char* present;  // VERDALIA_PRESENT
  // A window manager ran and was killed: the root still names its window.
  bool managerGone = false;
};

void PrintTo(const Desktop& desktop, std::ostream* os) { *os << desktop.name; }

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Runs one DISABLED_ case of this program on the desktop's X server, with
// more of the environment where given.
TestSupport::CommandRun RunScenario(const XServer& server, const char* present, const std::string& scenario,
                                    const std::string& environment = "") {
  std::ostringstream command;
  // The scenario runs whole, whatever shard of this program started it.
  // With its log, which names the way of presenting and each X error, and
  // as the shell's last word, so that a crash shows as its signal (after
  // the stacks of its threads, which it prints itself).
  command << "exec env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX DISPLAY=" << server.Name()
          << " SDL_VIDEODRIVER=x11 VERDALIA_LOG=1 VERDALIA_PRESENT=" << present << " "
          << environment << " " << Self() << " --gtest_also_run_disabled_tests --gtest_filter=" << scenario
          << " 2>&1";
  return TestSupport::RunCommand(command.str());
}

// The scenario passed in its own process; one that found its way of
// presenting not offered here skipped, and so does the case.
void ExpectScenarioPasses(const Desktop& desktop, const std::string& scenario,
                          const std::string& environment = "") {
  XServer server(desktop.width, desktop.height, desktop.windowManager);
  ASSERT_TRUE(server.Ok()) << server.Error();
  if (desktop.managerGone) XDesktop(server.Name().c_str()).LeaveGoneWindowManagersMark();
  const TestSupport::CommandRun run = RunScenario(server, desktop.present, scenario, environment);
  const std::size_t skipped = run.output.find("Skipped\n");
  if (run.status == 0 && skipped != std::string::npos) {
    const std::size_t end = run.output.find('\n', skipped + 8);
    GTEST_SKIP() << run.output.substr(skipped + 8, end - skipped - 8);
  }
  const bool passed = run.output.find("[  PASSED  ] 1 test") != std::string::npos;
  EXPECT_TRUE(run.status == 0 && passed) << "the game's process on " << desktop.name << " ended with status "
                                         << run.status
                                         << (run.signal ? " by signal " + std::to_string(run.signal) : std::string())
                                         << ":\n"
                                         << run.output;
  // Its log said how it presents, and what the server offered.
  if (*desktop.present) {
    const std::string line = std::string("Presenting by ") + desktop.present + ", as VERDALIA_PRESENT asks (GLX offers";
    EXPECT_NE(run.output.find(line), std::string::npos) << "no line \"" << line << "\" in the log:\n" << run.output;
    // Presenting by copies, the log says they are offered.
    if (std::string(desktop.present) == "copy") {
      const std::string prefix = std::string("Presenting by copy, as VERDALIA_PRESENT asks (");
      EXPECT_TRUE(run.output.find(prefix + "GLX offers copy-sub-buffer but no buffer age)") != std::string::npos ||
                  run.output.find(prefix + "GLX offers buffer age and copy-sub-buffer)") != std::string::npos)
          << run.output;
    }
  }
}

// In a scenario's process: skips unless the window presents as asked.
bool PresentsAsAsked(GameDriver& game, std::string& why) {
  const char* asked = std::getenv("VERDALIA_PRESENT");
  const Kind kind = game.mWindow->GetPresentKind();
  if (!asked || !*asked || Orvik::Platform::SurfacePresenter::Name(kind) == std::string(asked)) return true;
  why = std::string("this X server does not offer presenting by ") + asked + " (the game presents by " +
        Orvik::Platform::SurfacePresenter::Name(kind) + ")";
  return false;
}

// In a scenario's process, at its end: the game still presents the way it
// was asked to where that is offered (a way the server refused gives way to
// swaps, and with it what it was chosen for), and the server refused none
// of its requests.
void ExpectPresentsAsAskedWithoutErrors(GameDriver& game) {
  const char* asked = std::getenv("VERDALIA_PRESENT");
  if (asked && *asked) {
    EXPECT_EQ(Orvik::Platform::SurfacePresenter::Name(game.mWindow->GetPresentKind()), std::string(asked))
        << "the game no longer presents as asked";
  }
  EXPECT_EQ(Orvik::Platform::XWindowSystem::ErrorCount(), 0) << "the X server refused requests of the game";
}

// The share of points of the window where the screen does not show the
// game's picture (1024 x 768, letterboxed into the window, full screen or
// not: a window of the picture's shape is the letterbox without bars),
// sampled on a grid. The picture's place is rounded to whole logical
// pixels, which at a scale under 1 puts it up to a screen pixel off where a
// bar's width is not whole: a point matches where the screen shows its
// colour within a pixel of it.
double PictureMismatch(const std::vector<uint8_t>& screen, const XDesktop::Geometry& window,
                       const std::vector<uint8_t>& picture) {
  double width = window.width, height = window.height;
  const double scale = std::min(width / kPictureWidth, height / kPictureHeight);
  const double left = std::floor((width - kPictureWidth * scale) / 2.0);
  const double top = std::floor((height - kPictureHeight * scale) / 2.0);
  width = kPictureWidth * scale;
  height = kPictureHeight * scale;
  constexpr int kColumns = 64, kRows = 48;
  constexpr int kTolerance = 48;
  int missed = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const double u = (column + 0.5) / kColumns, v = (row + 0.5) / kRows;
      const int x = static_cast<int>(left + u * width), y = static_cast<int>(top + v * height);
      const auto px = static_cast<std::size_t>(u * kPictureWidth), py = static_cast<std::size_t>(v * kPictureHeight);
      const uint8_t* drawn = &picture[(py * kPictureWidth + px) * 4];
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int sx = std::clamp(x + dx, 0, window.width - 1), sy = std::clamp(y + dy, 0, window.height - 1);
          const uint8_t* shown = &screen[(static_cast<std::size_t>(sy) * window.width + sx) * 4];
          found = std::abs(shown[0] - drawn[0]) <= kTolerance && std::abs(shown[1] - drawn[1]) <= kTolerance &&
                  std::abs(shown[2] - drawn[2]) <= kTolerance;
        }
      }
      missed += found ? 0 : 1;
    }
  }
  return static_cast<double>(missed) / (kColumns * kRows);
}

// Runs frames until the window has the geometry that fits, and past its
// settling; then the screen must show what the frame drawn whole shows, and
// that must be the game's picture where it belongs.
void ExpectShowsWholeFrames(GameDriver& game, XDesktop& desktop, unsigned long window, const std::string& when,
                            const std::function<bool(const XDesktop::Geometry&)>& fits) {
  XDesktop::Geometry geometry;
  const auto there = [&] { return desktop.GetGeometry(window, geometry) && geometry.viewable && fits(geometry); };
  ASSERT_TRUE(game.StepUntil(there, kMostFrames))
      << when << ": the window is at (" << geometry.x << ", " << geometry.y << ") " << geometry.width << " x "
      << geometry.height;
  ASSERT_TRUE(game.Step(Orvik::Platform::Window::kSettlingSwaps + 5)) << when << ": the game ended";
  ASSERT_TRUE(desktop.GetGeometry(window, geometry)) << when;
  ASSERT_TRUE(fits(geometry)) << when;
  game.WaitForPresent();
  const std::vector<uint8_t> shown = desktop.ReadScreen(geometry.x, geometry.y, geometry.width, geometry.height);
  game.DrawAgainWhole();
  game.WaitForPresent();
  const std::vector<uint8_t> whole = desktop.ReadScreen(geometry.x, geometry.y, geometry.width, geometry.height);
  EXPECT_EQ(TestSupport::PictureDifference(shown, whole, geometry.width, "shown", "drawn whole"), "") << when;
  const std::vector<uint8_t> picture = game.ReadPicture(0, 0, kPictureWidth, kPictureHeight);
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4) << when;
  EXPECT_LT(PictureMismatch(whole, geometry, picture), 0.05)
      << when << ": the window (" << geometry.width << " x " << geometry.height
      << ") does not show the picture where it belongs";
}

const Desktop kDesktops[] = {
    {"OpenboxCopy", true, 1280, 1024, "copy"}, {"OpenboxSwap", true, 1280, 1024, "swap"},
    {"OpenboxAge", true, 1280, 1024, "age"},   {"BareCopy", false, 1920, 1080, "copy"},
    {"BareSwap", false, 1920, 1080, "swap"},   {"BareAge", false, 1920, 1080, "age"},
    {"BareAfterAWindowManager", false, 1920, 1080, "copy", true},
};

class OnADesktop : public testing::TestWithParam<Desktop> {};

// A fresh profile starts full screen; Alt+Enter twice goes to a window and
// back; a program then resizes the window out of the picture's shape. The
// game lives through all of it and shows its whole picture at the window's
// real size each time, letterboxed where the window is not of its shape.
TEST_P(OnADesktop, StartsFullScreenSwitchesTwiceAndIsResizedShowingWholeFrames) {
  ExpectScenarioPasses(GetParam(), "DISABLED_Scenario.StartsFullScreenSwitchesTwiceAndIsResized");
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnADesktop, testing::ValuesIn(kDesktops),
                         [](const testing::TestParamInfo<Desktop>& info) { return info.param.name; });

TEST(DISABLED_Scenario, StartsFullScreenSwitchesTwiceAndIsResized) {
  const TestSupport::FixedRandClock clock(kRandClock);
  TestSupport::AssertionRecorder reports;
  GameDriver::Options options;
  options.window = true;
  options.windowModeFromSettings = true;
  GameDriver game(options);
  ASSERT_TRUE(game.Open());
  std::string why;
  if (!PresentsAsAsked(game, why)) GTEST_SKIP() << why;
  // Through the render texture, so that the picture is there to compare
  // the screen with.
  game.mDrawDirect = false;
  ASSERT_TRUE(game.ToMenu());
  EXPECT_FALSE(game.mWindowed) << "a fresh profile starts full screen";
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ok());
  const bool manager = desktop.HasWindowManager();
  const unsigned long window = desktop.FindWindow(game.GetTitle());
  ASSERT_NE(window, 0u);
  const auto fullScreen = [&](const XDesktop::Geometry& g) {
    return g.x == 0 && g.y == 0 && g.width == desktop.Width() && g.height == desktop.Height();
  };
  const auto windowed = [](const XDesktop::Geometry& g) {
    return g.width == kPictureWidth && g.height == kPictureHeight;
  };
  ExpectShowsWholeFrames(game, desktop, window, "started", fullScreen);
  // The keys reach the window under the pointer where no window manager
  // gives the focus.
  desktop.MovePointer(desktop.Width() / 2, desktop.Height() / 2);
  for (const bool toWindow : {true, false, true}) {
    desktop.PressKeys({"Alt_L", "Return"});
    ASSERT_TRUE(game.StepUntil([&] { return game.mWindowed == toWindow; }, kMostFrames)) << "Alt+Enter";
    if (toWindow) {
      ExpectShowsWholeFrames(game, desktop, window, "switched to a window", windowed);
    } else {
      ExpectShowsWholeFrames(game, desktop, window, "switched to full screen", fullScreen);
    }
    if (HasFatalFailure()) return;
  }
  // Another program resizes the window out of the picture's shape; a window
  // manager may refuse it, as the window is not resizable.
  desktop.Resize(window, 1200, 700);
  ExpectShowsWholeFrames(game, desktop, window, "resized by a program", [&](const XDesktop::Geometry& g) {
    return (g.width == 1200 && g.height == 700) || (manager && windowed(g));
  });
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
  ExpectPresentsAsAskedWithoutErrors(game);
}

// A first start (a fresh profile, so full screen) shows one window, in full
// screen from the moment it is mapped: a window shown before it asks for
// full screen is mapped framed at the middle of the screen first, and
// flashes there.
class FirstStart : public testing::TestWithParam<Desktop> {};

TEST_P(FirstStart, ShowsOneWindowAlreadyInFullScreen) {
  ExpectScenarioPasses(GetParam(), "DISABLED_Scenario.FirstStartMapsOneFullScreenWindow");
}

const Desktop kFirstStartDesktops[] = {{"Openbox", true, 1280, 1024, ""}, {"Bare", false, 1920, 1080, ""}};
INSTANTIATE_TEST_SUITE_P(Desktops, FirstStart, testing::ValuesIn(kFirstStartDesktops),
                         [](const testing::TestParamInfo<Desktop>& info) { return info.param.name; });

TEST(DISABLED_Scenario, FirstStartMapsOneFullScreenWindow) {
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ok());
  desktop.WatchMappedWindows();
  GameDriver::Options options;
  options.window = true;
  options.windowModeFromSettings = true;
  GameDriver game(options);
  ASSERT_TRUE(game.Open());
  ASSERT_TRUE(game.ToMenu());
  ASSERT_TRUE(game.Step(Orvik::Platform::Window::kSettlingSwaps));
  const std::vector<XDesktop::Mapped> mapped = desktop.TakeMappedWindows();
  std::ostringstream seen;
  for (const XDesktop::Mapped& window : mapped)
    seen << "\n  0x" << std::hex << window.window << std::dec << " at (" << window.geometry.x << ", "
         << window.geometry.y << ") " << window.geometry.width << " x " << window.geometry.height
         << (window.overrideRedirect ? ", override-redirect" : "");
  ASSERT_EQ(mapped.size(), 1u) << "windows mapped:" << seen.str();
  const XDesktop::Geometry& first = mapped[0].geometry;
  EXPECT_TRUE(first.x == 0 && first.y == 0 && first.width == desktop.Width() && first.height == desktop.Height())
      << "the window was not in full screen when it was mapped:" << seen.str();
  ExpectPresentsAsAskedWithoutErrors(game);
}

// A window manager that does not answer (stopped here; busy, or slow at its
// first start, on a player's desktop) never maps the game's window: the
// game starts all the same, reaches its menu with frames presented, and
// quits with its saves. SDL's own show would wait for the map for ever.
TEST(UnderAWindowManagerThatDoesNotAnswer, TheGameReachesItsMenuAndQuitsWithItsSaves) {
  XServer server(1280, 1024, true);
  ASSERT_TRUE(server.Ok()) << server.Error();
  // A stopped process ignores the SIGTERM that ends it with the server: it
  // goes on again whatever happens here.
  struct Stopped {
    explicit Stopped(pid_t pid) : mPid(pid) {
      kill(mPid, SIGSTOP);
      // Stopped for certain before the game asks it anything.
      int status = 0;
      while (waitpid(mPid, &status, WUNTRACED) < 0 && errno == EINTR) {
      }
    }
    ~Stopped() { kill(mPid, SIGCONT); }
    pid_t mPid;
  };
  ASSERT_GT(server.ManagerPid(), 0);
  const Stopped manager(server.ManagerPid());
  const TestSupport::CommandRun run =
      RunScenario(server, "", "DISABLED_Scenario.ReachesTheMenuAndQuitsWithAManagerThatDoesNotAnswer");
  EXPECT_TRUE(run.status == 0 && !run.hung && run.output.find("[  PASSED  ] 1 test") != std::string::npos)
      << "the game's process ended with status " << run.status << (run.hung ? " (it hung)" : "") << ":\n"
      << run.output;
}

TEST(DISABLED_Scenario, ReachesTheMenuAndQuitsWithAManagerThatDoesNotAnswer) {
  TestSupport::AssertionRecorder reports;
  GameDriver::Options options;
  options.window = true;
  // A fresh profile: full screen, as at a first start.
  options.windowModeFromSettings = true;
  GameDriver game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Step(Orvik::Platform::Window::kSettlingSwaps));
  game.WaitForPresent();
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ok());
  const unsigned long window = desktop.FindWindow(game.GetTitle());
  XDesktop::Geometry geometry;
  ASSERT_TRUE(desktop.GetGeometry(window, geometry));
  EXPECT_FALSE(geometry.viewable) << "the window manager was to answer nothing, yet the window was mapped";
  const std::filesystem::path saves = game.Folder() / "data" / "verdalia";
  ASSERT_TRUE(std::filesystem::exists(saves / "Users.dat"));
  const auto before = std::filesystem::last_write_time(saves / "Users.dat") - std::chrono::hours(24 * 365);
  std::filesystem::last_write_time(saves / "Users.dat", before);
  // Closed as SIGTERM closes it.
  ASSERT_TRUE(Orvik::Platform::Events::RequestClose());
  game.StepUntil([] { return false; }, kMostFrames);
  EXPECT_TRUE(game.Ended()) << "the game did not close";
  EXPECT_GT(std::filesystem::last_write_time(saves / "Users.dat"), before) << "the players' files were not saved";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// A first player's name typed on the server's keyboard (XTEST) faster than
// the frames come, Enter with it: the server's layout makes the characters,
// and they reach the name window in the order typed, every one of them.
const Desktop kKeyboards[] = {{"Openbox", true, 1280, 1024, ""}, {"Bare", false, 1280, 1024, ""}};

class KeysOnADesktop : public testing::TestWithParam<Desktop> {};

TEST_P(KeysOnADesktop, ANameTypedFasterThanTheFramesKeepsEveryLetter) {
  ExpectScenarioPasses(GetParam(), "DISABLED_Scenario.TypesANameFasterThanTheFrames");
}

INSTANTIATE_TEST_SUITE_P(Desktops, KeysOnADesktop, testing::ValuesIn(kKeyboards),
                         [](const testing::TestParamInfo<Desktop>& info) { return info.param.name; });

TEST(DISABLED_Scenario, TypesANameFasterThanTheFrames) {
  TestSupport::AssertionRecorder reports;
  GameDriver::Options options;
  options.window = true;
  options.playerName.clear();
  GameDriver game(options);
  ASSERT_TRUE(game.Start());
  GameGuiManager& dialogs = *game.TheMain().GetGameGuiManager();
  auto* names = static_cast<TypeNameGui*>(dialogs.Get(GMT_TYPE_NAME));
  ASSERT_TRUE(game.StepUntil(
      [&] { return dialogs.GetCurrentId() == GMT_TYPE_NAME && names->mWindow && names->mWindow->InPlace(); },
      kMostFrames));
  ASSERT_EQ(names->mWindow, names->mFirstWindow);
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ok());
  const unsigned long window = desktop.FindWindow(game.GetTitle());
  XDesktop::Geometry geometry;
  ASSERT_TRUE(desktop.GetGeometry(window, geometry));
  // The keys reach the window under the pointer where no window manager
  // gives the focus.
  desktop.MovePointer(geometry.x + geometry.width / 2, geometry.y + geometry.height / 5);
  ASSERT_TRUE(game.Step());
  for (const std::vector<std::string>& keys :
       std::vector<std::vector<std::string>>{{"Shift_L", "n"}, {"o"}, {"r"}, {"a"}, {"Return"}})
    desktop.PressKeys(keys);
  ASSERT_TRUE(game.StepUntil([&] { return gUsersLoaded && dialogs.GetCurrentId() == GMT_NONE; }, kMostFrames))
      << "the name window took no name";
  EXPECT_EQ(_GetGameInfo()->mPlayerName, u"Nora");
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// Without a window manager a program may destroy the game's window while a
// level loads behind its loading screen: the game closes as when the player
// closes it, with its saves.
TEST(OnABareDesktop, AWindowDestroyedWhileALevelLoadsClosesTheGameWithItsSaves) {
  ExpectScenarioPasses({"Bare", false, 1280, 1024, ""}, "DISABLED_Scenario.WindowDestroyedWhileALevelLoads");
}

TEST(DISABLED_Scenario, WindowDestroyedWhileALevelLoads) {
  GameDriver::Options options;
  options.window = true;
  options.levelLoadScreen = true;
  GameDriver game(options);
  ASSERT_TRUE(game.Start());
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ok());
  const unsigned long window = desktop.FindWindow(game.GetTitle());
  ASSERT_NE(window, 0u);
  const std::filesystem::path saves = game.Folder() / "data" / "verdalia";
  ASSERT_TRUE(std::filesystem::exists(saves / "Users.dat"));
  // Dated a year back, so that a write is seen however coarse the file
  // times.
  const auto before = std::filesystem::last_write_time(saves / "Users.dat") - std::chrono::hours(24 * 365);
  std::filesystem::last_write_time(saves / "Users.dat", before);
  // As soon as the loader runs, the window goes: the main thread waits
  // for the load meanwhile. Whoever claims the turn first acts: the
  // program, woken when the load starts, or the test once the load is
  // over without it.
  std::atomic<bool> claimed{false};
  bool destroyed = false;
  std::thread program([&] {
    gLoading.wait(0);
    if (claimed.exchange(true)) return;
    XDesktop other;
    other.Destroy(window);
    destroyed = true;
  });
  game.StartLevel(1);
  if (!claimed.exchange(true)) {
    // No load woke the program: wake it to let it go.
    gLoading = 1;
    gLoading.notify_all();
    program.join();
    gLoading = 0;
    FAIL() << "the program saw no level load";
  }
  program.join();
  ASSERT_TRUE(destroyed);
  game.StepUntil([] { return false; }, kMostFrames);
  EXPECT_TRUE(game.Ended()) << "the game goes on without its window";
  EXPECT_GT(std::filesystem::last_write_time(saves / "Users.dat"), before) << "the players' files were not saved";
}

// Mesa's software GLX sizes the window's buffers from what a question about
// the window's geometry answers, failed or not: about a window another
// program destroyed, every library of the game's process is answered
// zeros, never what its memory held. A window still there is answered as
// Xlib answers.
TEST(OnABareDesktop, AQuestionAboutAWindowsGeometryAnswersZerosOnceItIsDestroyed) {
  XServer server(640, 480, false);
  ASSERT_TRUE(server.Ok()) << server.Error();
  XDesktop desktop(server.Name().c_str());
  ASSERT_TRUE(desktop.Ok());
  // What the memory held before the question.
  constexpr unsigned kHeld = 0xabababab;
  const auto held = [] {
    XDesktop::GeometryAnswers answers;
    answers.root = kHeld;
    answers.x = answers.y = static_cast<int>(kHeld);
    answers.width = answers.height = answers.border = answers.depth = kHeld;
    return answers;
  };
  const unsigned long window = desktop.MakeWindow(320, 200);
  ASSERT_NE(window, 0u);
  XDesktop::GeometryAnswers there = held();
  ASSERT_TRUE(desktop.AskGeometryAsALibrary(window, there));
  EXPECT_EQ(there.width, 320u);
  EXPECT_EQ(there.height, 200u);
  EXPECT_EQ(there.x, 0);
  EXPECT_NE(there.root, kHeld);
  EXPECT_NE(there.depth, kHeld);

  desktop.Destroy(window);
  XDesktop::GeometryAnswers gone = held();
  EXPECT_FALSE(desktop.AskGeometryAsALibrary(window, gone));
  EXPECT_EQ(gone.width, 0u) << "the width the driver would size the window's buffers by";
  EXPECT_EQ(gone.height, 0u) << "the height the driver would size the window's buffers by";
  EXPECT_EQ(gone.x, 0);
  EXPECT_EQ(gone.y, 0);
  EXPECT_EQ(gone.root, 0u);
  EXPECT_EQ(gone.border, 0u);
  EXPECT_EQ(gone.depth, 0u);
}

// Another program destroys the game's window while a level loads, at the
// points where the game's GL context meets the window: as it is bound to
// the loader's thread, as the loading screen swaps, as a frame is copied
// into it. Each time the window was last found there just before. The game
// closes as when the player closes it, with its saves.
struct DestroyedAt {
  const char* name;
  Orvik::Platform::Window::WindowUse use;
  const char* present;
  bool windowManager;
};

void PrintTo(const DestroyedAt& at, std::ostream* os) { *os << at.name; }

const DestroyedAt kDestroyedAt[] = {
    {"BareBind", Orvik::Platform::Window::WindowUse::Bind, "", false},
    {"BareSwap", Orvik::Platform::Window::WindowUse::Swap, "swap", false},
    {"BareCopy", Orvik::Platform::Window::WindowUse::Copy, "copy", false},
    {"OpenboxBind", Orvik::Platform::Window::WindowUse::Bind, "", true},
    {"OpenboxSwap", Orvik::Platform::Window::WindowUse::Swap, "swap", true},
    {"OpenboxCopy", Orvik::Platform::Window::WindowUse::Copy, "copy", true},
};

class WindowDestroyedAtAUse : public testing::TestWithParam<DestroyedAt> {};

TEST_P(WindowDestroyedAtAUse, DuringALoadClosesTheGameWithItsSaves) {
  const DestroyedAt& at = GetParam();
  ExpectScenarioPasses({at.name, at.windowManager, 1280, 1024, at.present},
                       "DISABLED_Scenario.WindowDestroyedAtAUseDuringALoad",
                       "VERDALIA_TEST_DESTROY_AT=" + std::to_string(static_cast<int>(at.use)));
}

INSTANTIATE_TEST_SUITE_P(Uses, WindowDestroyedAtAUse, testing::ValuesIn(kDestroyedAt),
                         [](const testing::TestParamInfo<DestroyedAt>& info) { return info.param.name; });

// The scenario's hook: the first use of the window of the kind asked for,
// once armed, has the other program destroy the window first.
struct Doom {
  std::atomic<bool> armed{false};
  std::atomic<bool> done{false};
  int use = -1;
  unsigned long window = 0;
  XDesktop* program = nullptr;
} gDoom;

void DestroyBeforeUse(Orvik::Platform::Window::WindowUse use) {
  if (!gDoom.armed.load() || static_cast<int>(use) != gDoom.use || gDoom.done.exchange(true)) return;
  gDoom.program->Destroy(gDoom.window);
}

TEST(DISABLED_Scenario, WindowDestroyedAtAUseDuringALoad) {
  const char* at = std::getenv("VERDALIA_TEST_DESTROY_AT");
  ASSERT_TRUE(at && *at);
  gDoom.use = std::atoi(at);
  GameDriver::Options options;
  options.window = true;
  options.levelLoadScreen = true;
  GameDriver game(options);
  ASSERT_TRUE(game.Start());
  std::string why;
  if (!PresentsAsAsked(game, why)) GTEST_SKIP() << why;
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ok());
  gDoom.window = desktop.FindWindow(game.GetTitle());
  ASSERT_NE(gDoom.window, 0u);
  XDesktop program;
  ASSERT_TRUE(program.Ok());
  gDoom.program = &program;
  const std::filesystem::path saves = game.Folder() / "data" / "verdalia";
  ASSERT_TRUE(std::filesystem::exists(saves / "Users.dat"));
  const auto before = std::filesystem::last_write_time(saves / "Users.dat") - std::chrono::hours(24 * 365);
  std::filesystem::last_write_time(saves / "Users.dat", before);
  Orvik::Platform::Window::SetWindowUseHook(&DestroyBeforeUse);
  gDoom.armed = true;
  game.StartLevel(1);
  game.StepUntil([] { return gDoom.done.load(); }, kMostFrames);
  ASSERT_TRUE(gDoom.done.load()) << "the window was never used that way";
  game.StepUntil([] { return false; }, kMostFrames);
  Orvik::Platform::Window::SetWindowUseHook(nullptr);
  EXPECT_TRUE(game.Ended()) << "the game goes on without its window";
  EXPECT_GT(std::filesystem::last_write_time(saves / "Users.dat"), before) << "the players' files were not saved";
}

// A copy the server refuses (here: the window system is made to say the
// window is larger than it is, so the copy reaches past the back buffer)
// is a line in the log; presents swap whole frames from then on, and the
// game lives on showing them.
TEST(OnABareDesktop, ARefusedCopyTurnsPresentsIntoWholeSwaps) {
  ExpectScenarioPasses({"Bare", false, 1280, 1024, "copy"}, "DISABLED_Scenario.ARefusedCopyTurnsPresentsIntoSwaps");
}

bool LargerThanItIs(int& width, int& height) {
  width = 1280;
  height = 1024;
  return true;
}

TEST(DISABLED_Scenario, ARefusedCopyTurnsPresentsIntoSwaps) {
  const TestSupport::FixedRandClock clock(kRandClock);
  GameDriver::Options options;
  options.window = true;
  GameDriver game(options);
  ASSERT_TRUE(game.Open());
  std::string why;
  if (!PresentsAsAsked(game, why)) GTEST_SKIP() << why;
  game.mDrawDirect = false;
  ASSERT_TRUE(game.ToMenu());
  ASSERT_EQ(game.mWindow->GetPresentKind(), Kind::CopyRegions);
  Orvik::Platform::Window::SetSizeSource(&LargerThanItIs);
  game.mWindow->LosePicture();
  const bool swapping = game.StepUntil([&] { return game.mWindow->GetPresentKind() == Kind::Swap; }, kMostFrames);
  Orvik::Platform::Window::SetSizeSource(nullptr);
  game.mWindow->LosePicture();
  ASSERT_TRUE(swapping) << "the copies past the back buffer were taken";
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ok());
  const unsigned long window = desktop.FindWindow(game.GetTitle());
  ExpectShowsWholeFrames(game, desktop, window, "presenting by swaps", [](const XDesktop::Geometry& g) {
    return g.width == kPictureWidth && g.height == kPictureHeight;
  });
  EXPECT_EQ(Orvik::Platform::XWindowSystem::ErrorCount(), 1) << "the refused copy, and nothing else";
}

// Every busy screen, drawn each frame only where it changed, shows on the
// X server what drawing every frame whole shows, presented as the game
// presents: straight into a window of the picture's size, and letterboxed
// full screen through the picture.
struct RedrawPart {
  const char* name;
  const char* present;
  bool fullScreen;
  const char* screens;  // names in the table of screens, by commas
};

const RedrawPart kCopyParts[] = {
    {"Straight", "copy", false, "MainMenuRewards,Map,Level7"},
    {"Letterboxed", "copy", true, "MapShop,CutScene,Level9"},
};
const RedrawPart kSwapAndAgeParts[] = {
    {"SwapsStraight", "swap", false, "Map,Level7"},
    {"SwapsLetterboxed", "swap", true, "StorehouseShop,Level9"},
    {"AgeStraight", "age", false, "Map,Level7"},
    {"AgeLetterboxed", "age", true, "StorehouseShop,Level9"},
};

void PrintTo(const RedrawPart& part, std::ostream* os) { *os << part.name; }

class PartialRedrawOnADesktop : public testing::TestWithParam<RedrawPart> {};

TEST_P(PartialRedrawOnADesktop, ShowsWhatWholeFramesShow) {
  const RedrawPart& part = GetParam();
  // Full screen under a window manager, which makes it cover the display.
  const char* frames = std::getenv("VERDALIA_DESKTOP_FRAMES");
  ExpectScenarioPasses({part.name, part.fullScreen, 1280, 1024, part.present},
                       "DISABLED_Scenario.PartialRedrawOnTheScreens",
                       std::string("VERDALIA_DESKTOP_SCREENS=") + part.screens +
                           " VERDALIA_DESKTOP_FULL_SCREEN=" + (part.fullScreen ? "1" : "0") +
                           (frames ? std::string(" VERDALIA_DESKTOP_FRAMES=") + frames : ""));
}

const auto kPartName = [](const testing::TestParamInfo<RedrawPart>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Copies, PartialRedrawOnADesktop, testing::ValuesIn(kCopyParts), kPartName);
INSTANTIATE_TEST_SUITE_P(SwapsAndAge, PartialRedrawOnADesktop, testing::ValuesIn(kSwapAndAgeParts), kPartName);

void ComparePartialWithWholeOnTheScreen(const TestSupport::GameScreen& screen, bool fullScreen) {
  // Three quarters of a second at 60 frames a second: every screen's motion
  // is checked at length offscreen, these check how it reaches the screen.
  // The instrumented build asks for fewer (VERDALIA_DESKTOP_FRAMES).
  const char* asked = std::getenv("VERDALIA_DESKTOP_FRAMES");
  const int kFrames = asked ? std::max(1, std::atoi(asked)) : 45;
  const TestSupport::FixedRandClock clock(kRandClock);
  TestSupport::AssertionRecorder reports;
  GameDriver::Options options;
  options.window = true;
  options.windowModeFromSettings = fullScreen;
  GameDriver game(options);
  ASSERT_TRUE(game.Open());
  std::string why;
  if (!PresentsAsAsked(game, why)) GTEST_SKIP() << why;
  ASSERT_TRUE(game.ToMenu());
  ASSERT_TRUE(screen.reach(game)) << screen.name;
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ok());
  const unsigned long window = desktop.FindWindow(game.GetTitle());
  XDesktop::Geometry geometry;
  ASSERT_TRUE(desktop.GetGeometry(window, geometry));
  Orvik::RenderSystem& render = *Orvik::RenderSystem::Instance();
  ASSERT_TRUE(render.mDevice->GetPartialRedraw());
  const auto drawn = render.mDevice->GetRedrawCount();
  TestSupport::ComparePartialFramesWithWhole(
      game, kFrames, geometry.width,
      [&] {
        game.WaitForPresent();
        return desktop.ReadScreen(geometry.x, geometry.y, geometry.width, geometry.height);
      },
      screen.name);
  if (testing::Test::HasFatalFailure()) return;
  // The screen moved, and where the presents keep the picture, moving it
  // was drawn in part.
  const auto after = render.mDevice->GetRedrawCount();
  if (game.mWindow->GetPresentKind() != Kind::Swap) {
    EXPECT_LT(after.drawn - drawn.drawn, after.whole - drawn.whole) << screen.name;
  }
  ExpectPresentsAsAskedWithoutErrors(game);
}

TEST(DISABLED_Scenario, PartialRedrawOnTheScreens) {
  const char* names = std::getenv("VERDALIA_DESKTOP_SCREENS");
  ASSERT_NE(names, nullptr);
  const char* full = std::getenv("VERDALIA_DESKTOP_FULL_SCREEN");
  std::istringstream list(names);
  for (std::string name; std::getline(list, name, ',');) {
    const std::optional<TestSupport::GameScreen> screen = TestSupport::ScreenNamed(name);
    ASSERT_TRUE(screen) << name << " is not in the table of screens";
    ComparePartialWithWholeOnTheScreen(*screen, full && std::string(full) == "1");
    if (HasFatalFailure() || IsSkipped()) return;
  }
}

}  // namespace

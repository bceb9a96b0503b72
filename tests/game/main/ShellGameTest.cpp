#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/EventInjector.h"
#include "engine/sound/Sound.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "game/main/MainLoadScreen.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

using Injector = Orvik::Platform::EventInjector;

// Presses Alt+Enter from the loader thread once loading has begun, and
// waits until the main thread has dispatched it: the main thread wakes it.
// Were the key never dispatched, the test would end at ctest's timeout.
class AltEnterScreen : public MainLoadScreen {
 public:
  explicit AltEnterScreen(std::atomic<bool>& seen) : mSeen(seen) {}
  void DrawProgress(float p) override {
    if (p > 0.0f && !mSent) {
      mSent = true;
      const int enter = Injector::Scancode("Return");
      Injector::Key(enter, true, Injector::kLeftAlt);
      Injector::Key(enter, false, Injector::kLeftAlt);
      mSeen.wait(false);
    }
    MainLoadScreen::DrawProgress(p);
  }
  std::atomic<bool>& mSeen;
  bool mSent = false;
};

// The real game over the shipped data, logos and all, noting the
// Alt+Enter it is sent.
class ShellGame : public TestSupport::GameDriver {
 public:
  ShellGame() : GameDriver(Options{.logos = true}) {}
  intptr_t WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam,
                   intptr_t lparam) override {
    if (message == Orvik::WM_SYSCOMMAND && lparam == 13) {
      altEnterSeen = true;
      altEnterSeen.notify_all();
    }
    return GameDriver::WndProc(window, message, wparam, lparam);
  }
  std::atomic<bool> altEnterSeen{false};
};

// Clicks through the logos, loads, reaches the main menu, then checks the
// pause rules.
TEST(ShellGame, ClicksThroughTheLogosLoadsAndReachesTheMenuWithMusic) {
  TestSupport::AssertionRecorder recorder;
  ShellGame game;
  ASSERT_TRUE(game.Open());
  game.TheMain().mMakeLoadScreen = [&game] { return std::make_unique<AltEnterScreen>(game.altEnterSeen); };
  game.Step();
  game.Click(500, 400);  // one click per logo
  game.Click(500, 400);
  ASSERT_TRUE(game.ToMenu(600)) << "the menu was never reached";
  game.Step();
  // The menu's sky at the top of the picture.
  const std::vector<uint8_t> sky = game.ReadWindow(100, 40, 1, 1);
  EXPECT_EQ(game.TheMain().mCurrent, 2);
  EXPECT_TRUE(game.TheMain().mCurrentMusic && game.TheMain().mCurrentMusic->IsPlaying());
  // Alt+Enter during loading was dispatched and dropped.
  EXPECT_TRUE(game.altEnterSeen);
  EXPECT_TRUE(game.mWindowed);

  // Losing the focus pauses a level, never the menu.
  game.mActive = false;
  game.Step();
  EXPECT_EQ(game.TheMain().GetGameGuiManager()->GetCurrentId(), GMT_NONE);
  game.TheMain().SetCurrent(0);
  game.Step();
  EXPECT_EQ(game.TheMain().GetGameGuiManager()->GetCurrentId(), GMT_GAME_MENU);
  EXPECT_TRUE(gGamePaused);

  ASSERT_EQ(sky.size(), 4u);
  EXPECT_GT(sky[2], 200);
  EXPECT_GT(sky[2], sky[0]);
  EXPECT_EQ(recorder.Count(), 0u) << (recorder.Count() ? recorder.Reports()[0] : "");
}

}  // namespace

namespace {

// Asks for the window to close while the loader is half way.
class ClosingScreen : public ProgressScreen {
 public:
  void DrawProgress(float p) override {
    if (p >= 0.3f && !mSent) {
      mSent = true;
      Injector::Window(Injector::WindowChange::Close);
    }
  }
  bool mSent = false;
};

// Closed from the main screens' loader: the frame that loads ends the game
// and its window, and nothing is saved over the player's files.
TEST(ShellGame, ClosingTheWindowWhileLoadingEndsTheGameAndSavesNothing) {
  TestSupport::AssertionRecorder recorder;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Open());
  game.TheMain().mMakeLoadScreen = [] { return std::make_unique<ClosingScreen>(); };
  EXPECT_FALSE(game.Step()) << "the loading frame went on";
  EXPECT_TRUE(game.Ended());
  EXPECT_EQ(game.Frames(), 0) << "a run that went on past the close started the screens";
  EXPECT_FALSE(game.Step());
  EXPECT_TRUE(game.mWindowDestroyed);
  const std::filesystem::path data = game.Folder() / "data";
  std::size_t saved = 0;
  if (std::filesystem::exists(data))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) saved += entry.is_regular_file();
  EXPECT_EQ(saved, 0u);
  EXPECT_EQ(recorder.Count(), 0u) << (recorder.Count() ? recorder.Reports()[0] : "");
}

}  // namespace

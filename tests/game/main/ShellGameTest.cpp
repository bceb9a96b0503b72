#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/platform/EventInjector.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/Sound.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/GameApplication.h"
#include "game/main/LogoScreen.h"
#include "game/main/Main.h"
#include "game/main/MainLoadScreen.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

using Injector = Orvik::Platform::EventInjector;

// Presses Alt+Enter from the loader thread once loading has begun, and
// waits until the main thread has dispatched it.
class AltEnterScreen : public MainLoadScreen {
 public:
  explicit AltEnterScreen(std::atomic<bool>& seen) : mSeen(seen) {}
  void DrawProgress(float p) override {
    if (p > 0.0f && !mSent) {
      mSent = true;
      const int enter = Injector::Scancode("Return");
      Injector::Key(enter, true, Injector::kLeftAlt);
      Injector::Key(enter, false, Injector::kLeftAlt);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (!mSeen && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    MainLoadScreen::DrawProgress(p);
  }
  std::atomic<bool>& mSeen;
  bool mSent = false;
};

// The real game over the shipped data: clicks through the logos, loads,
// reaches the main menu, then checks the pause rules.
class ShellGame : public GameApplication {
 public:
  int frames = 0;
  int menuFrames = 0;
  std::atomic<bool> altEnterSeen{false};
  bool windowedAfterLoad = false;
  bool musicPlaying = false;
  int screenAtMenu = -1;
  GameMenuType dialogAfterMenuFocusLoss = GMT_STORE_HOUSE;
  GameMenuType dialogAfterLevelFocusLoss = GMT_NONE;
  std::vector<uint8_t> menuPixel;

  bool Init() override {
    GameApplication::Init();
    mMain->mMakeLoadScreen = [this] { return std::make_unique<AltEnterScreen>(altEnterSeen); };
    return true;
  }
  intptr_t WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam,
                   intptr_t lparam) override {
    if (message == Orvik::WM_SYSCOMMAND && lparam == 13) altEnterSeen = true;
    return GameApplication::WndProc(window, message, wparam, lparam);
  }
  void Render() override {
    GameApplication::Render();
    if (menuFrames == 2) mRenderSystem->mDevice->ReadPixels(0, 100, 40, 1, 1, menuPixel);
  }
  bool Update() override {
    ++frames;
    // Two clicks, one per logo.
    if (frames == 2 || frames == 4) Injector::MouseButton(1, true, 500, 400);
    if (frames == 3 || frames == 5) Injector::MouseButton(1, false, 500, 400);
    if (mFirstFrameDone) ++menuFrames;
    if (menuFrames == 3) {
      screenAtMenu = mMain->mCurrent;
      musicPlaying = mMain->mCurrentMusic && mMain->mCurrentMusic->IsPlaying();
      windowedAfterLoad = mWindowed;
      mActive = false;
    }
    if (menuFrames == 4) {
      dialogAfterMenuFocusLoss = mMain->GetGameGuiManager()->GetCurrentId();
      mMain->SetCurrent(0);
      mActive = false;
    }
    if (menuFrames == 5) dialogAfterLevelFocusLoss = mMain->GetGameGuiManager()->GetCurrentId();
    const bool going = GameApplication::Update();
    return going && frames < 600 && menuFrames < 6;
  }
};

TEST(ShellGame, ClicksThroughTheLogosLoadsAndReachesTheMenuWithMusic) {
  TestSupport::ScopedCurrentDir here;
  std::filesystem::create_directory_symlink(MEDIA_DIR, here.Dir().Path() / "media");
  setenv("XDG_DATA_HOME", (here.Dir().Path() / "data").c_str(), 1);
  TestSupport::AssertionRecorder recorder;
  {
    ShellGame game;
    game.Configure();
    Profile profile;
    ASSERT_EQ(game.Run(game.GetTitle(), true), 0);
    EXPECT_EQ(recorder.Count(), 0u) << (recorder.Count() ? recorder.Reports()[0] : "");
    EXPECT_LT(game.frames, 600) << "the menu was never reached";
    EXPECT_EQ(game.screenAtMenu, 2);
    EXPECT_TRUE(game.musicPlaying);
    // Alt+Enter during loading was dispatched and dropped.
    EXPECT_TRUE(game.altEnterSeen);
    EXPECT_TRUE(game.windowedAfterLoad);
    // Losing the focus pauses a level, never the menu.
    EXPECT_EQ(game.dialogAfterMenuFocusLoss, GMT_NONE);
    EXPECT_EQ(game.dialogAfterLevelFocusLoss, GMT_GAME_MENU);
    EXPECT_TRUE(gGamePaused);
    // The menu's sky at the top of the picture.
    ASSERT_EQ(game.menuPixel.size(), 4u);
    EXPECT_GT(game.menuPixel[2], 200);
    EXPECT_GT(game.menuPixel[2], game.menuPixel[0]);
  }
  gGamePaused = gClickLocked = gSelectLocked = false;
  unsetenv("XDG_DATA_HOME");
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

class ClosedWhileLoading : public GameApplication {
 public:
  int frames = 0;
  bool Init() override {
    GameApplication::Init();
    mMain->mMakeLoadScreen = [] { return std::make_unique<ClosingScreen>(); };
    mLogoScreen->mActive = false;
    return true;
  }
  bool Update() override { return GameApplication::Update() && ++frames < 300; }
};

TEST(ShellGame, ClosingTheWindowWhileLoadingExitsWithZeroAndSavesNothing) {
  TestSupport::ScopedCurrentDir here;
  std::filesystem::create_directory_symlink(MEDIA_DIR, here.Dir().Path() / "media");
  const std::filesystem::path data = here.Dir().Path() / "data";
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    TestSupport::AssertionRecorder recorder;
    ClosedWhileLoading game;
    game.Configure();
    Profile profile;
    const int code = game.Run(game.GetTitle(), true);
    // A run that went on past the close started the screens.
    _exit(game.frames == 0 ? code : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::size_t saved = 0;
  if (std::filesystem::exists(data))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) saved += entry.is_regular_file();
  EXPECT_EQ(saved, 0u);
}

}  // namespace

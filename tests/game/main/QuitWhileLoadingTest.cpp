// Ways out of the real game: the window closed (or the process told to
// end) at any point of a level's load stops the loader, ends the program
// normally and writes the player's files; the exit dialog's "yes" writes
// them too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/EventInjector.h"
#include "game/game/Level.h"
#include "game/gui/ExitGui.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Game.h"
#include "game/main/GameApplication.h"
#include "game/main/LogoScreen.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

using Injector = Orvik::Platform::EventInjector;

// Asks for the window to close when the loader reports its n-th progress
// (a negative n: the last, 1), and goes on once the game has taken the
// request, as a player's click would have been taken.
class ClosingScreen : public ProgressScreen {
 public:
  ClosingScreen(int closeAt, std::function<void()> close) : mCloseAt(closeAt), mClose(std::move(close)) {}
  void DrawProgress(float p) override {
    const bool now = mCloseAt < 0 ? p >= 1.0f : mCalls == mCloseAt;
    ++mCalls;
    if (!now) return;
    mClose();
    while (!gQuit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  int mCloseAt;
  int mCalls = 0;
  std::function<void()> mClose;
};

class ScriptedApp : public GameApplication {
 public:
  std::function<bool(ScriptedApp&, int)> mScript;
  int mFrames = 0;
  bool mDestroyed = false;

  bool Init() override {
    GameApplication::Init();
    mLogoScreen->mActive = false;
    return true;
  }
  bool Update() override {
    const bool going = GameApplication::Update();
    if (!mFirstFrameDone) return going;
    return going && mScript(*this, mFrames++) && mFrames < 300;
  }
  void OnDestroy() override {
    mDestroyed = true;
    GameApplication::OnDestroy();
  }
  Main& TheMain() { return *mMain; }
};

class QuitWhileLoading : public testing::TestWithParam<int> {
 protected:
  QuitWhileLoading() {
    std::filesystem::create_directory_symlink(MEDIA_DIR, mHere.Dir().Path() / "media");
    setenv("XDG_DATA_HOME", (mHere.Dir().Path() / "data").c_str(), 1);
  }
  ~QuitWhileLoading() override {
    unsetenv("XDG_DATA_HOME");
    gGamePaused = gClickLocked = gSelectLocked = false;
    gUsersLoaded = false;
  }

  // Runs the game with a user of our own, whose files the quit must write.
  int Run(ScriptedApp& app) {
    app.Configure();
    Profile profile;
    return app.Run(app.GetTitle(), true);
  }
  std::filesystem::path SaveFolder() const { return mHere.Dir().Path() / "data" / "verdalia"; }

  TestSupport::ScopedCurrentDir mHere;
  TestSupport::AssertionRecorder mReports;
};

// The level loader reports progress 0, 0.02, then one step per object of
// the level and 1: the close comes at several of them (-1: at the last).
TEST_P(QuitWhileLoading, AClosedWindowStopsTheLevelsLoaderAndTheGameEndsWithItsFilesWritten) {
  const int closeAt = GetParam();
  std::atomic<bool> asked{false};
  bool started = true;
  ScriptedApp app;
  app.mScript = [&](ScriptedApp&, int frame) {
    if (frame != 1) return true;
    Profile* profile = _GetProfile();
    gUsersLoaded = true;
    profile->mUserId = 7;
    _GetGame()->mMakeLevelLoadScreen = [&] {
      return std::make_unique<ClosingScreen>(closeAt, [&] {
        asked = true;
        Injector::Window(Injector::WindowChange::Close);
      });
    };
    started = _GetGame()->StartLevel(1);
    return true;
  };
  EXPECT_EQ(Run(app), 0);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(started) << "a level closed while it loaded is never begun";
  EXPECT_TRUE(app.mDestroyed);
  EXPECT_EQ(gLoading.load(), 0);
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "Save7_5.dat")) << "the player's progress";
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "Save7_4.dat")) << "no save of a level never begun";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Points, QuitWhileLoading, testing::Values(0, 1, 2, 5, 9, -1),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param < 0 ? std::string("Last") : "Progress" + std::to_string(info.param);
                         });

TEST_F(QuitWhileLoading, TheExitDialogsYesWritesThePlayersFiles) {
  ScriptedApp app;
  app.mScript = [&](ScriptedApp& self, int frame) {
    if (frame == 1) {
      gUsersLoaded = true;
      _GetProfile()->mUserId = 7;
      self.TheMain().GetGameGuiManager()->Show(GMT_EXIT);
    }
    // The answer "yes": the window fades out, then asks the program to end.
    if (frame == 3) static_cast<GameDialog*>(self.TheMain().GetGameGuiManager()->Get(GMT_EXIT))->Close(ExitGui::kLeave);
    return true;
  };
  EXPECT_EQ(Run(app), 0);
  EXPECT_LT(app.mFrames, 300) << "the program ended on the dialog's answer";
  EXPECT_TRUE(app.mDestroyed);
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "Save7_5.dat"));
  EXPECT_EQ(gQuit.load(), 0);
}

}  // namespace

// Ways out of the real game: the window closed (or the process told to
// end) at any point of a level's load stops the loader, ends the program
// normally and writes the player's files; the exit dialog's "yes" writes
// them too.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/EventInjector.h"
#include "engine/platform/Message.h"
#include "game/game/Level.h"
#include "game/gui/ExitGui.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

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
    gQuit.wait(0);
  }

 private:
  int mCloseAt;
  int mCalls = 0;
  std::function<void()> mClose;
};

// The real game, noting that its window went.
class EndingGame : public TestSupport::GameDriver {
 public:
  void OnDestroy() override {
    mDestroyed = true;
    GameDriver::OnDestroy();
  }
  std::filesystem::path SaveFolder() const { return Folder() / "data" / "verdalia"; }
  bool mDestroyed = false;
};

// A user of our own, whose files the quit must write.
void BecomeUser(EndingGame& game) {
  gUsersLoaded = true;
  game.TheProfile().mUserId = 7;
}

constexpr int kFrameCap = 300;

class QuitWhileLoading : public testing::TestWithParam<int> {
 protected:
  TestSupport::AssertionRecorder mReports;
};

// The level loader reports progress 0, 0.02, then one step per object of
// the level and 1: the close comes at several of them (-1: at the last).
TEST_P(QuitWhileLoading, AClosedWindowStopsTheLevelsLoaderAndTheGameEndsWithItsFilesWritten) {
  const int closeAt = GetParam();
  std::atomic<bool> asked{false};
  EndingGame game;
  ASSERT_TRUE(game.Start());
  BecomeUser(game);
  _GetGame()->mMakeLevelLoadScreen = [&] {
    return std::make_unique<ClosingScreen>(closeAt, [&] {
      asked = true;
      Injector::Window(Injector::WindowChange::Close);
    });
  };
  EXPECT_FALSE(game.StartLevel(1)) << "a level closed while it loaded is never begun";
  EXPECT_TRUE(game.StepUntil([&] { return game.Ended(); }, kFrameCap)) << "the game went on";
  EXPECT_TRUE(asked);
  EXPECT_TRUE(game.mDestroyed);
  EXPECT_EQ(gLoading.load(), 0);
  EXPECT_TRUE(std::filesystem::exists(game.SaveFolder() / "Save7_5.dat")) << "the player's progress";
  EXPECT_FALSE(std::filesystem::exists(game.SaveFolder() / "Save7_4.dat")) << "no save of a level never begun";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Points, QuitWhileLoading, testing::Values(0, 1, 2, 5, 9, -1),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param < 0 ? std::string("Last") : "Progress" + std::to_string(info.param);
                         });

// A window manager's close comes as two messages: the window's close, then
// the quit SDL sends once its last window has closed. Hiding the window on
// the first waits for the window manager, long enough here for the loader
// to end before the second is taken, still inside the wait for the loader.
class ManagerClosedGame : public EndingGame {
 public:
  intptr_t WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    const bool close = message == Orvik::WM_CLOSE;
    const bool first = close && gLoading && mClosesSeen == 0;
    if (close) ++mClosesSeen;
    const intptr_t result = EndingGame::WndProc(window, message, wparam, lparam);
    if (first)
      for (uint8_t loading; (loading = gLoading) != 0;) gLoading.wait(loading);
    return result;
  }
  int mClosesSeen = 0;
};

TEST_F(QuitWhileLoading, AWindowManagersCloseEndsTheGameWithItsFilesWritten) {
  ManagerClosedGame game;
  ASSERT_TRUE(game.Start());
  BecomeUser(game);
  _GetGame()->mMakeLevelLoadScreen = [&] {
    return std::make_unique<ClosingScreen>(2, [] {
      Injector::Window(Injector::WindowChange::Close);
      Injector::Quit();
    });
  };
  EXPECT_FALSE(game.StartLevel(1)) << "a level closed while it loaded is never begun";
  EXPECT_TRUE(game.StepUntil([&] { return game.Ended(); }, kFrameCap)) << "the game went on";
  EXPECT_GE(game.mClosesSeen, 2) << "both of the window manager's messages were taken";
  EXPECT_TRUE(game.mDestroyed);
  EXPECT_TRUE(std::filesystem::exists(game.SaveFolder() / "Save7_5.dat")) << "the player's progress";
  EXPECT_FALSE(std::filesystem::exists(game.SaveFolder() / "Save7_4.dat")) << "no save of a level never begun";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(QuitWhileLoading, TheExitDialogsYesWritesThePlayersFiles) {
  EndingGame game;
  ASSERT_TRUE(game.Start());
  BecomeUser(game);
  GameGuiManager& dialogs = *game.TheMain().GetGameGuiManager();
  dialogs.Show(GMT_EXIT);
  // Half a second: the window has come in.
  game.Step(30);
  // "Yes": the program ends on the frame of the click.
  game.Click(404, 448);
  EXPECT_TRUE(game.Ended()) << "the program ended on the dialog's answer";
  EXPECT_TRUE(game.mDestroyed);
  EXPECT_TRUE(std::filesystem::exists(game.SaveFolder() / "Save7_5.dat"));
  EXPECT_EQ(gQuit.load(), 0);
}

}  // namespace

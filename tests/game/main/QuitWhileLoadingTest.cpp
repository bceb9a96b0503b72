// Ways out of the real game: the window closed (or the process told to
// end) at any point of a level's load stops the loader, ends the program
// normally and writes the player's files; the exit dialog's "yes" writes
// them too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    while (!gQuit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

TEST_F(QuitWhileLoading, TheExitDialogsYesWritesThePlayersFiles) {
  EndingGame game;
  ASSERT_TRUE(game.Start());
  BecomeUser(game);
  GameGuiManager& dialogs = *game.TheMain().GetGameGuiManager();
  dialogs.Show(GMT_EXIT);
  game.Step(2);
  // The answer "yes": the window fades out, then asks the program to end.
  static_cast<GameDialog*>(dialogs.Get(GMT_EXIT))->Close(ExitGui::kLeave);
  EXPECT_TRUE(game.StepUntil([&] { return game.Ended(); }, kFrameCap)) << "the program ended on the dialog's answer";
  EXPECT_TRUE(game.mDestroyed);
  EXPECT_TRUE(std::filesystem::exists(game.SaveFolder() / "Save7_5.dat"));
  EXPECT_EQ(gQuit.load(), 0);
}

}  // namespace

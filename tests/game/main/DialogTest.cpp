/*
 * Checks that the dialog manager keeps its current id and the global pause and lock flags in step,
 * and how long a window takes to slide and fade. The table's cases replay a row of Show calls on a
 * manager whose pause menu is swapped for a probe that writes to a journal, then compare the id,
 * the flags and the journal. The window tests build one window from a small file and advance it by
 * hand in fixed steps, so the times they measure are simulated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/file/FileSysManager.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/util/GameFlags.h"
#include "tests/game/main/ShellProbe.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

struct ShowCase {
  const char* name;
  std::vector<GameMenuType> shows;
  GameMenuType current;
  // Expected of gGamePaused and gSelectLocked in both passes; gClickLocked must also have the
  // button held.
  bool locked;
  int enables;  // SetEnabled(true) calls the pause menu's probe received
};

// Only the state after the last show is compared. Id 40 has no dialog, so following the pause menu
// it must leave GMT_NONE, unlocked, with the single enable of the first show.
const ShowCase kShowCases[] = {
    {"FirstShowOfThePauseMenuShowsIt", {GMT_GAME_MENU}, GMT_GAME_MENU, true, 1},
    {"ASecondShowOfTheSameIdDoesNothing", {GMT_GAME_MENU, GMT_GAME_MENU}, GMT_GAME_MENU, true, 1},
    {"NoneClosesAndUnlocks", {GMT_GAME_MENU, GMT_NONE}, GMT_NONE, false, 1},
    {"NoneWhenNothingIsShownIsANoOpThatStillUnlocks", {GMT_NONE}, GMT_NONE, false, 0},
    {"ShowingAgainAfterClosingShowsAgain", {GMT_GAME_MENU, GMT_NONE, GMT_GAME_MENU}, GMT_GAME_MENU, true, 2},
    {"AnotherDialogReplacesTheFirst", {GMT_GAME_MENU, GMT_EXIT}, GMT_EXIT, true, 1},
    {"AnIdWithoutADialogMeansNone", {GMT_GAME_MENU, static_cast<GameMenuType>(40)}, GMT_NONE, false, 1},
};

class DialogShow : public ::testing::TestWithParam<ShowCase> {};

// Clicks are locked only while the click that opened the dialog is held:
// its release unlocks them, and a dialog opened on a release or by a key
// takes the next click.
TEST_P(DialogShow, CurrentIdLocksAndWindows) {
  const ShowCase& c = GetParam();
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "opened with the button held" : "opened with the button up");
    Orvik::InputManager input;
    input.mLeftButton = held ? 1 : 0;
    Journal journal;
    GameGuiManager dialogs;
    // Deleted first, since overwriting the pointer would leak the dialog. The journal is declared
    // before the manager and so outlives it.
    delete dialogs.mDialogs[GMT_GAME_MENU];
    auto* pause = new Probe("pause", journal);
    dialogs.mDialogs[GMT_GAME_MENU] = pause;
    // Globals outlive a pass: without this, a flag left set earlier could pass for one these shows
    // set.
    gGamePaused = gClickLocked = gSelectLocked = false;
    for (GameMenuType id : c.shows) dialogs.Show(id);
    EXPECT_EQ(dialogs.GetCurrentId(), c.current);
    EXPECT_EQ(gGamePaused, c.locked);
    EXPECT_EQ(gClickLocked, c.locked && held);
    EXPECT_EQ(gSelectLocked, c.locked);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "pause:on"), c.enables);
    // Every dialog stays reachable whatever is shown.
    for (int id = 0; id < GMT_NONE; ++id) EXPECT_NE(dialogs.Get(static_cast<GameMenuType>(id)), nullptr) << id;
    gGamePaused = gClickLocked = gSelectLocked = false;
  }
}

INSTANTIATE_TEST_SUITE_P(GameGuiManager, DialogShow, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameGuiManager, UpdateGivesTheShownDialogsResultOrTrue) {
  Journal journal;
  GameGuiManager dialogs;
  EXPECT_TRUE(dialogs.Update(0.1f));
  delete dialogs.mDialogs[GMT_EXIT];
  dialogs.mDialogs[GMT_EXIT] = new Probe("exit", journal, false);
  dialogs.Show(GMT_EXIT);
  EXPECT_FALSE(dialogs.Update(0.1f));
  dialogs.Show(GMT_NONE);
  EXPECT_TRUE(dialogs.Update(0.1f));
}

// A window at (300, 200) driven in steps of 1/100 s.
class WindowTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    mHere.Dir().Write("w.gui", "W = { Pos = {300, 200}, SrcRect = {0, 0, 200, 100} }\n");
    mFiles.AddSearchPath(mHere.Dir().Path().string());
    mWindow = std::make_unique<GuiWindow>("W", "w.gui");
  }
  // Steps until the condition holds; the time it took.
  template <class Done>
  float StepUntil(Done done) {
    // Returns 0 if the condition already holds. The two-second cap ends a wait that never
    // succeeds, and its result then misses the expected time.
    float t = 0.0f;
    while (!done() && t < 2.0f) {
      mWindow->UpdateWindow(kStep);
      t += kStep;
    }
    return t;
  }
  static constexpr float kStep = 0.01f;
  // Members are destroyed in reverse order, so the window goes before the file system and the
  // folder.
  TestSupport::ScopedCurrentDir mHere;
  TestSupport::AssertionRecorder mRecorder;
  Orvik::FileSysManager mFiles;
  std::unique_ptr<GuiWindow> mWindow;
};

TEST_F(WindowTiming, SlidesInFromTheUpperLeftAndFadesIn) {
  EXPECT_EQ(mRecorder.Count(), 0u);
  mWindow->Show();
  EXPECT_FLOAT_EQ(mWindow->mPosition.x, 200.0f);
  EXPECT_FLOAT_EQ(mWindow->mPosition.y, 150.0f);
  // Compared exactly: the slide must land on the resting place, not just near it. The tolerance
  // lets 18 to 20 steps pass.
  const float arrived = StepUntil([&] { return mWindow->mPosition.x == 300.0f && mWindow->mPosition.y == 200.0f; });
  EXPECT_NEAR(arrived, 0.19f, 0.015f);
  // The second wait counts from zero, so the slide's time is added to get the time since Show.
  const float opaque = StepUntil([&] { return mWindow->mAlpha >= 1.0f; }) + arrived;
  EXPECT_NEAR(opaque, 0.4f, 0.015f);
  EXPECT_EQ(mWindow->mState, GuiWindow::kShowing);
}

TEST_F(WindowTiming, HidesWithinAFifthOfASecondAndEndsDisabled) {
  mWindow->Show();
  StepUntil([&] { return mWindow->mAlpha >= 1.0f; });
  mWindow->Hide();
  const float gone = StepUntil([&] { return mWindow->IsClosed(); });
  EXPECT_NEAR(gone, 0.2f, 0.015f);
  EXPECT_EQ(mWindow->mDisabled, 1);
  // It carries on to the upper right and stops there.
  StepUntil([&] { return false; });
  // The wait above never succeeds, so it runs the full two seconds, long past the close: 300 + 100
  // across, 200 - 50 up.
  EXPECT_FLOAT_EQ(mWindow->mPosition.x, 400.0f);
  EXPECT_FLOAT_EQ(mWindow->mPosition.y, 150.0f);
}

}  // namespace

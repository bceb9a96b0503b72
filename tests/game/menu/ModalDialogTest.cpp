// The modal dialogs in the real game as one table: a dialog opened, its
// buttons (or a stray element) clicked once each window has come in, and
// then the click's sound, the level save, the dialogs passed through and
// the screen and level that follow. Then the clicks a window must not take:
// those made while it comes in, and a press from before it was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/ContinueLevelGui.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/StartNewLevelGui.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/main/Game.h"
#include "game/scene/ScriptMoview.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/PlayerView.h"
#include "tests/support/ScriptedInput.h"

namespace {

using TestSupport::GameDriver;

struct Click {
  GameMenuType in;    // the dialog whose element is clicked, once it is shown
  const char* name;
  bool nextFrame;     // straight after the previous click, during its fade
};

struct DialogCase {
  const char* name;
  bool inLevel;       // level 1 runs first
  bool savedBefore;   // a level save of level 1 exists first
  GameMenuType open;
  int clip;           // the start dialog's cut-scene
  std::vector<Click> clicks;
  // After:
  bool clickSound;    // "click_button" plays after the first click
  bool savedAtClick;  // a level save exists right after the first click
  bool ended;         // the program ended on the first click's frame
  GameMenuType seen;  // a dialog shown after the last click (GMT_NONE: any)
  GameMenuType last;  // the dialog at the end
  int screen;
  int level;          // the running level on screen 0
};

const DialogCase kCases[] = {
    {"PauseToMapThenNoKeepsTheSaveAndPausesAgain", true, false, GMT_GAME_MENU, -1,
     {{GMT_GAME_MENU, "GAMEMENU_MAPE_BUTTON", false}, {GMT_YES_NO, "YESNO_CANCEL", false}},
     true, true, false, GMT_NONE, GMT_GAME_MENU, 0, 1},
    {"PauseToMainMenuThenNoKeepsTheSaveAndPausesAgain", true, false, GMT_GAME_MENU, -1,
     {{GMT_GAME_MENU, "GAMEMENU_MAINMENU_BUTTON", false}, {GMT_YES_NO, "YESNO_CANCEL", false}},
     true, true, false, GMT_NONE, GMT_GAME_MENU, 0, 1},
    {"PauseToMainMenuThenYesShowsTheMenu", true, false, GMT_GAME_MENU, -1,
     {{GMT_GAME_MENU, "GAMEMENU_MAINMENU_BUTTON", false}, {GMT_YES_NO, "YESNO_OK", false}},
     true, true, false, GMT_NONE, GMT_NONE, 2, 0},
    {"PauseToMapThenYesShowsTheMap", true, false, GMT_GAME_MENU, -1,
     {{GMT_GAME_MENU, "GAMEMENU_MAPE_BUTTON", false}, {GMT_YES_NO, "YESNO_OK", false}},
     true, true, false, GMT_NONE, GMT_NONE, 1, 0},
    {"RestartThenYesStartsAgainUnderTheTaskWindowUnsaved", true, false, GMT_GAME_MENU, -1,
     {{GMT_GAME_MENU, "GAMEMENU_RESTART_BUTTON", false}, {GMT_YES_NO, "YESNO_OK", false}},
     true, false, false, GMT_TASK_LEVEL, GMT_TASK_LEVEL, 0, 1},
    {"PauseContinueResumes", true, false, GMT_GAME_MENU, -1, {{GMT_GAME_MENU, "GAMEMENU_CONTINUE_BUTTON", false}},
     true, false, false, GMT_NONE, GMT_NONE, 0, 1},
    {"PauseOptionsComeBackToThePause", true, false, GMT_GAME_MENU, -1,
     {{GMT_GAME_MENU, "GAMEMENU_SETTINGS_BUTTON", false}, {GMT_OPTIONS, "OPT_OK_BUTTON", false}}, true, false, false,
     GMT_OPTIONS, GMT_GAME_MENU, 0, 1},
    {"AChoiceIsFinalDuringTheFadeOut", true, false, GMT_GAME_MENU, -1,
     {{GMT_GAME_MENU, "GAMEMENU_CONTINUE_BUTTON", false}, {GMT_GAME_MENU, "GAMEMENU_MAPE_BUTTON", true}},
     true, false, false, GMT_NONE, GMT_NONE, 0, 1},
    // Levels 1 and 2 each bring a new buyer: his introduction, then the task.
    {"ContinueLoadsTheSavedLevel", false, true, GMT_CONTINUE_LEVEL, -1,
     {{GMT_CONTINUE_LEVEL, "CONTINUE_OK", false}, {GMT_NEW_CHARACTER, "NC_OK_BUTTON", false}},
     true, true, false, GMT_TASK_LEVEL, GMT_TASK_LEVEL, 0, 1},
    {"ContinueCancelledDeletesTheSaveAtTheClick", false, true, GMT_CONTINUE_LEVEL, -1,
     {{GMT_CONTINUE_LEVEL, "CONTINUE_CANCEL", false}}, true, false, false, GMT_NONE, GMT_NONE, 2, 0},
    {"ContinueIgnoresItsText", false, true, GMT_CONTINUE_LEVEL, -1, {{GMT_CONTINUE_LEVEL, "CONTINUE_TEXT", false}},
     false, true, false, GMT_NONE, GMT_CONTINUE_LEVEL, 2, 0},
    {"StartWithACutSceneShowsItFirst", false, false, GMT_START_LEVEL, 2, {{GMT_START_LEVEL, "STARTNEW_OK", false}},
     true, false, false, GMT_NONE, GMT_NONE, 3, 0},
    {"StartWithoutACutSceneStartsTheLevel", false, false, GMT_START_LEVEL, -1,
     {{GMT_START_LEVEL, "STARTNEW_OK", false}, {GMT_NEW_CHARACTER, "NC_OK_BUTTON", false}}, true, false, false, GMT_TASK_LEVEL, GMT_TASK_LEVEL, 0, 2},
    {"StartWithAClipThatDoesNotExistStartsTheLevel", false, false, GMT_START_LEVEL, 9,
     {{GMT_START_LEVEL, "STARTNEW_OK", false}, {GMT_NEW_CHARACTER, "NC_OK_BUTTON", false}}, true, false, false, GMT_TASK_LEVEL, GMT_TASK_LEVEL, 0, 2},
    {"StartCancelledCloses", false, false, GMT_START_LEVEL, 2, {{GMT_START_LEVEL, "STARTNEW_CANCEL", false}},
     true, false, false, GMT_NONE, GMT_NONE, 2, 0},
    // No frame follows to hear the click in.
    {"ExitEndsTheGameAtTheClickAndSaves", false, false, GMT_EXIT, -1, {{GMT_EXIT, "EXIT_GAME_OK", false}},
     false, false, true, GMT_NONE, GMT_EXIT, 2, 0},
    {"ExitCancelledGoesOn", false, false, GMT_EXIT, -1, {{GMT_EXIT, "EXIT_GAME_CANCEL", false}},
     true, false, false, GMT_NONE, GMT_NONE, 2, 0},
    {"ExitIgnoresItsQuestion", false, false, GMT_EXIT, -1, {{GMT_EXIT, "EXIT_GAME_TEXT", false}},
     false, false, false, GMT_NONE, GMT_EXIT, 2, 0},
};

class Dialogs : public testing::TestWithParam<DialogCase> {
 protected:
  TestSupport::AssertionRecorder mReports;
};

bool Shown(GameDriver& game, GameMenuType id) {
  auto* dialog = dynamic_cast<GameDialog*>(MenuTest::Dialogs(game).Get(id));
  return MenuTest::Dialog(game) == id && dialog && (!dialog->mWindow || dialog->mWindow->mAlpha >= 1.0f);
}

TEST_P(Dialogs, AnswerTheirButtonsOnly) {
  const DialogCase& c = GetParam();
  std::string slot;
  std::size_t next = 0;
  int lastClickFrame = -1, settled = 0;
  bool sound = false, savedAtClick = false, ended = true;
  std::vector<GameMenuType> seen;
  GameMenuType last = GMT_STORE_HOUSE;
  int screen = -1, level = -1;
  bool userFilesSaved = false;
  GameDriver game;
  ASSERT_TRUE(MenuTest::StartHeld(game));
  const int first = game.Frames();
  game.Play([&](GameDriver& app) {
    const int frame = app.Frames() - first;
    Profile& profile = *Profile::Instance();
    if (frame == 0) return true;
    if (frame == 1) {
      MenuTest::BecomeUser(profile);
      slot = profile.GetSlotFileName(Profile::kLevel, profile.mUserId);
      if (c.inLevel || c.savedBefore) {
        Game::Instance()->StartLevel(1);
        if (c.savedBefore) {
          EXPECT_TRUE(profile.SaveLevel());
          app.TheMain().SetCurrent(2);
        }
      }
      return true;
    }
    if (frame == 2) {
      if (auto* go = dynamic_cast<ContinueLevelGui*>(MenuTest::Dialogs(app).Get(GMT_CONTINUE_LEVEL))) go->mLevelIndex = 0;
      if (auto* start = dynamic_cast<StartNewLevelGui*>(MenuTest::Dialogs(app).Get(GMT_START_LEVEL))) {
        start->mLevelIndex = 1;
        start->mPendingClip = c.clip;
        ScriptMoview::Instance()->mPendingLevel = 2;
      }
      MenuTest::Dialogs(app).Show(c.open);
      return true;
    }
    if (lastClickFrame == frame - 1 && next == 1) {
      Orvik::Sound* click = Orvik::SoundManager::Instance()->GetSound("click_button");
      sound = click && click->IsPlaying();
      savedAtClick = std::filesystem::exists(slot);
      ended = false;
    }
    if (next < c.clicks.size()) {
      const Click& click = c.clicks[next];
      const bool ready = click.nextFrame ? lastClickFrame == frame - 1 : Shown(app, click.in);
      if (ready) {
        EXPECT_TRUE(MenuTest::PressIn(app, click.in, click.name)) << click.name;
        ++next;
        lastClickFrame = frame;
      }
      return true;
    }
    if (seen.empty() || seen.back() != MenuTest::Dialog(app)) seen.push_back(MenuTest::Dialog(app));
    // Settled: thirty frames on which no window moves.
    settled = MenuTest::Dialog(app) == GMT_NONE || Shown(app, MenuTest::Dialog(app)) ? settled + 1 : 0;
    if (settled < 30) return true;
    last = MenuTest::Dialog(app);
    screen = app.TheMain().mCurrent;
    level = screen == 0 ? LevelTaskInfo::Instance()->mLevel : 0;
    if (c.clip == 2 && screen == 3) {
      EXPECT_EQ(ScriptMoview::Instance()->mClip, 2);
      EXPECT_EQ(profile.mPendingClip, 1) << "the clip counts as shown";
    }
    return false;
  });
  if (c.ended) {
    userFilesSaved = std::filesystem::exists(std::filesystem::path(slot).parent_path() / "Save3_5.dat");
    EXPECT_TRUE(userFilesSaved) << "the user's files are saved on the way out";
  }
  EXPECT_EQ(next, c.clicks.size());
  EXPECT_EQ(sound, c.clickSound);
  EXPECT_EQ(savedAtClick, c.savedAtClick);
  EXPECT_EQ(ended, c.ended);
  if (c.ended) return;
  if (c.seen != GMT_NONE) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), c.seen), seen.end());
  }
  EXPECT_EQ(last, c.last);
  EXPECT_EQ(screen, c.screen);
  EXPECT_EQ(level, c.level);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(ModalDialogs, Dialogs, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A window takes a click only once it has come in, and never one whose
// press came before it was shown: clicks on a button while the window
// slides in, and a press held from before it was shown and let go once it
// is in place, answer nothing; the next click on the button answers.
struct ComingInCase {
  const char* name;
  GameMenuType id;
  const char* button;
};

const ComingInCase kComingIn[] = {
    {"Exit", GMT_EXIT, "EXIT_GAME_CANCEL"},
    {"StartLevel", GMT_START_LEVEL, "STARTNEW_CANCEL"},
    {"ContinueLevel", GMT_CONTINUE_LEVEL, "CONTINUE_CANCEL"},
    {"YesNo", GMT_YES_NO, "YESNO_CANCEL"},
    {"Options", GMT_OPTIONS, "OPT_OK_BUTTON"},
    {"About", GMT_ABOUT, "ABOUT_OK_BUTTON"},
    {"Achievements", GMT_ACHIEVEMENTS, "ACHIEV_OK_BUTTON"},
    {"Profiles", GMT_PROFILES, "Profiles_Cancel"},
};

class ComingIn : public testing::TestWithParam<ComingInCase> {
 protected:
  GameDialog& Dialog() { return *dynamic_cast<GameDialog*>(MenuTest::Dialogs(mGame).Get(GetParam().id)); }
  GuiWindow& Window() { return *Dialog().mWindow; }
  bool InPlace() {
    return Window().mState == GuiWindow::kShowing && Window().mAlpha >= 1.0f &&
           Window().mPosition == Window().mShownPoint;
  }
  // Still asking: the dialog shown and its window not going.
  bool Unanswered() { return MenuTest::Dialog(mGame) == GetParam().id && Window().mState == GuiWindow::kShowing; }
  // The button's middle where the window is now, and where it will be.
  Orvik::Vector2 ButtonNow() {
    const Orvik::Rect area = TestSupport::PlayerView::AreaOf(*Window().GetByName(GetParam().button));
    return Orvik::Vector2((area.left + area.right) / 2.0f, (area.top + area.bottom) / 2.0f);
  }
  Orvik::Vector2 ButtonInPlace() { return ButtonNow() + (Window().mShownPoint - Window().mPosition); }

  TestSupport::AssertionRecorder mReports;
  GameDriver mGame;
};

TEST_P(ComingIn, AnswersOnlyAClickPressedOnceTheWindowIsInPlace) {
  ASSERT_TRUE(MenuTest::StartHeld(mGame));
  ASSERT_TRUE(Dialog().mWindow);
  ASSERT_TRUE(Window().GetByName(GetParam().button));

  MenuTest::Dialogs(mGame).Show(GetParam().id);
  int clicks = 0;
  while (!InPlace() && Unanswered() && clicks < 100) {
    const Orvik::Vector2 at = ButtonNow();
    ASSERT_TRUE(mGame.Click(static_cast<int>(at.x), static_cast<int>(at.y)));
    ++clicks;
  }
  EXPECT_GT(clicks, 3);
  ASSERT_TRUE(mGame.Step(10));
  EXPECT_TRUE(Unanswered()) << "a click while the window came in";

  const Orvik::Vector2 inPlace = ButtonInPlace();
  MenuTest::Dialogs(mGame).Show(GMT_NONE);
  mGame.MoveMouse(static_cast<int>(inPlace.x), static_cast<int>(inPlace.y));
  ASSERT_TRUE(mGame.Step(2));
  TestSupport::ScriptedInput::SetLeftButton(true);
  ASSERT_TRUE(mGame.Step(2));
  MenuTest::Dialogs(mGame).Show(GetParam().id);
  ASSERT_TRUE(mGame.StepUntil([&] { return InPlace(); }, 120));
  ASSERT_TRUE(mGame.Step(10));
  TestSupport::ScriptedInput::SetLeftButton(false);
  ASSERT_TRUE(mGame.Step(10));
  EXPECT_TRUE(Unanswered()) << "a press from before the window was shown";

  ASSERT_TRUE(mGame.Click(static_cast<int>(inPlace.x), static_cast<int>(inPlace.y)));
  EXPECT_FALSE(Unanswered()) << "a click once the window is in place";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(ModalDialogs, ComingIn, testing::ValuesIn(kComingIn),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

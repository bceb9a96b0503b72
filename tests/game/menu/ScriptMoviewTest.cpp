// The cut-scene player in the real game: what follows each clip's end as
// one table, and a new player's first Play: the introduction, Skip clicked
// with the mouse, level 1 under its task window.
#include <gtest/gtest.h>

#include "engine/platform/EventInjector.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/game/LevelTaskInfo.h"
#include "game/menu/ClipScene.h"
#include "game/menu/ClipScene3.h"
#include "game/menu/ScriptMoview.h"
#include "tests/game/menu/MenuApp.h"

namespace {

using MenuTest::MenuApp;
using Injector = Orvik::Platform::EventInjector;

enum class Then { Finish, Skip, Nothing, PlayAgain };

struct FinishCase {
  const char* name;
  int clip;
  int pending;
  Then then;
  int screen;         // the current screen after
  int level;          // the level running after, 0 when none was started
  GameMenuType dialog;
  bool menuMusic;     // the menu's music plays
  bool sceneLeft;     // a scene is still held
  unsigned reports = 0;
};

const FinishCase kCases[] = {
    {"ClipOneStartsLevelOneWhateverIsPending", 1, 5, Then::Finish, 0, 1, GMT_TASK_LEVEL, false, false},
    {"ClipTwoStartsThePendingLevel", 2, 2, Then::Finish, 0, 2, GMT_TASK_LEVEL, false, false},
    {"ClipThreeStartsThePendingLevel", 3, 5, Then::Finish, 0, 5, GMT_TASK_LEVEL, false, false},
    {"ClipFourStartsThePendingLevel", 4, 6, Then::Finish, 0, 6, GMT_TASK_LEVEL, false, false},
    {"ClipFiveStartsThePendingLevel", 5, 7, Then::Finish, 0, 7, GMT_TASK_LEVEL, false, false},
    {"ClipSixWithoutALevelEndsOnTheMenuWithItsMusic", 6, -1, Then::Finish, 2, 0, GMT_NONE, true, false},
    {"SkipOnTheFirstFrameEndsAsTheSceneWould", 2, 2, Then::Skip, 0, 2, GMT_TASK_LEVEL, false, false},
    // The map, which hands back to the menu for now; the missing file is reported.
    {"APendingLevelThatCannotStartOpensNoTaskWindow", 2, 3, Then::Finish, 2, 0, GMT_NONE, true, false, 1},
    // The menu's music goes on under a scene.
    {"ClipZeroPlaysNothingAndFinishStaysPut", 0, 2, Then::Finish, 3, 0, GMT_NONE, true, false},
    {"ClipSevenPlaysNothingAndSkipStaysPut", 7, 2, Then::Skip, 3, 0, GMT_NONE, true, false},
    {"PlayOverAHeldSceneReplacesIt", 2, 2, Then::PlayAgain, 3, 0, GMT_NONE, true, true},
};

class ClipFinish : public MenuTest::MenuGame, public testing::WithParamInterface<FinishCase> {};

TEST_P(ClipFinish, MovesOnAsTheClipAndThePendingLevelSay) {
  const FinishCase& c = GetParam();
  int screen = -1, level = -1, pendingAfter = 0;
  GameMenuType dialog = GMT_STORE_HOUSE;
  bool menuMusic = false, sceneLeft = false, replaced = false;
  Play([&](MenuApp& app, int frame) {
    ScriptMoview& player = *ScriptMoview::Instance();
    if (frame == 0) return true;
    if (frame == 1) {
      player.mPendingLevel = c.pending;
      player.Play(c.clip);
      app.TheMain().SetCurrent(3);
      if (c.then == Then::Skip) MenuApp::Press(player.mGui, ScriptMoview::kSkipButton);
      return true;
    }
    if (frame == 2) {
      if (c.then == Then::Finish) player.Finish();
      if (c.then == Then::PlayAgain) {
        const ClipScene* old = player.mScene.get();
        player.Play(3);
        replaced = player.mScene.get() != old && dynamic_cast<ClipScene3*>(player.mScene.get());
      }
      return true;
    }
    screen = app.TheMain().mCurrent;
    const LevelTaskInfo* task = LevelTaskInfo::Instance();
    level = screen == 0 && task ? task->mLevel : 0;
    dialog = app.Dialog();
    Orvik::Sound* music = Orvik::SoundManager::Instance()->GetSound("MainMenu");
    menuMusic = music && app.TheMain().mCurrentMusic == music && music->IsPlaying();
    sceneLeft = player.mScene != nullptr;
    pendingAfter = player.mPendingLevel;
    return false;
  });
  EXPECT_EQ(screen, c.screen);
  EXPECT_EQ(level, c.level);
  EXPECT_EQ(dialog, c.dialog);
  EXPECT_EQ(menuMusic, c.menuMusic);
  EXPECT_EQ(sceneLeft, c.sceneLeft);
  if (c.then == Then::PlayAgain) {
    EXPECT_TRUE(replaced);
  }
  if (c.clip >= 1 && c.clip <= 6 && c.then != Then::PlayAgain) {
    EXPECT_EQ(pendingAfter, -1);
  }
  EXPECT_EQ(mReports.Count(), c.reports) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(ScriptMoview, ClipFinish, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FirstPlay : public MenuTest::MenuGame {};

TEST_F(FirstPlay, ANewPlayersPlayShowsTheIntroductionAndSkipLeadsIntoLevelOne) {
  int sceneClip = 0, clipIndex = -2, level = 0, screenAfterPlay = -1;
  GameMenuType dialog = GMT_NONE;
  int skipFrame = -1;
  Play([&](MenuApp& app, int frame) {
    Main& main = app.TheMain();
    ScriptMoview& player = *ScriptMoview::Instance();
    // "Play" at the middle of the menu's button, pressed and released.
    if (frame == 2) Injector::MouseButton(1, true, 512, 604);
    if (frame == 3) Injector::MouseButton(1, false, 512, 604);
    if (frame == 6 && main.mCurrent == 3) {
      screenAfterPlay = main.mCurrent;
      sceneClip = player.mScene ? player.mClip : 0;
      clipIndex = Profile::Instance()->mPendingClip;
    }
    // Skip, in the bottom bar.
    if (frame == 10) Injector::MouseButton(1, true, 930, 708);
    if (frame == 11) Injector::MouseButton(1, false, 930, 708);
    if (frame > 11 && main.mCurrent == 0 && skipFrame < 0) {
      skipFrame = frame;
      level = LevelTaskInfo::Instance()->mLevel;
      dialog = app.Dialog();
      return false;
    }
    return frame < 60;
  });
  EXPECT_EQ(screenAfterPlay, 3);
  EXPECT_EQ(sceneClip, 1);
  EXPECT_EQ(clipIndex, 0) << "the introduction counts as shown";
  // The release is read on the frame after it is sent; the level is there
  // when the next frame begins.
  EXPECT_GT(skipFrame, 11);
  EXPECT_LE(skipFrame, 14);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(dialog, GMT_TASK_LEVEL);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace

// The cut-scene player in the real game: what follows each clip's end as
// one table, and a new player's first Play: the introduction, Skip clicked
// with the mouse, level 1 under the window that introduces its buyer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/EventInjector.h"
#include "engine/platform/Message.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/game/LevelTaskInfo.h"
#include "game/scene/ClipScene.h"
#include "game/scene/ClipScene3.h"
#include "game/scene/ScriptMoview.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"

namespace {

using TestSupport::GameDriver;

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
    // A level that brings a buyer kind introduces it first; level 20 brings
    // none and opens on its task.
    {"ClipOneStartsLevelOneWhateverIsPending", 1, 5, Then::Finish, 0, 1, GMT_NEW_CHARACTER, false, false},
    {"ClipTwoStartsThePendingLevel", 2, 2, Then::Finish, 0, 2, GMT_NEW_CHARACTER, false, false},
    {"ClipThreeStartsThePendingLevel", 3, 5, Then::Finish, 0, 5, GMT_NEW_CHARACTER, false, false},
    {"ClipFourStartsThePendingLevel", 4, 20, Then::Finish, 0, 20, GMT_TASK_LEVEL, false, false},
    {"ClipFiveStartsThePendingLevel", 5, 7, Then::Finish, 0, 7, GMT_NEW_CHARACTER, false, false},
    {"ClipSixWithoutALevelEndsOnTheMenuWithItsMusic", 6, -1, Then::Finish, 2, 0, GMT_NONE, true, false},
    {"SkipOnTheFirstFrameEndsAsTheSceneWould", 2, 2, Then::Skip, 0, 2, GMT_NEW_CHARACTER, false, false},
    // The map, with its tune; the missing file is reported.
    {"APendingLevelThatCannotStartOpensNoTaskWindow", 2, 99, Then::Finish, 1, 0, GMT_NONE, true, false, 1},
    // The menu's music goes on under a scene.
    {"ClipZeroPlaysNothingAndFinishStaysPut", 0, 2, Then::Finish, 3, 0, GMT_NONE, true, false},
    {"ClipSevenPlaysNothingAndSkipStaysPut", 7, 2, Then::Skip, 3, 0, GMT_NONE, true, false},
    {"PlayOverAHeldSceneReplacesIt", 2, 2, Then::PlayAgain, 3, 0, GMT_NONE, true, true},
};

class ClipFinish : public testing::TestWithParam<FinishCase> {
 protected:
  TestSupport::AssertionRecorder mReports;
};

TEST_P(ClipFinish, MovesOnAsTheClipAndThePendingLevelSay) {
  const FinishCase& c = GetParam();
  int screen = -1, level = -1, pendingAfter = 0;
  GameMenuType dialog = GMT_STORE_HOUSE;
  bool menuMusic = false, sceneLeft = false, replaced = false;
  GameDriver game;
  ASSERT_TRUE(MenuTest::StartHeld(game));
  const int first = game.Frames();
  game.Play([&](GameDriver& app) {
    const int frame = app.Frames() - first;
    ScriptMoview& player = *ScriptMoview::Instance();
    if (frame == 0) return true;
    if (frame == 1) {
      player.mPendingLevel = c.pending;
      player.Play(c.clip);
      app.TheMain().SetCurrent(3);
      if (c.then == Then::Skip) MenuTest::Press(player.mGui, ScriptMoview::kSkipButton);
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
    dialog = MenuTest::Dialog(app);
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

// The real game, noting whether the window's close came while a loader ran.
class ClosingGame : public GameDriver {
 public:
  using GameDriver::GameDriver;
  intptr_t WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    if (message == Orvik::WM_CLOSE && !mCloseTaken) {
      mCloseTaken = true;
      mTakenWhileLoading = gLoading != 0;
    }
    return GameDriver::WndProc(window, message, wparam, lparam);
  }
  bool mCloseTaken = false;
  bool mTakenWhileLoading = false;
};

// A close that comes as a scene starts loading (a long mesh list) is taken
// while it loads: the scene is dropped unplayed, and the game ends with the
// player's files written.
TEST(SceneLoad, AWindowClosedAsASceneLoadsEndsTheGameWithTheSceneUnplayed) {
  TestSupport::AssertionRecorder reports;
  GameDriver::Options options;
  options.dataFiles["scene_3.anim"] = std::filesystem::path(FIXTURES_DIR) / "scenes" / "long_mesh_list.anim";
  ClosingGame game(options);
  ASSERT_TRUE(MenuTest::StartHeld(game));
  gUsersLoaded = true;
  game.TheProfile().mUserId = 7;
  ScriptMoview& player = *ScriptMoview::Instance();
  Orvik::Platform::EventInjector::Window(Orvik::Platform::EventInjector::WindowChange::Close);
  player.Play(3);
  EXPECT_TRUE(game.mCloseTaken && game.mTakenWhileLoading) << "the close waited for the scene's load";
  EXPECT_EQ(player.mScene, nullptr);
  EXPECT_TRUE(game.StepUntil([&] { return game.Ended(); }, 300));
  EXPECT_TRUE(std::filesystem::exists(game.Folder() / "data" / "verdalia" / "Save7_5.dat"));
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

TEST(FirstPlay, ANewPlayersPlayShowsTheIntroductionAndSkipLeadsIntoLevelOne) {
  TestSupport::AssertionRecorder reports;
  GameDriver game;
  ASSERT_TRUE(MenuTest::StartHeld(game));
  Main& main = game.TheMain();
  ScriptMoview& player = *ScriptMoview::Instance();
  ASSERT_TRUE(game.Click(850, 156));  // "Play"
  ASSERT_TRUE(game.StepUntil([&] { return main.mCurrent == 3; }, 10));
  EXPECT_EQ(player.mClip, 1);
  EXPECT_NE(player.mScene, nullptr);
  EXPECT_EQ(Profile::Instance()->mPendingClip, 0) << "the introduction counts as shown";
  game.Step(30);
  // Skip, in the bottom bar: the level is there on the frame of the release.
  ASSERT_TRUE(game.Click(912, 714));
  EXPECT_EQ(main.mCurrent, 0);
  EXPECT_EQ(player.mScene, nullptr);
  EXPECT_EQ(LevelTaskInfo::Instance()->mLevel, 1);
  EXPECT_EQ(MenuTest::Dialog(game), GMT_NEW_CHARACTER) << "level 1's buyer is introduced before its task";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

namespace {

// F1 to F6 on the menu play the scenes, for developers only.
TEST(SceneKeys, PlayAScenePendingNothingOnlyWithTheDeveloperSwitch) {
  TestSupport::AssertionRecorder reports;
  for (const bool developer : {false, true}) {
    if (developer) setenv("VERDALIA_DEBUG", "1", 1);
    GameDriver game;
    ASSERT_TRUE(MenuTest::StartHeld(game));
    ScriptMoview::Instance()->mPendingLevel = 4;
    ASSERT_TRUE(game.PressKey("F3"));
    game.Step();
    EXPECT_EQ(game.TheMain().mCurrent, developer ? 3 : 2) << developer;
    EXPECT_EQ(ScriptMoview::Instance()->mScene != nullptr, developer);
    if (developer) {
      EXPECT_EQ(ScriptMoview::Instance()->mClip, 3);
      EXPECT_EQ(ScriptMoview::Instance()->mPendingLevel, -1) << "the scene ends on the menu";
    }
    unsetenv("VERDALIA_DEBUG");
  }
  EXPECT_EQ(reports.Count(), 0u);
}

}  // namespace

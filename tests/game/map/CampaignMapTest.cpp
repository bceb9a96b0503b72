// The whole campaign from the map, as a player who has won every level and
// bought everything the map shop sells: each of the 67 buttons opens its
// dialog, OK starts that level with no report, and the pause menu leads
// back to the map.
#include <gtest/gtest.h>

#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/StartNewLevelGui.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/TableCost.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr uint16_t kGameScreen = 0;

// The dialog is up and its window fully in.
bool Shown(TestSupport::GameDriver& game, GameMenuType id) {
  auto* dialog = dynamic_cast<GameDialog*>(MenuTest::Dialogs(game).Get(id));
  return MenuTest::Dialog(game) == id && dialog && (!dialog->mWindow || dialog->mWindow->mAlpha >= 1.0f);
}

// Waits for the dialog, then presses its element.
bool PressWhenShown(TestSupport::GameDriver& game, GameMenuType id, const std::string& name) {
  if (!game.StepUntil([&] { return Shown(game, id); }, 120)) return false;
  return MenuTest::PressIn(game, id, name);
}

TEST(CampaignMap, EveryButtonStartsItsLevelAndThePauseMenuReturnsToTheMap) {
  TestSupport::AssertionRecorder reports;
  // Steps as long as the game allows: the fades cost few frames.
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = 10;
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(MenuTest::StartHeld(game));
  Main& main = game.TheMain();
  GameGuiManager& dialogs = *main.GetGameGuiManager();
  _GetProfile()->mPendingClip = 4;
  game.Step(2);
  game.Click(850, 156);  // "Play"
  ASSERT_TRUE(game.StepUntil([&] { return main.mCurrent == Map::kMapScreen; }, 50));
  Map* map = Map::Instance();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->mButtons.size(), 67u);

  // Sixty-six levels won, everything the map shop sells bought.
  GameInfo::Instance()->mLevelsCompleted = 66;
  for (unsigned i = 0; i < 66; ++i) GameInfo::Instance()->mLevelPass[i] = kPassed;
  for (auto& [kind, cost] : TableCost::Instance()->GetCosts()) {
    cost.mBought = 1;
    cost.mBoughtStep = cost.mLastStep;
  }
  map->Start();
  game.Step(1);

  for (int index = 0; index < 67; ++index) {
    SCOPED_TRACE("level " + std::to_string(index + 1));
    const Orvik::Vector2 at = map->mButtons[static_cast<std::size_t>(index)]->mPos;
    game.Click(static_cast<int>(at.x) + 17, static_cast<int>(at.y) + 25);
    ASSERT_EQ(dialogs.GetCurrentId(), GMT_START_LEVEL);
    auto* start = dynamic_cast<StartNewLevelGui*>(dialogs.Get(GMT_START_LEVEL));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->mPendingClip, -1) << "every scene seen";
    ASSERT_TRUE(PressWhenShown(game, GMT_START_LEVEL, "STARTNEW_OK"));
    ASSERT_TRUE(game.StepUntil(
        [&] { return main.mCurrent == kGameScreen && LevelTaskInfo::Instance() &&
                     LevelTaskInfo::Instance()->mLevel == index + 1; },
        240));
    game.Step(5);
    EXPECT_TRUE(Level::Instance() && Level::Instance()->Find("GameField"));
    ASSERT_EQ(reports.Count(), 0u) << reports.Reports()[0];

    dialogs.Show(GMT_GAME_MENU);
    ASSERT_TRUE(PressWhenShown(game, GMT_GAME_MENU, "GAMEMENU_MAPE_BUTTON"));
    ASSERT_TRUE(PressWhenShown(game, GMT_YES_NO, "YESNO_OK"));
    ASSERT_TRUE(game.StepUntil([&] { return main.mCurrent == Map::kMapScreen && dialogs.GetCurrentId() == GMT_NONE; },
                               240));
    game.Step(2);
  }
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

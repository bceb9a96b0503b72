/*
 * Takes a running game from its main menu to named screens as a player would, by clicks, keys and
 * mouse moves, with progress written straight into the game's records. The routes build on one
 * another: ToMap leads to ToStartDialog, then ToTask, ToLevel and WinLevel, and a step that
 * returns false ends the route. FixedScreens and the per-level lists wrap these routes in
 * GameScreen values to be run later. Name lookups and clicks rest on ShownContainers, which
 * decides what can be found at the moment. The state lives in the game's singletons, so what a
 * route changes stays for whatever runs next in the same game.
 */
#include "tests/support/GameScreens.h"

#include <algorithm>
#include <ostream>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiText.h"
#include "engine/render/Sprite.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/LevelStatisticsWindow.h"
#include "game/gui/NewCharacterGui.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/map/MapShopGui.h"
#include "game/map/ProgressBoardList.h"
#include "game/records/CostInfo.h"
#include "game/menu/MainMenu.h"
#include "game/profile/Profile.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include "game/scene/ScriptMoview.h"
#include "game/util/HintManager.h"
#include "tests/support/GameDriver.h"

namespace TestSupport {

namespace {

// These four are compared with Main's mCurrent, in OnScreen and in the switch of ShownContainers,
// so they must match the values the game puts there.
constexpr uint16_t kGameScreen = 0;
constexpr uint16_t kMapScreen = 1;
constexpr uint16_t kMenuScreen = 2;
constexpr uint16_t kSceneScreen = 3;
// Levels that play a cut-scene before them the first time.
constexpr int kSceneLevels[] = {3, 10, 22, 48};
// Achievements whose rewards the menu's shelf then shows.
constexpr uint32_t kShelfRewards[] = {1, 4, 9};
// A window slides in and fades up within half a second; the statistics
// window stages its result over eight.
constexpr int kWindowFrames = 120;
constexpr int kStatisticsFrames = 900;

GameGuiManager& Dialogs(GameDriver& game) { return *game.TheMain().GetGameGuiManager(); }

// Null when the id has no window or its window is not a GameDialog, so callers test the result
// before use.
GameDialog* Dialog(GameDriver& game, GameMenuType id) { return dynamic_cast<GameDialog*>(Dialogs(game).Get(id)); }

MainMenu* Menu(GameDriver& game) { return dynamic_cast<MainMenu*>(game.TheMain().Find("MainMenu")); }

RewardAlertSystemGui* Rewards(GameDriver& game) { return Dialogs(game).GetRewardWindow(); }

// Tells only which dialog is current; it may still be sliding in, which is why clicks wait for
// Whole.
bool Showing(GameDriver& game, GameMenuType id) { return Dialogs(game).GetCurrentId() == id; }

// The dialog is shown, its window in place, opaque and taking clicks.
bool Whole(GameDriver& game, GameMenuType id) {
  if (!Showing(game, id)) return false;
  // The reward window is judged by its own alpha, without the GameDialog and GuiWindow checks
  // below.
  if (id == GMT_REWARD) {
    const RewardAlertSystemGui* rewards = Rewards(game);
    return rewards && rewards->mWindowAlpha >= 1.0f;
  }
  const GameDialog* dialog = Dialog(game, id);
  const GuiWindow* window = dialog ? dialog->mWindow : nullptr;
  // A dialog that draws itself (the storehouse window) is whole at once.
  if (!window) return dialog != nullptr;
  // The position is compared exactly, so a window a fraction of a pixel short of its place still
  // counts as moving.
  return window->mVisible && window->mState == GuiWindow::kShowing && window->mAlpha >= 1.0f &&
         window->mPosition.x == window->mShownPoint.x && window->mPosition.y == window->mShownPoint.y &&
         window->TakesClicks();
}

// The cap counts frames. Callers pass a larger one, such as 600, where a level load or another
// animation comes before the dialog.
bool UntilWhole(GameDriver& game, GameMenuType id, int cap = kWindowFrames) {
  return game.StepUntil([&] { return Whole(game, id); }, cap);
}

bool OnScreen(GameDriver& game, uint16_t screen) { return game.TheMain().mCurrent == screen; }

// The cast drops the fraction: a middle at 117.5 is clicked at 117.
bool ClickAt(GameDriver& game, const Orvik::Vector2& at) {
  return game.Click(static_cast<int>(at.x), static_cast<int>(at.y));
}

// The middle of a signpost's hit area.
Orvik::Vector2 Signpost(int level) {
  // Levels count from 1 and the buttons from 0, so level 1 reads mButtons[0]. Nothing is checked
  // here: ValidLevel must have passed for the level first. A button at (100, 200) gives the point
  // (117, 225).
  const Map* map = Map::Instance();
  const Orvik::Vector2 at = map->mButtons[static_cast<std::size_t>(level - 1)]->mPos;
  return {at.x + 17.0f, at.y + 25.0f};
}

// The level is known to be at least 1 before it is cast to an unsigned size, so a negative one
// cannot turn into a huge number and be compared as such.
bool ValidLevel(int level) {
  const Map* map = Map::Instance();
  return map && level >= 1 && level <= kCampaignLevels && static_cast<std::size_t>(level) <= map->mButtons.size();
}

// Waits for each reward window to be whole and closes it with its OK.
bool CloseRewards(GameDriver& game) {
  // The bound keeps a reward window that comes back again and again from holding the test forever;
  // if one is still up after 32 rounds, the last line returns false.
  for (int shown = 0; shown < 32 && Showing(game, GMT_REWARD); ++shown) {
    RewardAlertSystemGui& rewards = *Rewards(game);
    // Counted before the click, so that the wait below has something to compare with: with three
    // waiting, it ends once two or fewer are left.
    const std::size_t waiting = rewards.mQueue.size();
    if (!UntilWhole(game, GMT_REWARD, 600) || !ClickElement(game, "REWARD_OK_BUTTON")) return false;
    // The window flies off; the next reward, if any, comes in its place.
    game.StepUntil([&] { return rewards.mQueue.size() < waiting; }, 600);
    // Without this wait the next round could take the window that is flying off for the next
    // reward and click its OK again.
    game.StepUntil([&] { return !Showing(game, GMT_REWARD) || rewards.mAppearing; }, 600);
  }
  return !Showing(game, GMT_REWARD);
}

// The map's signpost of the level that comes next, clicked; the start
// dialog whole.
bool ToStartDialog(GameDriver& game, int level) {
  // Checked first, because Signpost indexes the map's buttons with it.
  if (!ValidLevel(level)) return false;
  // One less than the level, so that it is the next to play: for level 5, four levels are won.
  SetProgress(game, level - 1);
  if (!ToMap(game) || !ClickAt(game, Signpost(level))) return false;
  return UntilWhole(game, GMT_START_LEVEL);
}

// The start dialog's OK, the new character's window passed when the level
// brings one; the task window whole over the loaded level.
bool ToTask(GameDriver& game, int level) {
  if (!ToStartDialog(game, level) || !ClickElement(game, "STARTNEW_OK")) return false;
  // Either window may come first, depending on the level, so the wait ends on both and the next
  // step sorts them out.
  if (!game.StepUntil([&] { return Showing(game, GMT_NEW_CHARACTER) || Showing(game, GMT_TASK_LEVEL); }, 600))
    return false;
  if (Showing(game, GMT_NEW_CHARACTER) && (!UntilWhole(game, GMT_NEW_CHARACTER) || !ClickElement(game, "NC_OK_BUTTON")))
    return false;
  return UntilWhole(game, GMT_TASK_LEVEL, 600);
}

// The first level a new buyer kind comes in.
int FirstNewCharacterLevel(GameDriver& game) {
  // Descriptions are indexed from 0, so level 1 asks for entry 0. The result 0 means that no level
  // has one, or that the window was not found; ToNewCharacter refuses it.
  const auto* window = dynamic_cast<NewCharacterGui*>(Dialogs(game).Get(GMT_NEW_CHARACTER));
  for (int level = 1; window && level <= kCampaignLevels; ++level)
    if (window->GetDescription(level - 1)) return level;
  return 0;
}

// Level 1 under way, its tips off (they hold the storehouse window's rows).
bool ToQuietLevel(GameDriver& game) {
  // Switched off before the level is entered, so that no tip can start on the way in.
  game.TheMain().mEducation->mEnabled = 0;
  return ToLevel(game, 1);
}

// Escape is pressed only after ToLevel has seen the last dialog close, so the key goes to the
// level and not to a window over it.
bool ToPauseMenu(GameDriver& game) {
  return ToLevel(game, 1) && game.PressKey("Escape") && UntilWhole(game, GMT_GAME_MENU);
}

// Not tied to the main menu: it clicks a button by name wherever one is shown, and the pause menu
// and the player list use it too.
bool ToMainMenuButton(GameDriver& game, const char* button, GameMenuType opens) {
  return ClickElement(game, button) && UntilWhole(game, opens);
}

bool ToPlayerList(GameDriver& game) {
  const MainMenu* menu = Menu(game);
  if (!menu) return false;
  // The link is clicked at the middle of its own rectangle, used as screen coordinates, and not
  // looked up by name as the buttons are.
  const Orvik::Rect& link = menu->mUserLink.mRect;
  return ClickAt(game, {(link.left + link.right) / 2.0f, (link.top + link.bottom) / 2.0f}) &&
         UntilWhole(game, GMT_PROFILES);
}

bool ToStorehouse(GameDriver& game) {
  if (!ToQuietLevel(game)) return false;
  // The storehouse belongs to the level, so it can be asked for only once ToQuietLevel has loaded
  // one.
  const EntityStorehouse* house = Level::Instance() ? Level::Instance()->GetStorehouse() : nullptr;
  if (!house) return false;
  const Orvik::Rect& flag = house->mFlagRect;
  // The mouse rests on the flag a moment, as the player's does, before the click.
  const Orvik::Vector2 at((flag.left + flag.right) / 2.0f, (flag.top + flag.bottom) / 2.0f);
  game.MoveMouse(static_cast<int>(at.x), static_cast<int>(at.y));
  return game.Step(3) && ClickAt(game, at) && UntilWhole(game, GMT_STORE_HOUSE);
}

bool ToStorehouseBuyTab(GameDriver& game) {
  if (!ToStorehouse(game)) return false;
  // The tabs are clicked by position, at the middle of the bounds StoreHouseGUI itself uses, so
  // the click follows if those constants move.
  const float x = (StoreHouseGUI::kBuyTabLeft + StoreHouseGUI::kBuyTabRight) / 2.0f;
  const float y = (StoreHouseGUI::kTabTop + StoreHouseGUI::kTabBottom) / 2.0f;
  auto* window = dynamic_cast<StoreHouseGUI*>(Dialogs(game).Get(GMT_STORE_HOUSE));
  // The click alone proves nothing, as the window was whole before it; the change to page 1 shows
  // that the tab took it.
  return window && ClickAt(game, {x, y}) && game.StepUntil([&] { return window->mPage == 1; }, 10) &&
         UntilWhole(game, GMT_STORE_HOUSE);
}

// Achievements completed, their reward windows closed by OK, then back to
// the menu by way of the map, where the shelf shows them one by one; once
// all are up the mouse rests on the last.
bool ToMenuRewards(GameDriver& game) {
  AchievementSystem* achievements = AchievementSystem::Instance();
  if (!achievements) return false;
  for (uint32_t id : kShelfRewards) {
    const Achievement* achievement = achievements->GetAchievement(id);
    if (!achievement) return false;
    // The whole maximum is added in one call, so it suffices whatever progress was there before.
    achievements->AddProgress(id, achievement->MaxProgress);
  }
  // The reward windows are closed while the menu is still up, because ToMap has to click the
  // menu's play button next.
  if (!game.StepUntil([&] { return Showing(game, GMT_REWARD); }, 10) || !CloseRewards(game)) return false;
  // No wait follows the click on MAP_MENU: the menu must be up by the end of the frame that
  // ClickElement steps after it.
  if (!ToMap(game) || !ClickElement(game, "MAP_MENU") || !OnScreen(game, kMenuScreen)) return false;
  MainMenu* menu = Menu(game);
  // The menu is read only when this runs, after the null check below. An empty shelf counts as not
  // revealed; otherwise the wait would end before the first reward is put there.
  auto revealed = [&] {
    for (const auto& item : menu->mShelf)
      if (!(achievements->GetAchievement(item->mId)->mFlags & Achievement::kRevealed)) return false;
    return !menu->mShelf.empty();
  };
  if (!menu || !game.StepUntil(revealed, 600)) return false;
  const Orvik::Rect& hit = menu->mShelf.back()->mReward->mHitRect;
  game.MoveMouse(static_cast<int>((hit.left + hit.right) / 2.0f), static_cast<int>((hit.top + hit.bottom) / 2.0f));
  return game.Step(30);
}

bool ToMapHint(GameDriver& game, int level) {
  if (!ValidLevel(level)) return false;
  SetProgress(game, level - 1);
  // SetProgress sets this only when at least one level is won, so the hint of level 1, with none
  // won, needs it set here.
  gMapLevelChosen = 1;
  if (!ToMap(game)) return false;
  HintManager* hints = game.TheMain().mHintManager;
  const Orvik::Vector2 at = Signpost(level);
  game.MoveMouse(static_cast<int>(at.x), static_cast<int>(at.y));
  const MapButton& button = *Map::Instance()->mButtons[static_cast<std::size_t>(level - 1)];
  // Hovering is not enough: the hint fades in after it, so the wait also asks for a current hint
  // whose time has reached the full fade.
  return game.StepUntil(
      [&] {
        return button.mMouseState == MapButton::kHovered && hints->mCurrent &&
               hints->mCurrent->wait >= HintManager::kFullFade;
      },
      600);
}

// Leaves a started level 1 for the map through the pause menu and its question, so that a click on
// the same signpost asks whether to go on and does not open the start dialog.
bool ToContinueDialog(GameDriver& game) {
  if (!ToPauseMenu(game) || !ToMainMenuButton(game, "GAMEMENU_MAPE_BUTTON", GMT_YES_NO)) return false;
  if (!ClickElement(game, "YESNO_OK") || !game.StepUntil([&] { return OnScreen(game, kMapScreen); }, 600)) return false;
  return ClickAt(game, Signpost(1)) && UntilWhole(game, GMT_CONTINUE_LEVEL);
}

bool ToStatistics(GameDriver& game) {
  if (!WinLevel(game, 1) || !UntilWhole(game, GMT_LEVEL_STATISTICS)) return false;
  auto* window = dynamic_cast<LevelStatisticsWindow*>(Dialogs(game).Get(GMT_LEVEL_STATISTICS));
  // Staged to the end: the cup, the extra counted in, the best time.
  return window && game.StepUntil([&] { return window->mCounted && window->mAfterCount > 2.0f; }, kStatisticsFrames);
}

// The counterpart of ToMap, which lifts mPendingClip from -1 to 0 so that the same play button
// leads to the map.
bool ToCutScene(GameDriver& game) {
  // A player who never started a game sees the introduction first.
  game.TheProfile().mPendingClip = -1;
  if (!ClickElement(game, "MAINMENU_PLAY") || !game.StepUntil([&] { return OnScreen(game, kSceneScreen); }, 60))
    return false;
  const ScriptMoview* player = ScriptMoview::Instance();
  // The screen is checked again after the 120 frames, so a scene that ended in the meantime fails
  // the route.
  return player && player->mScene && game.Step(120) && OnScreen(game, kSceneScreen);
}

// Takes the same click as ToTask but stops at the new character's window, which ToTask would
// close.
bool ToNewCharacter(GameDriver& game) {
  const int level = FirstNewCharacterLevel(game);
  return level > 0 && ToStartDialog(game, level) && ClickElement(game, "STARTNEW_OK") &&
         UntilWhole(game, GMT_NEW_CHARACTER, 600);
}

bool ToMapShop(GameDriver& game) {
  // Two levels won, which also marks the goods of level 3 as bought, so the shop asks for nothing
  // up to there.
  SetProgress(game, 2);
  if (!ToMap(game) || !ClickElement(game, "MAP_SHOP")) return false;
  const Map* map = Map::Instance();
  return map->mShop && map->mShop->mEnabled && game.Step(30);
}

// The shop with the next level's goods not yet bought: arrows over the
// slots it wants.
bool ToMapShopWanting(GameDriver& game, int level) {
  if (!ValidLevel(level)) return false;
  // SetProgress buys the goods of the next level as well, so they are taken back afterwards; in
  // the other order the shop would want nothing.
  SetProgress(game, level - 1);
  Map* map = Map::Instance();
  TableCost* costs = TableCost::Instance();
  for (const MapShopUpgrade& need : map->mSettings.GetItem(static_cast<unsigned>(level - 1)).shopItems) {
    CostInfo* cost = costs ? costs->GetCostPtr(static_cast<uint8_t>(need.id)) : nullptr;
    if (!cost) return false;
    // Without an upgrade step the good itself is wanted, so it is put back to not bought at all.
    if (need.upgrade <= 0) {
      cost->mBought = 0;
      cost->mBoughtStep = 0;
    } else {
      // One step short of the need: for upgrade 2 the good stays at step 1.
      cost->mBoughtStep = static_cast<uint16_t>(need.upgrade - 1);
    }
  }
  if (!ToMap(game) || !ClickElement(game, "MAP_SHOP")) return false;
  // HasUnmetRequirement confirms that the goods taken back above really leave the shop wanting
  // something.
  return map->mShop && map->mShop->mEnabled && map->mShop->HasUnmetRequirement() && game.Step(30);
}

// The map with one of the rival's boards up, as the levels won have moved
// it on.
bool ToMapBoard(GameDriver& game, int32_t board, int steps) {
  SetProgress(game, 20);
  if (!ToMap(game) || !gProgressBoardList) return false;
  // The mouse off the signposts, in the sky.
  game.MoveMouse(700, 30);
  // The board is chosen once per step, with 120 frames after each, so that its changes add up as
  // they would over several levels.
  for (int i = 0; i < steps; ++i) {
    gProgressBoardList->Choose(board);
    // The race's rows settle their swaps between levels.
    if (!game.Step(120)) return false;
  }
  return gProgressBoardList->mCurrent == board && game.Step(30);
}

bool Settled(GameDriver& game, int frames) { return game.Step(frames); }

// The map after so many levels won, its scenery as a profile's load puts
// it; the mouse off the signposts.
bool ToMapWon(GameDriver& game, int won) {
  // SetProgress writes records only and leaves the scenery alone, so the scenery is reset and put
  // back after it, before the map is entered.
  SetProgress(game, won);
  Map* map = Map::Instance();
  if (!map) return false;
  map->ResetSceneryItems();
  map->RestoreSceneryItems();
  if (!ToMap(game)) return false;
  game.MoveMouse(700, 30);
  return Settled(game, 30);
}

// The visible element of that name in the container or one inside it.
Orvik::GuiElement* Search(Orvik::GuiContainer* container, const std::string& name) {
  // A hidden container ends the search of its whole branch, even if a child is itself marked
  // visible.
  if (!container || !container->mVisible) return nullptr;
  // A match that is hidden does not end the search; a visible element of the same name may still
  // sit deeper.
  if (Orvik::GuiElement* element = container->GetByName(name); element && element->mVisible) return element;
  // A child that is no container casts to null, and the first line of the nested call turns that
  // into no match.
  for (Orvik::GuiElement* child : container->mChildren)
    if (Orvik::GuiElement* element = Search(dynamic_cast<Orvik::GuiContainer*>(child), name)) return element;
  return nullptr;
}

}  // namespace

// GoogleTest finds this by its name and prints the screen's name for a parameter instead of its
// bytes.
void PrintTo(const GameScreen& screen, std::ostream* out) { *out << screen.name; }

std::vector<int> AllLevels() {
  std::vector<int> levels;
  for (int level = 1; level <= kCampaignLevels; ++level) levels.push_back(level);
  return levels;
}

// Moves the records forward as if that many levels were won. The completed count is set outright,
// but passes, scenes seen and goods bought are only raised, so a later call with a smaller number
// does not take them back. Call it before ToMap, or a cut-scene due before a level may come up
// instead of the map.
void SetProgress(GameDriver& game, int won) {
  won = std::clamp(won, 0, kCampaignLevels);
  GameInfo* info = GameInfo::Instance();
  info->mLevelsCompleted = static_cast<uint16_t>(won);
  // Only levels not passed yet are marked, so a better result already recorded is kept.
  for (int i = 0; i < won; ++i)
    if (info->mLevelPass[static_cast<unsigned>(i)] == kNotPassed) info->mLevelPass[static_cast<unsigned>(i)] = kPassed;
  Profile& profile = game.TheProfile();
  int scenes = 0;
  // Counts the scenes up to the next level: with 9 won, levels 3 and 10 are within 10, which makes
  // 2. With none won the count is 0, which still lifts a pending clip of -1.
  for (int level : kSceneLevels) scenes += level <= won + 1 ? 1 : 0;
  profile.mPendingClip = std::max(profile.mPendingClip, scenes);
  if (won > 0) gMapLevelChosen = 1;
  Map* map = Map::Instance();
  TableCost* costs = TableCost::Instance();
  // The records above need neither the map nor the costs; only the shop's goods do.
  if (!map || !costs) return;
  // Goes one level past those won, so the shop has what the next level needs; after the last level
  // there is no next one, and the second condition stops the loop.
  for (int level = 1; level <= won + 1 && level <= kCampaignLevels; ++level) {
    if (static_cast<unsigned>(level - 1) >= map->mSettings.GetItemCount()) break;
    for (const MapShopUpgrade& need : map->mSettings.GetItem(static_cast<unsigned>(level - 1)).shopItems) {
      CostInfo* cost = costs->GetCostPtr(static_cast<uint8_t>(need.id));
      if (!cost) continue;
      cost->mBought = 1;
      // A step is never lowered: a good at step 2 that a level needs at step 1 stays at 2.
      cost->mBoughtStep = static_cast<uint16_t>(std::max<int32_t>(cost->mBoughtStep, need.upgrade));
    }
  }
}

// Starts from the main menu, where the play button is.
bool ToMap(GameDriver& game) {
  Profile& profile = game.TheProfile();
  // A negative value would make the play button lead to the introduction; a higher one, as
  // SetProgress sets, is left alone.
  if (profile.mPendingClip < 0) profile.mPendingClip = 0;
  if (!ClickElement(game, "MAINMENU_PLAY")) return false;
  return game.StepUntil([&] { return OnScreen(game, kMapScreen); }, 60) && game.Step(2);
}

bool ToLevel(GameDriver& game, int level) {
  if (!ToTask(game, level) || !ClickElement(game, "TASKLEVEL_OK_BUTTON")) return false;
  // The game screen is already up behind the task window, so the wait also asks that no dialog is
  // left.
  return game.StepUntil([&] { return OnScreen(game, kGameScreen) && Showing(game, GMT_NONE); }, 120);
}

bool WinLevel(GameDriver& game, int level) {
  if (!ToLevel(game, level)) return false;
  LevelTaskInfo& task = *LevelTaskInfo::Instance();
  // Each goal is filled through the game's own UpdateTask, so the level ends by its usual course.
  // The loop relies on every call lowering what remains of that goal.
  for (LevelTaskInfo::Obj* goal : task.mGoals)
    while (goal->remaining > 0) task.UpdateTask(-1, goal->good);
  // Ends as soon as the statistics window is current; ToStatistics waits for it to be whole.
  return game.StepUntil([&] { return Showing(game, GMT_LEVEL_STATISTICS); }, 300);
}

// Each row gives the name, the level, the screen and dialog that are up at the end, and the route
// there from the main menu. Level 0 stands where the row is not about one given level, as for
// NewCharacter, whose level is found only when the route runs.
std::vector<GameScreen> FixedScreens() {
  auto button = [](const char* name, GameMenuType opens) {
    // Name and dialog are captured by value, because the route runs long after this call has
    // returned.
    return [name, opens](GameDriver& game) { return ToMainMenuButton(game, name, opens); };
  };
  auto fromPlayerList = [](const char* name, GameMenuType opens) {
    return [name, opens](GameDriver& game) { return ToPlayerList(game) && ToMainMenuButton(game, name, opens); };
  };
  return {
      {"MainMenu", 0, kMenuScreen, GMT_NONE, [](GameDriver& game) { return Settled(game, 30); }},
      {"MainMenuRewards", 0, kMenuScreen, GMT_NONE, ToMenuRewards},
      {"Map", 0, kMapScreen, GMT_NONE, [](GameDriver& game) { return ToMap(game) && Settled(game, 30); }},
      {"MapWon10", 0, kMapScreen, GMT_NONE, [](GameDriver& game) { return ToMapWon(game, 10); }},
      {"MapWon27", 0, kMapScreen, GMT_NONE, [](GameDriver& game) { return ToMapWon(game, 27); }},
      {"MapWonAll", 0, kMapScreen, GMT_NONE, [](GameDriver& game) { return ToMapWon(game, kCampaignLevels); }},
      {"MapShop", 0, kMapScreen, GMT_NONE, ToMapShop},
      {"MapShopWants52", 0, kMapScreen, GMT_NONE, [](GameDriver& game) { return ToMapShopWanting(game, 52); }},
      {"MapShopWants60", 0, kMapScreen, GMT_NONE, [](GameDriver& game) { return ToMapShopWanting(game, 60); }},
      {"MapMoneyBoard", 0, kMapScreen, GMT_NONE,
       [](GameDriver& game) { return ToMapBoard(game, ProgressBoardList::kMoneyBoard, 6); }},
      {"MapRaceBoard", 0, kMapScreen, GMT_NONE,
       [](GameDriver& game) { return ToMapBoard(game, ProgressBoardList::kCompeteBoard, 4); }},
      {"StartLevelDialog", 1, kMapScreen, GMT_START_LEVEL, [](GameDriver& game) { return ToStartDialog(game, 1); }},
      {"NewCharacter", 0, kGameScreen, GMT_NEW_CHARACTER, ToNewCharacter},
      {"StorehouseShop", 1, kGameScreen, GMT_STORE_HOUSE, ToStorehouse},
      {"StorehouseBuyGoods", 1, kGameScreen, GMT_STORE_HOUSE, ToStorehouseBuyTab},
      {"Statistics", 1, kGameScreen, GMT_LEVEL_STATISTICS, ToStatistics},
      {"PauseMenu", 1, kGameScreen, GMT_GAME_MENU, ToPauseMenu},
      {"PauseAsksToLeave", 1, kGameScreen, GMT_YES_NO,
       [](GameDriver& game) { return ToPauseMenu(game) && ToMainMenuButton(game, "GAMEMENU_MAINMENU_BUTTON", GMT_YES_NO); }},
      {"ContinueDialog", 1, kMapScreen, GMT_CONTINUE_LEVEL, ToContinueDialog},
      {"Achievements", 0, kMenuScreen, GMT_ACHIEVEMENTS, button("MAINMENU_ACHIEVEMENTS", GMT_ACHIEVEMENTS)},
      {"Reward", 0, kMenuScreen, GMT_REWARD,
       [](GameDriver& game) {
         // Completes the first of the shelf's achievements, as ToMenuRewards does, but leaves its
         // window open.
         AchievementSystem* achievements = AchievementSystem::Instance();
         const Achievement* achievement = achievements ? achievements->GetAchievement(kShelfRewards[0]) : nullptr;
         if (!achievement) return false;
         achievements->AddProgress(kShelfRewards[0], achievement->MaxProgress);
         return UntilWhole(game, GMT_REWARD, 600);
       }},
      {"Options", 0, kMenuScreen, GMT_OPTIONS, button("MAINMENU_OPTIONS", GMT_OPTIONS)},
      {"About", 0, kMenuScreen, GMT_ABOUT, button("MAINMENU_ABOUT", GMT_ABOUT)},
      {"Exit", 0, kMenuScreen, GMT_EXIT, button("MAINMENU_EXIT", GMT_EXIT)},
      {"PlayerSelect", 0, kMenuScreen, GMT_PROFILES, ToPlayerList},
      {"PlayerName", 0, kMenuScreen, GMT_TYPE_NAME, fromPlayerList("Profiles_Create", GMT_TYPE_NAME)},
      {"DeletePlayer", 0, kMenuScreen, GMT_DELETE_USER, fromPlayerList("Profiles_Delete", GMT_DELETE_USER)},
      {"CutScene", 0, kSceneScreen, GMT_NONE, ToCutScene},
  };
}

// The level is captured by value, so each route keeps its own after the loop has moved on; the two
// lists below do the same.
std::vector<GameScreen> MapHintScreens(const std::vector<int>& levels) {
  std::vector<GameScreen> screens;
  for (int level : levels)
    screens.push_back({"MapHint" + std::to_string(level), level, kMapScreen, GMT_NONE,
                       [level](GameDriver& game) { return ToMapHint(game, level); }});
  return screens;
}

std::vector<GameScreen> TaskScreens(const std::vector<int>& levels) {
  std::vector<GameScreen> screens;
  for (int level : levels)
    screens.push_back({"Task" + std::to_string(level), level, kGameScreen, GMT_TASK_LEVEL, [level](GameDriver& game) { return ToTask(game, level); }});
  return screens;
}

std::vector<GameScreen> LevelScreens(const std::vector<int>& levels) {
  std::vector<GameScreen> screens;
  for (int level : levels)
    screens.push_back({"Level" + std::to_string(level), level, kGameScreen, GMT_NONE,
                       [level](GameDriver& game) { return ToLevel(game, level) && Settled(game, 30); }});
  return screens;
}

// Only builds the list, the fixed screens first and then hints, tasks and levels; no route runs
// here.
std::vector<GameScreen> AllScreens() {
  std::vector<GameScreen> screens = FixedScreens();
  for (auto family : {MapHintScreens, TaskScreens, LevelScreens}) {
    std::vector<GameScreen> more = family(AllLevels());
    screens.insert(screens.end(), more.begin(), more.end());
  }
  return screens;
}

// Builds the full list on each call and returns a copy of the match, so the result outlives the
// list.
std::optional<GameScreen> ScreenNamed(const std::string& name) {
  for (GameScreen& screen : AllScreens())
    if (screen.name == name) return screen;
  return std::nullopt;
}

// The order matters, as FindElement takes the first match: the dialog's containers come before
// those of the screen under it, so a name found in both gives the dialog's element. The screen's
// containers are listed even while a dialog is up.
std::vector<Orvik::GuiContainer*> ShownContainers(GameDriver& game) {
  std::vector<Orvik::GuiContainer*> shown;
  auto add = [&shown](Orvik::GuiContainer* container) {
    if (container && container->mVisible) shown.push_back(container);
  };
  const GameMenuType id = Dialogs(game).GetCurrentId();
  if (id == GMT_REWARD) {
    if (RewardAlertSystemGui* rewards = Rewards(game)) add(rewards->mRewardWindow);
  } else if (id == GMT_STORE_HOUSE) {
    // A question box it asks, over its page.
    if (auto* store = dynamic_cast<StoreHouseGUI*>(Dialogs(game).Get(id))) {
      // The boxes count only while not disabled, and go before the page so that their buttons are
      // found first.
      for (Orvik::GuiContainer* box : {store->mBuyWin, store->mSaleWin})
        if (box && !box->mDisabled) add(box);
      add(store->mStoreShop);
    }
  } else if (id != GMT_NONE) {
    if (GameDialog* dialog = Dialog(game, id)) add(dialog->mWindow);
  }
  switch (game.TheMain().mCurrent) {
    case kMenuScreen:
      if (MainMenu* menu = Menu(game)) add(menu->mMenuBox);
      break;
    case kMapScreen:
      if (Map* map = Map::Instance()) {
        // The open shop goes before the map's own buttons, for the same reason as a dialog does.
        if (map->mShop && map->mShop->mEnabled) add(map->mShop->mGui);
        add(map->mMenuButtons);
        // The rival's money board, when it is the one up.
        if (gProgressBoardList && gProgressBoardList->mCurrent == ProgressBoardList::kMoneyBoard &&
            gProgressBoardList->Money().mVisible)
          add(gProgressBoardList->Money().mContainer);
      }
      break;
    case kGameScreen:
      if (GamePanel* panel = GamePanel::Instance()) {
        for (Orvik::GuiContainer* top : panel->mTopInfo) add(top);
        add(panel->CurrentPanel());
      }
      break;
    case kSceneScreen:
      if (ScriptMoview* player = ScriptMoview::Instance()) add(player->mGui);
      break;
    default:
      break;
  }
  return shown;
}

// Returns the live element as it stands now. Look it up again after stepping the game instead of
// keeping the pointer, since windows come and go.
Orvik::GuiElement* FindElement(GameDriver& game, const std::string& name) {
  for (Orvik::GuiContainer* container : ShownContainers(game))
    if (Orvik::GuiElement* element = Search(container, name)) return element;
  return nullptr;
}

// Gives the screen rectangle an element is drawn in, by the first type below that fits. At (100,
// 50) a button whose look is 80 by 30 gives (100, 50) to (180, 80).
Orvik::Rect DrawnRect(const Orvik::GuiElement& element) {
  const Orvik::Vector2& at = element.mPos;
  auto sized = [&at](float width, float height) { return Orvik::Rect(at.x, at.y, at.x + width, at.y + height); };
  if (const auto* button = dynamic_cast<const Orvik::GuiButton*>(&element)) {
    // The size is that of the current look, so it can change when the button is hovered or
    // pressed.
    const Orvik::Rect& look = button->mRects[button->GetLook()];
    return sized(look.Width(), look.Height());
  }
  if (const auto* image = dynamic_cast<const Orvik::GuiImage*>(&element)) {
    // An image without a sprite falls through to the checks below and, if none fits, to its hit
    // area.
    if (image->mSprite) return sized(image->mSprite->mSrcRect.Width(), image->mSprite->mSrcRect.Height());
  }
  if (const auto* text = dynamic_cast<const Orvik::GuiText*>(&element)) {
    // The area is an offset from the position: at (100, 50), an area from (5, 2) to (65, 22) gives
    // (105, 52) to (165, 72).
    const Orvik::Rect& a = text->mArea;
    return Orvik::Rect(at.x + a.left, at.y + a.top, at.x + a.right, at.y + a.bottom);
  }
  if (const auto* container = dynamic_cast<const Orvik::GuiContainer*>(&element)) {
    if (container->mHasFrame) return sized(container->mFrame.WinSize.x, container->mFrame.WinSize.y);
    return sized(container->mSrcRect.Width(), container->mSrcRect.Height());
  }
  const Orvik::Rect& hit = element.mHitRect;
  return Orvik::Rect(at.x + hit.left, at.y + hit.top, at.x + hit.right, at.y + hit.bottom);
}

// Steps no frame, so the rectangle is that of the last frame run; empty when no visible element
// has the name.
std::optional<Orvik::Rect> ElementRect(GameDriver& game, const std::string& name) {
  const Orvik::GuiElement* element = FindElement(game, name);
  if (!element) return std::nullopt;
  return DrawnRect(*element);
}

// True means that the click was made, not that it had the wished effect; callers wait for the
// screen or dialog it should bring.
bool ClickElement(GameDriver& game, const std::string& name) {
  // Elements follow their window's state once a frame.
  if (!game.Step()) return false;
  const Orvik::GuiElement* element = FindElement(game, name);
  // A disabled element fails here, before any click is sent.
  if (!element || element->mDisabled) return false;
  // The hit area is relative to the element's position: at (200, 100), an area from (0, 0) to (60,
  // 20) is clicked at (230, 110).
  const Orvik::Rect& hit = element->mHitRect;
  const Orvik::Vector2 at(element->mPos.x + (hit.left + hit.right) / 2.0f,
                          element->mPos.y + (hit.top + hit.bottom) / 2.0f);
  // The frame after the release answers the click.
  return ClickAt(game, at) && game.Step();
}

}  // namespace TestSupport

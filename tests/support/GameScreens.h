#pragma once
// Every screen and window of the game as one table: each entry has a name
// fit for a test's parameter and a routine that takes a started GameDriver
// (at the main menu) there, clicking named elements as the player does
// where that is practical, and returns once the screen is whole (windows
// slid in and faded up, hints up). Entries that show a level come from
// generators over level numbers, so that a test takes all or a subset: a
// level's start is the dear part.
//
//   class Screens : public testing::TestWithParam<TestSupport::GameScreen> {};
//   TEST_P(Screens, NothingOverlaps) {
//     TestSupport::GameDriver game;
//     ASSERT_TRUE(game.Start());
//     ASSERT_TRUE(GetParam().reach(game)) << GetParam().name;
//     for (Orvik::GuiContainer* box : TestSupport::ShownContainers(game)) ...
//     std::optional<Orvik::Rect> ok = TestSupport::ElementRect(game, "TASKLEVEL_OK_BUTTON");
//   }
//   INSTANTIATE_TEST_SUITE_P(Fixed, Screens, testing::ValuesIn(TestSupport::FixedScreens()),
//                            TestSupport::ScreenParamName);
//   INSTANTIATE_TEST_SUITE_P(Tasks, Screens, testing::ValuesIn(TestSupport::TaskScreens({1, 9, 67})),
//                            TestSupport::ScreenParamName);
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Rect.h"
#include "game/util/GameMenuType.h"

namespace Orvik {
class GuiContainer;
class GuiElement;
}  // namespace Orvik

namespace TestSupport {

class GameDriver;

struct GameScreen {
  // Letters and digits only.
  std::string name;
  // The campaign level the screen shows; 0 for none.
  int level = 0;
  // What is up once there: the game's screen (0 a level, 1 the map, 2 the
  // main menu, 3 a cut-scene) and the dialog shown over it.
  uint16_t screen = 2;
  GameMenuType dialog = GMT_NONE;
  // Takes a started game from its main menu to the screen; false when it
  // did not get there.
  std::function<bool(GameDriver&)> reach;
};

inline constexpr int kCampaignLevels = 67;

// 1 .. kCampaignLevels.
std::vector<int> AllLevels();

// The screens and windows that show no particular level: the main menu
// (idle, and with its rewards appearing), the map (fresh, after 10 and 27
// levels won and with every level won), the map shop (with its
// arrows at the goods levels 52 and 60 want), the map with either of the
// rival's boards up, the storehouse window on each tab, the statistics window of a won level, the
// pause menu and what it asks, the achievements screen, the reward window,
// the new-character window, options, about, the player list and its name
// and delete windows, the exit, start and continue dialogs, a cut-scene.
std::vector<GameScreen> FixedScreens();
// The map with the mouse resting on the level's signpost, its hint up; the
// level is the next one to play.
std::vector<GameScreen> MapHintScreens(const std::vector<int>& levels = AllLevels());
// The level's task window, reached from the map as the player starts it.
std::vector<GameScreen> TaskScreens(const std::vector<int>& levels = AllLevels());
// The level in play with its HUD, its task window closed by its OK.
std::vector<GameScreen> LevelScreens(const std::vector<int>& levels = AllLevels());
// All of the above over every level.
std::vector<GameScreen> AllScreens();
// The entry of that name among AllScreens(); nullopt when there is none.
std::optional<GameScreen> ScreenNamed(const std::string& name);

// A failing case names its screen.
void PrintTo(const GameScreen& screen, std::ostream* out);

// For INSTANTIATE_TEST_SUITE_P: the entry's name.
template <class ParamInfo>
std::string ScreenParamName(const ParamInfo& info) {
  return info.param.name;
}

// The GUI containers drawn now: the shown dialog's window, then the
// current screen's own (the menu's box, the map's buttons and shop, the
// HUD's top block and sub-panel, the cut-scene's Skip).
std::vector<Orvik::GuiContainer*> ShownContainers(GameDriver& game);
// The visible element of that name in the shown containers, the dialog's
// first; null when none has it.
Orvik::GuiElement* FindElement(GameDriver& game, const std::string& name);
// Where an element is drawn, in the picture's 1024 x 768 pixels: a button's
// look, an image's picture, a text's area, a container's background or
// frame, anything else its hit area.
Orvik::Rect DrawnRect(const Orvik::GuiElement& element);
// DrawnRect of FindElement; nullopt when no shown element has the name.
std::optional<Orvik::Rect> ElementRect(GameDriver& game, const std::string& name);
// Clicks the middle of the named element's hit area as the player does
// and runs the frame that answers; false when it is not shown or disabled.
bool ClickElement(GameDriver& game, const std::string& name);

// Steps of the routes, for tests that stop on the way.
// The player's saved progress: levels 1..won won, the scenes before the
// next level seen, the map shop's goods the next level wants bought.
void SetProgress(GameDriver& game, int won);
// From the main menu to the map, past the introduction.
bool ToMap(GameDriver& game);
// From the main menu to level `level` under way, its task window closed;
// the tutorial's tips as a first play of the level shows them.
bool ToLevel(GameDriver& game, int level);
// Level `level` under way (as ToLevel), its goals then met as sales would
// meet them; returns once the statistics window has opened.
bool WinLevel(GameDriver& game, int level);

}  // namespace TestSupport

/*
 * Drives the game to its screens, passes each one reached to a visitor and collects the names of
 * the rest. Fixed screens each get their own GameDriver, so a failed route cannot affect the next.
 * A level's three screens share one game, which makes their order matter: each stage starts from
 * where the one before left the game.
 */
#include "tests/support/LayoutWalk.h"

#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace TestSupport {

namespace {

constexpr uint16_t kMenuScreen = 2;

bool AtMainMenu(GameDriver& game) {
  return game.StepUntil([&] { return game.TheMain().mCurrent == kMenuScreen; }, 120) && game.Step(2);
}

// Once whole, one more frame draws it for the picture.
void Visit(GameDriver& game, const std::string& name, const ScreenVisitor& visit) {
  game.Step();
  visit(game, name);
}

}  // namespace

std::vector<std::string> WalkFixedScreens(const ScreenVisitor& visit, const std::function<bool(const std::string&)>& wanted) {
  std::vector<std::string> missed;
  for (const GameScreen& screen : FixedScreens()) {
    if (wanted && !wanted(screen.name)) continue;
    GameDriver game;
    if (!game.Start() || !screen.reach(game)) {
      missed.push_back(screen.name);
      continue;
    }
    Visit(game, screen.name, visit);
  }
  return missed;
}

std::vector<std::string> WalkLevel(int level, const ScreenVisitor& visit) {
  const std::string number = std::to_string(level);
  std::vector<std::string> missed;
  GameDriver game;
  if (!game.Start()) return {"MapHint" + number, "Task" + number, "Level" + number};
  if (MapHintScreens({level})[0].reach(game)) {
    Visit(game, "MapHint" + number, visit);
  } else {
    // Not the end of the walk: the task window has its own route from the main menu.
    missed.push_back("MapHint" + number);
  }
  // Back to the menu, where the route to the task window begins.
  game.MoveMouse(1000, 10);
  game.Step(2);
  // A failed map route may have left the game at the menu already. The click's result is ignored
  // because AtMainMenu decides.
  if (game.TheMain().mCurrent != kMenuScreen) ClickElement(game, "MAP_MENU");
  if (!AtMainMenu(game) || !TaskScreens({level})[0].reach(game)) {
    missed.push_back("Task" + number);
    missed.push_back("Level" + number);
    return missed;
  }
  Visit(game, "Task" + number, visit);
  // The level counts as reached once screen 0 is current with no dialog over it, followed by 30
  // more steps.
  if (!ClickElement(game, "TASKLEVEL_OK_BUTTON") ||
      !game.StepUntil(
          [&] {
            return game.TheMain().mCurrent == 0 && game.TheMain().GetGameGuiManager()->GetCurrentId() == GMT_NONE;
          },
          120) ||
      !game.Step(30)) {
    missed.push_back("Level" + number);
    return missed;
  }
  Visit(game, "Level" + number, visit);
  return missed;
}

}  // namespace TestSupport

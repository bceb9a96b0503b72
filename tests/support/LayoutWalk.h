#pragma once
// The walk the layout test and the gallery share: every screen and window,
// each reached from a fresh game, handed to a visitor by its name once it
// is whole. A level is one walk: its map hint, then (by way of the main
// menu) its task window, then the level under way with its HUD, so that
// the dear part, starting the level, happens once for its three screens.
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

class GameDriver;

// Called on each screen reached; name as in the table of screens.
using ScreenVisitor = std::function<void(GameDriver& game, const std::string& name)>;

// The table's screens that show no particular level, each from a new game.
// Returns the names it could not reach. With `wanted`, only the screens it
// takes.
std::vector<std::string> WalkFixedScreens(const ScreenVisitor& visit,
                                          const std::function<bool(const std::string&)>& wanted = {});
// "MapHint<n>", "Task<n>", "Level<n>" of one level in one game; returns the
// names it could not reach.
std::vector<std::string> WalkLevel(int level, const ScreenVisitor& visit);

}  // namespace TestSupport

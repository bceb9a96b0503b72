#pragma once
// Frames drawn in part against the same frames drawn whole: the game steps
// a frame at a time with the mouse crossing the screen (hovers, the cursor
// and what follows it), and after each frame what shows is read, the frame
// is drawn again whole, and what shows is read again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

class GameDriver;

// Fails the test on each frame that differs, naming it after what; stops
// after three of them. shown reads what the player sees, rows of width
// RGBA pixels. drawWhole draws the frame again whole where shown reads it;
// by default the game draws and presents it again (DrawAgainWhole).
void ComparePartialFramesWithWhole(GameDriver& game, int frames, int width,
                                   const std::function<std::vector<uint8_t>()>& shown, const std::string& what,
                                   const std::function<void()>& drawWhole = {});

}  // namespace TestSupport

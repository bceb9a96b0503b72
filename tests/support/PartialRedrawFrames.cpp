/*
 * Steps the game, reads the picture, has the same frame drawn whole and compares the two readings.
 */
#include "tests/support/PartialRedrawFrames.h"

#include <gtest/gtest.h>

#include "tests/support/GameDriver.h"
#include "tests/support/PictureDifference.h"

namespace TestSupport {

void ComparePartialFramesWithWhole(GameDriver& game, int frames, int width,
                                   const std::function<std::vector<uint8_t>()>& shown, const std::string& what,
                                   const std::function<void()>& drawWhole) {
  int differing = 0;
  for (int frame = 0; frame < frames && differing < 3; ++frame) {
    // Frame 0 puts the mouse at (40, 700), frame 10 at (100, 660).
    game.MoveMouse(40 + frame * 6, 700 - frame * 4);
    ASSERT_TRUE(game.Step());
    // Kept as a copy before the redraw, since shown() afterwards reads the whole drawing.
    const std::vector<uint8_t> inPart = shown();
    if (drawWhole) {
      drawWhole();
    } else {
      game.DrawAgainWhole();
    }
    const std::string difference = PictureDifference(inPart, shown(), width, "drawn in part", "drawn whole");
    EXPECT_EQ(difference, "") << what << ", frame " << frame;
    differing += difference.empty() ? 0 : 1;
  }
}

}  // namespace TestSupport

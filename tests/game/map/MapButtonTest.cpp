// A level button's mouse states as a transition table: a click is a press
// and a release inside the same button.
#include <gtest/gtest.h>

#include "game/map/MapButton.h"

namespace {

// Feeds scripted mouse moves to two buttons and compares both mouse states after each move. A move
// becomes a mouse point that goes to UpdateState on button 0 and then on button 1. The buttons
// share gPressedMapButton, so a move's result depends on the moves before it and the rows of a
// script can't be reordered. A separate test fixes the edges of the inside area and the counting
// of ids.
struct Move {
  int button;     // the button the mouse is over, -1 none
  bool down;      // the left button
  bool blocked;   // a dialog is up
  int expected0;  // the mouse states of buttons 0 and 1 after it
  int expected1;
};

struct Script {
  const char* name;
  std::vector<Move> moves;
};

class ButtonScripts : public testing::TestWithParam<Script> {};

TEST_P(ButtonScripts, GiveTheseMouseStates) {
  // The global outlives the buttons, so it is reset here and again after the loop; otherwise a
  // press left over from one script could change the next.
  gPressedMapButton = -1;
  MapButton buttons[2];
  buttons[0].mPos = Orvik::Vector2(100, 100);
  buttons[1].mPos = Orvik::Vector2(200, 100);
  int step = 0;
  for (const Move& move : GetParam().moves) {
    // From button 0 at (100, 100) this gives (117, 125), inside its board, while (10, 10) lies
    // outside both.
    const Orvik::Vector2 mouse = move.button < 0 ? Orvik::Vector2(10, 10) : buttons[move.button].mPos + Orvik::Vector2(17, 25);
    for (MapButton& button : buttons) button.UpdateState(move.blocked, mouse, move.down);
    EXPECT_EQ(buttons[0].mMouseState, move.expected0) << "move " << step;
    EXPECT_EQ(buttons[1].mMouseState, move.expected1) << "move " << step;
    ++step;
  }
  gPressedMapButton = -1;
}

constexpr int I = MapButton::kIdle, H = MapButton::kHovered, P = MapButton::kPressed, C = MapButton::kClicked;

// A button held from outside becomes a press on entering, but a press begun on button 0 and
// dragged to button 1 presses neither, and its release only hovers.
INSTANTIATE_TEST_SUITE_P(
    Mouse, ButtonScripts,
    testing::Values(
        Script{"HoverPressRelease", {{0, false, false, H, I}, {0, true, false, P, I}, {0, false, false, C, I},
                                     {0, false, false, H, I}}},
        Script{"PressedOnOneReleasedOnTheOther", {{0, true, false, P, I}, {1, true, false, I, I},
                                                  {1, false, false, I, H}}},
        Script{"PressedOutsideThenMovedIn", {{-1, true, false, I, I}, {0, true, false, P, I},
                                             {0, false, false, C, I}}},
        Script{"PressLeavesAndComesBack", {{0, true, false, P, I}, {-1, true, false, I, I},
                                           {0, true, false, P, I}, {0, false, false, C, I}}},
        Script{"PressLeavesAndIsReleasedOutside", {{0, true, false, P, I}, {-1, false, false, I, I},
                                                   {0, false, false, H, I}}},
        Script{"BlockedCountsAsOutside", {{0, false, true, I, I}, {0, true, true, I, I}, {0, false, true, I, I},
                                          {0, false, false, H, I}}}),
    [](const testing::TestParamInfo<Script>& info) { return info.param.name; });

TEST(MapButton, TheInsideIsTheBoardOfTheSignpostEdgesIncluded) {
  MapButton button;
  button.mPos = Orvik::Vector2(100, 200);
  EXPECT_TRUE(button.Inside({105, 210}));
  EXPECT_TRUE(button.Inside({130, 240}));
  EXPECT_FALSE(button.Inside({104.9f, 220}));
  EXPECT_FALSE(button.Inside({120, 240.5f}));
  MapButton next;
  EXPECT_EQ(next.mId, button.mId + 1) << "ids count up";
}

}  // namespace

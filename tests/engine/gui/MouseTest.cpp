// The mouse state machine of one element as a transition table, then whole
// frames through the input manager, the GUI manager and containers loaded
// from small layouts: which frame reports which click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiCheckBox.h"
#include "tests/engine/gui/GuiWorld.h"

using Orvik::GuiElement;
using Orvik::GuiState;
using TestSupport::GuiWorld;

namespace {

// Checks the mouse handling of GUI elements on two levels. The transition table sets an element's
// state by hand, makes one CheckMouseAt call and compares the state, the flags and the message
// count. The later tests load small layouts into a GuiWorld and feed it one mouse position and
// button state per frame; the string each frame returns is the name of the clicked element, or
// empty. A press is remembered in the element between frames, so the order of the steps decides
// the result.
struct Transition {
  const char* name;
  GuiState state;
  GuiState lastState;
  bool pressed;
  float x, y;
  bool leftDown;
  GuiState wantState;
  GuiState wantLastState;
  bool wantPressed;
  bool wantHover;
  bool wantMessage;
};

using S = GuiState;
// One-letter names keep each table row on one line. A row reads as start state, start last state,
// pressed flag, mouse position and button, then the wanted state, last state, pressed flag, hover
// flag and message.
constexpr S I = Orvik::GS_IDLE, P = Orvik::GS_PRESSED, C = Orvik::GS_CLICKED, H = Orvik::GS_HOVER,
            O = Orvik::GS_OUTSIDE;

// The element covers (100, 100) to (150, 120), edges included.
const Transition kTransitions[] = {
    {"UpOutsideIsOutside", I, I, false, 10, 10, false, O, I, false, false, false},
    {"UpInsideHovers", I, I, false, 110, 110, false, H, I, false, true, false},
    {"DownInsidePresses", H, I, false, 110, 110, true, P, I, true, true, false},
    {"ReleaseInsideAfterPressClicks", P, I, true, 110, 110, false, I, I, false, true, true},
    {"ReleaseOutsideAfterPressCancels", P, I, true, 10, 10, false, I, I, false, false, false},
    {"HeldOutsideKeepsThePress", P, I, true, 10, 10, true, P, I, true, false, false},
    {"DownOutsideWithoutPressChangesNothing", H, I, false, 10, 10, true, H, I, false, false, false},
    {"HeldOnReturnStaysPressed", P, I, true, 120, 115, true, P, I, true, true, false},
    {"RightBottomCornerIsInside", P, I, true, 150, 120, false, I, I, false, true, true},
    {"JustPastTheRightEdgeIsOutside", I, I, false, 150.5f, 110, false, O, I, false, false, false},
    {"LeftTopCornerIsInside", I, I, false, 100, 100, false, H, I, false, true, false},
    {"LastStateClickedBlocksHover", O, C, false, 110, 110, false, O, C, false, true, false},
    {"LastStateClickedIsClearedAway", O, C, false, 10, 10, false, I, I, false, false, false},
};

class CheckMouseTransition : public testing::TestWithParam<Transition> {};

// The hit rectangle is relative to the position: {0, 0, 50, 20} at (100, 100) gives the (100, 100)
// to (150, 120) that the table's coordinates rely on. Moving either one invalidates the edge rows.
TEST_P(CheckMouseTransition, GivesStateAndMessage) {
  const Transition& t = GetParam();
  TestSupport::AssertionRecorder reports;
  // The element is never handed this manager, yet its click is read from mMessages below, so the
  // manager has to be alive before CheckMouseAt runs.
  Orvik::GuiManager manager;
  GuiElement element;
  element.mName = "EL";
  element.mPos = {100, 100};
  element.mHitRect = {0, 0, 50, 20};
  element.mState = t.state;
  element.mLastState = t.lastState;
  element.mPressed = t.pressed;

  // The answer is true for every row, inside or outside, pressed or not. It tells that the element
  // took part, not that it was hit.
  EXPECT_TRUE(element.CheckMouseAt({t.x, t.y}, t.leftDown));
  EXPECT_EQ(element.mState, t.wantState);
  EXPECT_EQ(element.mLastState, t.wantLastState);
  EXPECT_EQ(element.mPressed != 0, t.wantPressed);
  EXPECT_EQ(element.mHover != 0, t.wantHover);
  EXPECT_EQ(manager.mMessages.size(), t.wantMessage ? 1u : 0u);
}

// The name column becomes part of the gtest name, so it must be unique within the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CheckMouseTransition, testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

// The first pass disables the element, the second hides it. Both start from a press with the
// button now up, the setup that makes the table's element click, so an unchanged state and an
// empty queue show that the call gives up before any transition.
TEST(CheckMouse, DisabledOrHiddenElementAnswersFalseAndKeepsItsState) {
  Orvik::GuiManager manager;
  for (int hidden = 0; hidden < 2; ++hidden) {
    GuiElement element;
    element.mHitRect = {0, 0, 50, 50};
    element.mState = Orvik::GS_PRESSED;
    element.mPressed = 1;
    if (hidden) {
      element.mVisible = 0;
    } else {
      element.mDisabled = 1;
    }
    EXPECT_FALSE(element.CheckMouseAt({10, 10}, false));
    EXPECT_EQ(element.mState, Orvik::GS_PRESSED);
    EXPECT_EQ(element.mPressed, 1);
    EXPECT_TRUE(manager.mMessages.empty());
  }
}

// One button "OK" covering (100, 100) to (132, 132).
const char* kOneButton = R"(
Window = {
  Pos = {0, 0},
  OK = { Type = "Button", Name = "OK", Image = "looks.png", Pos = {100, 100},
         Normal = {0, 0, 32, 32}, Over = {32, 0, 64, 32}, Pressed = {64, 0, 96, 32} },
}
)";

struct MouseStep {
  float x, y;
  bool down;
};

struct ClickScript {
  const char* name;
  std::vector<MouseStep> steps;
  // The click of every frame, "-" for none.
  const char* clicks;
};

// The wanted string joins the results of all frames: "--OK-" is four frames, with the click in the
// third. Dragging a held button in from empty space also clicks, because a press begins whenever
// the button is down inside the element, wherever it went down first.
const ClickScript kScripts[] = {
    {"PressAndReleaseOnButton", {{110, 110, true}, {110, 110, false}}, "-OK"},
    {"PressMoveOffRelease", {{110, 110, true}, {300, 300, true}, {300, 300, false}}, "---"},
    {"PressMoveOffMoveBackRelease", {{110, 110, true}, {300, 300, true}, {120, 120, true}, {120, 120, false}}, "---OK"},
    {"PressOnEmptySpaceDragOntoButtonRelease", {{300, 300, true}, {110, 110, true}, {110, 110, false}}, "--OK"},
    {"ReleaseOnTheRightBottomEdge", {{132, 132, true}, {132, 132, false}}, "-OK"},
    {"HoverWithoutPressGivesNothing", {{110, 110, false}, {111, 111, false}}, "--"},
    {"HeldButtonClicksOnceOnRelease", {{110, 110, true}, {110, 110, true}, {110, 110, false}, {110, 110, false}}, "--OK-"},
};

class ClickScriptTest : public testing::TestWithParam<ClickScript> {};

TEST_P(ClickScriptTest, ReportsTheClickInTheReleaseFrame) {
  GuiWorld world;
  world.Load(kOneButton);
  std::string clicks;
  for (const MouseStep& step : GetParam().steps) {
    const std::string clicked = world.Mouse(step.x, step.y, step.down);
    // An empty result becomes "-", so a click in the wrong frame changes the string instead of
    // vanishing from it.
    clicks += clicked.empty() ? "-" : clicked;
  }
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(world.mDrawables.mReports.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ClickScriptTest, testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GuiClicks, DisabledButtonCannotBeClicked) {
  GuiWorld world;
  auto* button = static_cast<Orvik::GuiButton*>(world.Load(kOneButton)->GetByName("OK"));
  button->mDisabled = 1;
  world.Mouse(110, 110, true);
  EXPECT_EQ(world.Mouse(110, 110, false), "");
  EXPECT_EQ(button->GetLook(), Orvik::GuiButton::kDisabled);
}

// Both buttons cover (110, 110) and both see press and release. The container loaded first wins.
TEST(GuiClicks, TwoClicksInOneFrameGiveTheFirstContainersOnly) {
  GuiWorld world;
  world.Load(kOneButton);
  world.Load(R"(Second = { Pos = {0, 0},
      B = { Type = "button", Name = "OTHER", Pos = {100, 100}, Normal = {0, 0, 32, 32} } })", "Second");
  world.Mouse(110, 110, true);
  EXPECT_EQ(world.Mouse(110, 110, false), "OK");
  EXPECT_TRUE(world.mDrawables.Logged("SetMessages OK"));
  EXPECT_FALSE(world.mDrawables.Logged("SetMessages OTHER"));
  // The losing click is dropped, not queued: the next frame reports neither name.
  EXPECT_EQ(world.Frame(), "");
}

TEST(GuiClicks, DisabledContainerTakesNoInputAndReenabledStartsIdle) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(kOneButton);
  // The layout names the button "OK", so this lookup also relies on names matching without regard
  // to case.
  Orvik::GuiElement* button = window->GetByName("ok");
  world.Mouse(110, 110, true);
  ASSERT_EQ(button->mState, Orvik::GS_PRESSED);
  // Disabling the container resets its children at once, before another frame runs.
  window->SetDisabled(true);
  EXPECT_EQ(button->mPressed, 0);
  EXPECT_EQ(button->mHover, 0);
  EXPECT_EQ(button->mState, Orvik::GS_IDLE);
  EXPECT_EQ(world.Mouse(110, 110, false), "");
  EXPECT_EQ(button->mHover, 0);
  window->SetDisabled(false);
  // The button is up over the element again. Had the press survived the disabling, this frame
  // would count as a release inside and report "OK".
  EXPECT_EQ(world.Mouse(110, 110, false), "");
  world.Mouse(110, 110, true);
  EXPECT_EQ(world.Mouse(110, 110, false), "OK");
}

// The two buttons lie exactly on top of each other. With the mouse button up both are visited, so
// even the second one hovers; once the first is pressed, the second loses its hover and never
// starts a press of its own.
TEST(GuiClicks, AChildPressedStopsTheChildrenAfterIt) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Pos = {0, 0},
      { Type = "button", Name = "FIRST", Pos = {100, 100}, Normal = {0, 0, 32, 32} },
      { Type = "button", Name = "SECOND", Pos = {100, 100}, Normal = {0, 0, 32, 32} } })");
  world.Mouse(110, 110, false);
  Orvik::GuiElement* second = window->GetByName("SECOND");
  EXPECT_EQ(second->mHover, 1);
  world.Mouse(110, 110, true);
  EXPECT_EQ(window->GetByName("FIRST")->mState, Orvik::GS_PRESSED);
  EXPECT_EQ(second->mHover, 0);
  EXPECT_EQ(second->mState, Orvik::GS_IDLE);
  EXPECT_EQ(world.Mouse(110, 110, false), "FIRST");
}

// The box flips when the press begins, not on release. Frame by frame: up 0, press 1, held 1, held
// and moved 1, release 1, next press 0, held 0, which gives "0111100".
TEST(GuiClicks, HeldCheckBoxFlipsOnceAndAgainOnTheNextPress) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Pos = {0, 0},
      Box = { Type = "CheckBox", Name = "BOX", Image = "looks.png", Pos = {10, 10},
              Checked = {0, 0, 32, 32}, Unchecked = {32, 0, 64, 32} } })");
  auto* box = static_cast<Orvik::GuiCheckBox*>(window->GetByName("BOX"));
  std::string seen;
  const MouseStep steps[] = {{20, 20, false}, {20, 20, true}, {20, 20, true}, {21, 21, true},
                             {20, 20, false}, {20, 20, true}, {20, 20, true}};
  for (const MouseStep& step : steps) {
    world.Mouse(step.x, step.y, step.down);
    seen += box->mChecked ? '1' : '0';
  }
  EXPECT_EQ(seen, "0111100");
}

}  // namespace

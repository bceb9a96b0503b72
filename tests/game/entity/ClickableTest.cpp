// The clickable interface alone: where a point hits, and which presses a
// hovered object accepts.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/InputManager.h"
#include "game/entity/Clickable.h"
#include "game/util/GameFlags.h"
#include "tests/support/ScriptedInput.h"

namespace {

// Checks hit testing and click acceptance on a bare 64 by 24 box, with no entity or screen around
// it. Box supplies the overrides the interface asks for and counts ChangeGui calls, so a test can
// see whether a press opened the panel. The hit cases give HitTest one point each. The click cases
// script two input frames, set the global lock and pause flags, and then call OnClick.
class Box : public Clickable {
 public:
  Box() { mRect = Orvik::Rect(100.0f, 200.0f, 164.0f, 224.0f); }
  void ChangeGui() override { ++mPanels; }
  void OnPanelButton() override {}
  int mPanels = 0;
};

struct HitCase {
  std::string name;
  float x;
  float y;
  bool hit;
};

class ClickableHit : public testing::TestWithParam<HitCase> {};

TEST_P(ClickableHit, EdgesCountAndAMissLeavesTheHover) {
  const HitCase& c = GetParam();
  Box box;
  // 7 is neither the 1 that a hit writes nor -1 or 0, so a miss that reset the hover would show
  // up.
  box.mHover = 7;  // whatever an earlier frame left
  EXPECT_EQ(box.HitTest(Orvik::Vector2(c.x, c.y)), c.hit);
  EXPECT_EQ(box.mHover, c.hit ? 1 : 7);
}

INSTANTIATE_TEST_SUITE_P(Clickable, ClickableHit,
                         testing::ValuesIn(std::vector<HitCase>{
                             {"Inside", 130, 210, true},
                             {"TopLeftCorner", 100, 200, true},
                             {"BottomRightCorner", 164, 224, true},
                             {"LeftEdge", 100, 215, true},
                             {"JustLeft", 99.9f, 215, false},
                             {"JustBelow", 130, 224.1f, false},
                             {"JustRight", 164.1f, 200, false},
                             {"JustAbove", 130, 199.9f, false},
                         }),
                         [](const auto& info) { return info.param.name; });

struct ClickCase {
  std::string name;
  bool down;
  bool wasDown;
  int hover;
  bool clickLocked;
  bool paused;
  bool accepted;
};

class ClickableClick : public testing::TestWithParam<ClickCase> {
 protected:
  void SetUp() override { TestSupport::ScriptedInput::Reset(); }
  // The two flags are globals that outlive the fixture, so a locked or paused case would leak into
  // later tests without this.
  void TearDown() override {
    gClickLocked = false;
    gGamePaused = false;
    TestSupport::ScriptedInput::Reset();
  }
  Orvik::InputManager mInput;
};

TEST_P(ClickableClick, OnlyAFreshPressOnAnUnlockedHoveredObject) {
  const ClickCase& c = GetParam();
  // A fresh press is a change between two frames, so the earlier state needs its own Update before
  // the current one is scripted. With one Update, HeldButton could not be told from
  // FreshPressHovered.
  TestSupport::ScriptedInput::SetLeftButton(c.wasDown);
  mInput.Update();
  TestSupport::ScriptedInput::SetLeftButton(c.down);
  mInput.Update();
  gClickLocked = c.clickLocked;
  gGamePaused = c.paused;
  Box box;
  box.mHover = c.hover;
  EXPECT_EQ(box.OnClick(), c.accepted);
  EXPECT_EQ(box.mClicked, c.accepted ? 1 : -1);
  EXPECT_EQ(box.mPanels, c.accepted ? 1 : 0);
}

// Hover 0 is accepted and -1 is not, so the test is not a plain truth check on the hover.
INSTANTIATE_TEST_SUITE_P(Clickable, ClickableClick,
                         testing::ValuesIn(std::vector<ClickCase>{
                             {"FreshPressHovered", true, false, 1, false, false, true},
                             {"HoverZeroIsAboveMinusOne", true, false, 0, false, false, true},
                             {"HeldButton", true, true, 1, false, false, false},
                             {"Released", false, true, 1, false, false, false},
                             {"NotHovered", true, false, -1, false, false, false},
                             {"ClicksLocked", true, false, 1, true, false, false},
                             {"DialogOpen", true, false, 1, false, true, false},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace

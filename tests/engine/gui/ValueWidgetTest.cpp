// Sliders and lists driven frame by frame with scripted mouse and wheel:
// values, dragging, scrolling by wheel, arrows and slider, and selection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiList.h"
#include "engine/gui/GuiSlider.h"
#include "tests/engine/gui/GuiWorld.h"

using Orvik::GuiList;
using Orvik::GuiSlider;
using TestSupport::GuiWorld;
using TestSupport::ScriptedInput;

namespace {

// A 200 x 20 track at (100, 100) with a 20-wide thumb: 180 pixels of travel.
const char* kSlider = R"(Window = { Pos = {0, 0},
    S = { Type = "slider", Name = "VOLUME", Image = "looks.png", Pos = {100, 100},
          Track = {0, 0, 200, 20}, Full = {0, 32, 200, 52}, Thumb = {0, 0, 20, 20} } })";

// Drives sliders and lists loaded from layouts through whole frames of scripted mouse and wheel
// input. The slider tests check how a value maps to the thumb's position and back. The list tests
// use a window in which a list works together with two arrows and a slider, all tied to the list's
// first visible row: wheel, arrows, dragging and added items move that row, and the slider's value
// follows or leads. Expected numbers come from the pixel sizes in the layout strings.
struct ValueCase {
  const char* name;
  float given;
  float want;
};

const ValueCase kValueCases[] = {
    {"AboveOneGivesOne", 1.5f, 1.0f},
    {"BelowZeroGivesZero", -2.0f, 0.0f},
    {"InsideIsKept", 0.25f, 0.25f},
    {"NotANumberGivesZero", NAN, 0.0f},
};

class SliderSetValue : public testing::TestWithParam<ValueCase> {};

// For 0.25 the thumb stands at 100 + 0.25 * 180 = 145 and the fill is 45 + 10 = 55 long, ending at
// the thumb's middle. The last value is set along with the value, so a change made by code doesn't
// look like a drag.
TEST_P(SliderSetValue, ClampsBothValuesAndMovesTheThumb) {
  GuiWorld world;
  auto* slider = static_cast<GuiSlider*>(world.Load(kSlider)->GetByName("VOLUME"));
  slider->SetValue(GetParam().given);
  EXPECT_EQ(slider->mValue, GetParam().want);
  EXPECT_EQ(slider->mLastValue, GetParam().want);
  EXPECT_FLOAT_EQ(slider->mThumbPos.x, 100.0f + GetParam().want * 180.0f);
  EXPECT_FLOAT_EQ(slider->mFillLength, GetParam().want * 180.0f + 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Values, SliderSetValue, testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The thumb's middle follows the mouse, so the value is (x - 110) / 180: x = 200 gives 0.5 and x =
// 190 gives 80 / 180. Positions beyond the ends are clamped, and while the button is held the
// height of the mouse doesn't matter.
TEST(GuiSlider, DragFollowsTheMouseAndStopsAtTheEnds) {
  GuiWorld world;
  auto* slider = static_cast<GuiSlider*>(world.Load(kSlider)->GetByName("VOLUME"));
  world.Mouse(110, 110, true);
  EXPECT_FLOAT_EQ(slider->mValue, 0.0f);
  world.Mouse(200, 400, true);  // far below the track, still held
  EXPECT_FLOAT_EQ(slider->mValue, 0.5f);
  EXPECT_EQ(slider->mLastValue, 0.0f);  // the owner notices the drag
  world.Mouse(900, 110, true);
  EXPECT_FLOAT_EQ(slider->mValue, 1.0f);
  world.Mouse(0, 110, true);
  EXPECT_FLOAT_EQ(slider->mValue, 0.0f);
  world.Mouse(190, 110, true);
  world.Mouse(190, 110, false);
  // The button is up, so moving on to 250 must leave the value of the last held frame.
  world.Mouse(250, 110, false);
  EXPECT_FLOAT_EQ(slider->mValue, 80.0f / 180.0f);
}

// Track and thumb are both 20 wide, which leaves no travel. Turning a mouse position into a value
// would divide by zero, so the drag must leave both value and thumb position usable.
TEST(GuiSlider, TrackNoLongerThanTheThumbKeepsItsValue) {
  GuiWorld world;
  auto* slider = static_cast<GuiSlider*>(world.Load(R"(Window = {
      S = { Type = "slider", Name = "S", Pos = {100, 100}, Track = {0, 0, 20, 20}, Thumb = {0, 0, 20, 20} } })")
                                             ->GetByName("S"));
  slider->SetValue(0.3f);
  world.Mouse(110, 110, true);
  world.Mouse(150, 110, true);
  EXPECT_FLOAT_EQ(slider->mValue, 0.3f);
  EXPECT_TRUE(std::isfinite(slider->mThumbPos.x));
}

// Four 20-pixel rows at (100, 100); arrows to the right, a vertical slider
// between them.
const char* kList = R"(Window = { Pos = {0, 0},
    L = { Type = "list", Name = "USERS", Image = "looks.png", Pos = {100, 100},
          ListRect = {0, 0, 200, 80}, SrcRect = {0, 0, 200, 80},
          Hover = {0, 0, 200, 20}, Select = {0, 20, 200, 40},
          But_Top = { Name = "UP", Pos = {210, 0}, Normal = {0, 0, 16, 16} },
          But_Bottom = { Name = "DOWN", Pos = {210, 64}, Normal = {0, 0, 16, 16} },
          Slider = { Name = "SCROLL", Pos = {210, 16}, Track = {0, 0, 16, 48}, Thumb = {0, 0, 16, 8},
                     Horizontal = 0 } } })";

class ListTest : public testing::Test {
 protected:
  void SetUp() override {
    mWindow = mWorld.Load(kList);
    mList = static_cast<GuiList*>(mWindow->GetByName("USERS"));
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use mList
    // without checking it.
    ASSERT_NE(mList, nullptr);
  }

  // The digit is made by adding to '0', so count may be at most 10: the last item is then "user9".
  // Each item's value equals its index.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) mList->AddItem(u"user" + std::u16string(1, u'0' + i), i);
  }

  Orvik::GuiElement* Sibling(const char* name) { return mWindow->GetByName(name); }
  // The cast isn't checked; it holds because the layout's list creates SCROLL as a slider.
  GuiSlider* Scroll() { return static_cast<GuiSlider*>(Sibling("SCROLL")); }

  GuiWorld mWorld;
  Orvik::GuiContainer* mWindow = nullptr;
  GuiList* mList = nullptr;
};

// The list's parts become children of the window, not of the list, so their positions count from
// the window's corner: the upper arrow is at (210, 0), although the list starts at (100, 100). The
// four rows come from 80 / 20.
TEST_F(ListTest, ArrowsAndSliderAreSiblingsAfterTheList) {
  ASSERT_EQ(mWindow->GetChildCount(), 4u);
  EXPECT_EQ(mWindow->GetByIndex(0), mList);
  EXPECT_EQ(mWindow->GetByIndex(1)->mType, "button");
  EXPECT_EQ(mWindow->GetByIndex(3)->mType, "slider");
  EXPECT_EQ(mList->mRows, 4);
}

TEST_F(ListTest, FewerItemsThanRowsHideTheArrowsAndKeepTheSliderAtZero) {
  Fill(3);
  mWorld.Frame();
  EXPECT_EQ(Sibling("UP")->mVisible, 0);
  EXPECT_EQ(Sibling("DOWN")->mVisible, 0);
  EXPECT_EQ(Scroll()->mValue, 0.0f);
  EXPECT_EQ(mList->mVisibleItems.size(), 3u);
}

// Ten items on four rows leave 10 - 4 = 6 as the last possible first row, which shows items 6 to 9
// and puts the slider at its end.
TEST_F(ListTest, AddingToAFullListScrollsToTheNewRow) {
  Fill(10);
  EXPECT_EQ(mList->mFirst, 6);
  EXPECT_EQ(mList->mVisibleItems.back().mText, u"user9");
  EXPECT_EQ(Scroll()->mValue, 1.0f);
  EXPECT_EQ(Sibling("DOWN")->mVisible, 1);
}

TEST_F(ListTest, WheelMovesTheFirstRowByTwoAndAFifthRowsPerNotch) {
  Fill(10);
  // Starts one short of the last page, with room to move in both directions.
  mList->mFirst = 5;
  ScriptedInput::TurnWheel(1);
  mWorld.Mouse(150, 110, false);
  // The step lies between two and three rows and the result loses its fraction, so one notch up
  // from 5 lands on 2, while one notch down from 2 lands on 4.
  EXPECT_EQ(mList->mFirst, 2);
  ScriptedInput::TurnWheel(-1);
  mWorld.Mouse(150, 110, false);
  EXPECT_EQ(mList->mFirst, 4);
  ScriptedInput::TurnWheel(-5);
  mWorld.Mouse(150, 110, false);
  EXPECT_EQ(mList->mFirst, 6);  // never past the last full page
  ScriptedInput::TurnWheel(9);
  mWorld.Mouse(150, 110, false);
  EXPECT_EQ(mList->mFirst, 0);
  ScriptedInput::TurnWheel(-1);
  mWorld.Mouse(500, 500, false);  // not over the list
  EXPECT_EQ(mList->mFirst, 0);
}

// The first frame scrolls from 6 to 5 at once. After that a step comes every fourth frame, 4 *
// 0.125 = 0.5 seconds, giving 4 in the fifth frame and 3 in the ninth.
TEST_F(ListTest, HeldArrowScrollsAtOnceThenEveryRepeatDelay) {
  Fill(10);
  std::string firsts;
  for (int frame = 0; frame < 9; ++frame) {
    ScriptedInput::MoveMouse(215, 5);
    ScriptedInput::SetLeftButton(true);
    mWorld.Frame(0.125f);
    firsts += std::to_string(mList->mFirst);
  }
  EXPECT_EQ(firsts, "555544443");
  ScriptedInput::SetLeftButton(false);
  EXPECT_EQ(mWorld.Frame(0.125f), "UP");
  ScriptedInput::SetLeftButton(true);
  mWorld.Frame(0.125f);
  EXPECT_EQ(mList->mFirst, 2);  // the click readied the next press
}

TEST_F(ListTest, BottomArrowNeverPassesTheLastPage) {
  Fill(10);
  mList->mFirst = 5;
  for (int frame = 0; frame < 60; ++frame) mWorld.Mouse(215, 70, true);
  EXPECT_EQ(mList->mFirst, 6);
}

// The thumb is 8 high on a track of 48 from y = 16, so it travels 40 pixels. At y = 40 its middle
// is 40 - 16 - 4 = 20 pixels along, half of the way, which is row 3 of 6. The extra Frame after
// each move lets the list take over the slider's new value before the first row is read.
TEST_F(ListTest, DraggingTheSliderScrollsTheRows) {
  Fill(10);
  mWorld.Mouse(218, 60, true);  // on the thumb at the track's end
  mWorld.Mouse(300, 0, true);   // above and beside the track, still held
  mWorld.Frame();
  EXPECT_EQ(mList->mFirst, 0);
  mWorld.Mouse(300, 40, true);  // half way: three of six rows
  mWorld.Frame();
  EXPECT_EQ(mList->mFirst, 3);
  mWorld.Mouse(300, 300, true);
  mWorld.Frame();
  EXPECT_EQ(mList->mFirst, 6);
}

TEST_F(ListTest, SelectionFollowsThePressedRowAndHoverTheMouse) {
  Fill(10);
  // (145 - 100) / 20 = 2.25 gives row 2, and with the page starting at 6 that is item 8. Without a
  // press only the hover row changes, and the selection stays.
  mWorld.Mouse(150, 145, true);  // row 2 of the page starting at 6
  EXPECT_EQ(mList->mHoverRow, 2);
  EXPECT_EQ(mList->mSelected, 8);
  EXPECT_EQ(mList->GetSelectedItem().mText, u"user8");
  mWorld.Mouse(150, 120, false);  // the edge between rows 0 and 1 belongs to row 0
  EXPECT_EQ(mList->mHoverRow, 0);
  EXPECT_EQ(mList->mSelected, 8);
}

TEST_F(ListTest, ItemCallsKeepToTheirRange) {
  Fill(5);
  Orvik::GuiListItem item;
  EXPECT_FALSE(mList->GetItem(5, item));
  EXPECT_FALSE(mList->GetItem(-1, item));
  ASSERT_TRUE(mList->GetItem(4, item));
  EXPECT_EQ(item.mValue, 4);
  mList->SetSelected(7);
  // An index outside the list selects the first item instead of being ignored.
  EXPECT_EQ(mList->mSelected, 0);
  mList->SetSelected(3);
  EXPECT_EQ(mList->mSelected, 3);
  EXPECT_EQ(mList->FindItem(u"user3"), 3);
  // Only the whole text matches; the beginning of one finds nothing.
  EXPECT_EQ(mList->FindItem(u"user"), -1);
  // Nothing is removed at index 9, but the selection still falls back from 3 to 0.
  mList->RemoveItem(9);
  EXPECT_EQ(mList->GetItemCount(), 5);
  EXPECT_EQ(mList->mSelected, 0);
  mList->RemoveItem(0);
  EXPECT_EQ(mList->GetItemCount(), 4);
  // Four items fit on four rows again, so the page must start at the top.
  EXPECT_EQ(mList->mFirst, 0);
  while (mList->GetItemCount() > 0) mList->RemoveItem(0);
  // An empty list still answers, with an item whose text is empty.
  EXPECT_EQ(mList->GetSelectedItem().mText, u"");
}

// Without a row height there can be no rows, and wheel, press and draw must all cope with zero
// rows. The items themselves are kept; they just don't show.
TEST(GuiList, WithoutRowRectanglesShowsNoRows) {
  GuiWorld world;
  // The font's one glyph has code 117, the letter u that the item texts are made of.
  world.Write("font.fnt", R"(Image = "looks.png" CharList = { {117, 0, 0, 8, 8} })");
  auto* list = static_cast<GuiList*>(world.Load(R"(Window = {
      L = { Type = "list", Name = "L", Font = "font.fnt", Pos = {0, 0}, ListRect = {0, 0, 100, 100},
            Slider = { Name = "S", Track = {0, 0, 10, 100}, Thumb = {0, 0, 10, 10}, Horizontal = 0 } } })")
                                         ->GetByName("L"));
  EXPECT_EQ(list->mRows, 0);
  list->AddItem(u"u", 1);
  list->AddItem(u"uu", 2);
  ScriptedInput::TurnWheel(1);
  world.Mouse(10, 10, true);
  list->Draw();
  EXPECT_TRUE(list->mVisibleItems.empty());
  EXPECT_EQ(list->GetItemCount(), 2);
}

}  // namespace

// Containers built from layout tables: which children they make and in
// which order, lookups, reports for broken layouts, the framed background's
// pieces and alignment around the anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/gui/GuiText.h"
#include "engine/gui/Text.h"
#include "engine/script/ScriptFileCache.h"
#include "tests/engine/gui/GuiWorld.h"

using Orvik::Rect;
using Orvik::Vector2;
using TestSupport::GuiWorld;

namespace {

// Ten entries give six children, in table order. The unknown type, the numeric type, the missing
// type and the plain string are skipped without a report, as the zero count at the end confirms.
TEST(GuiContainer, MakesChildrenByLowerCasedTypeAndSkipsTheRest) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Pos = {0, 0},
      { Type = "BUTTON", Name = "MAINMENU_PLAY" },
      { Type = "Image", Name = "PIC", Image = "looks.png" },
      { Type = "checkbox", Name = "BOX" },
      { Type = "Slider", Name = "SLIDE" },
      { Type = "edit", Name = "NAME" },
      { Type = "text", Name = "LABEL" },
      { Type = "window", Name = "UNKNOWN" },
      { Type = 5, Name = "NUMBER" },
      { Name = "NO_TYPE" },
      "not a table",
    })");
  ASSERT_EQ(window->GetChildCount(), 6u);
  const char* types[] = {"button", "image", "checkbox", "slider", "edit", "text"};
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(window->GetByIndex(i)->mType, types[i]) << i;
  EXPECT_EQ(window->mType, "main");
  // Lookup disregards case, but the element's own mName keeps the spelling from the layout.
  EXPECT_EQ(window->GetByName("mainmenu_play"), window->GetByIndex(0));
  EXPECT_EQ(window->GetByName("MainMenu_Play")->mName, "MAINMENU_PLAY");
  EXPECT_EQ(window->GetByName("UNKNOWN"), nullptr);
  EXPECT_EQ(world.mGui->GetByName("window"), window);
  EXPECT_EQ(world.mDrawables.mReports.Count(), 0u);
}

// Names clash after lower-casing, which is why the report says "twice". The first element keeps
// the name; the second, told apart by its x of 2, can be reached by index only.
TEST(GuiContainer, DuplicateNameIsReportedAndTheElementStillKept) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Pos = {0, 0},
      { Type = "button", Name = "Twice", Pos = {1, 0} },
      { Type = "button", Name = "TWICE", Pos = {2, 0} } })");
  ASSERT_EQ(window->GetChildCount(), 2u);
  EXPECT_TRUE(world.mDrawables.mReports.Saw(
      "Gui Element with the name twice already exists. (GuiContainer::AddGuiElement)"));
  EXPECT_EQ(window->GetByName("twice"), window->GetByIndex(0));
  EXPECT_EQ(window->GetByIndex(1)->mLocalPos.x, 2.0f);
  // The second one is freed with the container (the sanitizer build checks).
}

// With one child the only valid index is 0, so index 1 is the nearest one out of range.
TEST(GuiContainer, IndexPastTheEndIsReportedAndGivesNull) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { { Type = "button", Name = "A" } })");
  EXPECT_EQ(window->GetByIndex(1), nullptr);
  EXPECT_TRUE(world.mDrawables.mReports.Saw("index>size (GuiContainer::GetByIndex)"));
}

TEST(GuiContainer, MissingTableIsReportedWithFileAndTableNames) {
  GuiWorld world;
  // The file exists and runs, so the report is about the missing table and not about a missing
  // file.
  world.Write("menu.gui", "Other = {}");
  world.mGui->CreateContainer("menu.gui", "Menu", world.mGui.get());
  EXPECT_TRUE(world.mDrawables.mReports.Saw("Menu not found: menu.gui (GuiManager::CreateContainer)"));
}

// While a screen loads, its layout file runs once for the check of its
// table, the container and the texts it describes.
TEST(GuiContainer, InALoadingPhaseTheLayoutFileRunsOnce) {
  GuiWorld world;
  world.Write("phase.gui", R"(Window = { { Type = "button", Name = "OK" } }
      Caption = { Caption = "x", TextArea = {0, 0, 50, 20} })");
  // The run count is kept outside this test's objects, so the check compares against its value
  // beforehand and not against zero.
  const uint64_t before = Orvik::ScriptFileCache::GetRuns("phase.gui");
  {
    // Has to stay alive across both the container and the text, since the single run is expected
    // only while the phase lasts. The block ends it before the count is read.
    Orvik::ScriptFileCache::Phase phase;
    Orvik::GuiContainer* window = world.mGui->CreateContainer("phase.gui", "Window", world.mGui.get());
    ASSERT_NE(window->GetByName("OK"), nullptr);
    Orvik::Text caption("phase.gui", "Caption");
    EXPECT_EQ(caption.mCaption, "x");
  }
  EXPECT_EQ(Orvik::ScriptFileCache::GetRuns("phase.gui"), before + 1);
  EXPECT_EQ(world.mDrawables.mReports.Count(), 0u);
}

TEST(GuiContainer, MissingNameIsReportedByTheWidget) {
  GuiWorld world;
  world.Load(R"(Window = { { Type = "button" }, { Type = "slider" }, { Type = "checkbox" } })");
  for (const char* widget : {"GuiButton::GuiButton", "GuiSlider::GuiSlider", "GuiCheckBox::GuiCheckBox"}) {
    EXPECT_TRUE(world.mDrawables.mReports.Saw(std::string("Teg 'Name' not found. (") + widget + ")")) << widget;
  }
}

// With a 96 x 64 source and 16 x 8 corners, the cuts fall at x = 16 and 96-16 = 80, and at y = 8
// and 64-8 = 56. The nine pieces share these edges without gaps or overlap. WinSize is the size on
// screen and has no part in the cuts.
TEST(GuiContainer, FrameCutsNinePiecesFromTheSourceRectangle) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Image = "looks.png", SrcRect = {0, 0, 96, 64},
      WinEx = { WinSize = {300, 200}, AngleScrSize = {16, 8} } })");
  ASSERT_EQ(window->mHasFrame, 1);
  const Orvik::WindowFrame& f = window->mFrame;
  EXPECT_EQ(f.WinSize, Vector2(300, 200));
  EXPECT_EQ(f.TopLeft, Rect(0, 0, 16, 8));
  EXPECT_EQ(f.TopRight, Rect(80, 0, 96, 8));
  EXPECT_EQ(f.BottomLeft, Rect(0, 56, 16, 64));
  EXPECT_EQ(f.BottomRight, Rect(80, 56, 96, 64));
  EXPECT_EQ(f.Top, Rect(16, 0, 80, 8));
  EXPECT_EQ(f.Bottom, Rect(16, 56, 80, 64));
  EXPECT_EQ(f.Left, Rect(0, 8, 16, 56));
  EXPECT_EQ(f.Right, Rect(80, 8, 96, 56));
  EXPECT_EQ(f.Centre, Rect(16, 8, 80, 56));
}

struct AlignCase {
  const char* name;
  // Layout text pasted into the Window table just before its closing brace; Lua accepts the
  // trailing comma.
  const char* align;
  // Expected corner. "right" and "bottom" take off the whole size, 1024-200 = 824 and 768-100 =
  // 668; "center" takes off half, giving 924 and 718. Unrecognised words leave the anchor as the
  // corner.
  Vector2 topLeft;
};

// A 200 x 100 background anchored at {1024, 768}.
const AlignCase kAlignCases[] = {
    {"NoWords", "", {1024, 768}},
    {"RightBottom", R"(HAlign = "right", VAlign = "bottom",)", {824, 668}},
    {"CentreCentre", R"(HAlign = "center", VAlign = "center",)", {924, 718}},
    {"LeftTop", R"(HAlign = "left", VAlign = "top",)", {1024, 768}},
    {"WordsAreCaseSensitive", R"(HAlign = "Right", VAlign = "BOTTOM",)", {1024, 768}},
};

class ContainerAlignment : public testing::TestWithParam<AlignCase> {};

// The stored mPos is the aligned top left corner, while GetPos undoes the alignment and returns
// the anchor from the layout. Code that mixes the two would shift an aligned window.
TEST_P(ContainerAlignment, PlacesTheCornerAndGivesTheAnchorBack) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(std::string(R"(Window = { Image = "looks.png", )") +
                                           "SrcRect = {0, 0, 200, 100}, Pos = {1024, 768}, " +
                                           GetParam().align + " }");
  EXPECT_EQ(window->mPos, GetParam().topLeft);
  EXPECT_EQ(window->GetPos(), Vector2(1024, 768));
}

INSTANTIATE_TEST_SUITE_P(Words, ContainerAlignment, testing::ValuesIn(kAlignCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 300 x 200 window size counts here, not the 96 x 64 source: 512-150 = 362 and 384-100 = 284.
TEST(GuiContainer, FramedWindowAlignsByItsWindowSize) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Image = "looks.png", SrcRect = {0, 0, 96, 64},
      Pos = {512, 384}, HAlign = "center", VAlign = "center",
      WinEx = { WinSize = {300, 200}, AngleScrSize = {16, 8} } })");
  EXPECT_EQ(window->mPos, Vector2(362, 284));
}

TEST(GuiContainer, ChildrenAndTextsFollowTheContainerEachFrame) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Pos = {50, 60},
      B = { Type = "button", Name = "B", Pos = {10, 20} },
      T = { Type = "text", Name = "T", TextArea = {5, 5, 105, 25} } })");
  // Child positions are checked after a frame has run: the button lands at 50+10 = 60 and 60+20 =
  // 80, and the text area moves by {50, 60} as a whole.
  world.Frame();
  EXPECT_EQ(window->GetByName("B")->mPos, Vector2(60, 80));
  auto* text = static_cast<Orvik::GuiText*>(window->GetByName("T"));
  EXPECT_EQ(text->mText.mTextArea, Rect(55, 65, 155, 85));
  // Moves the container only; the text area is expected to catch up in the next frame. It is
  // worked out from the layout offsets again, 100+5 = 105, and not added to the previous place.
  window->UpdatePosition({100, 100});
  world.Frame();
  EXPECT_EQ(text->mText.mTextArea, Rect(105, 105, 205, 125));
}

// Right and bottom edges are inclusive, so a point on an edge shared by two rectangles belongs to
// both.
TEST(GuiRect, ContainsAllFourEdges) {
  const Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.Contains(10, 20));
  EXPECT_TRUE(r.Contains(30, 40));
  EXPECT_FALSE(r.Contains(30.01f, 40));
  EXPECT_FALSE(r.Contains(10, 19.99f));
}

}  // namespace

namespace {

struct PixelCase {
  const char* name;
  float value;
  int want;
};

// Converting a float outside the range of int is undefined in C++, hence the clamp. The limit
// 2147483520 is 2^31 - 128, the largest float below 2^31; INT_MAX itself has no exact float and
// would round up out of range.
const PixelCase kPixelCases[] = {
    {"Truncates", 12.7f, 12},
    {"TruncatesTowardsZero", -3.9f, -3},
    {"NotANumberIsZero", NAN, 0},
    {"HugeIsClamped", 1e30f, 2147483520},
    {"HugeNegativeIsClamped", -1e30f, -2147483520},
    {"InfinityIsClamped", INFINITY, 2147483520},
};

class LayoutPixel : public testing::TestWithParam<PixelCase> {};

TEST_P(LayoutPixel, NeverCastsOutOfRange) { EXPECT_EQ(Orvik::ToPixel(GetParam().value), GetParam().want); }

INSTANTIATE_TEST_SUITE_P(Values, LayoutPixel, testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In Lua 0/0 gives a NaN, so the layout mixes NaN, huge and tiny values across positions, sizes
// and tracks. The test passes when input and drawing run to the end with all three children still
// present.
TEST(GuiContainer, LayoutWithHugeAndBrokenNumbersDrawsSafely) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Image = "looks.png", SrcRect = {0, 0, 96, 64},
      Pos = {1e30, -1e30}, WinEx = { WinSize = {0/0, 1e38}, AngleScrSize = {16, 8} },
      B = { Type = "button", Name = "B", Image = "looks.png", Pos = {1e30, 0/0}, Normal = {0, 0, 32, 32} },
      L = { Type = "list", Name = "L", ListRect = {0, 0, 1e30, 1e30}, Hover = {0, 0, 10, 1e-30} },
      S = { Type = "slider", Name = "S", Image = "looks.png", Track = {0, 0, 0/0, 10}, Thumb = {0, 0, 5, 5} } })");
  world.Mouse(10, 10, true);
  world.Mouse(10, 10, false);
  window->Draw();
  EXPECT_EQ(window->GetChildCount(), 3u);
}

}  // namespace

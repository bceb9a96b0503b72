// The text link: its mouse states and clicks as one transition table, and
// its caption and underline read back in the colour of each state.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/gui/FontManager.h"
#include "engine/render/TextureManager.h"
#include "engine/script/LocaleManager.h"
#include "game/gui/TextButton.h"
#include "tests/engine/gui/GuiWorld.h"

namespace {

// The mouse on one frame: where it is and whether the left button is down.
struct Mouse {
  float x;
  float y;
  bool down;
};

// One run of the mouse: clicks holds the indices of the frames, counted from 0, and finalState is
// the button's state after the last of them.
struct ClickCase {
  const char* name;
  std::vector<Mouse> frames;
  std::vector<int> clicks;  // frames on which IsClicked reports a click
  int finalState;
};

// The button spans (100, 100) to (200, 120).
constexpr Mouse kOut{50, 50, false}, kOutDown{50, 50, true};
constexpr Mouse kIn{150, 110, false}, kInDown{150, 110, true};
// Both corners belong to the button, so its far edges count as inside just like the near ones.
constexpr Mouse kCorner{100, 100, false}, kCornerDown{100, 100, true};
constexpr Mouse kFarEdge{200, 120, false}, kFarEdgeDown{200, 120, true};

// A click needs the button released over the link, wherever it was pressed. In the second case the
// press is outside on frame 0, the mouse is inside and still down on frame 1, and the release on
// frame 2 clicks. Dragging out first loses the click, and a frame after the release does not
// report it again.
const ClickCase kClickCases[] = {
    {"PressedInsideReleasedInsideClicksOnTheRelease", {kIn, kInDown, kIn, kIn}, {2}, TextButton::kHover},
    {"PressedOutsideDraggedInReleasedClicks", {kOutDown, kInDown, kIn}, {2}, TextButton::kHover},
    {"PressedInsideDraggedOutIsNoClick", {kInDown, kOutDown, kOut}, {}, TextButton::kNormal},
    {"HeldInsideNeverClicks", {kInDown, kInDown, kInDown, kInDown}, {}, TextButton::kPressed},
    {"HoverAloneIsNoClick", {kOut, kIn, kIn}, {}, TextButton::kHover},
    {"TheCornerIsInside", {kCornerDown, kCorner}, {1}, TextButton::kHover},
    {"TheFarEdgeIsInside", {kFarEdgeDown, kFarEdge}, {1}, TextButton::kHover},
    {"TwoPressesTwoClicksEachOnce", {kInDown, kIn, kIn, kInDown, kIn}, {1, 4}, TextButton::kHover},
    {"ReleasedOutsideAfterHoldingInsideIsNoClick", {kInDown, kOut}, {}, TextButton::kNormal},
};

class TextButtonClicks : public testing::TestWithParam<ClickCase> {
 protected:
  TestSupport::GuiWorld mWorld;
};

TEST_P(TextButtonClicks, ReportsEachClickOnceOnTheReleaseFrame) {
  const ClickCase& c = GetParam();
  TextButton button;
  button.mRect = Orvik::Rect(100, 100, 200, 120);
  Orvik::InputManager& input = *Orvik::InputManager::Instance();
  std::vector<int> clicks;
  for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
    // The old value is saved before the new one is written. The other way round both would be
    // equal on every frame and no release would ever be seen.
    input.mPrevLeftButton = input.mLeftButton;
    input.mMouseX = c.frames[frame].x;
    input.mMouseY = c.frames[frame].y;
    input.mLeftButton = c.frames[frame].down ? 0x80 : 0;
    // Asked once a frame, even when no click is expected, because this call also moves mState
    // along: nothing else here touches the button before finalState is compared.
    if (button.IsClicked()) clicks.push_back(static_cast<int>(frame));
  }
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_EQ(button.mState, c.finalState);
}

INSTANTIATE_TEST_SUITE_P(TextButton, TextButtonClicks, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextButton, StartsWhiteInEveryStateAndGrowsItsColoursToThree) {
  TextButton button;
  ASSERT_EQ(button.mColours.size(), 3u);
  for (const Orvik::Colour& c : button.mColours) EXPECT_EQ(c.ToARGB(), 0xFFFFFFFFu);
  // Emptied to show that SetColours brings the list back to three by itself and does not count on
  // the three entries of the constructor.
  button.mColours.clear();
  button.SetColours(Orvik::Colour(1, 0, 0, 1), Orvik::Colour(0, 1, 0, 1), Orvik::Colour(0, 0, 1, 1));
  ASSERT_EQ(button.mColours.size(), 3u);
  // ToARGB puts alpha in the highest byte and blue in the lowest, so this is opaque blue, the
  // third colour given.
  EXPECT_EQ(button.mColours[2].ToARGB(), 0xFF0000FFu);
}

class TextButtonPixels : public testing::Test {
 protected:
  TextButtonPixels() : mWorld(true) {
    mWorld.mDrawables.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  }
  // The checks stand here and not in the constructor, where ASSERT cannot be used. If one fails,
  // the test body is not run, so nothing is drawn without a context, target or font.
  void SetUp() override {
    ASSERT_TRUE(mWorld.mDrawables.Gl().Ok()) << mWorld.mDrawables.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    mWorld.mDrawables.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
    mButton.mFont = Orvik::FontManager::Instance()->GetFont("font04.fnt");
    ASSERT_NE(mButton.mFont, nullptr);
    mButton.mCaption = u"WWWW";
    mButton.mRect = Orvik::Rect(100, 100, 300, 140);
    // Each state gets one pure channel in the order of the state numbers, so a state can serve
    // directly as an index into the counts of Dominant.
    mButton.SetColours(Orvik::Colour(1, 0, 0, 1), Orvik::Colour(0, 1, 0, 1), Orvik::Colour(0, 0, 1, 1));
  }
  // Per channel, how many pixels of the rectangle it dominates.
  std::vector<int> Dominant(int left, int top, int right, int bottom) {
    mWorld.mDrawables.Render().BeginFrame();
    mWorld.mDrawables.Render().BeginScene(mTarget);
    mButton.Draw();
    mWorld.mDrawables.Render().EndScene();
    const std::vector<uint8_t> rgba = mWorld.mDrawables.Gl().Read(mTarget, left, top, right - left, bottom - top);
    std::vector<int> counts(3, 0);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      for (int ch = 0; ch < 3; ++ch)
        if (rgba[i + ch] > 150 && rgba[i + (ch + 1) % 3] < 80 && rgba[i + (ch + 2) % 3] < 80) ++counts[ch];
    return counts;
  }

  TestSupport::GuiWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
  TextButton mButton;
};

TEST_F(TextButtonPixels, CaptionTakesTheColourOfItsStateFromTheTopLeft) {
  for (int state : {TextButton::kNormal, TextButton::kHover, TextButton::kPressed}) {
    mButton.mState = state;
    const std::vector<int> caption = Dominant(100, 100, 300, 140);
    EXPECT_GT(caption[static_cast<std::size_t>(state)], 40) << state;
    // The next state's colour stands for a wrong choice: for kPressed, (2 + 1) % 3 gives 0, the
    // red of kNormal.
    EXPECT_EQ(caption[static_cast<std::size_t>((state + 1) % 3)], 0) << state;
    // Not centred: nothing of it in the right half.
    EXPECT_EQ(Dominant(230, 100, 300, 140)[static_cast<std::size_t>(state)], 0) << state;
  }
}

TEST_F(TextButtonPixels, UnderlineRunsAlongTheBottomForItsLengthOnly) {
  // Without a caption the underline is all that can leave green pixels.
  mButton.mCaption.clear();
  mButton.mState = TextButton::kHover;
  // Index 1 is green, the colour of kHover. The box reaches past the button on three sides, so a
  // stray line there would be caught.
  EXPECT_EQ(Dominant(90, 135, 320, 145)[1], 0) << "no underline at length 0";
  mButton.mUnderline = 150;
  // The strip is 150 wide and three rows high around the bottom edge at 140. 140 pixels are
  // enough, which leaves some room at the ends.
  const std::vector<int> line = Dominant(100, 139, 250, 142);
  EXPECT_GE(line[1], 140) << "a green line from x 100 to 250";
  // Starts two pixels after the end at 250, so a blended last pixel does not count against it.
  EXPECT_EQ(Dominant(252, 135, 320, 145)[1], 0) << "not past its length";
}

}  // namespace

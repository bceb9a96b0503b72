// Hint windows: the corner follows the anchor's quarter of the screen (the
// middle row counting as upper) unless the file fixes it; the window and
// the pointer sit where the corner says, a few pixels off on the map; items
// without a name take numbers that run on across hints; a click counts on
// the frame the button goes down only. Read back from the screen: the frame
// tiles cut exactly at the inside of the corners, the pointer mirrored into
// the anchor's corner, the pictures at their place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/TextureManager.h"
#include "game/util/Hint.h"
#include "tests/engine/gui/GuiWorld.h"

namespace {

using TestSupport::Rgba;

// The skin's nine 10 x 10 pieces, in reading order, and the pointer's four
// quarters (frame 0 is 20 x 30; frames 1 to 3 are one pixel larger each).
const uint8_t kPieces[9][3] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},   {0, 255, 255}, {128, 128, 128},
                               {255, 128, 0}, {0, 0, 255},   {255, 0, 255}, {255, 255, 255}};
// In row order, with the right half adding 1 and the lower half 2, so the quarter diagonally
// across from q is 3 - q.
const uint8_t kQuarters[4][3] = {{0, 128, 0}, {0, 0, 128}, {128, 0, 0}, {0, 128, 128}};

// Paints the one opaque 96 x 64 picture that the skin, the pointer and the item pictures are cut
// from. Only the pointer's frame 0 gets coloured quarters; frames 1 to 3 lie wholly in the white
// part, so a quarter's colour on the screen also proves that frame 0 was drawn.
std::string SkinPng() {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 96; ++x) {
      const uint8_t* c = nullptr;
      static const uint8_t kWhite[3] = {255, 255, 255};
      // Row times three plus column: pixel (25, 12) gives 1 * 3 + 2 = 5, the orange right edge.
      if (y < 30 && x < 30) c = kPieces[(y / 10) * 3 + x / 10];
      else if (y >= 30 && x < 20) c = kQuarters[(y >= 45 ? 2 : 0) + (x >= 10 ? 1 : 0)];
      else c = kWhite;
      rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
    }
  }
  return TestSupport::EncodePng(96, 64, rgba);
}

// Several values are chosen to show how they are read: the fractions in WinSize, cornerType and
// isClickable show truncation, Inner keeps its skin and delay inside data, and Bare gives a number
// where a skin table belongs. The pointer's frames differ in size so that a position tells which
// frame it was worked out from.
constexpr const char* kHints = R"(
hintCorners = { Image = "skin.png",
                Animation = { FramesList = { {0, 30, 20, 60}, {20, 30, 41, 61}, {41, 30, 63, 62}, {63, 30, 86, 63} } } }
local Skin = { Image = "skin.png", SrcRect = {0, 0, 30, 30}, WinSize = {55.9, 43.2}, AngleScrSize = {10, 10} }
Open = { windowStyle = Skin, pos = {100, 100}, isCornered = 0,
         data = { { dataType = "image", name = "pic", Image = "skin.png", SrcRect = {20, 20, 30, 30}, Pos = {20, 15} } } }
Pointed = { windowStyle = Skin, pos = {100, 100} }
Fixed = { windowStyle = Skin, pos = {900, 100}, cornerType = 1.7 }
Inner = { pos = {10, 20}, isClickable = 3.9, data = { windowStyle = Skin, delay = 0.5 } }
Bare = { pos = {10, 20}, data = { delay = 1, windowStyle = 5 } }
Items = { windowStyle = Skin, data = {
  { dataType = "image", Image = "skin.png", SrcRect = {0, 0, 10, 10} },
  { dataType = "text", name = "t", Caption = "first" },
  { dataType = "text" },
  { dataType = "Image", name = "capital" },
  { dataType = "image", name = "pic", SrcRect = {0, 0, 10, 10} },
  { dataType = "image", name = "pic", SrcRect = {10, 0, 20, 10} },
  { dataType = "text", name = "t", Caption = "second" },
} }
More = { windowStyle = Skin, data = { { dataType = "text" } } }
)";

// Writes the skin and the script into the test world before any hint loads. The members' order
// matters on teardown: the hints go first, then the callback they point to, then the flag it
// reads, and the world last.
class Hints : public testing::Test {
 protected:
  explicit Hints(bool gl = false) : mWorld(gl) {
    mWorld.Write("skin.png", SkinPng());
    mWorld.Write("hints.lua", kHints);
  }

  // The map callback is set before Load because loading already places the hint. Each hint has its
  // own allocation, so a returned reference stays valid when a later call makes the vector grow. A
  // failed load is recorded without stopping the test, since gtest's ASSERT macros need a function
  // returning void.
  Hint& Loaded(const std::string& name) {
    mHints.push_back(std::make_unique<Hint>());
    Hint& hint = *mHints.back();
    hint.mOnMapScreen = &mOnMap;
    EXPECT_TRUE(hint.Load("hints.lua", name)) << name;
    return hint;
  }

  TestSupport::GuiWorld mWorld;
  bool mMap = false;
  // Reads the flag at the time of the call, so a test can change mMap after the hint has been
  // loaded.
  std::function<bool()> mOnMap = [this] { return mMap; };
  std::vector<std::unique_ptr<Hint>> mHints;
};

// The cases sit on both sides of the middle, 512 across and 384 down. Left of it adds 1 and the
// upper half adds 2: (511, 384) is left and still upper, so 3, while (511, 385) is left and lower,
// so 1.
TEST_F(Hints, CornerFollowsTheAnchorsQuarterUnlessFixed) {
  struct Case {
    float x, y;
    int32_t corner;
  };
  const Case cases[] = {{512, 300, 2}, {511, 384, 3}, {600, 500, 0}, {100, 600, 1}, {511, 385, 1}, {512, 384, 2}};
  Hint& hint = Loaded("Pointed");
  EXPECT_EQ(hint.mCorner, 3) << "placed at its pos on loading";
  for (const Case& c : cases) {
    hint.SetPosition(c.x, c.y);
    EXPECT_EQ(hint.mCorner, c.corner) << c.x << ", " << c.y;
    EXPECT_EQ(hint.GetCornerByPosition(), c.corner) << c.x << ", " << c.y;
  }
  // Its own pos, (900, 100), would give corner 2, so the 1 can only come from cornerType, 1.7 cut
  // to a whole number.
  Hint& fixed = Loaded("Fixed");
  EXPECT_EQ(fixed.mFixedCorner, 1);
  for (const Case& c : cases) {
    fixed.SetPosition(c.x, c.y);
    EXPECT_EQ(fixed.mCorner, 1) << "opens right and up wherever it is: " << c.x << ", " << c.y;
  }
}

// The pointer touches the anchor with the corner it is named for, and the window lies beyond it.
// For corner 0 at (600, 500) the pointer is at 600 - 20, 500 - 30 = (580, 470), and the window at
// 600 - 55 - 13, 500 - 43 - 13 = (532, 444). For corner 1 the pointer's height is that of frame 1,
// so its top is 600 - 31 = 569.
TEST_F(Hints, WindowAndPointerSitByTheCornerAndOnTheMapAFewPixelsOff) {
  struct Case {
    float x, y;
    int32_t corner;
    Orvik::Vector2 window, pointer, mapOffset;
  };
  // Window 55 x 43; the pointer's size is that of frame number corner.
  const Case cases[] = {
      {600, 500, 0, {532, 444}, {580, 470}, {2, 0}},
      {100, 600, 1, {107, 550}, {100, 569}, {5, -5}},
      {600, 100, 2, {532, 113}, {578, 100}, {1, -2}},
      {100, 100, 3, {106, 113}, {100, 100}, {7, -2}},
  };
  for (const Case& c : cases) {
    Hint& hint = Loaded("Pointed");
    EXPECT_EQ(hint.mWidth, 55u);
    EXPECT_EQ(hint.mHeight, 43u);
    hint.SetPosition(c.x, c.y);
    ASSERT_EQ(hint.mCorner, c.corner);
    EXPECT_EQ(hint.mWindowPos, c.window) << "corner " << c.corner;
    EXPECT_EQ(hint.mCornerPos, c.pointer) << "corner " << c.corner;
    mMap = true;
    // Placed again at the same anchor once the flag is set: the window shifts by the map offset
    // and the pointer stays where it was.
    hint.SetPosition(c.x, c.y);
    EXPECT_EQ(hint.mWindowPos, c.window + c.mapOffset) << "corner " << c.corner << " on the map";
    EXPECT_EQ(hint.mCornerPos, c.pointer) << "corner " << c.corner << " on the map";
    // Cleared again so that the next case's hint is loaded and first placed off the map.
    mMap = false;
  }
}

TEST_F(Hints, DefaultsSkinInsideDataAndAHintWithoutSkinRefused) {
  Hint& inner = Loaded("Inner");
  EXPECT_FLOAT_EQ(inner.mDelay, 0.5f);
  EXPECT_EQ(inner.mClickable, 3);
  EXPECT_EQ(inner.mCornered, 1);
  // 0 is the value without a cornerType, and the corner still follows the anchor: (10, 20) is left
  // and upper, so 3.
  EXPECT_EQ(inner.mFixedCorner, 0);
  EXPECT_EQ(inner.mAnchor, Orvik::Vector2(10, 20));
  EXPECT_EQ(inner.mCorner, 3);
  ASSERT_NE(inner.mWindowSprite, nullptr);
  // The 10 x 10 AngleScrSize cuts the 30 x 30 skin into nine equal pieces, with the centre running
  // from 10 to 20 both ways.
  EXPECT_EQ(inner.mSkinRect, Orvik::Rect(0, 0, 30, 30));
  EXPECT_EQ(inner.mFrame.TopLeft, Orvik::Rect(0, 0, 10, 10));
  EXPECT_EQ(inner.mFrame.BottomRight, Orvik::Rect(20, 20, 30, 30));
  EXPECT_EQ(inner.mFrame.Centre, Orvik::Rect(10, 10, 20, 20));
  EXPECT_EQ(Loaded("Open").mCornered, 0);

  // Bare exists but its windowStyle is a number, and Missing is not in the script at all; both are
  // refused with the same log line.
  for (const char* name : {"Bare", "Missing"}) {
    Hint hint;
    EXPECT_FALSE(hint.Load("hints.lua", name)) << name;
    EXPECT_TRUE(mWorld.mDrawables.Logged(std::string("File error: hints.lua gives the hint ") + name +
                                         " no windowStyle; it is left out"));
  }
  // The refusals go to the log alone and raise no assertion report.
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u);
}

TEST_F(Hints, UnnamedItemsNumberedAcrossHintsFirstOfANameKept) {
  Hint& items = Loaded("Items");
  // The first item takes the counter's value, whatever earlier hints used.
  ASSERT_EQ(items.mImages.size(), 2u);
  // Digits sort before letters, so the first key is the number and not "pic", which std::stoi
  // would throw on.
  const std::string first = items.mImages.begin()->first;
  const int n = std::stoi(first);
  EXPECT_EQ(items.mImages.count("pic"), 1u);
  EXPECT_EQ(items.mImages["pic"]->mSrcRect, Orvik::Rect(0, 0, 10, 10)) << "the first \"pic\" stays";
  ASSERT_EQ(items.mTexts.size(), 2u);
  EXPECT_EQ(items.mTexts["t"]->mCaption, "first");
  EXPECT_EQ(items.mTexts.count(std::to_string(n + 2)), 1u) << "the named text used a number too";
  EXPECT_EQ(items.mTexts.count("capital"), 0u);
  EXPECT_EQ(items.mImages.count("capital"), 0u) << "types are compared exactly";
  Hint& more = Loaded("More");
  // Items has seven entries but the counter moved by six, from n to n + 6. That fits the "Image"
  // entry taking no number, while named and duplicate entries each use one up.
  EXPECT_EQ(more.mTexts.count(std::to_string(n + 6)), 1u) << "numbers run on in the next hint";

  items.SetText("t", u"own");
  // A name the hint does not have is ignored, here and in SetImageRect below, and the named items
  // keep their values.
  items.SetText("nothing", u"own");
  EXPECT_EQ(items.mTexts["t"]->mText, u"own");
  items.SetImageRect("pic", Orvik::Rect(1, 2, 5, 7));
  items.SetImageRect("nothing", Orvik::Rect(1, 2, 5, 7));
  EXPECT_EQ(items.mImages["pic"]->mSrcRect, Orvik::Rect(1, 2, 5, 7));
  EXPECT_EQ(items.GetImageOffset("pic"), Orvik::Vector2(0, 0));
  // The offset comes back by reference, so assigning to the call's result changes the stored one.
  items.GetImageOffset("pic") = Orvik::Vector2(3, 4);
  EXPECT_EQ(items.mImageOffsets["pic"], Orvik::Vector2(3, 4));
}

TEST_F(Hints, ClickedOnlyOnThePressFrameInsideTheWindow) {
  Hint& hint = Loaded("Pointed");
  hint.SetPosition(600, 500);  // corner 0: [545, 600] x [457, 500]
  struct Step {
    float x, y;
    bool down;
    bool clicked;
  };
  // The steps depend on their order, as each press counts only if the button was up in the step
  // before. The second step holds the button down and gives no click; the released steps make the
  // next press a new one. (545, 457) and (600, 500) are opposite corners of the area and both
  // count as inside, while 601 is outside.
  const Step steps[] = {{545, 457, true, true},  {545, 457, true, false}, {600, 500, false, false},
                        {600, 500, true, true},  {601, 500, false, false}, {601, 500, true, false},
                        {544, 480, false, false}, {570, 480, true, true}};
  for (const Step& s : steps) {
    mWorld.Mouse(s.x, s.y, s.down);
    EXPECT_EQ(hint.IsClicked(), s.clicked) << s.x << ", " << s.y << (s.down ? " down" : " up");
  }
}

// Runs the same fixture with real GL and reads the drawn pixels back from a render texture.
class HintPixels : public Hints {
 protected:
  HintPixels() : Hints(true) {}

  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so nothing is drawn without a
    // working context.
    ASSERT_TRUE(mWorld.mDrawables.Gl().Ok()) << mWorld.mDrawables.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    // None of the pieces or quarters is black, so a black pixel means nothing was drawn there.
    mWorld.mDrawables.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
  }

  void Draw(Hint& hint, float alpha = 1.0f) {
    Orvik::RenderSystem& render = mWorld.mDrawables.Render();
    render.BeginFrame();
    render.BeginScene(mTarget);
    hint.Draw(Orvik::Colour(1, 1, 1, alpha));
    render.EndScene();
  }
  Rgba At(int x, int y) { return mWorld.mDrawables.Gl().PixelAt(mTarget, x, y); }

  Orvik::Texture* mTarget = nullptr;
};

Rgba Piece(int i) { return {kPieces[i][0], kPieces[i][1], kPieces[i][2], 255}; }
Rgba Quarter(int i) { return {kQuarters[i][0], kQuarters[i][1], kQuarters[i][2], 255}; }

// Open has isCornered = 0, so the frame keeps all four of its corner pieces.
TEST_F(HintPixels, ClosedFrameTilesCutAtTheInsideOfTheCorners) {
  Hint& hint = Loaded("Open");  // at (100, 100): window (106, 113), 55.9 x 43.2
  hint.GetImageOffset("pic") = Orvik::Vector2(3, 4);
  Draw(hint);
  // The right corners start at 106 + 55.9 - 10, the bottom ones at 113 + 43.2 - 10,
  // both truncated; the last edge tiles end a pixel before them.
  struct Probe {
    int x, y;
    Rgba colour;
  };
  const Rgba black{0, 0, 0, 255};
  // Most tiles are probed at two opposite corner pixels, so a shift or a gap of one pixel shows.
  // The right corners start at 151.9 cut to 151 and the bottom ones at 146.2 cut to 146. The
  // picture starts at 106 + 20 + 3 = 129 across and 113 + 15 + 4 = 132 down.
  const Probe probes[] = {
      {106, 113, Piece(0)}, {115, 122, Piece(0)}, {116, 113, Piece(1)}, {150, 122, Piece(1)},
      {151, 113, Piece(2)}, {160, 122, Piece(2)}, {161, 113, black},    {105, 113, black},
      {106, 123, Piece(3)}, {115, 145, Piece(3)}, {106, 146, Piece(6)}, {115, 155, Piece(6)},
      {116, 146, Piece(7)}, {150, 155, Piece(7)}, {151, 146, Piece(8)}, {160, 155, Piece(8)},
      {151, 123, Piece(5)}, {160, 145, Piece(5)}, {116, 123, Piece(4)}, {150, 145, Piece(4)},
      {161, 155, black},    {151, 156, black},    {106, 112, black},
      // The picture at its place plus its offset plus the window's.
      {129, 132, Piece(8)}, {138, 141, Piece(8)}, {128, 132, Piece(4)}, {139, 141, Piece(4)},
  };
  for (const Probe& p : probes) EXPECT_TRUE(NearRgb(At(p.x, p.y), p.colour, 2)) << p.x << ", " << p.y;

  Draw(hint, 0.5f);
  // Half of the red corner's 255 over black is about 128; without a clear between the two draws
  // the full red would remain underneath.
  EXPECT_TRUE(NearRgb(At(110, 118), Rgba{128, 0, 0, 255}, 3)) << "faded with the colour's alpha";
}

// Mirroring decides which quarter comes to the top left: sideways adds 1 and upside down adds 2.
// Corner 2 has both, so quarter 3 is seen there and quarter 0 at the opposite end.
TEST_F(HintPixels, PointerMirroredIntoTheAnchorsCorner) {
  struct Case {
    float x, y;
    int32_t corner;
    int left, top;       // where the pointer's frame lands
    int quarter;         // the pointer's quarter seen at its top left
    int cornerX, cornerY;  // inside the skin's own piece there, now not drawn
  };
  // Windows of 55 x 43 (x0, y0): corner 0 (532, 444), 1 (107, 550), 2 (532, 113), 3 (106, 113).
  const Case cases[] = {
      {600, 500, 0, 574, 475, 1, 584, 484},
      {100, 600, 1, 86, 581, 0, 110, 590},
      {600, 100, 2, 574, 85, 3, 584, 116},
      {100, 100, 3, 85, 85, 2, 110, 116},
  };
  for (const Case& c : cases) {
    Hint& hint = Loaded("Pointed");
    hint.SetPosition(c.x, c.y);
    ASSERT_EQ(hint.mCorner, c.corner);
    Draw(hint);
    // The two probes are near the middles of the top left and bottom right quarters of the 20 x 30
    // frame, well away from the seams.
    EXPECT_TRUE(NearRgb(At(c.left + 5, c.top + 7), Quarter(c.quarter), 2)) << "corner " << c.corner;
    EXPECT_TRUE(NearRgb(At(c.left + 15, c.top + 22), Quarter(3 - c.quarter), 2)) << "corner " << c.corner;
    EXPECT_EQ(hint.mCornerSprite->mMirrorH, c.corner == 0 || c.corner == 2 ? 1 : 0);
    EXPECT_EQ(hint.mCornerSprite->mMirrorV, c.corner == 2 || c.corner == 3 ? 1 : 0);
    const Rgba skinCorner = At(c.cornerX, c.cornerY);
    // Checked against all four corner pieces, so a wrong corner piece drawn at this place fails as
    // well.
    for (int i : {0, 2, 6, 8}) EXPECT_FALSE(NearRgb(skinCorner, Piece(i), 2)) << "corner " << c.corner;
  }
}

}  // namespace

// The money coins: their wait, fade, frames, rise and life, what they hand
// the renderer (recording device) and what reaches the screen (OpenGL,
// read back). The coin sheet is eight 16 x 16 frames of one colour each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/TextureManager.h"
#include "game/game/MoneyAnimation.h"
#include "tests/engine/gui/FontWorld.h"
#include "tests/game/game/PixelChecks.h"

using TestSupport::DrawnQuad;
using TestSupport::Rgba;

namespace {

// Frame size in pixels, and also the mark by which IsCoin tells a coin from the letters of its
// amount.
constexpr int kCoin = 16;
// One distinct colour per frame, so a pixel read back from the screen shows which frame was drawn.
const Rgba kFrameColours[8] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255},
                               {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 128, 0, 255}, {128, 0, 255, 255}};
const Orvik::Colour kWhite(1, 1, 1, 1);

// Builds a 128 x 16 picture row by row, where x / 16 picks the frame: x = 40 falls in frame 2,
// which is blue.
std::string CoinSheet() {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kCoin; ++y) {
    for (int x = 0; x < 8 * kCoin; ++x) {
      const Rgba& c = kFrameColours[x / kCoin];
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
    }
  }
  return TestSupport::EncodePng(8 * kCoin, kCoin, rgba);
}

// Writes the files MoneyAnimation::Load needs: the sheet, the shop script that describes it and
// the font. It must exist before Load is called. The flag chooses between the recording device and
// real OpenGL.
class CoinWorld {
 public:
  explicit CoinWorld(bool gl) : mFonts(gl) {
    mFonts.mWorld.Write("coin.png", CoinSheet());
    mFonts.mWorld.Write("shop.lua",
                        "MoneyAnimatedSprite = { Image = \"coin.png\", "
                        "Animation = { FramesCols = 8, FramesRows = 1, NumFrames = 8 } }\n");
    mFonts.mWorld.Write("font02.fnt", TestSupport::TestFontFile());
  }

  // A sprite of the same sheet cut into `frames` frames (0: none at all).
  Orvik::AnimatedSprite* SheetWithFrames(uint16_t frames) {
    Orvik::AnimatedSprite* sprite = mFonts.mWorld.Sprites().CreateAnimatedSprite("coin.png");
    // The grid covers only the first `frames` cells of the sheet, so one frame uses the leftmost
    // 16 pixels. With 0 no grid is set and the sprite is left without frames.
    if (frames > 0) sprite->SetFrameGrid(frames, 1, frames, Orvik::Rect(0, 0, frames * kCoin, kCoin));
    return sprite;
  }

  TestSupport::FontWorld mFonts;
};

// Recognises a coin by size alone, which works as long as no letter of the test font is drawn 16 x
// 16.
bool IsCoin(const DrawnQuad& q) { return q.box.Width() == kCoin && q.box.Height() == kCoin; }

// Keeps the drawing order, which the tests rely on to match quads with coins.
std::vector<DrawnQuad> CoinQuads(const std::vector<DrawnQuad>& quads) {
  std::vector<DrawnQuad> coins;
  std::copy_if(quads.begin(), quads.end(), std::back_inserter(coins), IsCoin);
  return coins;
}

// The colour is packed with alpha in the top byte, so 0x80ffffff gives 128.
uint32_t AlphaByte(uint32_t argb) { return argb >> 24; }

// Every quad of the amount lies in the 25-pixel column from `left`, from `top` down.
bool InColumn(const std::vector<DrawnQuad>& quads, float left, float top) {
  // An empty list passes too, so callers first check that something was drawn. The top is compared
  // exactly, which holds the whole amount to one line.
  return std::all_of(quads.begin(), quads.end(), [&](const DrawnQuad& q) {
    return q.box.left >= left && q.box.right <= left + 25 && q.box.top == top;
  });
}

// The world is declared before the animation, so the files are in place when the constructor body
// calls Load, and the world outlives the animation.
class Coins : public testing::Test {
 protected:
  Coins() : mWorld(false) { mAnim.Load(); }

  std::vector<DrawnQuad> Drawn() {
    return mWorld.mFonts.Drawn([this] { mAnim.Draw(); });
  }
  // The coin added earliest among those still alive. The list must not be empty.
  const MoneyAnimation::Coin& Front() { return mAnim.mCoins.front(); }

  CoinWorld mWorld;
  MoneyAnimation mAnim;
};

TEST_F(Coins, LoadsTheShopCoinAndTheFigureFont) {
  ASSERT_NE(mAnim.mSprite, nullptr);
  EXPECT_EQ(mAnim.mSprite->mFrames.size(), 8u);
  ASSERT_NE(mAnim.mFont, nullptr);
  EXPECT_TRUE(mAnim.mFont->CanDraw());
  EXPECT_EQ(mWorld.mFonts.mWorld.mReports.Count(), 0u);
}

TEST_F(Coins, WaitsOutItsDelayUntouchedAndDrawsNothingMeanwhile) {
  mAnim.Add("5", 0.5f, 100, 200, Orvik::Colour(1, 1, 1, 0.25f));
  EXPECT_TRUE(mAnim.Update(0.25f));
  ASSERT_EQ(mAnim.mCoins.size(), 1u);
  // The age starts at minus the delay and counts up: -0.5 + 0.25 = -0.25. While it is below zero
  // nothing else about the coin changes.
  EXPECT_FLOAT_EQ(Front().t, -0.25f);
  EXPECT_EQ(Front().frame, 0);
  EXPECT_EQ(Front().colour.a, 0.25f) << "a waiting coin keeps its colour";
  EXPECT_TRUE(Drawn().empty());

  mAnim.Update(0.25f);
  // Age 0 already counts as started, so the coin is drawn at its starting place although its alpha
  // is still 0.
  EXPECT_EQ(Front().t, 0.0f);
  EXPECT_EQ(Front().colour.a, 0.0f) << "visible from now on, fading in from nothing";
  const auto coins = CoinQuads(Drawn());
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0].box, Orvik::Rect(100, 200, 100 + kCoin, 200 + kCoin));
}

TEST_F(Coins, KeptAtExactlyItsLifeThenErasedByTheNextUpdate) {
  mAnim.Add("5", 0.0f, 100, 200, kWhite);
  // The end of life is inclusive: a coin aged exactly kLifeSeconds is still kept and drawn, at
  // alpha 0, and only a greater age removes it.
  mAnim.Update(MoneyAnimation::kLifeSeconds);
  ASSERT_EQ(mAnim.mCoins.size(), 1u);
  EXPECT_NEAR(Front().colour.a, 0.0f, 1e-6f);
  const auto coins = CoinQuads(Drawn());
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_NEAR(coins[0].box.top, 200 - 140, 1.0f) << "risen 100 pixels a second";
  EXPECT_EQ(AlphaByte(coins[0].colour), 0u);

  mAnim.Update(0.001f);
  EXPECT_TRUE(mAnim.mCoins.empty());
  EXPECT_TRUE(Drawn().empty());
}

// Ages are fractions of the 1.4 second life. The coin fades in over the first 0.3 of it and out
// over the last 0.3: 0.21 / 1.4 = 0.15 is halfway in, and 1.19 / 1.4 = 0.85 is halfway out.
struct FadeCase {
  const char* name;
  float age;
  float alpha;
};

class CoinFade : public Coins, public testing::WithParamInterface<FadeCase> {};

TEST_P(CoinFade, AlphaAtAge) {
  // The alpha given to Add is never used.
  mAnim.Add("5", 0.0f, 0, 0, Orvik::Colour(1, 1, 1, 0.2f));
  mAnim.Update(GetParam().age);
  ASSERT_EQ(mAnim.mCoins.size(), 1u);
  EXPECT_NEAR(Front().colour.a, GetParam().alpha, 1e-5f);
}

const FadeCase kFades[] = {
    {"Start", 0.0f, 0.0f},          {"HalfFadedIn", 0.21f, 0.5f},   {"FadedInAtP03", 0.42f, 1.0f},
    {"Middle", 0.7f, 1.0f},         {"StillFullAtP07", 0.98f, 1.0f}, {"HalfFadedOut", 1.19f, 0.5f},
    {"NearlyGone", 1.358f, 0.1f},
};

INSTANTIATE_TEST_SUITE_P(Ages, CoinFade, testing::ValuesIn(kFades),
                         [](const testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

// The frame is the age times 15, rounded down, modulo the number of frames. At 1.2 seconds that is
// 18 mod 8 = 2, and 0.533 gives 7 while 0.534 has wrapped to 0. Without frames there is nothing to
// divide by, so the coin keeps frame 0.
struct FrameCase {
  const char* name;
  uint16_t frames;  // of the picture; 0 for none
  float age;
  uint16_t frame;
};

class CoinFrame : public Coins, public testing::WithParamInterface<FrameCase> {};

TEST_P(CoinFrame, FrameAtAge) {
  const FrameCase& c = GetParam();
  // Replaces the sprite that Load set, before the coin is added, so the update works with this
  // frame count.
  mAnim.mSprite = mWorld.SheetWithFrames(c.frames);
  mAnim.Add("5", 0.0f, 0, 0, kWhite);
  mAnim.Update(c.age);
  ASSERT_EQ(mAnim.mCoins.size(), 1u);
  EXPECT_EQ(Front().frame, c.frame);
}

const FrameCase kFrames[] = {
    {"Eight_First", 8, 0.0f, 0},        {"Eight_JustBeforeSecond", 8, 0.066f, 0},
    {"Eight_Second", 8, 0.07f, 1},      {"Eight_SeventhStarts", 8, 7.0f / 15.0f, 7},
    {"Eight_Seventh", 8, 0.5f, 7},      {"Eight_SeventhEnds", 8, 0.533f, 7},
    {"Eight_WrapsToFirst", 8, 0.534f, 0}, {"Eight_SecondTurn", 8, 1.2f, 2},
    {"One_Early", 1, 0.1f, 0},          {"One_Late", 1, 1.3f, 0},
    {"None_HoldsItsFrame", 0, 0.7f, 0},
};

INSTANTIATE_TEST_SUITE_P(Pictures, CoinFrame, testing::ValuesIn(kFrames),
                         [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Each step of 1/30 second is half a frame. The first reading comes after one update, so frame 0
// appears once at the start and later frames twice. The last reading, at 1.2 seconds, is frame 2.
TEST_F(Coins, FramesStepAtFifteenASecondFrameByFrame) {
  mAnim.Add("5", 0.0f, 0, 0, kWhite);
  std::vector<int> seen;
  for (int step = 0; step < 36; ++step) {
    // Small steps add up rounding, and every second reading falls on a frame edge, so this also
    // checks that the summed age does not land one frame short.
    mAnim.Update(1.0f / 30.0f);
    seen.push_back(Front().frame);
  }
  // Two updates per frame, frame 0 again after frame 7.
  const std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0, 1,
                                     1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0, 1, 1, 2};
  EXPECT_EQ(seen, expected);
}

TEST_F(Coins, FramelessPictureDrawsOnlyTheAmount) {
  mAnim.mSprite = mWorld.SheetWithFrames(0);
  mAnim.Add("a", 0.0f, 100, 200, kWhite);
  mAnim.Update(0.5f);
  // Half a second lifts the amount 50 pixels, from 200 to 150. With no coin to stand beside, its
  // column starts at the coin's own x.
  const auto quads = Drawn();
  EXPECT_TRUE(CoinQuads(quads).empty());
  ASSERT_FALSE(quads.empty()) << "the amount is still drawn";
  EXPECT_TRUE(InColumn(quads, 100, 150)) << "in the 25-pixel column at the coin's own x";
  EXPECT_EQ(mWorld.mFonts.mWorld.mReports.Count(), 0u);
}

TEST_F(Coins, AmountStandsCentredRightOfTheCoinAndRisesWithIt) {
  mAnim.Add("a", 0.0f, 100, 200, kWhite);
  mAnim.Update(0.5f);
  const auto quads = Drawn();
  ASSERT_GE(quads.size(), 2u);
  EXPECT_TRUE(IsCoin(quads[0])) << "the coin first, then its amount";
  EXPECT_EQ(quads[0].box.top, 150);
  const std::vector<DrawnQuad> text(quads.begin() + 1, quads.end());
  // With a coin present the column begins at the coin's right edge, 100 + 16 = 116, and rises to
  // the same top.
  EXPECT_TRUE(InColumn(text, 100 + kCoin, 150));
  // 'a' (10 wide) and the space that ends the line (5) are centred together.
  EXPECT_FLOAT_EQ(text[0].box.left + text[0].box.Width() / 2, 100 + kCoin + 12.5f - 2.5f);
  for (const DrawnQuad& q : text) EXPECT_EQ(q.colour, quads[0].colour) << "the amount fades with the coin";
  // The sprite and the font picture outlive this draw, so a faded colour left on them would tint
  // whatever is drawn with them next.
  EXPECT_EQ(mAnim.mSprite->mColour, kWhite) << "colours are put back after drawing";
  EXPECT_EQ(mAnim.mFont->GetImage()->mColour, kWhite);
}

TEST_F(Coins, CoinsAreIndependentAndDrawnInTheOrderAdded) {
  mAnim.Add("a", 0.0f, 300, 400, kWhite);
  mAnim.Add("b", 0.1f, 100, 400, kWhite);
  mAnim.Add("a", 0.0f, 500, 400, kWhite);
  // The second coin uses 0.1 of the first step as its wait and the rest as age, so after both
  // steps it is 0.9 seconds old and the others 1.0. It has risen 90 pixels, to 310.
  mAnim.Update(0.5f);
  mAnim.Update(0.5f);
  const auto coins = CoinQuads(Drawn());
  ASSERT_EQ(coins.size(), 3u);
  EXPECT_EQ(coins[0].box.left, 300);
  EXPECT_EQ(coins[1].box.left, 100);
  EXPECT_EQ(coins[2].box.left, 500);
  EXPECT_EQ(coins[0].box.top, 300);
  EXPECT_NEAR(coins[1].box.top, 310, 0.5f) << "the later coin rose 0.1 s less";
  auto it = mAnim.mCoins.begin();
  // 1.0 x 15 = 15 gives frame 7, and 0.9 x 15 = 13.5 rounds down to 13, which gives frame 5.
  EXPECT_EQ(it->frame, 15 % 8);
  EXPECT_EQ((++it)->frame, 13 % 8);

  mAnim.Update(0.45f);  // the first and third are past their life
  // The ages are now 1.45, 1.35 and 1.45 seconds against a life of 1.4, so only the middle coin is
  // left. Erasing its neighbours must not disturb it.
  ASSERT_EQ(mAnim.mCoins.size(), 1u);
  EXPECT_EQ(Front().x, 100);
}

// Loads the shop script, coin and font from the media directory instead of the small test files,
// so a change to that data that breaks the animation shows up here.
TEST(DemoCoin, ShopCoinHasEightFramesOfOneSize) {
  TestSupport::FontWorld world;
  world.mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  MoneyAnimation anim;
  anim.Load();
  ASSERT_NE(anim.mSprite, nullptr);
  ASSERT_EQ(anim.mSprite->mFrames.size(), 8u);
  for (const Orvik::Rect& frame : anim.mSprite->mFrames) {
    EXPECT_EQ(frame.Width(), 32);
    EXPECT_EQ(frame.Height(), 32);
  }
  ASSERT_NE(anim.mFont, nullptr);
  EXPECT_TRUE(anim.mFont->CanDraw());
  // The message is evaluated only when the check fails, and then at least one report exists to
  // index.
  EXPECT_EQ(world.mWorld.mReports.Count(), 0u) << world.mWorld.mReports.Reports()[0];
}

// ---- on screen ----

class CoinPixels : public testing::Test {
 protected:
  CoinPixels() : mWorld(true) {}

  // The set-up is here and not in the constructor because ASSERT macros return from the function,
  // which a constructor does not allow. A failure here also keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(mWorld.mFonts.mWorld.Gl().Ok()) << mWorld.mFonts.mWorld.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    // On opaque black a half transparent colour reads back as half its value, which gives the
    // expected 128s.
    Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
    mAnim.Load();
  }

  Orvik::RenderSystem& Render() { return mWorld.mFonts.mWorld.Render(); }
  // Draws one frame into the target texture. The scene has to be ended before At reads its pixels.
  void DrawFrame() {
    Render().BeginFrame();
    Render().BeginScene(mTarget);
    mAnim.Draw();
    Render().EndScene();
  }
  Rgba At(int x, int y) { return mWorld.mFonts.mWorld.Gl().PixelAt(mTarget, x, y); }

  CoinWorld mWorld;
  MoneyAnimation mAnim;
  Orvik::Texture* mTarget = nullptr;
};

TEST_F(CoinPixels, CoinAndAmountFadeInAndRise) {
  mAnim.Add("a", 0.0f, 100, 300, kWhite);
  mAnim.Update(0.21f);  // alpha 0.5, frame 3, risen 21 pixels
  DrawFrame();
  const int top = 300 - 21;
  EXPECT_PRED2(NearColour, At(100 + kCoin / 2, top + kCoin / 2), (Rgba{128, 128, 0, 255})) << "yellow at half alpha";
  EXPECT_PRED2(NearColour, At(100 + kCoin / 2, 300 + kCoin / 2), (Rgba{0, 0, 0, 255})) << "no longer where it began";
  EXPECT_PRED2(NearColour, At(100 + kCoin + 12, top + 10), (Rgba{128, 128, 128, 255})) << "the amount, half faded";

  // The ages add up: 0.21 + 0.49 = 0.7, and 0.7 x 15 = 10.5 is frame 10 mod 8 = 2, blue. The
  // earlier position must be black again, which shows that each frame starts from a cleared
  // target.
  mAnim.Update(0.49f);  // 0.7 s: full alpha, frame 10 mod 8, risen 70 pixels
  DrawFrame();
  EXPECT_PRED2(NearColour, At(100 + kCoin / 2, 230 + kCoin / 2), kFrameColours[2]);
  EXPECT_PRED2(NearColour, At(100 + kCoin / 2, top + kCoin / 2), (Rgba{0, 0, 0, 255}));
  EXPECT_PRED2(NearColour, At(100 + kCoin + 12, 230 + 10), (Rgba{255, 255, 255, 255}));
}

TEST_F(CoinPixels, LaterCoinLiesOverTheEarlierOne) {
  mAnim.Add("", 0.0f, 100, 300, kWhite);
  mAnim.Add("", 0.0f, 108, 300, kWhite);
  mAnim.Update(0.5f);  // both frame 7
  // Both coins have the same age and so the same frame. The second gets another one to make the
  // colours differ, and this must follow Update, which sets the frame from the age.
  mAnim.mCoins.back().frame = 1;
  DrawFrame();
  // The coins cover x 100 to 116 and 108 to 124. The three reads at 104, 112 and 120 hit the first
  // alone, the overlap and the second alone.
  const int middle = 300 - 50 + kCoin / 2;
  EXPECT_PRED2(NearColour, At(104, middle), kFrameColours[7]);
  EXPECT_PRED2(NearColour, At(112, middle), kFrameColours[1]) << "the second coin covers the overlap";
  EXPECT_PRED2(NearColour, At(120, middle), kFrameColours[1]);
}

}  // namespace

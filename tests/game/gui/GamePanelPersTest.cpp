// The buyers' portrait strip: nine kinds come round again after nine
// slides; a slide moves, grows and fades the portraits and ends with the
// cursor one on; the pointing boxes ask for the kind's hint and drop the
// one shown when the pointer moves to another portrait; the fading
// portraits read back from the screen at their alphas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/TextureManager.h"
#include "game/gui/GamePanelPers.h"
#include "game/util/HintManager.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

std::vector<uint32_t> Shown(const GamePanelPers& strip) {
  std::vector<uint32_t> kinds;
  for (int i = 0; i < 3; ++i) kinds.push_back(strip.mPortraits[static_cast<std::size_t>(i)].kind);
  return kinds;
}

void NineKinds(GamePanelPers& strip) {
  strip.Reset();
  for (uint8_t kind = 139; kind < 148; ++kind) strip.AddBuyer(kind);
}

// Steps the slide until it ends; the number of frames it took. The step
// adds up exactly to half a second.
int Slide(GamePanelPers& strip) {
  strip.mMoving = true;
  int frames = 0;
  while (strip.mMoving && frames < 100) {
    strip.Update(0.0625f, nullptr);
    ++frames;
  }
  return frames;
}

TEST(BuyerStrip, NineKindsComeRoundAfterNineSlides) {
  GamePanelPers strip;
  strip.Reset();
  for (uint8_t kind = 139; kind < 143; ++kind) strip.AddBuyer(kind);
  EXPECT_EQ(Shown(strip), (std::vector<uint32_t>{0, 1, 2}));
  for (uint8_t kind = 143; kind < 148; ++kind) strip.AddBuyer(kind);
  ASSERT_EQ(strip.mPortraits.size(), 4u);
  EXPECT_EQ(strip.mPortraits[3].kind, 3u) << "a fifth kind on changes nothing shown";
  uint8_t next = 0;
  for (int slide = 1; slide <= 9; ++slide) {
    EXPECT_EQ(Slide(strip), 9) << "the first update past half a second ends it";
    ASSERT_TRUE(strip.GetNextKind(next));
    EXPECT_EQ(next, 139 + slide % 9);
  }
  EXPECT_EQ(Shown(strip), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(strip.mFade, 1.0f);
  EXPECT_EQ(strip.mPortraits[0].x, 584.0f);
  EXPECT_EQ(strip.mPortraits[0].y, 22.0f);
}

TEST(BuyerStrip, AQuarterSecondIntoASlideTheFrontPortraitIsHalfwayUp) {
  GamePanelPers strip;
  NineKinds(strip);
  strip.mMoving = true;
  strip.Update(0.125f, nullptr);
  strip.Update(0.125f, nullptr);
  const GamePanelPers::Portrait& front = strip.mPortraits[0];
  EXPECT_FLOAT_EQ(front.x, 584.0f);
  EXPECT_FLOAT_EQ(front.y, 6.0f);
  EXPECT_FLOAT_EQ(front.scaleX, 1.25f);
  EXPECT_FLOAT_EQ(front.scaleY, 1.25f);
  EXPECT_FLOAT_EQ(strip.mFade, 0.5f);
  EXPECT_FLOAT_EQ(strip.mPortraits[3].x, 494.0f) << "the fourth comes in from its slot";
  strip.Update(0.25f, nullptr);
  EXPECT_TRUE(strip.mMoving) << "exactly half a second is not past it";
  strip.Update(0.01f, nullptr);
  EXPECT_FALSE(strip.mMoving);
  EXPECT_EQ(strip.mCursor, 1);
  EXPECT_EQ(strip.mFade, 1.0f);
}

TEST(BuyerStrip, FewerThanFourKindsAreReportedOnceAndSendNobodyWhenNone) {
  TestSupport::DrawableWorld world;
  GamePanelPers strip;
  strip.Reset();
  uint8_t kind = 0;
  EXPECT_FALSE(strip.GetNextKind(kind));
  strip.AddBuyer(140);
  for (int i = 0; i < 10; ++i) strip.Update(kStep, nullptr);
  EXPECT_EQ(world.mReports.Count(), 1u);
  ASSERT_TRUE(strip.GetNextKind(kind));
  EXPECT_EQ(kind, 140);
  strip.Draw();
}

class StripHints : public testing::Test {
 protected:
  StripHints() {
    const std::string skin = R"(
      hintCorners = { Image = "skin.png", Animation = { FramesCols = 4, FramesRows = 1 } }
      function Skinned()
        return { windowStyle = { Image = "skin.png", SrcRect = {0, 0, 30, 30}, WinSize = {100, 50},
                                 AngleScrSize = {10, 10} }, data = { delay = 0 } }
      end
    )";
    mWorld.Write("skin.png", TestSupport::QuarterPng());
    mWorld.Write("gamehint.lua", skin + "HintList = {}\n");
    mWorld.Write("maphint.lua", skin + "HintList = {}\n");
    mWorld.Write("characterhint.lua", skin + R"(
      HintList = { "K0", "K1", "K2", "K3" }
      K0 = Skinned() K1 = Skinned() K2 = Skinned() K3 = Skinned()
    )");
    mHints.LoadAll();
    NineKinds(mStrip);
  }
  // One frame with the pointer at (x, y): the hints, then the strip.
  void Point(float x, float y) {
    mInput.mMouseX = x;
    mInput.mMouseY = y;
    mHints.Update(kStep);
    mStrip.Update(kStep, &mHints);
  }
  const HintManager::HintEntry* Current() const { return mHints.mCurrent; }
  const HintManager::HintEntry* Entry(const char* name) const { return &mHints.mEntries.at(name); }

  TestSupport::DrawableWorld mWorld;
  Orvik::InputManager mInput;
  HintManager mHints;
  GamePanelPers mStrip;
};

TEST_F(StripHints, TheBoxesEdgesInAndTheHintDropsAtOnceForAnotherPortrait) {
  Point(603.0f, 40.0f);
  Point(603.0f, 40.0f);
  EXPECT_EQ(Current(), nullptr) << "just outside the next buyer's box";
  EXPECT_EQ(mStrip.mPointedSlot, 0);
  Point(602.0f, 40.0f);
  Point(602.0f, 40.0f);
  EXPECT_EQ(Current(), Entry("K0"));
  EXPECT_EQ(mStrip.mPointedSlot, 1);
  Point(542.0f, 22.0f);
  Point(542.0f, 22.0f);
  EXPECT_EQ(Current(), Entry("K1"));
  // To the third: the second's hint is gone in the same frame.
  mInput.mMouseX = 508.0f;
  mInput.mMouseY = 22.0f;
  mHints.Update(kStep);
  ASSERT_EQ(Current(), Entry("K1"));
  mStrip.Update(kStep, &mHints);
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(mStrip.mPointedSlot, 3);
  Point(508.0f, 22.0f);
  EXPECT_EQ(Current(), Entry("K2"));
  // A kind past the hint names asks for none.
  mStrip.mPortraits[0].kind = 13;
  Point(584.0f, 22.0f);
  Point(584.0f, 22.0f);
  EXPECT_EQ(Current(), nullptr);
}

// The strip drawn on the offscreen context: a portrait sheet of four
// frames (the quarters), frame k a plain colour.
class StripPixels : public testing::Test {
 protected:
  StripPixels() : mWorld(true) {}
  void SetUp() override {
    ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error();
    mWorld.Write("quarters.png", TestSupport::QuarterPng());
    mWorld.Write("panel.gui", "PersPanelAnimSprite = { Image = 'quarters.png', SrcRect = {0, 0, 64, 64},\n"
                              "  Animation = { FramesCols = 2, FramesRows = 2, NumFrames = 4 } }\n");
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    mWorld.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
    mStrip.Reset();
    // Red, green, blue, white, then red again.
    for (uint8_t kind : {139, 140, 141, 142, 139}) mStrip.AddBuyer(kind);
    mStrip.Load();
  }
  void Draw() {
    mWorld.Render().BeginFrame();
    mWorld.Render().BeginScene(mTarget);
    mStrip.Draw();
    mWorld.Render().EndScene();
  }
  TestSupport::Rgba At(int x, int y) { return mWorld.Gl().PixelAt(mTarget, x, y); }

  TestSupport::DrawableWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
  GamePanelPers mStrip;
};

TEST_F(StripPixels, AtRestTheFrontIsFullAndTheFourthUnseenMidSlideBothHalf) {
  Draw();
  EXPECT_TRUE(TestSupport::NearRgb(At(584, 22), TestSupport::Rgba{255, 0, 0, 255}, 2)) << "the next buyer";
  EXPECT_TRUE(TestSupport::NearRgb(At(542, 22), TestSupport::Rgba{0, 255, 0, 255}, 2));
  EXPECT_TRUE(TestSupport::NearRgb(At(508, 22), TestSupport::Rgba{0, 0, 255, 255}, 2));
  EXPECT_TRUE(TestSupport::NearRgb(At(480, 22), TestSupport::Rgba{0, 0, 0, 255}, 2)) << "the fourth waits unseen";
  mStrip.mMoving = true;
  mStrip.Update(0.25f, nullptr);
  Draw();
  // Half the colour at half the alpha over black, and the fourth at half.
  EXPECT_TRUE(TestSupport::NearRgb(At(584, 6), TestSupport::Rgba{64, 0, 0, 255}, 3));
  EXPECT_TRUE(TestSupport::NearRgb(At(494, 22), TestSupport::Rgba{128, 128, 128, 255}, 3));
  const Orvik::Colour kept = mStrip.mSprite->mColour;
  EXPECT_EQ(kept.a, 1.0f) << "the sprite's own colour is given back";
}

}  // namespace

// Particles drawn on the offscreen OpenGL context, read back from a render
// texture: one particle of known size and colour, and the draw order.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/TextureManager.h"
#include "tests/engine/particle/ParticleWorld.h"

using TestSupport::ParticleWorld;
using TestSupport::Rgba;

namespace {

bool Near(const Rgba& a, int r, int g, int b) {
  return std::abs(a.r - r) <= 8 && std::abs(a.g - g) <= 8 && std::abs(a.b - b) <= 8;
}

class ParticlePixelTest : public testing::Test {
 protected:
  ParticlePixelTest() : mWorld(true) {}

  void SetUp() override {
    ASSERT_TRUE(mWorld.mWorld.Gl().Ok()) << mWorld.mWorld.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    mWorld.mWorld.Render().mClearColour = Orvik::Colour(0, 0, 0, 0);
  }

  void DrawQueue() {
    mWorld.mWorld.Render().BeginScene(mTarget);
    mWorld.mManager->DrawQueue(mWorld.mQueue);
    mWorld.mWorld.Render().EndScene();
  }

  Rgba At(int x, int y) { return mWorld.mWorld.Gl().PixelAt(mTarget, x, y); }

  ParticleWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
};

TEST_F(ParticlePixelTest, ParticleIsItsSizeAndColourCentredOnItsPosition) {
  // An 8 x 8 white dot at twice its size, tinted red, born at (100, 100).
  mWorld.mManager->AddToQueue(mWorld.mQueue, *mWorld.Prototype(
      "Sprite = { Image = 'dot.png', Pos = {100, 100} }, Loop = 1, ParticlesQuota = 1, PerSecond = 1, "
      "RandDirection = 0, LifeTime = 1000, SizeList = { {200, 200, 0} }, ColourList = { {1, 0, 0, 1, 0} }"));
  mWorld.Step(1.0f);
  DrawQueue();
  for (auto [x, y] : {std::pair{92, 92}, {107, 92}, {92, 107}, {107, 107}, {100, 100}}) {
    EXPECT_PRED4(Near, At(x, y), 255, 0, 0) << "inside at (" << x << ", " << y << ")";
  }
  for (auto [x, y] : {std::pair{90, 100}, {109, 100}, {100, 90}, {100, 109}}) {
    EXPECT_PRED4(Near, At(x, y), 0, 0, 0) << "outside at (" << x << ", " << y << ")";
  }
}

TEST_F(ParticlePixelTest, NewestParticleIsDrawnLastAndStoppedEffectsNotAtAll) {
  // Two particles a second apart on the same spot, fading from green to
  // blue over their 10 s: the younger one (still green) lies on top.
  Orvik::ParticleSystem* fx = mWorld.mManager->AddToQueue(mWorld.mQueue, *mWorld.Prototype(
      "Sprite = { Image = 'dot.png', Pos = {300, 300} }, Loop = 1, ParticlesQuota = 2, PerSecond = 1, "
      "RandDirection = 0, LifeTime = 1000, ColourList = { {0, 1, 0, 1, 0}, {0, 0, 1, 1, 100} }"));
  mWorld.Step(1.0f);
  mWorld.Step(5.0f);
  DrawQueue();
  const Rgba top = At(300, 300);
  EXPECT_GT(top.g, 200) << "the younger particle";
  EXPECT_LT(top.b, 50);

  fx->Stop();
  DrawQueue();
  EXPECT_PRED4(Near, At(300, 300), 0, 0, 0);
}

}  // namespace

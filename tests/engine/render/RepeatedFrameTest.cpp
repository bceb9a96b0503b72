// A frame that repeats the picture still on screen is dropped by the device;
// the picture read back afterwards must be the one the frame would have
// drawn, and any frame whose pixels could differ must be drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderData.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GlTestContext.h"

using Orvik::RenderData;
using Orvik::Texture;
using TestSupport::Rgba;

namespace {

constexpr uint32_t kRed = 0xFFE01010u;
constexpr uint32_t kGreen = 0xFF10E010u;
const Rgba kBackground{0, 0, 0, 255};

class RepeatedFrame : public testing::Test {
 public:
  Orvik::Platform::GraphicsDevice& Device() { return *Render().mDevice; }

 protected:
  void SetUp() override {
    ASSERT_TRUE(mContext.Ok()) << mContext.Error();
    Render().mClearColour = Orvik::Colour(0.0f, 0.0f, 0.0f, 0.0f);
    mPicture = Render().mTextureManager->CreateRenderTexture("RenderTexture");
    ASSERT_NE(mPicture, nullptr);
  }
  Orvik::RenderSystem& Render() { return mContext.Render(); }

  // The game's frame: a square on the picture, the picture letterboxed on
  // the back buffer; `during` runs before the frame is finished.
  bool Frame(uint32_t colour, float x = 100.0f, bool mayRepeat = true, const std::function<void()>& during = {}) {
    Render().BeginFrame();
    Render().BeginScene(mPicture);
    DrawSquare(x, 100.0f, colour, mSampled);
    Orvik::LetterboxPresenter::Present(Render(), mPicture);
    if (during) during();
    return Device().FinishFrame(mayRepeat);
  }
  void DrawSquare(float x, float y, uint32_t colour, Texture* texture) {
    RenderData data(4);
    data.SetData(0, x, y + 50, 0.5f, 0, 1);
    data.SetData(1, x + 50, y + 50, 0.5f, 1, 1);
    data.SetData(2, x + 50, y, 0.5f, 1, 0);
    data.SetData(3, x, y, 0.5f, 0, 0);
    for (unsigned i = 0; i < 4; ++i) data.mVertexData[i].diffuse = colour;
    data.mTexture = texture;
    Render().Draw(&data);
  }
  Rgba At(int x, int y) { return mContext.PixelAt(mPicture, x, y); }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GlTestContext mContext;
  Texture* mPicture = nullptr;
  Texture* mSampled = nullptr;  // what the square samples, none by default
};

TEST_F(RepeatedFrame, IsDroppedAndThePictureStaysRight) {
  EXPECT_TRUE(Frame(kRed));
  Frame(kRed);  // starts in the states the first one left: may be drawn
  EXPECT_FALSE(Frame(kRed));
  EXPECT_FALSE(Frame(kRed));
  EXPECT_TRUE(TestSupport::NearRgb(At(120, 120), {224, 16, 16, 255}, 1)) << testing::PrintToString(At(120, 120));
  EXPECT_TRUE(TestSupport::NearRgb(At(20, 20), kBackground, 1));

  // A change is drawn, and then repeats of it are dropped again.
  EXPECT_TRUE(Frame(kGreen, 300.0f));
  Frame(kGreen, 300.0f);
  EXPECT_FALSE(Frame(kGreen, 300.0f));
  EXPECT_TRUE(TestSupport::NearRgb(At(120, 120), kBackground, 1)) << testing::PrintToString(At(120, 120));
  EXPECT_TRUE(TestSupport::NearRgb(At(320, 120), {16, 224, 16, 255}, 1)) << testing::PrintToString(At(320, 120));
}

TEST_F(RepeatedFrame, ThroughThePresentTheWindowKeepsTheSwappedPicture) {
  // The window the tests share may still be settling from a test that
  // placed it: presents pass until it holds its picture again.
  for (int swap = 0; swap <= Orvik::Platform::Window::kSettlingSwaps && !mContext.Window().KeepsPicture(); ++swap) {
    Frame(kGreen, 300.0f, false);
    mContext.Window().SwapBuffers();
  }
  mContext.Window().LosePicture();
  for (int frame = 0; frame < 2; ++frame) {
    Render().BeginFrame();
    Render().BeginScene(mPicture);
    DrawSquare(100, 100, kRed, nullptr);
    Orvik::LetterboxPresenter::Present(Render(), mPicture);
    Render().Present();
    EXPECT_TRUE(mContext.Window().KeepsPicture());
  }
  // The screen kept the picture: the same frame again is not drawn, unless
  // the window lost it meanwhile.
  EXPECT_FALSE(Frame(kRed, 100.0f, mContext.Window().KeepsPicture()));
  mContext.Window().LosePicture();
  EXPECT_TRUE(Frame(kRed, 100.0f, mContext.Window().KeepsPicture()));
}

// Each case changes one thing about a repeat of the first frame; every one
// of them must be drawn.
struct MustDraw {
  const char* name;
  std::function<void(RepeatedFrame&)> between;  // after the first frame
  bool mayRepeat = true;
  float x = 100.0f;
  bool readBackDuring = false;
};

class RepeatedFrameMustDraw : public RepeatedFrame, public testing::WithParamInterface<MustDraw> {};

TEST_P(RepeatedFrameMustDraw, WhenThePictureCouldDiffer) {
  const MustDraw& c = GetParam();
  ASSERT_TRUE(Frame(kRed));
  if (c.between) c.between(*this);
  std::vector<uint8_t> pixel;
  const auto readBack = [&] { Device().ReadPixels(0, 0, 0, 1, 1, pixel); };
  EXPECT_TRUE(Frame(kRed, c.x, c.mayRepeat, c.readBackDuring ? std::function<void()>(readBack) : nullptr));
  EXPECT_TRUE(TestSupport::NearRgb(At(static_cast<int>(c.x) + 20, 120), {224, 16, 16, 255}, 1));
}

const MustDraw kMustDraw[] = {
    {"TheScreenLostThePicture", nullptr, false},
    {"OneVertexMoved", nullptr, true, 101.0f},
    {"ATextureWasMadeBetween",
     [](RepeatedFrame& t) {
       const uint8_t white[4] = {255, 255, 255, 255};
       t.Device().DestroyTexture(t.Device().CreateTexture(1, 1, white));
     }},
    {"ItWasReadBackMidFrame", nullptr, true, 100.0f, true},
};

INSTANTIATE_TEST_SUITE_P(RenderSystem, RepeatedFrameMustDraw, testing::ValuesIn(kMustDraw),
                         [](const testing::TestParamInfo<MustDraw>& info) { return std::string(info.param.name); });

// A frame that samples a render texture made in an earlier frame (a cache
// of still layers) repeats while nothing draws into that texture; once
// something has, the next frame is drawn and shows the new pixels.
TEST_F(RepeatedFrame, SamplingARenderTextureRepeatsOnlyWhileNothingDrawsIntoIt) {
  Texture* layer = Render().mTextureManager->CreateRenderTexture("Layer");
  ASSERT_NE(layer, nullptr);
  const auto paintLayer = [&](uint32_t colour) {
    Render().BeginFrame();
    Render().BeginScene(layer);
    DrawSquare(0, 0, colour, nullptr);
    Render().EndScene();
    return Device().FinishFrame(true);
  };
  ASSERT_TRUE(paintLayer(kGreen));
  mSampled = layer;
  EXPECT_TRUE(Frame(0xFFFFFFFFu));
  Frame(0xFFFFFFFFu);
  EXPECT_FALSE(Frame(0xFFFFFFFFu));
  // The square samples the layer's top-left corner: green.
  EXPECT_TRUE(TestSupport::NearRgb(At(101, 101), {16, 224, 16, 255}, 2)) << testing::PrintToString(At(101, 101));

  ASSERT_TRUE(paintLayer(kRed));
  EXPECT_TRUE(Frame(0xFFFFFFFFu));
  Frame(0xFFFFFFFFu);
  EXPECT_FALSE(Frame(0xFFFFFFFFu));
  EXPECT_TRUE(TestSupport::NearRgb(At(101, 101), {224, 16, 16, 255}, 2)) << testing::PrintToString(At(101, 101));
}

// Blending onto a target the frame did not clear adds to what earlier frames
// left: three identical frames must add three times.
TEST_F(RepeatedFrame, BlendingOntoAnEarlierPictureIsNeverDropped) {
  auto& device = Device();
  Render().BeginFrame();
  Render().BeginScene(mPicture);
  Render().EndScene();
  ASSERT_TRUE(device.FinishFrame(true));
  for (int frame = 0; frame < 3; ++frame) {
    Render().BeginFrame();
    device.SetRenderTarget(mPicture->GetDeviceTexture());
    Render().SetMatrices(1024, 768);
    device.SetTexture(0);
    device.SetBlend(Orvik::Platform::GraphicsDevice::Blend::Add);
    Orvik::RenderVertex quad[4] = {{0, 50, 0.5f, 0xFF200000u, 0, 1},
                                   {50, 50, 0.5f, 0xFF200000u, 1, 1},
                                   {50, 0, 0.5f, 0xFF200000u, 1, 0},
                                   {0, 0, 0.5f, 0xFF200000u, 0, 0}};
    device.DrawQuads(quad, 1);
    device.SetRenderTarget(0);
    EXPECT_TRUE(device.FinishFrame(true)) << "frame " << frame;
  }
  device.SetBlend(Orvik::Platform::GraphicsDevice::Blend::Alpha);
  EXPECT_TRUE(TestSupport::NearRgb(At(10, 10), {96, 0, 0, 255}, 1)) << testing::PrintToString(At(10, 10));
}

}  // namespace

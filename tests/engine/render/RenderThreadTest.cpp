// Frames sent to GL on the window's render thread: the pictures read back
// are the very bytes the calling thread draws, textures made and freed
// while a frame is in flight sample right, repeated frames are still
// dropped, the context goes to a loader and back, and a window destroyed
// with its thread running ends it.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/RenderThread.h"
#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderData.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GlTestContext.h"

using Orvik::RenderData;
using Orvik::Texture;

namespace {

class RenderThreadFrames : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mContext.Ok()) << mContext.Error();
    Render().mClearColour = Orvik::Colour(0.0f, 0.0f, 0.0f, 0.0f);
    mPicture = Render().mTextureManager->CreateRenderTexture("RenderTexture");
    ASSERT_NE(mPicture, nullptr);
    for (int i = 0; i < 3; ++i) {
      const uint8_t c = static_cast<uint8_t>(60 + 80 * i);
      mSheets.push_back(MakeTexture(2, 2, {c, 0, 0, 255, 0, c, 0, 255, 0, 0, c, 255, c, c, c, 128}));
    }
  }
  void TearDown() override {
    // The window outlives the test: its context goes back to this thread.
    Window().ReleaseCurrent();
    EXPECT_EQ(Window().GetRenderThread(), nullptr);
    Window().MakeCurrent();
  }
  Orvik::RenderSystem& Render() { return mContext.Render(); }
  Orvik::Platform::Window& Window() { return mContext.Window(); }
  Orvik::Platform::GraphicsDevice& Device() { return *Render().mDevice; }

  Texture* MakeTexture(int width, int height, const std::vector<uint8_t>& rgba) {
    auto* texture = new Texture(Render().mDevice.get());
    mOwned.emplace_back(texture);
    texture->CreateFromPixels(width, height, rgba.data());
    return texture;
  }
  void DrawQuad(float x, float y, float size, uint32_t argb, Texture* texture) {
    RenderData data(4);
    data.SetData(0, x, y + size, 0.5f, 0, 1);
    data.SetData(1, x + size, y + size, 0.5f, 1, 1);
    data.SetData(2, x + size, y, 0.5f, 1, 0);
    data.SetData(3, x, y, 0.5f, 0, 0);
    for (unsigned i = 0; i < 4; ++i) data.mVertexData[i].diffuse = argb;
    data.mTexture = texture;
    Render().Draw(&data);
  }
  // A busy frame: interleaved sheets, lines, the picture letterboxed.
  void DrawScene(int frame) {
    Render().BeginFrame();
    Render().BeginScene(mPicture);
    for (int i = 0; i < 300; ++i) {
      const float x = static_cast<float>((i * 37 + frame * 11) % 980);
      const float y = static_cast<float>((i * 53) % 720);
      DrawQuad(x, y, 40.0f, 0xFFFFFFFFu - static_cast<uint32_t>(i), mSheets[i % mSheets.size()]);
    }
    for (int i = 0; i < 20; ++i) {
      Render().DrawLine(0.0f, static_cast<float>(i * 30), 1024.0f, static_cast<float>(i * 31 + frame), 0xFF20C0E0u);
    }
    Orvik::LetterboxPresenter::Present(Render(), mPicture);
  }
  std::vector<uint8_t> Picture() { return mContext.Read(nullptr, 0, 0, 1024, 768); }
  // Frames 0..count-1 presented; the back buffer read before the last swap.
  std::vector<uint8_t> Run(int count) {
    std::vector<uint8_t> last;
    for (int frame = 0; frame < count; ++frame) {
      DrawScene(frame);
      if (frame == count - 1) last = Picture();
      Render().Present();
    }
    return last;
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GlTestContext mContext;
  Texture* mPicture = nullptr;
  std::vector<Texture*> mSheets;
  std::vector<std::unique_ptr<Texture>> mOwned;
};

TEST_F(RenderThreadFrames, DrawTheSameBytesAsTheCallingThread) {
  const std::vector<uint8_t> here = Run(4);
  ASSERT_EQ(here.size(), 1024u * 768u * 4u);
  ASSERT_TRUE(Window().StartRenderThread());
  ASSERT_NE(Window().GetRenderThread(), nullptr);
  const std::vector<uint8_t> there = Run(4);
  EXPECT_TRUE(here == there);
  // A read-back right after a frame was handed over waits for it.
  DrawScene(3);
  Render().Present();
  EXPECT_TRUE(Picture() == here);
}

// A frame is on the screen once swapped with its drawing done: never before
// its own present, and by the present two frames on, on this thread or the
// render thread. A dropped repeat is on the screen once the picture it
// repeats is.
TEST_F(RenderThreadFrames, AFrameIsShownOnlyOnceSwappedAndDrawn) {
  for (const bool onThread : {false, true}) {
    if (onThread) {
      ASSERT_TRUE(Window().StartRenderThread());
    }
    for (int frame = 0; frame < 5; ++frame) {
      DrawScene(frame + (onThread ? 10 : 0));
      const uint32_t presented = Render().GetFrameNumber();
      EXPECT_LT(Render().GetShownFrame(), presented) << "before its present, frame " << presented;
      Render().Present();
      const uint32_t shown = Render().GetShownFrame();
      EXPECT_LT(shown, presented) << "its drawing is waited for only by a later present";
      EXPECT_GE(shown + 2, presented) << "on the thread: " << onThread;
    }
    Window().ReleaseCurrent();
    Window().MakeCurrent();
  }
  for (int swap = 0; swap < Orvik::Platform::Window::kSettlingSwaps; ++swap) Window().SwapBuffers();
  bool repeat = false;
  for (int frame = 0; frame < 3 && !repeat; ++frame) {
    DrawScene(20);
    repeat = !Device().FinishFrame(Window().KeepsPicture());
    if (repeat) {
      Window().SkipSwap(Render().GetFrameNumber());
    } else {
      Window().SwapBuffers(Render().GetFrameNumber());
    }
  }
  ASSERT_TRUE(repeat);
  EXPECT_EQ(Render().GetShownFrame(), Render().GetFrameNumber());
}

TEST_F(RenderThreadFrames, TexturesMadeAndFreedWhileAFrameIsInFlight) {
  ASSERT_TRUE(Window().StartRenderThread());
  for (int frame = 0; frame < 6; ++frame) {
    DrawScene(frame);
    Render().Present();  // in flight while the next textures come and go
    Texture* green = MakeTexture(1, 1, {0, 255, 0, 255});
    mOwned.front()->Release();
    mOwned.erase(mOwned.begin());
    mSheets.erase(mSheets.begin());
    mSheets.push_back(MakeTexture(1, 1, {static_cast<uint8_t>(frame * 40), 0, 255, 255}));
    Render().BeginFrame();
    Render().BeginScene(mPicture);
    DrawQuad(0, 0, 32, 0xFFFFFFFFu, green);
    DrawQuad(32, 0, 32, 0xFFFFFFFFu, mSheets.back());
    Render().EndScene();
    const TestSupport::Rgba a = mContext.PixelAt(mPicture, 16, 16);
    const TestSupport::Rgba b = mContext.PixelAt(mPicture, 48, 16);
    EXPECT_TRUE(TestSupport::NearRgb(a, {0, 255, 0, 255}, 0)) << "frame " << frame << testing::PrintToString(a);
    EXPECT_TRUE(TestSupport::NearRgb(b, {frame * 40, 0, 255, 255}, 0)) << "frame " << frame << testing::PrintToString(b);
    Render().Present();
  }
}

TEST_F(RenderThreadFrames, RepeatedFramesAreStillDropped) {
  // A window placed by an earlier case has settled first.
  for (int swap = 0; swap < Orvik::Platform::Window::kSettlingSwaps; ++swap) Window().SwapBuffers();
  ASSERT_TRUE(Window().StartRenderThread());
  int drawn = 0;
  for (int i = 0; i < 5; ++i) {
    DrawScene(0);
    if (Device().FinishFrame(Window().KeepsPicture())) {
      ++drawn;
      Window().SwapBuffers();
    } else {
      Window().SkipSwap();
    }
  }
  // The first frame and the one that starts in the states it left.
  EXPECT_LE(drawn, 2);
  Window().LosePicture();
  DrawScene(0);
  EXPECT_TRUE(Device().FinishFrame(Window().KeepsPicture()));
  Window().SwapBuffers();
}

TEST_F(RenderThreadFrames, ContextGoesToALoaderAndBack) {
  const std::vector<uint8_t> expected = Run(2);
  ASSERT_TRUE(Window().StartRenderThread());
  Run(2);
  Window().ReleaseCurrent();
  EXPECT_EQ(Window().GetRenderThread(), nullptr);
  // The loader draws its own frames and makes textures on its thread.
  std::vector<uint8_t> loaderPicture;
  bool loaderTook = false;
  std::thread loader([&] {
    loaderTook = Window().MakeCurrent();
    if (!loaderTook) return;
    mSheets.push_back(MakeTexture(1, 1, {1, 2, 3, 255}));
    mSheets.pop_back();
    loaderPicture = Run(2);
    Window().ReleaseCurrent();
  });
  loader.join();
  ASSERT_TRUE(loaderTook);
  EXPECT_TRUE(loaderPicture == expected);
  ASSERT_TRUE(Window().MakeCurrent());
  ASSERT_TRUE(Window().StartRenderThread());
  EXPECT_TRUE(Run(2) == expected);
}

TEST(RenderThreadWindow, DestroyedWithItsThreadRunningEndsIt) {
  TestSupport::AssertionRecorder reports;
  {
    TestSupport::GlTestContext shared;  // the process's window, made first
    ASSERT_TRUE(shared.Ok()) << shared.Error();
  }
  auto window = Orvik::Platform::Window::Create("render thread", 320, 240);
  ASSERT_NE(window, nullptr) << Orvik::Platform::Window::LastError();
  window->SetFramePacing(false);
  {
    Orvik::RenderSystem render(std::make_unique<Orvik::Platform::GlGraphicsDevice>(window.get()), window.get(), 320u,
                               240u, true);
    ASSERT_TRUE(render.IsUsable());
    ASSERT_TRUE(window->StartRenderThread());
    EXPECT_FALSE(render.mDevice->GetRenderer().empty());
    for (int i = 0; i < 3; ++i) {
      render.BeginFrame();
      render.Present();
    }
  }
  window.reset();  // joins the thread, with a frame possibly still swapping
  TestSupport::GlTestContext again;
  EXPECT_TRUE(again.Ok()) << again.Error();
}

}  // namespace

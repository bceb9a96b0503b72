// The render system on real OpenGL (offscreen, software): blend modes, the
// alpha test, filters and address modes, loaded images and the render
// texture, all checked by reading pixels back against computed values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

using Orvik::RenderData;
using Orvik::Texture;
using TestSupport::Rgba;

namespace {

constexpr int kTolerance = 1;
const Rgba kBackground{51, 102, 153, 255};

struct QuadSpec {
  float x = 0, y = 0, w = 0, h = 0;
  uint32_t colour = 0xFFFFFFFFu;
  Texture* texture = nullptr;
  int32_t blend = 0;
  int32_t filter = 1;
  int32_t address = 0;
};

void DrawQuad(Orvik::RenderSystem& render, const QuadSpec& q) {
  RenderData data(4);
  data.SetData(0, q.x, q.y + q.h, 0.5f, 0, 1);
  data.SetData(1, q.x + q.w, q.y + q.h, 0.5f, 1, 1);
  data.SetData(2, q.x + q.w, q.y, 0.5f, 1, 0);
  data.SetData(3, q.x, q.y, 0.5f, 0, 0);
  for (unsigned i = 0; i < 4; ++i) data.mVertexData[i].diffuse = q.colour;
  data.mTexture = q.texture;
  data.mBlendMode = q.blend;
  data.mFilter = q.filter;
  data.mAddressMode = q.address;
  render.Draw(&data);
}

void ExpectColour(const Rgba& got, double r, double g, double b) {
  EXPECT_NEAR(got.r, r, kTolerance) << "red";
  EXPECT_NEAR(got.g, g, kTolerance) << "green";
  EXPECT_NEAR(got.b, b, kTolerance) << "blue";
}

class GlRender : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mContext.Ok()) << mContext.Error();
    mTarget = Render().mTextureManager->CreateRenderTexture("RenderTexture");
    ASSERT_NE(mTarget, nullptr);
  }
  Orvik::RenderSystem& Render() { return mContext.Render(); }
  // A scene on the render texture over an opaque background.
  void BeginPicture() {
    Render().BeginFrame();
    Render().BeginScene(mTarget);
    DrawQuad(Render(), {0, 0, 1024, 768, 0xFF336699u});
  }
  Texture* MakeTexture(int width, int height, const std::vector<uint8_t>& rgba) {
    auto* texture = new Texture(Render().mDevice.get());
    mOwned.emplace_back(texture);
    texture->CreateFromPixels(width, height, rgba.data());
    return texture;
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GlTestContext mContext;
  Texture* mTarget = nullptr;
  std::vector<std::unique_ptr<Texture>> mOwned;
};

// Each blend mode over the background, against the blend equation worked by
// hand: source factor alpha, destination factor by mode.
class GlBlend : public GlRender, public testing::WithParamInterface<int> {};

TEST_P(GlBlend, MatchesTheBlendEquation) {
  const int mode = GetParam();
  BeginPicture();
  DrawQuad(Render(), {100, 100, 50, 50, 0x80FF4000u, nullptr, mode});
  Render().EndScene();

  const double src[3] = {255, 64, 0};
  const double dst[3] = {51, 102, 153};
  const double alpha = 128.0 / 255.0;
  double want[3];
  for (int c = 0; c < 3; ++c) {
    const double factor = mode == 0 ? 1.0 - alpha : mode == 1 ? 1.0 - src[c] / 255.0 : 1.0;
    want[c] = std::min(255.0, src[c] * alpha + dst[c] * factor);
  }
  ExpectColour(mContext.PixelAt(mTarget, 120, 120), want[0], want[1], want[2]);
  ExpectColour(mContext.PixelAt(mTarget, 99, 99), dst[0], dst[1], dst[2]);
}

std::string BlendName(const testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"InverseSourceAlpha", "InverseSourceColour", "Additive"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(RenderSystem, GlBlend, testing::Values(0, 1, 2), BlendName);

TEST_F(GlRender, AlphaTestDiscardsTexelsOfAlphaZero) {
  // Under "inverse source colour" a green texel would darken the green of
  // whatever lies below even at alpha 0; discarded, it leaves no trace.
  Texture* texture = MakeTexture(2, 1, {0, 255, 0, 0, 0, 255, 0, 255});
  BeginPicture();
  DrawQuad(Render(), {0, 0, 64, 32, 0xFFFFFFFFu, texture, 1, 0});
  Render().EndScene();
  ExpectColour(mContext.PixelAt(mTarget, 10, 10), kBackground.r, kBackground.g, kBackground.b);
  ExpectColour(mContext.PixelAt(mTarget, 50, 10), kBackground.r, 255, kBackground.b);
}

// Thousands of one-quad batches (neighbours use different textures) fill the
// streaming buffer several times over two frames; every quad still shows its
// own colour where it was drawn, and lines after them land too.
TEST_F(GlRender, OneQuadBatchesKeepTheirVerticesAcrossAFullStream) {
  const std::vector<uint8_t> white = {255, 255, 255, 255};
  Texture* sheets[2] = {MakeTexture(1, 1, white), MakeTexture(1, 1, white)};
  constexpr int kColumns = 128;
  constexpr int kQuads = 6000;  // 8 x 8 cells in the top 376 rows
  const auto colour = [](int i) { return 0xFF000080u | (static_cast<uint32_t>(i & 0xFF) << 16) | ((i >> 8) << 8); };
  for (int frame = 0; frame < 2; ++frame) {
    BeginPicture();
    for (int i = 0; i < kQuads; ++i) {
      const float x = static_cast<float>(i % kColumns * 8);
      const float y = static_cast<float>(i / kColumns * 8);
      DrawQuad(Render(), {x, y, 8, 8, colour(i), sheets[i % 2]});
    }
    Render().DrawLine(0.0f, 700.5f, 1024.0f, 700.5f, 0xFF00FF00u);
    Render().EndScene();
  }
  const std::vector<uint8_t> picture = mContext.Read(mTarget, 0, 0, 1024, 768);
  ASSERT_EQ(picture.size(), 1024u * 768u * 4u);
  int wrong = 0;
  for (int i = 0; i < kQuads; ++i) {
    const std::size_t at = (static_cast<std::size_t>(i / kColumns * 8 + 4) * 1024 + i % kColumns * 8 + 4) * 4;
    const uint32_t want = colour(i);
    if (std::abs(picture[at] - static_cast<int>((want >> 16) & 0xFF)) > kTolerance ||
        std::abs(picture[at + 1] - static_cast<int>((want >> 8) & 0xFF)) > kTolerance ||
        std::abs(picture[at + 2] - 0x80) > kTolerance) {
      ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "quads showing another quad's colour";
  ExpectColour(mContext.PixelAt(mTarget, 512, 700), 0, 255, 0);
}

TEST_F(GlRender, UntexturedQuadShowsItsVertexColour) {
  BeginPicture();
  DrawQuad(Render(), {10, 10, 20, 20, 0xFF10C080u});
  Render().DrawLine(0.0f, 40.5f, 200.0f, 40.5f, 0xFFFF0000u);
  Render().EndScene();
  ExpectColour(mContext.PixelAt(mTarget, 15, 15), 0x10, 0xC0, 0x80);
  ExpectColour(mContext.PixelAt(mTarget, 100, 40), 255, 0, 0);
}

// A black and a white texel stretched over 64 pixels, sampled by each filter
// and address mode, against a reference sampler.
struct FilterCase {
  std::string name;
  int32_t filter;
  int32_t address;
  int x;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

double ReferenceSample(const FilterCase& c) {
  const double u = (c.x + 0.5) / 64.0;
  auto texel = [&](int i) {
    i = c.address == RenderData::kAddressWrap ? ((i % 2) + 2) % 2 : std::clamp(i, 0, 1);
    return i == 0 ? 0.0 : 255.0;
  };
  if (c.filter == RenderData::kFilterPoint) return texel(static_cast<int>(std::floor(u * 2.0)));
  const double s = u * 2.0 - 0.5;
  const int i0 = static_cast<int>(std::floor(s));
  const double w = s - i0;
  return texel(i0) * (1.0 - w) + texel(i0 + 1) * w;
}

class GlFilter : public GlRender, public testing::WithParamInterface<FilterCase> {};

TEST_P(GlFilter, SamplesLikeTheReference) {
  Texture* texture = MakeTexture(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  BeginPicture();
  DrawQuad(Render(), {0, 200, 64, 1, 0xFFFFFFFFu, texture, 0, GetParam().filter, GetParam().address});
  Render().EndScene();
  const double want = ReferenceSample(GetParam());
  ExpectColour(mContext.PixelAt(mTarget, GetParam().x, 200), want, want, want);
}

const FilterCase kFilterCases[] = {
    {"PointLeftEdge", 0, 2, 0},       {"PointLastBlack", 0, 2, 31},  {"PointFirstWhite", 0, 2, 32},
    {"PointWrapRightEdge", 0, 0, 63}, {"LinearClampEdge", 1, 2, 0},  {"LinearClampQuarter", 1, 2, 16},
    {"LinearClampMiddle", 1, 2, 31},  {"LinearWrapEdge", 1, 0, 0},   {"LinearWrapRightEdge", 1, 0, 63},
};

INSTANTIATE_TEST_SUITE_P(RenderSystem, GlFilter, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// Images loaded through the file system, drawn 1:1 and read back.
class GlImage : public GlRender {
 protected:
  GlImage() : mFiles(mDir.Path().string()) {}
  TestSupport::TempDir mDir;
  Orvik::FileSysManager mFiles;
};

TEST_F(GlImage, PngIsDrawnUprightWithItsColours) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool right = x >= 2;
      const bool bottom = y >= 2;
      const std::vector<uint8_t> p = !bottom ? (right ? std::vector<uint8_t>{0, 255, 0, 255}
                                                      : std::vector<uint8_t>{255, 0, 0, 255})
                                             : (right ? std::vector<uint8_t>{255, 255, 255, 255}
                                                      : std::vector<uint8_t>{0, 0, 255, 255});
      rgba.insert(rgba.end(), p.begin(), p.end());
    }
  }
  mDir.Write("quarters.png", TestSupport::EncodePng(4, 4, rgba));
  Texture* texture = Render().mTextureManager->Load("quarters.png");
  ASSERT_NE(texture, nullptr);
  BeginPicture();
  DrawQuad(Render(), {100, 50, 4, 4, 0xFFFFFFFFu, texture, 0, 0});
  Render().EndScene();
  ExpectColour(mContext.PixelAt(mTarget, 100, 50), 255, 0, 0);
  ExpectColour(mContext.PixelAt(mTarget, 103, 50), 0, 255, 0);
  ExpectColour(mContext.PixelAt(mTarget, 100, 53), 0, 0, 255);
  ExpectColour(mContext.PixelAt(mTarget, 103, 53), 255, 255, 255);
  ExpectColour(mContext.PixelAt(mTarget, 104, 54), kBackground.r, kBackground.g, kBackground.b);
}

// A picture only another screen drew gives its device memory back and is
// read again, with the same pixels, when drawn; one drawn on the screen now
// shown, or never drawn, stays.
TEST_F(GlImage, PicturesOfOtherScreensAreGivenBackAndReadAgainWhenDrawn) {
  Orvik::TextureManager& textures = *Render().mTextureManager;
  mDir.Write("menu.png", TestSupport::EncodePng(4, 4, TestSupport::SolidPixels(4, 4, {250, 20, 10, 255})));
  mDir.Write("field.png", TestSupport::EncodePng(4, 4, TestSupport::SolidPixels(4, 4, {10, 240, 30, 255})));
  mDir.Write("window.png", TestSupport::EncodePng(8, 8, TestSupport::SolidPixels(8, 8, {5, 5, 250, 255})));
  Texture* menu = textures.Load("menu.png");
  Texture* field = textures.Load("field.png");
  Texture* window = textures.Load("window.png");
  ASSERT_TRUE(menu && field && window);
  const auto frame = [&](uint16_t screen, Texture* texture) {
    Render().SetScreen(screen);
    BeginPicture();
    DrawQuad(Render(), {100, 50, 4, 4, 0xFFFFFFFFu, texture, 0, 0});
    Render().EndScene();
  };
  frame(1, menu);
  frame(2, field);
  const std::size_t before = Render().mDevice->GetTextureBytes();

  EXPECT_EQ(textures.EvictOtherScreens(2), 4u * 4u * 4u);
  EXPECT_TRUE(menu->IsEvicted());
  EXPECT_EQ(menu->GetDeviceTexture(), 0u);
  EXPECT_FALSE(field->IsEvicted());
  EXPECT_FALSE(window->IsEvicted()) << "never drawn: it belongs to whatever screen shows it first";
  EXPECT_EQ(Render().mDevice->GetTextureBytes(), before - 4u * 4u * 4u);
  EXPECT_EQ(menu->mWidth, 4.0f) << "its size stays for layouts and hit tests";

  frame(1, menu);
  EXPECT_FALSE(menu->IsEvicted());
  ExpectColour(mContext.PixelAt(mTarget, 101, 51), 250, 20, 10);
  EXPECT_EQ(Render().mDevice->GetTextureBytes(), before);

  // Back on the field's screen, a screen coming back reads its own at once.
  EXPECT_EQ(textures.EvictOtherScreens(1), 4u * 4u * 4u);
  EXPECT_TRUE(field->IsEvicted());
  EXPECT_EQ(textures.RestoreScreen(2), 4u * 4u * 4u);
  EXPECT_FALSE(field->IsEvicted());
  EXPECT_NE(field->GetDeviceTexture(), 0u);

  // A file gone by then leaves the picture empty, drawn as nothing, not
  // read again at every draw.
  textures.EvictOtherScreens(2);
  ASSERT_TRUE(menu->IsEvicted());
  std::filesystem::remove(mDir.Path() / "menu.png");
  frame(1, menu);
  EXPECT_FALSE(menu->IsEvicted());
  EXPECT_EQ(menu->GetDeviceTexture(), 0u);
  ExpectColour(mContext.PixelAt(mTarget, 101, 51), 255, 255, 255);
}

TEST_F(GlImage, JpegCompanionCutsItsShape) {
  using TestSupport::EncodeJpeg;
  mDir.Write("leaf.jpg", EncodeJpeg(16, 8, 3, TestSupport::SolidPixels(16, 8, {200, 100, 50})));
  std::vector<uint8_t> grey;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) grey.push_back(x < 8 ? 255 : 0);
  }
  mDir.Write("leaf_a.jpg", EncodeJpeg(16, 8, 1, grey));
  Texture* texture = Render().mTextureManager->Load("leaf.jpg");
  ASSERT_NE(texture, nullptr);
  BeginPicture();
  DrawQuad(Render(), {300, 300, 16, 8, 0xFFFFFFFFu, texture, 0, 0});
  Render().EndScene();
  const Rgba inside = mContext.PixelAt(mTarget, 302, 304);
  EXPECT_NEAR(inside.r, 200, 2);
  EXPECT_NEAR(inside.g, 100, 2);
  EXPECT_NEAR(inside.b, 50, 2);
  ExpectColour(mContext.PixelAt(mTarget, 313, 304), kBackground.r, kBackground.g, kBackground.b);
}

TEST_F(GlRender, RenderTextureComesBackUprightOnTheBackBuffer) {
  BeginPicture();
  DrawQuad(Render(), {0, 0, 100, 50, 0xFFFF0000u});
  Render().EndScene();
  ExpectColour(mContext.PixelAt(mTarget, 10, 10), 255, 0, 0);
  ExpectColour(mContext.PixelAt(mTarget, 10, 700), kBackground.r, kBackground.g, kBackground.b);

  Render().mClearColour = Orvik::Colour(0, 0, 0, 0);
  Orvik::LetterboxPresenter::Present(Render(), mTarget);
  ExpectColour(mContext.PixelAt(nullptr, 10, 10), 255, 0, 0);
  ExpectColour(mContext.PixelAt(nullptr, 99, 49), 255, 0, 0);
  ExpectColour(mContext.PixelAt(nullptr, 100, 50), kBackground.r, kBackground.g, kBackground.b);
  ExpectColour(mContext.PixelAt(nullptr, 10, 700), kBackground.r, kBackground.g, kBackground.b);
  Render().Present();
}

TEST_F(GlRender, RenderTextureSurvivesAModeSwitchWithItsPicture) {
  BeginPicture();
  DrawQuad(Render(), {0, 0, 100, 50, 0xFFFF0000u});
  Render().EndScene();
  const unsigned deviceTexture = mTarget->GetDeviceTexture();
  Render().Reset(true);
  EXPECT_EQ(Render().mTextureManager->mRenderTextures.front(), mTarget);
  EXPECT_EQ(mTarget->GetDeviceTexture(), deviceTexture);
  EXPECT_EQ(mTarget->mWidth, 1024.0f);
  ExpectColour(mContext.PixelAt(mTarget, 10, 10), 255, 0, 0);
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_F(GlRender, ScaledClientAreaMapsBackToTheLogicalSpace) {
  mContext.Window().PlaceWindowed(0, 0, 800, 600);
  int width = 0;
  int height = 0;
  mContext.Window().GetClientSize(width, height);
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  EXPECT_EQ(Render().ScreenToVirtual({400, 300}), Orvik::Vector2(512, 384));
  mContext.Window().PlaceWindowed(0, 0, 1024, 768);
  EXPECT_EQ(Render().ScreenToVirtual({17, 33}), Orvik::Vector2(17, 33));
}

// A desktop may leave a full-screen window at another size than the display
// (or grow it late); the letterbox follows what is really shown.
TEST_F(GlRender, FullScreenLetterboxFollowsTheRealBackBuffer) {
  mContext.Window().PlaceWindowed(0, 0, 1280, 800);
  Render().Reset(false);
  Render().BeginFrame();
  EXPECT_EQ(Render().mOutputWidth, 1280u);
  EXPECT_EQ(Render().mOutputHeight, 800u);
  EXPECT_FLOAT_EQ(Render().mLetterboxX, (1280.0f - 1024.0f * 800.0f / 768.0f) / 2.0f);
  EXPECT_FLOAT_EQ(Render().mLetterboxY, 0.0f);
  Render().Reset(true);
  mContext.Window().PlaceWindowed(0, 0, 1024, 768);
}

// Another program may resize the window out of the picture's shape: the
// picture stays in shape, letterboxed into it with bars at its sides, and
// the mouse maps back through the same bars.
TEST_F(GlRender, AWindowOutOfThePicturesShapeShowsItLetterboxed) {
  // Smaller than the window the process made: the offscreen driver's
  // surface does not grow.
  mContext.Window().PlaceWindowed(0, 0, 1000, 500);
  Render().Reset(true);
  BeginPicture();
  DrawQuad(Render(), {0, 0, 64, 64, 0xFF00FF00u});
  DrawQuad(Render(), {1024 - 64, 768 - 64, 64, 64, 0xFFFF0000u});
  Orvik::LetterboxPresenter::Present(Render(), mTarget);
  Render().mDevice->FinishFrame(false);
  // 1024 x 768 at 500 / 768 is 667 pixels wide: bars of 166 on each side.
  constexpr int kBar = 166;
  ExpectColour(mContext.PixelAt(nullptr, kBar + 5, 5), 0, 255, 0);
  ExpectColour(mContext.PixelAt(nullptr, 1000 - kBar - 5, 500 - 5), 255, 0, 0);
  ExpectColour(mContext.PixelAt(nullptr, kBar + 100, 250), 51, 102, 153);
  const Rgba bar = mContext.PixelAt(nullptr, kBar / 2, 250);
  EXPECT_FALSE(NearRgb(bar, {51, 102, 153})) << "the picture reaches into the bar";
  const Orvik::Vector2 corner = Render().ScreenToVirtual({1000.0f - kBar, 500.0f});
  EXPECT_NEAR(corner.x, 1024.0f, 2.0f);
  EXPECT_NEAR(corner.y, 768.0f, 1.0f);
  mContext.Window().SwapBuffers();
  mContext.Window().PlaceWindowed(0, 0, 1024, 768);
  Render().Reset(true);
}

// Without a window manager a window switched to full screen keeps its size,
// smaller than the desktop's, while SDL takes it for the desktop's; the
// picture fits the window it is really in from the switch on, and its first
// frame is shown whole.
namespace {
bool WindowLeftAt800x600(int& width, int& height) {
  width = 800;
  height = 600;
  return true;
}
}  // namespace

TEST_F(GlRender, FullScreenInAWindowSmallerThanTheDesktopFitsItFromTheFirstFrame) {
  int desktopWidth = 0, desktopHeight = 0;
  ASSERT_TRUE(Orvik::Platform::Window::GetDisplaySize(desktopWidth, desktopHeight));
  ASSERT_GT(desktopWidth, 800);
  mContext.Window().PlaceWindowed(0, 0, 800, 600);
  Orvik::Platform::Window::SetSizeSource(WindowLeftAt800x600);
  mContext.Window().PlaceFullscreen();
  int width = 0, height = 0;
  mContext.Window().GetClientSize(width, height);
  EXPECT_EQ(width, 800) << "the platform reports the window, not the desktop";
  EXPECT_EQ(height, 600);
  mContext.Window().GetDrawableSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  Render().Reset(false);
  EXPECT_EQ(Render().mOutputWidth, 800u);
  EXPECT_EQ(Render().mOutputHeight, 600u);
  EXPECT_FLOAT_EQ(Render().mLetterboxX, 0.0f);
  EXPECT_FLOAT_EQ(Render().mLetterboxY, 0.0f);
  // The picture's corners land in the window's, nothing cut off or zoomed.
  BeginPicture();
  DrawQuad(Render(), {0, 0, 64, 64, 0xFF00FF00u});
  DrawQuad(Render(), {1024 - 64, 768 - 64, 64, 64, 0xFFFF0000u});
  Orvik::LetterboxPresenter::Present(Render(), mTarget);
  EXPECT_TRUE(Render().mDevice->FinishFrame(mContext.Window().KeepsPicture())) << "the first frame is drawn";
  ExpectColour(mContext.PixelAt(nullptr, 10, 10), 0, 255, 0);
  ExpectColour(mContext.PixelAt(nullptr, 800 - 10, 600 - 10), 255, 0, 0);
  ExpectColour(mContext.PixelAt(nullptr, 800 - 80, 600 - 80), 51, 102, 153);
  mContext.Window().SwapBuffers();
  // Back to the window and full screen again: the same fit.
  Render().Reset(true);
  mContext.Window().PlaceWindowed(0, 0, 800, 600);
  mContext.Window().PlaceFullscreen();
  Render().Reset(false);
  EXPECT_EQ(Render().mOutputWidth, 800u);
  EXPECT_EQ(Render().mOutputHeight, 600u);
  Orvik::Platform::Window::SetSizeSource(nullptr);
  Render().Reset(true);
  mContext.Window().PlaceWindowed(0, 0, 1024, 768);
}

// A window just placed keeps presenting, whatever it is told: a window
// manager maps and resizes it when it likes, and may not say so. Repeated
// pictures are dropped again once it has settled.
TEST_F(GlRender, APlacedWindowPresentsRepeatedPicturesUntilItSettles) {
  mContext.Window().PlaceWindowed(0, 0, 1024, 768);
  for (int swap = 0; swap < Orvik::Platform::Window::kSettlingSwaps; ++swap) {
    EXPECT_FALSE(mContext.Window().KeepsPicture()) << "swap " << swap;
    mContext.Window().SwapBuffers();
  }
  EXPECT_TRUE(mContext.Window().KeepsPicture());
}

TEST(SystemReport, DescribesTheMachineAndTheDriverInTheLog) {
  Orvik::LogManager log;
  log.OpenDebugWindow();
  TestSupport::GlTestContext context;
  ASSERT_TRUE(context.Ok()) << context.Error();
  const std::string& text = log.mDebugWindow->mText;
  const char* const lines[] = {"Engine Version 0.1\n", "Global memory status...\n", "  Total Physical Memory: ",
                               "Detecting CPU...\n", "  Vendor: ", "Operating System...\n", "  Type: Linux\n",
                               "Adapter...\n", "  Description: ", "  MaxTextureWidth: "};
  std::size_t at = 0;
  for (const char* line : lines) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line;
    at = found;
  }
  EXPECT_EQ(text.find("  Total Physical Memory: 0.00 MB"), std::string::npos);
  EXPECT_NE(text.find("  Description: " + context.Render().mDevice->GetRenderer()), std::string::npos);
}

}  // namespace

namespace {

// Making or freeing a texture while quads wait in the batch must not change
// what they sample: a red texture drawn around each event stays red.
enum class TextureEvent { CreatedMidBatch, CreatedBetweenScenes, FreedWhileBatched };

class GlTextureBinding : public GlRender, public testing::WithParamInterface<TextureEvent> {};

TEST_P(GlTextureBinding, NextDrawsSampleWhatTheyAskFor) {
  const std::vector<uint8_t> red = {255, 0, 0, 255};
  Texture* redTexture = MakeTexture(1, 1, red);
  Texture* doomed = MakeTexture(1, 1, red);
  BeginPicture();
  switch (GetParam()) {
    case TextureEvent::CreatedMidBatch:
      DrawQuad(Render(), {0, 0, 32, 32, 0xFFFFFFFFu, redTexture});
      MakeTexture(1, 1, {0, 255, 0, 255});
      DrawQuad(Render(), {32, 0, 32, 32, 0xFFFFFFFFu, redTexture});
      break;
    case TextureEvent::CreatedBetweenScenes:
      DrawQuad(Render(), {0, 0, 32, 32, 0xFFFFFFFFu, redTexture});
      Render().EndScene();
      MakeTexture(1, 1, {0, 255, 0, 255});
      Render().BeginScene(mTarget);  // clears: the red texture draws first here
      DrawQuad(Render(), {0, 0, 64, 32, 0xFFFFFFFFu, redTexture});
      break;
    case TextureEvent::FreedWhileBatched:
      DrawQuad(Render(), {0, 0, 32, 32, 0xFFFFFFFFu, doomed});
      DrawQuad(Render(), {32, 0, 32, 32, 0xFFFFFFFFu, doomed});
      doomed->Release();
      // Drawing "no texture" after the free shows the vertex colour.
      DrawQuad(Render(), {64, 0, 32, 32, 0xFF0000FFu});
      break;
  }
  Render().EndScene();
  ExpectColour(mContext.PixelAt(mTarget, 16, 16), 255, 0, 0);
  ExpectColour(mContext.PixelAt(mTarget, 48, 16), 255, 0, 0);
  if (GetParam() == TextureEvent::FreedWhileBatched) ExpectColour(mContext.PixelAt(mTarget, 80, 16), 0, 0, 255);
}

std::string TextureEventName(const testing::TestParamInfo<TextureEvent>& info) {
  static const char* const kNames[] = {"CreatedMidBatch", "CreatedBetweenScenes", "FreedWhileBatched"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(RenderSystem, GlTextureBinding,
                         testing::Values(TextureEvent::CreatedMidBatch, TextureEvent::CreatedBetweenScenes,
                                         TextureEvent::FreedWhileBatched),
                         TextureEventName);

}  // namespace

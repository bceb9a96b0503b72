// Each frame draws only where its pixels can differ from the last frame's;
// the picture and the window it is shown in must hold exactly what drawing
// the frame whole would make. Every case plays a few frames; after each, the
// same frame is drawn again whole and both read-backs must match byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GlGraphicsDevice.h"
#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderData.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "engine/util/Rect.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GlTestContext.h"

using Orvik::RenderData;
using Orvik::Texture;
using Box = Orvik::Platform::FrameDamage::Box;

namespace {

constexpr uint32_t kRed = 0xFFE01010u;
constexpr uint32_t kGreen = 0xC010E010u;  // partly transparent
constexpr uint32_t kBlue = 0xFF1010E0u;

class PartialRedraw;

// What one frame draws into the picture; frame counts from 0.
using Scene = std::function<void(PartialRedraw&, int frame)>;

class PartialRedraw : public testing::Test {
 public:
  Orvik::RenderSystem& Render() { return mContext.Render(); }
  Orvik::Platform::GlGraphicsDevice& Device() {
    return static_cast<Orvik::Platform::GlGraphicsDevice&>(*Render().mDevice);
  }

  void Square(float x, float y, float size, uint32_t colour, Texture* texture = nullptr,
              int32_t blend = RenderData::kBlendAlpha) {
    RenderData data(4);
    data.SetData(0, x, y + size, 0.5f, 0, 1);
    data.SetData(1, x + size, y + size, 0.5f, 1, 1);
    data.SetData(2, x + size, y, 0.5f, 1, 0);
    data.SetData(3, x, y, 0.5f, 0, 0);
    for (unsigned i = 0; i < 4; ++i) data.mVertexData[i].diffuse = colour;
    data.mTexture = texture;
    data.mBlendMode = blend;
    Render().Draw(&data);
  }
  // A picture with detail in it, so that a wrong pixel shows.
  Texture* Checker() {
    if (mChecker) return mChecker;
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &rgba[(y * 64 + x) * 4];
        p[0] = static_cast<uint8_t>(x * 4);
        p[1] = static_cast<uint8_t>(y * 4);
        p[2] = ((x / 8 + y / 8) % 2) ? 230 : 20;
        p[3] = static_cast<uint8_t>(128 + x);
      }
    mOwnedChecker = std::make_unique<Texture>(Render().mDevice.get());
    mOwnedChecker->CreateFromPixels(64, 64, rgba.data());
    mChecker = mOwnedChecker.get();
    return mChecker;
  }
  // Opaque everywhere: drawn without blending.
  Texture* Wall() {
    if (mWall) return mWall;
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = static_cast<uint8_t>(i % 251);
      rgba[i + 1] = 90;
      rgba[i + 2] = static_cast<uint8_t>(i / 128);
      rgba[i + 3] = 255;
    }
    mOwnedWall = std::make_unique<Texture>(Render().mDevice.get());
    mOwnedWall->CreateFromPixels(32, 32, rgba.data());
    mWall = mOwnedWall.get();
    return mWall;
  }
  // Opaque with detail on its left half and round its hole, clear or
  // see-through on the right: drawn blended, it hides what lies under its
  // opaque part only.
  Texture* Cutout() {
    if (mCutout) return mCutout;
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &rgba[(y * 64 + x) * 4];
        p[0] = static_cast<uint8_t>(x * 4);
        p[1] = static_cast<uint8_t>(200 - y * 3);
        p[2] = ((x / 4 + y / 4) % 2) ? 220 : 30;
        const bool hole = x >= 10 && x < 18 && y >= 10 && y < 18;
        p[3] = x < 32 && !hole ? 255 : static_cast<uint8_t>(x % 3 == 0 ? 0 : 90 + x);
      }
    mOwnedCutout = std::make_unique<Texture>(Render().mDevice.get());
    mOwnedCutout->CreateFromPixels(64, 64, rgba.data());
    mCutout = mOwnedCutout.get();
    return mCutout;
  }
  // A soft round puff, see-through at its rim.
  Texture* Puff() {
    if (mPuff) return mPuff;
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        uint8_t* p = &rgba[(y * 32 + x) * 4];
        const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
        const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy) / 256.0f);
        p[0] = static_cast<uint8_t>(200 + x);
        p[1] = static_cast<uint8_t>(180 + y);
        p[2] = 150;
        p[3] = static_cast<uint8_t>(255.0f * fall);
      }
    mOwnedPuff = std::make_unique<Texture>(Render().mDevice.get());
    mOwnedPuff->CreateFromPixels(32, 32, rgba.data());
    mPuff = mOwnedPuff.get();
    return mPuff;
  }
  Texture* Layer() {
    if (!mLayer) mLayer = Render().mTextureManager->CreateRenderTexture("Layer");
    return mLayer;
  }

  // Draws the frame as the game does, through the picture and the
  // letterboxed present (or straight into the window), and presents it.
  void Draw(const Scene& scene, int frame, bool mayRepeat) {
    Render().BeginFrame();
    if (mBeforePicture) mBeforePicture(*this, frame);
    Render().BeginScene(mStraight ? nullptr : mPicture);
    scene(*this, frame);
    if (mStraight) {
      // A cursor over the picture.
      Square(static_cast<float>(300 + 7 * frame), 200.0f, 30.0f, kBlue);
      Render().EndScene();
    } else {
      Orvik::LetterboxPresenter::Present(Render(), mPicture);
    }
    Render().mDevice->FinishFrame(mayRepeat);
    mContext.Window().SwapBuffers();
  }
  std::vector<uint8_t> Picture() { return mContext.Read(mStraight ? nullptr : mPicture, 0, 0, 1024, 768); }
  std::vector<uint8_t> Window() { return mContext.Read(nullptr, 0, 0, 1024, 768); }

  // Plays the frames changing only what changed, each checked against the
  // same frame drawn whole.
  void Play(const Scene& scene, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      Draw(scene, frame, true);
      const std::vector<uint8_t> picture = Picture();
      const std::vector<uint8_t> window = Window();
      std::vector<Box> rects;
      mPartial.push_back(Device().GetLastDamage(mStraight ? 0 : mPicture->GetDeviceTexture(), rects));
      mRects.push_back(rects);
      Draw(scene, frame, false);
      ASSERT_EQ(picture.size(), 1024u * 768u * 4u);
      ExpectSame(picture, Picture(), "picture", frame);
      ExpectSame(window, Window(), "window", frame);
    }
  }
  static void ExpectSame(const std::vector<uint8_t>& partial, const std::vector<uint8_t>& whole, const char* what,
                         int frame) {
    ASSERT_EQ(partial.size(), whole.size());
    for (std::size_t i = 0; i < partial.size(); ++i) {
      if (partial[i] == whole[i]) continue;
      const std::size_t pixel = i / 4;
      ADD_FAILURE() << what << " of frame " << frame << " differs first at (" << pixel % 1024 << ", " << pixel / 1024
                    << "): " << int(partial[i]) << " drawn in part, " << int(whole[i]) << " drawn whole";
      return;
    }
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(mContext.Ok()) << mContext.Error();
    Render().mClearColour = Orvik::Colour(0.0f, 0.1f, 0.2f, 0.0f);
    mPicture = Render().mTextureManager->CreateRenderTexture("RenderTexture");
    ASSERT_NE(mPicture, nullptr);
    ASSERT_TRUE(Render().mDevice->GetPartialRedraw());
  }

 public:
  TestSupport::AssertionRecorder mReports;
  TestSupport::GlTestContext mContext;
  std::unique_ptr<Texture> mOwnedChecker;
  std::unique_ptr<Texture> mOwnedWall;
  std::unique_ptr<Texture> mOwnedCutout;
  std::unique_ptr<Texture> mOwnedPuff;
  Texture* mPicture = nullptr;
  Texture* mChecker = nullptr;
  Texture* mLayer = nullptr;
  Texture* mWall = nullptr;
  Texture* mCutout = nullptr;
  Texture* mPuff = nullptr;
  bool mStraight = false;
  Scene mBeforePicture;
  std::vector<bool> mPartial;  // per frame played: drawn in part
  std::vector<std::vector<Box>> mRects;
};

struct Case {
  const char* name;
  Scene scene;
  int frames = 4;
  bool straight = false;  // drawn straight into the window, with a cursor
  Scene beforePicture;    // drawn into another target first
};

// A still background of textured and plain quads everything else moves over.
void Background(PartialRedraw& t) {
  t.Square(0, 0, 500, 0xFF305070u);
  for (int i = 0; i < 6; ++i) t.Square(40.0f + 90.0f * i, 300.0f, 64.0f, 0xFFFFFFFFu, t.Checker());
}

const Case kCases[] = {
    {"ASquareMoves",
     [](PartialRedraw& t, int frame) {
       Background(t);
       t.Square(100.0f + 13.0f * frame, 280.0f, 50.0f, kGreen);
     },
     4, false, {}},
    {"OverlappingSquaresSwapTheirOrder",
     [](PartialRedraw& t, int frame) {
       Background(t);
       const bool redFirst = frame % 2 == 0;
       t.Square(200, 100, 80, redFirst ? kRed : kGreen);
       t.Square(240, 140, 80, redFirst ? kGreen : kRed);
     },
     4, false, {}},
    {"ASquareComesAndGoes",
     [](PartialRedraw& t, int frame) {
       Background(t);
       if (frame % 2) t.Square(600, 600, 100, kGreen, t.Checker());
       t.Square(650, 650, 40, kRed);
     },
     4, false, {}},
    {"AColourChanges",
     [](PartialRedraw& t, int frame) {
       Background(t);
       t.Square(300, 320, 60, frame % 2 ? kRed : kBlue, nullptr, RenderData::kBlendAdd);
     },
     4, false, {}},
    {"TheClearIsAllThatIsDrawn", [](PartialRedraw&, int) {}, 3, false, {}},
    {"AScissoredListScrolls",
     [](PartialRedraw& t, int frame) {
       Background(t);
       const Orvik::Rect clip(100, 100, 300, 200);
       t.Render().SetScissor(&clip);
       for (int i = 0; i < 5; ++i) t.Square(90.0f, 60.0f + 40.0f * i + 9.0f * frame, 30.0f, kRed, t.Checker());
       t.Render().SetScissor(nullptr);
       t.Square(120.0f + 5.0f * frame, 150.0f, 20.0f, kGreen);
     },
     4, false, {}},
    {"ALineMoves",
     [](PartialRedraw& t, int frame) {
       Background(t);
       t.Render().DrawLine(10.0f, 10.0f + 20.0f * frame, 700.0f, 400.0f - 30.0f * frame, 0xFFFFFF00u);
     },
     4, false, {}},
    {"ATextureIsMadeAgainWithOtherPixels", [](PartialRedraw& t, int) { Background(t); }, 4, false,
     [](PartialRedraw& t, int frame) {
       if (frame == 0) return;
       // Most likely under the same device name.
       t.Checker()->Release();
       std::vector<uint8_t> rgba(64 * 64 * 4, static_cast<uint8_t>(40 * frame));
       t.mChecker->CreateFromPixels(64, 64, rgba.data());
     }},
    {"ALayerSampledInPartChangesInPart",
     [](PartialRedraw& t, int) {
       Background(t);
       // The layer shown small and flipped, and again whole.
       RenderData data(4);
       data.SetData(0, 520, 700, 0.5f, 0, 0);
       data.SetData(1, 1000, 700, 0.5f, 1, 0);
       data.SetData(2, 1000, 340, 0.5f, 1, 1);
       data.SetData(3, 520, 340, 0.5f, 0, 1);
       data.mTexture = t.Layer();
       t.Render().Draw(&data);
       t.Square(600, 20, 300, 0xFFFFFFFFu, t.Layer());
     },
     5, false,
     [](PartialRedraw& t, int frame) {
       t.Render().BeginScene(t.Layer());
       Background(t);
       if (frame != 2) t.Square(700.0f + 20.0f * frame, 100.0f, 40.0f, kRed);
       t.Render().EndScene();
     }},
    {"ALayerDrawnOnlyNowAndThen",
     [](PartialRedraw& t, int) {
       Background(t);
       t.Square(100, 400, 256, 0xFFFFFFFFu, t.Layer());
     },
     5, false,
     [](PartialRedraw& t, int frame) {
       if (frame % 2) return;
       t.Render().BeginScene(t.Layer());
       t.Square(10.0f * frame, 0.0f, 100.0f, kRed);
       t.Render().EndScene();
     }},
    {"AMoveHalfUnderAnOpaqueWall",
     [](PartialRedraw& t, int frame) {
       Background(t);
       t.Square(380.0f + 25.0f * frame, 120.0f, 60.0f, kGreen, t.Checker());
       t.Square(400, 100, 100, 0xFFFFFFFFu, t.Wall());
       // Over the wall, changing too.
       t.Square(430.0f, 130.0f + 4.0f * frame, 20.0f, kRed);
     },
     5, false, {}},
    {"MovesUnderAPictureOpaqueInPart",
     [](PartialRedraw& t, int frame) {
       Background(t);
       // Under the picture at its own size, at two and a half times, and
       // mirrored, each sampled linearly; and under a plain opaque square
       // drawn blended.
       for (int i = 0; i < 3; ++i)
         t.Square(60.0f + 250.0f * i + 9.0f * frame, 40.0f + 3.0f * frame, 70.0f, i % 2 ? kRed : kGreen, t.Checker());
       t.Square(50.0f, 30.0f, 64.0f, 0xFFFFFFFFu, t.Cutout());
       t.Square(300.0f, 30.0f, 160.0f, 0xFFFFFFFFu, t.Cutout());
       RenderData mirrored(4);
       mirrored.SetData(0, 560, 190, 0.5f, 1, 1);
       mirrored.SetData(1, 720, 190, 0.5f, 0, 1);
       mirrored.SetData(2, 720, 30, 0.5f, 0, 0);
       mirrored.SetData(3, 560, 30, 0.5f, 1, 0);
       for (unsigned i = 0; i < 4; ++i) mirrored.mVertexData[i].diffuse = 0xFFFFFFFFu;
       mirrored.mTexture = t.Cutout();
       t.Render().Draw(&mirrored);
       t.Square(800.0f, 40.0f, 80.0f, 0xFFE0C040u);
       t.Square(790.0f + 11.0f * frame, 60.0f, 30.0f, kGreen, t.Checker());
       t.Square(820.0f, 50.0f, 40.0f, 0xFF40C0E0u);
     },
     5, false, {}},
    {"AConcaveQuadMoves",
     [](PartialRedraw& t, int frame) {
       Background(t);
       // Dented at its second corner: the triangle on the diagonal from the
       // first to the third reaches past the outline, as a warped mesh's
       // cell does.
       const float dx = 30.0f * frame;
       RenderData data(4);
       data.SetData(0, 300 + dx, 100, 0.5f, 0, 0);
       data.SetData(1, 270 + dx, 150, 0.5f, 1, 0);
       data.SetData(2, 300 + dx, 200, 0.5f, 1, 1);
       data.SetData(3, 200 + dx, 150, 0.5f, 0, 1);
       data.mTexture = t.Checker();
       t.Render().Draw(&data);
     },
     4, false, {}},
    {"AMoveUnderATurnedOpaqueWall",
     [](PartialRedraw& t, int frame) {
       Background(t);
       t.Square(330.0f + 17.0f * frame, 140.0f, 70.0f, kGreen, t.Checker());
       // The wall turned a little: only what lies wholly inside it is hidden.
       RenderData data(4);
       data.SetData(0, 310, 260, 0.5f, 0, 1);
       data.SetData(1, 470, 235, 0.5f, 1, 1);
       data.SetData(2, 450, 95, 0.5f, 1, 0);
       data.SetData(3, 290, 120, 0.5f, 0, 0);
       for (unsigned i = 0; i < 4; ++i) data.mVertexData[i].diffuse = 0xFFFFFFFFu;
       data.mTexture = t.Wall();
       t.Render().Draw(&data);
       t.Square(400.0f, 150.0f + 6.0f * frame, 16.0f, kRed);
     },
     5, false, {}},
    {"ChangesScatteredPastTheRectangles",
     [](PartialRedraw& t, int frame) {
       Background(t);
       // More small changes far apart than a frame takes rectangles: they
       // are gathered on coarser cells.
       for (int i = 0; i < 90; ++i)
         t.Square(static_cast<float>(17 + (i * 373) % 990) + 3.0f * frame, static_cast<float>(11 + (i * 211) % 740),
                  6.0f, i % 2 ? kGreen : kRed, i % 3 ? nullptr : t.Checker());
     },
     4, false, {}},
    {"ABatchReachingSomeRectanglesWhileTheVertexStoreFills",
     [](PartialRedraw& t, int frame) {
       Background(t);
       // Away from the rest, a pile that grows by a different count each
       // frame: what the frames upload before the batch below keeps changing.
       for (int i = 0; i < 40 + 97 * frame; ++i) t.Square(700.0f, 600.0f, 20.0f, 0x10FFFFFFu);
       // One still batch of see-through quads over three changing places,
       // the middle one (in the rectangles' order) missing its last quad:
       // every place draws the batch whole, from one upload that now and
       // then meets the end of the vertex store.
       for (int i = 0; i < 900; ++i)
         t.Square(90.0f + static_cast<float>(i % 7), 90.0f, 110.0f, 0x18FFFFFFu - static_cast<uint32_t>(i % 5) * 0x00202000u,
                  t.Checker());
       RenderData strip(4);
       strip.SetData(0, 95, 205, 0.5f, 0, 1);
       strip.SetData(1, 125, 205, 0.5f, 1, 1);
       strip.SetData(2, 125, 95, 0.5f, 1, 0);
       strip.SetData(3, 95, 95, 0.5f, 0, 0);
       for (unsigned i = 0; i < 4; ++i) strip.mVertexData[i].diffuse = 0xC0FF2020u;
       strip.mTexture = t.Checker();
       t.Render().Draw(&strip);
       const float dx = 2.0f * static_cast<float>(frame);
       t.Square(100.0f + dx, 100.0f, 8.0f, kRed);
       t.Square(170.0f + dx, 140.0f, 8.0f, kBlue);
       t.Square(100.0f + dx, 180.0f, 8.0f, kRed);
     },
     12, false, {}},
    {"DustDriftingOffThePictureInOneBatch",
     [](PartialRedraw& t, int frame) {
       Background(t);
       // A particle system's puffs: one batch of faint sprites, shrunk from
       // their texture and at fractional places, drifting left, some across
       // the picture's edge.
       uint32_t state = 12345u;
       const auto next = [&state](float below) {
         state = state * 1664525u + 1013904223u;
         return below * static_cast<float>(state >> 8) / 16777216.0f;
       };
       for (int i = 0; i < 48; ++i) {
         const float size = 12.0f + next(18.0f);
         const float x = 300.0f - next(360.0f) - 3.7f * static_cast<float>(frame) * (1.0f + next(1.0f));
         const float y = 470.0f + next(110.0f) + 0.6f * static_cast<float>(frame);
         const auto alpha = static_cast<uint32_t>(16.0f + next(160.0f));
         t.Square(x, y, size, alpha << 24 | 0x00CFBB98u, t.Puff());
       }
     },
     30, true, {}},
    {"StraightIntoTheWindowUnderACursor",
     [](PartialRedraw& t, int frame) {
       Background(t);
       t.Square(100.0f + 13.0f * frame, 280.0f, 50.0f, kGreen);
     },
     4, true, {}},
};

class PartialRedrawCase : public PartialRedraw, public testing::WithParamInterface<Case> {};

TEST_P(PartialRedrawCase, MakesThePixelsOfAWholeRedraw) {
  const Case& c = GetParam();
  mStraight = c.straight;
  mBeforePicture = c.beforePicture;
  Play(c.scene, c.frames);
  // Past the first frame, each one was drawn in part.
  for (std::size_t frame = 1; frame < mPartial.size(); ++frame) EXPECT_TRUE(mPartial[frame]) << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(RenderSystem, PartialRedrawCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A small thing that moves redraws about its old and new place, not the
// screen.
TEST_F(PartialRedraw, AMovingSquareRedrawsLittleMoreThanWhereItWasAndIs) {
  Play(kCases[0].scene, 3);
  ASSERT_TRUE(mPartial[2]);
  ASSERT_FALSE(mRects[2].empty());
  long area = 0;
  Box all = mRects[2][0];
  for (const Box& rect : mRects[2]) {
    area += rect.Area();
    all = Box{std::min(all.left, rect.left), std::min(all.top, rect.top), std::max(all.right, rect.right),
              std::max(all.bottom, rect.bottom)};
  }
  // The square was at x 113..163 and is at 126..176, y 280..330.
  EXPECT_LE(all.left, 113);
  EXPECT_GE(all.right, 176);
  EXPECT_LE(all.top, 280);
  EXPECT_GE(all.bottom, 330);
  EXPECT_LE(area, 2L * 64L * 64L);
}

// What moves under an unchanged opaque picture does not show there.
TEST_F(PartialRedraw, AMoveUnderAnOpaqueWallRedrawsNothingUnderIt) {
  const auto hidden = [](PartialRedraw& t, int frame) {
    Background(t);
    t.Square(410.0f + 10.0f * frame, 110.0f, 40.0f, kGreen, t.Checker());
    t.Square(400, 100, 100, 0xFFFFFFFFu, t.Wall());
  };
  Play(hidden, 3);
  ASSERT_TRUE(mPartial[2]);
  EXPECT_TRUE(mRects[2].empty());
}

// A picture drawn blended hides what moves under its opaque part, and
// only there.
TEST_F(PartialRedraw, AMoveUnderTheOpaquePartOfAPictureRedrawsOnlyWhereItShows) {
  const auto under = [](PartialRedraw& t, int frame) {
    Background(t);
    // The picture at 400..656: opaque left of x 528 but for a hole at
    // 440..472, y 140..172.
    t.Square(412.0f + 4.0f * frame, 110.0f, 100.0f, kGreen, t.Checker());
    t.Square(400.0f, 100.0f, 256.0f, 0xFFFFFFFFu, t.Cutout());
  };
  Play(under, 3);
  ASSERT_TRUE(mPartial[2]);
  ASSERT_FALSE(mRects[2].empty()) << "the hole shows the move";
  long area = 0;
  for (const Box& rect : mRects[2]) {
    area += rect.Area();
    EXPECT_TRUE(rect.right > 432 && rect.left < 480 && rect.bottom > 132 && rect.top < 180)
        << "a rectangle away from the hole: " << rect.left << ", " << rect.top << " to " << rect.right << ", "
        << rect.bottom;
  }
  // The move spans about 110 x 100 pixels; the hole and the texels that
  // filtering and the blocks of opacity take round it, about 64 x 64.
  EXPECT_LE(area, 72L * 72L);
}

TEST_F(PartialRedraw, NothingSeenChangedRedrawsNothing) {
  // Only a square outside the picture moves.
  const auto outside = [](PartialRedraw& t, int frame) {
    Background(t);
    t.Square(2000.0f + static_cast<float>(frame), 0.0f, 50.0f, kRed);
  };
  Play(outside, 2);
  Draw(outside, 3, true);
  std::vector<Box> rects;
  EXPECT_TRUE(Device().GetLastDamage(mPicture->GetDeviceTexture(), rects));
  EXPECT_TRUE(rects.empty());
}

// A mode switch, a window shown again, or anyone asking: the next frame is
// drawn whole.
TEST_F(PartialRedraw, AResetOrARequestDrawsTheNextFrameWhole) {
  const auto moving = [](PartialRedraw& t, int frame) { t.Square(10.0f * frame, 0.0f, 20.0f, kRed); };
  std::vector<Box> rects;
  const unsigned picture = mPicture->GetDeviceTexture();
  for (const auto& ask : std::vector<std::function<void()>>{[&] { Render().Reset(true); },
                                                           [&] { Render().mDevice->RedrawAll(); }}) {
    Draw(moving, 0, true);
    Draw(moving, 1, true);
    EXPECT_TRUE(Device().GetLastDamage(picture, rects));
    ask();
    Draw(moving, 2, true);
    EXPECT_FALSE(Device().GetLastDamage(picture, rects));
  }
}

// Drawn whole, the device draws everything every frame, as it did before.
TEST_F(PartialRedraw, OffDrawsEveryFrameWhole) {
  Render().mDevice->SetPartialRedraw(false);
  const auto moving = [](PartialRedraw& t, int frame) { t.Square(10.0f * frame, 0.0f, 20.0f, kRed); };
  const auto before = Render().mDevice->GetRedrawCount();
  for (int frame = 0; frame < 3; ++frame) Draw(moving, frame, true);
  std::vector<Box> rects;
  EXPECT_FALSE(Device().GetLastDamage(mPicture->GetDeviceTexture(), rects));
  EXPECT_EQ(Render().mDevice->GetRedrawCount().drawn, before.drawn);
  EXPECT_TRUE(TestSupport::NearRgb(mContext.PixelAt(mPicture, 25, 5), {224, 16, 16, 255}, 1));
  Render().mDevice->SetPartialRedraw(true);
}

}  // namespace

// The changed rectangles never overlap: each draw is replayed into every
// rectangle it reaches, so a blended draw would be blended twice where two
// meet. Scattered changes past the most rectangles a frame takes are joined
// in pairs, and a joined box can reach over a third.
TEST(FrameDamageRectangles, NeverOverlapWhenJoinedPastTheMost) {
  using Damage = Orvik::Platform::FrameDamage;
  std::vector<Box> rects;
  std::vector<uint8_t> grid;
  for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    std::vector<Damage::Shape> shapes;
    uint32_t state = seed;
    const auto next = [&state](uint32_t below) {
      state = state * 1664525u + 1013904223u;
      return static_cast<int>((state >> 8) % below);
    };
    // Small changes far apart, a few larger ones among them.
    for (int i = 0; i < 70; ++i) {
      const int x = next(1000), y = next(740), w = 2 + next(i % 10 ? 6 : 120), h = 2 + next(i % 10 ? 6 : 90);
      shapes.push_back(Damage::Shape{Box{x, y, x + w, y + h}});
    }
    Damage::Gather(shapes, 1024, 768, Damage::kMostRects, rects, grid);
    ASSERT_LE(rects.size(), Damage::kMostRects);
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const Box& a = rects[i];
        const Box& b = rects[j];
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            << "seed " << seed << ": (" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom << ") and ("
            << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
      }
    // Every change on the target is inside some rectangle.
    for (const Damage::Shape& shape : shapes)
      for (int y = shape.box.top; y < std::min(shape.box.bottom, 768); y += 7)
        for (int x = shape.box.left; x < std::min(shape.box.right, 1024); x += 7)
          EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const Box& r) {
            return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
          })) << "seed " << seed << ": (" << x << ", " << y << ") left out";
  }
}

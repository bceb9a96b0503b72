// The layer cache on real OpenGL: a scene of still and moving layers drawn
// frame after frame with the cache and without it must read back the same
// bytes, through the cases that make the cache's picture inexact or stale:
// partly transparent still layers stacked over something moving under the
// picture, a still layer over a moving one drawn before it, a record that
// held still long enough to join and then changes, and a still layer that
// changes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/LayerCache.h"
#include "engine/render/RenderData.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StillLayer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GlTestContext.h"

using Orvik::RenderData;
using Orvik::Texture;

namespace {

using Picture = std::vector<uint8_t>;

void DrawQuad(Orvik::RenderSystem& render, float x, float y, float w, float h, uint32_t colour,
              Texture* texture = nullptr) {
  RenderData data(4);
  data.SetData(0, x, y + h, 0.5f, 0, 1);
  data.SetData(1, x + w, y + h, 0.5f, 1, 1);
  data.SetData(2, x + w, y, 0.5f, 1, 0);
  data.SetData(3, x, y, 0.5f, 0, 0);
  for (unsigned i = 0; i < 4; ++i) data.mVertexData[i].diffuse = colour;
  data.mTexture = texture;
  render.Draw(&data);
}

std::string FirstDifference(const Picture& a, const Picture& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      const std::size_t pixel = i / 4;
      return "at (" + std::to_string(pixel % 1024) + ", " + std::to_string(pixel / 1024) + "): " +
             std::to_string(a[i]) + " against " + std::to_string(b[i]);
    }
  return "none";
}

class LayerCacheScene : public testing::Test {
 protected:
  using Scene = std::function<void(Orvik::RenderSystem&, int)>;

  void SetUp() override {
    ASSERT_TRUE(mContext.Ok()) << mContext.Error();
    Render().mClearColour = Orvik::Colour(0.1f, 0.2f, 0.3f, 0.0f);
    mTarget = Render().mTextureManager->CreateRenderTexture("RenderTexture");
    ASSERT_NE(mTarget, nullptr);
    // A sprite with a soft edge: opaque middle, half and quarter alpha rims.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool rim = x == 0 || y == 0 || x == 3 || y == 3;
        const uint8_t alpha = !rim ? 255 : (x + y) % 2 ? 128 : 64;
        rgba.insert(rgba.end(), {static_cast<uint8_t>(60 * x), 200, static_cast<uint8_t>(50 * y), alpha});
      }
    mSprite = std::make_unique<Texture>(Render().mDevice.get());
    ASSERT_TRUE(mSprite->CreateFromPixels(4, 4, rgba.data()));
  }
  Orvik::RenderSystem& Render() { return mContext.Render(); }

  // Frames 0 to count - 1 of the scene with the cache on or off; the
  // pictures at `looks` (all frames when empty).
  std::vector<Picture> Play(const Scene& scene, bool cached, int count, const std::vector<int>& looks = {}) {
    Orvik::LayerCache cache;
    cache.mEnabled = cached;
    cache.mPromoteAfter = 5;
    mUsed.clear();
    std::vector<Picture> pictures;
    for (int frame = 0; frame < count; ++frame) {
      Render().BeginFrame();
      Render().BeginScene(mTarget);
      Render().BeginLayers(&cache);
      scene(Render(), frame);
      Render().EndLayers();
      Render().EndScene();
      Render().mDevice->FinishFrame(false);
      if (!looks.empty() && std::find(looks.begin(), looks.end(), frame) == looks.end()) continue;
      mUsed.push_back(cache.mUsedLastFrame);
      pictures.push_back(mContext.Read(mTarget, 0, 0, 1024, 768));
    }
    mCompositions = cache.mCompositions;
    return pictures;
  }

  // Every frame's picture the same both ways, and the cache used in some.
  void ExpectSameBothWays(const Scene& scene, int count) {
    const std::vector<Picture> uncached = Play(scene, false, count);
    const std::vector<Picture> cached = Play(scene, true, count);
    ASSERT_EQ(cached.size(), uncached.size());
    for (std::size_t frame = 0; frame < cached.size(); ++frame) {
      ASSERT_EQ(cached[frame].size(), 1024u * 768u * 4u);
      EXPECT_TRUE(cached[frame] == uncached[frame])
          << "frame " << frame << ": " << FirstDifference(cached[frame], uncached[frame]);
    }
    EXPECT_GT(mCompositions, 0u);
    EXPECT_TRUE(std::find(mUsed.begin(), mUsed.end(), true) != mUsed.end()) << "the picture was never used";
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GlTestContext mContext;
  Texture* mTarget = nullptr;
  std::unique_ptr<Texture> mSprite;
  std::vector<bool> mUsed;
  unsigned mCompositions = 0;
};

// Water changes under a ground with a gap; over the gap lie a half and a
// quarter transparent still layer on top of each other, and a soft-edged
// sprite scaled over both: composed ahead, such pixels would round
// differently, so they must come out as drawn layer by layer.
TEST_F(LayerCacheScene, StackedTransparentLayersOverChangingWaterAreExact) {
  const auto scene = [this](Orvik::RenderSystem& render, int frame) {
    // Water, and a float on it, in place but of another colour each frame
    // (the picture keeps the places of what lies under it).
    DrawQuad(render, 0, 400, 1024, 200, 0xFF2050A0u + static_cast<uint32_t>(frame * 3));
    DrawQuad(render, 300, 420, 80, 60, 0xFFE0E0E0u - static_cast<uint32_t>(frame * 0x050505));
    {
      Orvik::StillLayer still;
      DrawQuad(render, 0, 0, 1024, 400, 0xFF408030u);    // ground above the water
      DrawQuad(render, 0, 600, 1024, 168, 0xFF604020u);  // and below it
      DrawQuad(render, 200, 350, 400, 150, 0x80C0A040u);  // a bridge's shadow
      DrawQuad(render, 250, 380, 300, 160, 0x40FFFFFFu);  // mist over it
      DrawQuad(render, 280, 390, 123, 77, 0xFFFFFFFFu, mSprite.get());  // scaled: soft edges
      DrawQuad(render, 700, 100, 4, 4, 0xFFFFFFFFu, mSprite.get());     // 1:1, over the ground only
    }
    DrawQuad(render, 100 + frame * 5.0f, 200, 40, 40, 0xC0FF2020u);  // a bird over everything
  };
  ExpectSameBothWays(scene, 14);
}

// A still layer drawn after a moving one that it overlaps stays above it.
TEST_F(LayerCacheScene, StillLayerOverAMovingOneKeepsItsPlace) {
  const auto scene = [this](Orvik::RenderSystem& render, int frame) {
    {
      Orvik::StillLayer still;
      DrawQuad(render, 0, 0, 1024, 768, 0xFF305070u);
    }
    DrawQuad(render, 400 + frame * 20.0f, 300, 60, 60, 0xFFFF0000u);  // passes under the post
    {
      Orvik::StillLayer still;
      DrawQuad(render, 480, 250, 40, 200, 0xFF00FF00u, mSprite.get());  // a post
      DrawQuad(render, 700, 500, 60, 60, 0xA00000FFu);                  // apart from it all
    }
  };
  ExpectSameBothWays(scene, 12);
}

// Unmarked records that hold still join the picture after a while; one that
// then changes (a counter) must show its new look at once, and a marked one
// that changes (a tile set) too.
TEST_F(LayerCacheScene, RecordsThatChangeAreNeverShownStale) {
  const auto scene = [this](Orvik::RenderSystem& render, int frame) {
    {
      Orvik::StillLayer still;
      DrawQuad(render, 0, 0, 1024, 768, 0xFF203040u);
      // A tile set at frame 15.
      DrawQuad(render, 64, 64, 64, 64, frame < 15 ? 0xFF808080u : 0xFFC08040u);
    }
    // A panel that never changes and a counter that changes at frame 10.
    DrawQuad(render, 500, 600, 300, 100, 0xE0101010u);
    DrawQuad(render, 520, 620, 40, 40, frame < 10 ? 0xFFFFFF00u : 0xFF00FFFFu, mSprite.get());
    DrawQuad(render, 10 + frame * 9.0f, 10, 30, 30, 0xFFFFFFFFu);  // something moving, apart
  };
  ExpectSameBothWays(scene, 24);
  // The panel and the counter joined and the tile changed: composed again.
  EXPECT_GE(mCompositions, 2u);
}

// A frame whose still layers are the same as the last one's draws them from
// the picture without composing it again.
TEST_F(LayerCacheScene, IsComposedOnceWhileNothingStillChanges) {
  const auto scene = [](Orvik::RenderSystem& render, int frame) {
    {
      Orvik::StillLayer still;
      DrawQuad(render, 0, 0, 1024, 768, 0xFF203040u);
      DrawQuad(render, 100, 100, 300, 200, 0x80FF8000u);
    }
    DrawQuad(render, frame * 11.0f, 500, 50, 50, 0xFFFFFFFFu);
  };
  const std::vector<Picture> pictures = Play(scene, true, 30, {29});
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(mUsed[0]);
  EXPECT_EQ(mCompositions, 1u);
}

}  // namespace

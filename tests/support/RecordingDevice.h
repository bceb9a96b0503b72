/*
 * The setters for texture, blend, filter and address keep the latest value and count the call. A
 * draw then copies those values and the target into a new record, so a state has to be set before
 * the draw it is meant for. Draws, clears and destroyed names pile up in call order, and nothing
 * here empties them.
 */
#pragma once
// A graphics device that draws nothing and records what it was asked: each
// draw with the states in force, and every texture with its pixels. The
// render system's batching runs against it without a GPU.
#include <map>
#include <vector>

#include "engine/platform/GraphicsDevice.h"

namespace TestSupport {

class RecordingDevice : public Orvik::Platform::GraphicsDevice {
 public:
  // Holds the states as they were at the draw; setting others later leaves it unchanged.
  struct DrawCall {
    bool mLines = false;
    unsigned mCount = 0;  // quads or lines
    unsigned mTexture = 0;
    unsigned mTarget = 0;
    Blend mBlend = Blend::Alpha;
    Filter mFilter = Filter::Linear;
    Address mAddress = Address::Wrap;
    std::vector<Orvik::RenderVertex> mVertices;
  };
  struct TextureRecord {
    int mWidth = 0;
    int mHeight = 0;
    // Set by CreateRenderTarget; SetRenderTarget refuses a nonzero name without it.
    bool mRenderTarget = false;
    std::vector<uint8_t> mPixels;  // RGBA, rows from the top
  };

  // With ready false only IsReady changes: creating and drawing still record.
  explicit RecordingDevice(bool ready = true) : mReady(ready) {}

  bool IsReady() const override { return mReady; }
  unsigned CreateTexture(int width, int height, const uint8_t* rgba) override;
  unsigned CreateRenderTarget(int width, int height) override;
  void DestroyTexture(unsigned texture) override;
  int GetMaxTextureSize() const override { return mMaxTextureSize; }

  void SetFixedStates() override { ++mFixedStateCalls; }
  // Setting the same value again counts too, so redundant changes show up in mStateCalls.
  void SetTexture(unsigned texture) override { mTexture = texture; ++mStateCalls; }
  void SetBlend(Blend blend) override { mBlend = blend; ++mStateCalls; }
  void SetFilter(Filter filter) override { mFilter = filter; ++mStateCalls; }
  void SetAddress(Address address) override { mAddress = address; ++mStateCalls; }
  // On false the earlier target stays; neither outcome adds to mStateCalls.
  bool SetRenderTarget(unsigned texture) override;
  void SetProjection(const float*) override {}
  void Clear(uint32_t argb) override { mClears.push_back(argb); }
  void DrawQuads(const Orvik::RenderVertex* vertices, unsigned quadCount) override;
  void DrawLines(const Orvik::RenderVertex* vertices, unsigned lineCount) override;
  bool ReadPixels(unsigned, int, int, int, int, std::vector<uint8_t>&) override { return false; }
  std::string GetVendor() const override { return "recording"; }
  std::string GetRenderer() const override { return "recording"; }
  std::string GetVersion() const override { return "0"; }

  bool mReady = true;
  // Only reported: CreateTexture accepts larger sizes.
  int mMaxTextureSize = 8192;
  unsigned mTexture = 0;
  unsigned mTarget = 0;
  Blend mBlend = Blend::Alpha;
  Filter mFilter = Filter::Linear;
  Address mAddress = Address::Wrap;
  int mStateCalls = 0;
  int mFixedStateCalls = 0;
  std::vector<uint32_t> mClears;
  std::vector<DrawCall> mDraws;
  std::map<unsigned, TextureRecord> mTextures;  // live textures
  std::vector<unsigned> mDestroyed;

 private:
  void Record(bool lines, const Orvik::RenderVertex* vertices, unsigned count, unsigned vertexCount);
  // Starts at 1 because 0 means a failed creation; destroying a texture does not free its name for
  // reuse.
  unsigned mNextTexture = 1;
};

}  // namespace TestSupport

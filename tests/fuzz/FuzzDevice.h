#pragma once
// A graphics device that draws nothing and keeps nothing but the sizes of
// its textures: fuzz runs go through millions of inputs, so nothing may
// pile up from one to the next.
#include <map>

#include "engine/platform/GraphicsDevice.h"
#include "engine/render/ImageFile.h"

namespace Fuzz {

class FuzzDevice : public Orvik::Platform::GraphicsDevice {
 public:
  bool IsReady() const override { return true; }
  unsigned CreateTexture(int width, int height, const uint8_t*) override {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 0;
    mTextures[mNext] = true;
    return mNext++;
  }
  unsigned CreateRenderTarget(int width, int height) override { return CreateTexture(width, height, nullptr); }
  void DestroyTexture(unsigned texture) override { mTextures.erase(texture); }
  // The game's own bound, so that every picture the game would decode is
  // decoded here too.
  int GetMaxTextureSize() const override { return kMaxSide; }
  void SetFixedStates() override {}
  void SetTexture(unsigned) override {}
  void SetBlend(Blend) override {}
  void SetFilter(Filter) override {}
  void SetAddress(Address) override {}
  bool SetRenderTarget(unsigned) override { return true; }
  void SetProjection(const float*) override {}
  void Clear(uint32_t) override {}
  void DrawQuads(const Orvik::RenderVertex*, unsigned) override {}
  void DrawLines(const Orvik::RenderVertex*, unsigned) override {}
  bool ReadPixels(unsigned, int, int, int, int, std::vector<uint8_t>&) override { return false; }
  std::string GetVendor() const override { return "fuzz"; }
  std::string GetRenderer() const override { return "fuzz"; }
  std::string GetVersion() const override { return "0"; }

  static constexpr int kMaxSide = Orvik::ImageFile::kMaxSide;

 private:
  std::map<unsigned, bool> mTextures;
  unsigned mNext = 1;
};

}  // namespace Fuzz

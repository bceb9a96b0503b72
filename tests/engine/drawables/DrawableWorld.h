#pragma once
// What a drawable needs around it, made in a temporary data folder: the
// log (read back through its debug window), the file system, a render
// system and the sprite manager. The render system draws either on a
// recording device (exact vertices, no GPU) or on the offscreen OpenGL
// context (pixels read back).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/TempDir.h"

namespace TestSupport {

// A 64 x 64 image of four 32 x 32 quarters: red top left, green top right,
// blue bottom left, white bottom right.
inline std::string QuarterPng() {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool right = x >= 32;
      const bool bottom = y >= 32;
      if (!right && !bottom) rgba.insert(rgba.end(), {255, 0, 0, 255});
      if (right && !bottom) rgba.insert(rgba.end(), {0, 255, 0, 255});
      if (!right && bottom) rgba.insert(rgba.end(), {0, 0, 255, 255});
      if (right && bottom) rgba.insert(rgba.end(), {255, 255, 255, 255});
    }
  }
  return EncodePng(64, 64, rgba);
}

class DrawableWorld {
 public:
  // With gl false the render system draws on a recording device.
  explicit DrawableWorld(bool gl = false) : mFiles(mDir.Path().string()) {
    mLog.OpenDebugWindow();
    if (gl) {
      mGl = std::make_unique<GlTestContext>();
    } else {
      auto device = std::make_unique<RecordingDevice>();
      mDevice = device.get();
      mOwnRender = std::make_unique<Orvik::RenderSystem>(std::move(device), nullptr, 1024u, 768u, true);
    }
    mSprites = std::make_unique<Orvik::SpriteManager>();
  }

  ~DrawableWorld() { mSprites.reset(); }

  Orvik::RenderSystem& Render() { return mGl ? mGl->Render() : *mOwnRender; }
  Orvik::SpriteManager& Sprites() { return *mSprites; }
  GlTestContext& Gl() { return *mGl; }
  RecordingDevice& Device() { return *mDevice; }

  void Write(const std::string& name, const std::string& bytes) { mDir.Write(name, bytes); }
  bool Logged(const std::string& line) const {
    return mLog.mDebugWindow->mText.find(line + "\n") != std::string::npos;
  }
  std::size_t LoadedTextures() const { return Orvik::_GetTextureManager()->mTextures.size(); }

  AssertionRecorder mReports;
  TempDir mDir;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;

 private:
  std::unique_ptr<GlTestContext> mGl;
  RecordingDevice* mDevice = nullptr;
  std::unique_ptr<Orvik::RenderSystem> mOwnRender;
  std::unique_ptr<Orvik::SpriteManager> mSprites;
};

}  // namespace TestSupport

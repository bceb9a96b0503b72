#include "tests/support/GlTestContext.h"

#include <cstdlib>

#include "engine/render/Texture.h"

namespace TestSupport {

GlTestContext::GlTestContext(int width, int height, bool windowed) {
  // Tests never need a display; the offscreen driver renders through EGL.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  mWindow = Orvik::Platform::Window::Create("test", width, height);
  if (!mWindow) {
    mError = Orvik::Platform::Window::LastError();
    return;
  }
  mRender = std::make_unique<Orvik::RenderSystem>(mWindow.get(), 1024u, 768u, windowed);
  if (!mRender->IsUsable()) mError = "graphics device not ready";
}

GlTestContext::~GlTestContext() {
  mRender.reset();
  mWindow.reset();
}

std::vector<uint8_t> GlTestContext::Read(Orvik::Texture* target, int x, int y, int width, int height) {
  std::vector<uint8_t> rgba;
  if (mRender) mRender->mDevice->ReadPixels(target ? target->mDeviceTexture : 0, x, y, width, height, rgba);
  return rgba;
}

Rgba GlTestContext::PixelAt(Orvik::Texture* target, int x, int y) {
  const std::vector<uint8_t> p = Read(target, x, y, 1, 1);
  if (p.size() < 4) return {-1, -1, -1, -1};
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace TestSupport

#include "tests/support/GlTestContext.h"

#include <cstdlib>

#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Texture.h"

namespace TestSupport {

namespace {
// One window per process, kept to the end: destroying the last GL window
// unloads the driver, and leak reports from an unloaded driver can no longer
// be told apart from ours. A global pointer keeps it reachable.
Orvik::Platform::Window* gWindow = nullptr;
}  // namespace

GlTestContext::GlTestContext(int width, int height, bool windowed) {
  // Tests never need a display; the offscreen driver renders through EGL.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!gWindow) gWindow = Orvik::Platform::Window::Create("test", width, height).release();
  if (!gWindow) {
    mError = Orvik::Platform::Window::LastError();
    return;
  }
  // A test that ran a whole application in between left its own context
  // current, or none.
  gWindow->MakeCurrent();
  // Pictures are read back, never watched: no frame waits for the display.
  gWindow->SetFramePacing(false);
  int clientWidth = 0;
  int clientHeight = 0;
  gWindow->GetClientSize(clientWidth, clientHeight);
  if (clientWidth != width || clientHeight != height) gWindow->PlaceWindowed(0, 0, width, height);
  mWindow = gWindow;
  // As the application does: the system report, then the device.
  Orvik::Platform::SystemInfo::LogSystemInfo();
  mRender = std::make_unique<Orvik::RenderSystem>(std::make_unique<Orvik::Platform::GlGraphicsDevice>(mWindow),
                                                  mWindow, 1024u, 768u, windowed);
  if (!mRender->IsUsable()) mError = "graphics device not ready";
}

GlTestContext::~GlTestContext() { mRender.reset(); }

std::vector<uint8_t> GlTestContext::Read(Orvik::Texture* target, int x, int y, int width, int height) {
  std::vector<uint8_t> rgba;
  if (mRender) mRender->mDevice->ReadPixels(target ? target->GetDeviceTexture() : 0, x, y, width, height, rgba);
  return rgba;
}

Rgba GlTestContext::PixelAt(Orvik::Texture* target, int x, int y) {
  const std::vector<uint8_t> p = Read(target, x, y, 1, 1);
  if (p.size() < 4) return {-1, -1, -1, -1};
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace TestSupport

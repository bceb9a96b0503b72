#pragma once
// A hidden window on the offscreen video driver with its OpenGL context and
// a render system drawing on it, for tests that read pixels back. The window
// is made once per process and kept; each context has its own render system.
// Processes share nothing, so tests run in parallel safely.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace TestSupport {

struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 0;
};

class GlTestContext {
 public:
  GlTestContext(int width = 1024, int height = 768, bool windowed = true);
  ~GlTestContext();

  // False when no window or GL context could be made; the reason is in Error.
  bool Ok() const { return mRender && mRender->IsUsable(); }
  const std::string& Error() const { return mError; }

  Orvik::Platform::Window& Window() { return *mWindow; }
  Orvik::RenderSystem& Render() { return *mRender; }

  // One pixel of a render texture (or of the back buffer for null), counted
  // from the top left of the picture.
  Rgba PixelAt(Orvik::Texture* target, int x, int y);
  std::vector<uint8_t> Read(Orvik::Texture* target, int x, int y, int width, int height);

 private:
  Orvik::Platform::Window* mWindow = nullptr;  // shared by the whole process
  std::unique_ptr<Orvik::RenderSystem> mRender;
  std::string mError;
};

}  // namespace TestSupport

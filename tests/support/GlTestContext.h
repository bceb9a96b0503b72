#pragma once
// A hidden window on the offscreen video driver with its OpenGL context and
// a render system drawing on it, for tests that read pixels back. The window
// is made once per process and kept; each context has its own render system.
// Processes share nothing, so tests run in parallel safely.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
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

inline void PrintTo(const Rgba& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Colour only, within a tolerance: the render target may keep no alpha of
// its own, and filtered or JPEG art is only close to its source.
inline bool NearRgb(const Rgba& a, const Rgba& b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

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

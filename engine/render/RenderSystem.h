#pragma once
#include "engine/util/Colour.h"
#include "engine/util/Singleton.h"

namespace Orvik {
namespace Platform { class Window; }

class RenderSystem : public Singleton<RenderSystem> {
 public:
  RenderSystem(Platform::Window* window, unsigned width, unsigned height, bool windowed);
  bool BeginFrame();
  void Present();
  void Reset(bool windowed);
  bool IsValid() const { return mWindow != nullptr; }

  Platform::Window* mWindow = nullptr;
  bool mWindowed = true;
  bool mDeviceLost = false;
  unsigned mWidth = 0;
  unsigned mHeight = 0;
  Colour mClearColour{0.0f, 0.3f, 0.6f, 0.0f};
};

inline RenderSystem* _GetRenderSystem() {
  return Singleton<RenderSystem>::Get("Orvik.dll", "Source\\Render\\RenderSystem", 20, "RenderSystem");
}

}  // namespace Orvik

#include "engine/render/RenderSystem.h"

#include "engine/platform/Window.h"

namespace Orvik {

RenderSystem::RenderSystem(Platform::Window* window, unsigned width, unsigned height, bool windowed)
    : mWindow(window), mWindowed(windowed), mWidth(width), mHeight(height) {}

bool RenderSystem::BeginFrame() { return true; }

void RenderSystem::Present() {
  if (mWindow) mWindow->SwapBuffers();
}

void RenderSystem::Reset(bool windowed) { mWindowed = windowed; }

}  // namespace Orvik

/*
 * Builds the screen in order: heap, search path, window, then the device and render system over
 * that window. A failed window ends construction early.
 */
#include "bench/support/BenchScreen.h"

#include <cstdio>

#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/HugePageHeap.h"

BenchScreen::BenchScreen(const char* title) {
  Orvik::Platform::HugePageHeap::Prepare();
  mFiles.AddSearchPath(MEDIA_DIR);
  mWindow = Orvik::Platform::Window::Create(title, 1024, 768);
  if (!mWindow) {
    std::fprintf(stderr, "window: %s\n", Orvik::Platform::Window::LastError().c_str());
    return;
  }
  auto device = std::make_unique<Orvik::Platform::GlGraphicsDevice>(mWindow.get());
  // Kept before the move below empties device.
  mGl = device.get();
  mRender = std::make_unique<Orvik::RenderSystem>(std::move(device), mWindow.get(), 1024u, 768u, true);
}

bool BenchScreen::Ready() const {
  // mRender is null without a window, so this test comes first.
  if (!mWindow) return false;
  if (!mRender->IsUsable()) {
    std::fprintf(stderr, "no OpenGL device\n");
    return false;
  }
  return true;
}

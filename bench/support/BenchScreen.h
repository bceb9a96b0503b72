#pragma once
// The 1024 x 768 window, GL device and render system the game's benchmarks
// draw into, over the demo data, with the heap prepared as the game
// prepares it before its first pictures (without that, every picture's
// first touch faults page by page).
#include <memory>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

class BenchScreen {
 public:
  explicit BenchScreen(const char* title);
  // False, said on stderr, without a window or a usable OpenGL device.
  bool Ready() const;

  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles{"."};
  std::unique_ptr<Orvik::Platform::Window> mWindow;
  Orvik::Platform::GraphicsDevice* mGl = nullptr;  // the render system's
  std::unique_ptr<Orvik::RenderSystem> mRender;
};

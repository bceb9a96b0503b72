#pragma once
// How a window's pictures reach the screen, and what its back buffer holds
// afterwards: a frame may then draw only what changed into it. A swap
// leaves the back buffer undefined unless the window system says how old
// its picture is (buffer age). The offscreen driver draws into a single
// buffer that a swap leaves as it was. Under GLX without buffer age, the
// changed rectangles are copied to the window (copy-sub-buffer), which
// keeps the back buffer ours between frames; a software renderer's swap
// is such a copy of the whole window anyway.
#include <cstddef>
#include <string>

#include "engine/platform/FrameDamage.h"

namespace Orvik::Platform {

class SurfacePresenter {
 public:
  enum class Kind {
    Swap,         // the back buffer is undefined after a present
    SingleBuffer, // a present leaves it as it was
    BufferAge,    // the window system says how old its picture is
    CopyRegions,  // presents copy rectangles of it to the window
  };

  // Looks at the context current on this thread; videoDriver is SDL's.
  void Detect(const std::string& videoDriver);
  Kind GetKind() const { return mKind; }
  // How many presents ago the back buffer held the picture it holds now:
  // 1 for the last one, 0 when unknown. On the context's thread.
  int BackBufferAge() const;
  // Copies the rectangles (drawable pixels from the top-left corner) of
  // the back buffer to the window; for CopyRegions only.
  void Copy(const FrameDamage::Box* rects, std::size_t count, int drawableWidth, int drawableHeight) const;

 private:
  Kind mKind = Kind::Swap;
  void* mDisplay = nullptr;       // X display or EGL display
  unsigned long mDrawable = 0;    // GLX drawable
  void* mSurface = nullptr;       // EGL surface
  bool mEgl = false;
};

}  // namespace Orvik::Platform

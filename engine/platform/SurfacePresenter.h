#pragma once
// How a window's pictures reach the screen, and what its back buffer holds
// afterwards: a frame may then draw only what changed into it. A swap
// leaves the back buffer undefined unless the window system says how old
// its picture is (buffer age). The offscreen driver draws into a single
// buffer that a swap leaves as it was. Under GLX without buffer age, the
// box around what changed is copied to the window (copy-sub-buffer),
// which keeps the back buffer ours between frames; a software renderer's
// swap is such a copy of the whole window anyway. VERDALIA_PRESENT (copy, age
// or swap) asks for one way where the window system offers it.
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
  static const char* Name(Kind kind);
  // What GLX offers of the two, in words for the log.
  static std::string GlxOffers(bool age, bool copy);

  // Looks at the context current on this thread; videoDriver is SDL's.
  // Logs the way chosen and what the window system offered.
  void Detect(const std::string& videoDriver);
  Kind GetKind() const { return mKind; }
  // How many presents ago the back buffer held the picture it holds now:
  // 1 for the last one, 0 when unknown. On the context's thread.
  int BackBufferAge() const;
  // Copies the box around the rectangles (pixels from the top-left corner
  // of a back buffer of bufferWidth x bufferHeight, clamped to it) to the
  // window, in one round trip to the server; for CopyRegions only. False
  // when the server refused it.
  bool Copy(const FrameDamage::Box* rects, std::size_t count, int bufferWidth, int bufferHeight);
  // A present that swapped: the driver takes the window's size again for the
  // next frame, and what the back buffer then holds is unknown.
  void Swapped() { mSwappedLast = true; }
  // Presents swap whole frames from now on: copies failed.
  void FallBack();

 private:
  Kind Offered(const std::string& videoDriver);

  Kind mKind = Kind::Swap;
  bool mSwappedLast = true;
  void* mDisplay = nullptr;       // X display or EGL display
  unsigned long mDrawable = 0;    // GLX drawable
  void* mSurface = nullptr;       // EGL surface
  bool mEgl = false;
  bool mCopyOffered = false;
  bool mAgeOffered = false;
  std::string mOffers;  // what the window system offers, for the log
};

}  // namespace Orvik::Platform

#include "engine/platform/SurfacePresenter.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>
#include <cstdlib>

#include "engine/log/LogManager.h"
#include "engine/platform/XWindowSystem.h"

namespace Orvik::Platform {

const char* SurfacePresenter::Name(Kind kind) {
  switch (kind) {
    case Kind::Swap: return "swap";
    case Kind::SingleBuffer: return "single buffer";
    case Kind::BufferAge: return "age";
    case Kind::CopyRegions: return "copy";
  }
  return "?";
}

void SurfacePresenter::Detect(const std::string& videoDriver) {
  const Kind offered = Offered(videoDriver);
  mKind = offered;
  // Every run's log says how it presents and why: what is drawn, and how
  // fast, hangs on it.
  const char* asked = std::getenv("VERDALIA_PRESENT");
  if (!asked || !*asked) {
    LogManager::LogAlways("Presenting by %s: %s", Name(mKind), mOffers.c_str());
    return;
  }
  const std::string want = asked;
  if (want == "swap") {
    mKind = Kind::Swap;
  } else if (want == "copy" && mCopyOffered) {
    mKind = Kind::CopyRegions;
  } else if (want == "age" && mAgeOffered) {
    mKind = Kind::BufferAge;
  } else {
    LogManager::LogAlways("VERDALIA_PRESENT=%s is not offered here (%s); presenting by %s", asked, mOffers.c_str(),
                          Name(mKind));
    return;
  }
  LogManager::LogAlways("Presenting by %s, as VERDALIA_PRESENT asks (%s)", Name(mKind), mOffers.c_str());
}

SurfacePresenter::Kind SurfacePresenter::Offered(const std::string& videoDriver) {
  // SDL's offscreen windows are EGL pbuffers: one buffer, never swapped.
  if (videoDriver == "offscreen") {
    mOffers = "the offscreen driver draws into one buffer";
    return Kind::SingleBuffer;
  }
  if (videoDriver == "x11") {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display && drawable && glXGetCurrentContext()) {
      mDisplay = display;
      mDrawable = drawable;
      // What the display offers, not only what the client library knows:
      // a software renderer's client lists buffer age and reports 0.
      const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
      const std::string list = extensions ? extensions : "";
      const auto has = [&list](const char* name) {
        return (" " + list + " ").find(std::string(" ") + name + " ") != std::string::npos;
      };
      mAgeOffered = has("GLX_EXT_buffer_age");
      mCopyOffered = has("GLX_MESA_copy_sub_buffer");
      mOffers = GlxOffers(mAgeOffered, mCopyOffered);
      if (mAgeOffered) return Kind::BufferAge;
      return mCopyOffered ? Kind::CopyRegions : Kind::Swap;
    }
  }
  // Elsewhere (Wayland, or X11 through EGL) SDL draws through EGL.
  mOffers = "the driver offers no buffer age";
  if (!epoxy_has_egl()) return Kind::Swap;
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return Kind::Swap;
  mEgl = true;
  mDisplay = display;
  mSurface = surface;
  mAgeOffered = epoxy_has_egl_extension(display, "EGL_EXT_buffer_age");
  mOffers = mAgeOffered ? "EGL offers buffer age" : "EGL offers no buffer age";
  return mAgeOffered ? Kind::BufferAge : Kind::Swap;
}

std::string SurfacePresenter::GlxOffers(bool age, bool copy) {
  if (age && copy) return "GLX offers buffer age and copy-sub-buffer";
  if (age) return "GLX offers buffer age but no copy-sub-buffer";
  if (copy) return "GLX offers copy-sub-buffer but no buffer age";
  return "GLX offers neither buffer age nor copy-sub-buffer";
}

int SurfacePresenter::BackBufferAge() const {
  switch (mKind) {
    case Kind::Swap: return 0;
    case Kind::SingleBuffer: return 1;
    case Kind::CopyRegions: return mSwappedLast ? 0 : 1;
    case Kind::BufferAge: break;
  }
  if (mEgl) {
    EGLint age = 0;
    if (!eglQuerySurface(static_cast<EGLDisplay>(mDisplay), static_cast<EGLSurface>(mSurface), EGL_BUFFER_AGE_EXT,
                         &age))
      return 0;
    return std::max(0, static_cast<int>(age));
  }
  unsigned int age = 0;
  glXQueryDrawable(static_cast<Display*>(mDisplay), mDrawable, GLX_BACK_BUFFER_AGE_EXT, &age);
  return static_cast<int>(age);
}

bool SurfacePresenter::Copy(const FrameDamage::Box* rects, std::size_t count, int bufferWidth, int bufferHeight) {
  if (mKind != Kind::CopyRegions) return false;
  // One copy of the box around them all: Mesa waits for the server after
  // every copy it puts through shared memory, and on a busy machine those
  // round trips cost more than the pixels between the rectangles. The box
  // is never more than a swap would copy.
  FrameDamage::Box box{bufferWidth, bufferHeight, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    if (rects[i].Empty()) continue;
    box = FrameDamage::Box{std::min(box.left, rects[i].left), std::min(box.top, rects[i].top),
                           std::max(box.right, rects[i].right), std::max(box.bottom, rects[i].bottom)};
  }
  box = FrameDamage::Box{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, bufferWidth),
                         std::min(box.bottom, bufferHeight)};
  mSwappedLast = false;
  if (box.Empty()) return true;
  auto* display = static_cast<Display*>(mDisplay);
  XWindowSystem::BeginPresent();
  // GLX counts rows from the bottom of the back buffer.
  glXCopySubBufferMESA(display, mDrawable, box.left, bufferHeight - box.bottom, box.right - box.left,
                       box.bottom - box.top);
  // The next frame draws into the back buffer the copy read from.
  glFinish();
  // A refused copy is answered by the time a round trip after it returns;
  // a copy through shared memory made one already.
  if (LastKnownRequestProcessed(display) + 1 != NextRequest(display)) XSync(display, False);
  return XWindowSystem::EndPresent();
}

void SurfacePresenter::FallBack() {
  if (mKind == Kind::Swap) return;
  LogManager::LogAlways("Presenting by %s failed: whole frames are swapped from now on", Name(mKind));
  mKind = Kind::Swap;
}

}  // namespace Orvik::Platform

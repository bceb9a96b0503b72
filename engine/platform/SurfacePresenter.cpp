#include "engine/platform/SurfacePresenter.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>

namespace Orvik::Platform {

void SurfacePresenter::Detect(const std::string& videoDriver) {
  mKind = Kind::Swap;
  if (videoDriver == "offscreen") {
    // SDL's offscreen windows are EGL pbuffers: one buffer, never swapped.
    mKind = Kind::SingleBuffer;
    return;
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
      const auto has = [&list](const char* name) { return (" " + list + " ").find(std::string(" ") + name + " ") !=
                                                          std::string::npos; };
      if (has("GLX_EXT_buffer_age")) {
        mKind = Kind::BufferAge;
      } else if (has("GLX_MESA_copy_sub_buffer")) {
        mKind = Kind::CopyRegions;
      }
      return;
    }
  }
  // Elsewhere (Wayland, or X11 through EGL) SDL draws through EGL.
  if (!epoxy_has_egl()) return;
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return;
  mEgl = true;
  mDisplay = display;
  mSurface = surface;
  if (epoxy_has_egl_extension(display, "EGL_EXT_buffer_age")) mKind = Kind::BufferAge;
}

int SurfacePresenter::BackBufferAge() const {
  switch (mKind) {
    case Kind::Swap: return 0;
    case Kind::SingleBuffer:
    case Kind::CopyRegions: return 1;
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

void SurfacePresenter::Copy(const FrameDamage::Box* rects, std::size_t count, int drawableWidth,
                            int drawableHeight) const {
  if (mKind != Kind::CopyRegions) return;
  auto* display = static_cast<Display*>(mDisplay);
  for (std::size_t i = 0; i < count; ++i) {
    const FrameDamage::Box box{std::max(rects[i].left, 0), std::max(rects[i].top, 0),
                               std::min(rects[i].right, drawableWidth), std::min(rects[i].bottom, drawableHeight)};
    if (box.Empty()) continue;
    // GLX counts rows from the bottom.
    glXCopySubBufferMESA(display, mDrawable, box.left, drawableHeight - box.bottom, box.right - box.left,
                         box.bottom - box.top);
  }
  // The next frame draws into the back buffer the copies read from.
  glFinish();
}

}  // namespace Orvik::Platform

#include "engine/platform/XWindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/log/LogManager.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#endif

namespace Orvik::Platform {

namespace {
std::atomic<int> gErrors{0};
}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

std::atomic<unsigned long> gWatched{0};  // the game window's X id
std::atomic<bool> gLost{false};
std::atomic<bool> gLostTold{false};
std::atomic<bool> gConnectionLost{false};
std::atomic<XWindowSystem::Ending> gEnding{nullptr};
std::atomic<std::thread::id> gWindowThread{};
// The connections whose loss returns to the caller (SDL's and our own).
constexpr int kAdoptedMost = 4;
std::atomic<Display*> gAdopted[kAdoptedMost] = {};
thread_local bool tPresenting = false;
thread_local bool tPresentFailed = false;
// Asking about a window that may be gone: its error is an answer.
thread_local bool tProbing = false;

struct Native {
  Display* display = nullptr;  // SDL's connection
  ::Window window = 0;
};

bool NativeOf(SDL_Window* window, Native& native) {
  if (!window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  native.display = info.info.x11.display;
  native.window = info.info.x11.window;
  return native.display && native.window;
}

bool Adopted(Display* display) {
  for (const auto& adopted : gAdopted)
    if (adopted.load() == display) return true;
  return false;
}

// Xlib ends the process once the handler of a lost connection returns,
// unless the connection has an exit handler: this one returns instead.
// Xlib keeps the display locked for the end it expected; let go, the other
// threads' requests on it fail at once instead of waiting for ever.
void ReturnFromLostConnection(Display* display, void*) { XUnlockDisplay(display); }

void Adopt(Display* display) {
  if (!display || Adopted(display)) return;
  for (auto& slot : gAdopted) {
    Display* empty = nullptr;
    if (slot.compare_exchange_strong(empty, display)) {
      XSetIOErrorExitHandler(display, &ReturnFromLostConnection, nullptr);
      return;
    }
  }
}

// A connection of our own for questions about the window: SDL's is read by
// the main thread's event loop while the render thread presents on it.
std::mutex gOwnLock;
Display* OwnDisplay(Display* sdls) {
  static Display* own = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    own = XOpenDisplay(DisplayString(sdls));
    Adopt(own);
  }
  return own;
}

int OnError(Display* display, XErrorEvent* error) {
  if (!tProbing) ++gErrors;
  char text[160] = {};
  XGetErrorText(display, error->error_code, text, sizeof(text));
  const bool ours = error->resourceid != 0 && error->resourceid == gWatched.load(std::memory_order_relaxed);
  const bool gone = ours && (error->error_code == BadWindow || error->error_code == BadDrawable);
  if (tPresenting) tPresentFailed = true;
  LogManager::LogAlways("X error: %s (request %d.%d, resource 0x%lx)%s", text, error->request_code,
                        error->minor_code, error->resourceid,
                        gone        ? ": the game's window is gone"
                        : tPresenting ? ": the present failed"
                        : tProbing    ? ": the window asked about is gone"
                                      : "");
  if (gone) gLost.store(true, std::memory_order_relaxed);
  return 0;
}

// Nothing here may wait for the server. On an adopted connection it
// returns, and the window's thread closes the game once it sees the loss.
int OnConnectionLost(Display* display) {
  if (!gConnectionLost.exchange(true))
    LogManager::LogAlways("X connection to %s lost: the game closes", DisplayString(display));
  if (Adopted(display)) return 0;
  // Xlib would end the process as this returns, with nothing saved.
  if (std::this_thread::get_id() == gWindowThread.load()) {
    if (const XWindowSystem::Ending ending = gEnding.load()) ending();
    std::fflush(nullptr);
    std::_Exit(0);
  }
  XUnlockDisplay(display);
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

void XWindowSystem::Install() {
  gWindowThread = std::this_thread::get_id();
  XSetErrorHandler(&OnError);
  XSetIOErrorHandler(&OnConnectionLost);
}

void XWindowSystem::SetEnding(Ending ending) { gEnding = ending; }

void XWindowSystem::Watch(SDL_Window* window) {
  Native native;
  if (!NativeOf(window, native)) return;
  gWatched.store(native.window, std::memory_order_relaxed);
  gLost.store(false, std::memory_order_relaxed);
  gLostTold.store(false, std::memory_order_relaxed);
  // SDL put its own in front of ours when it opened the display.
  XSetErrorHandler(&OnError);
  Adopt(native.display);
}

void XWindowSystem::Forget(SDL_Window* window) {
  Native native;
  if (NativeOf(window, native)) gWatched.compare_exchange_strong(native.window, 0);
}

bool XWindowSystem::WindowSize(SDL_Window* window, int& width, int& height) {
  Native native;
  if (!NativeOf(window, native)) return false;
  const std::lock_guard<std::mutex> hold(gOwnLock);
  Display* own = OwnDisplay(native.display);
  if (!own) return false;
  // One round trip, where the window's attributes take two.
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(own, native.window, &root, &x, &y, &w, &h, &border, &depth)) return false;
  if (w == 0 || h == 0) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool XWindowSystem::HasWindowManager(SDL_Window* window) {
  Native native;
  if (!NativeOf(window, native)) return false;
  const std::lock_guard<std::mutex> hold(gOwnLock);
  Display* own = OwnDisplay(native.display);
  if (!own) return false;
  const Atom check = XInternAtom(own, "_NET_SUPPORTING_WM_CHECK", False);
  // A window manager names a window of its own on the root, and the same
  // window on itself; a property left by one that has gone names nothing.
  const auto named = [own, check](::Window on, ::Window& out) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    out = 0;
    if (XGetWindowProperty(own, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
      out = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return out != 0;
  };
  ::Window manager = 0, self = 0;
  if (!named(DefaultRootWindow(own), manager)) return false;
  // Asked only when the root names it; an error here is a line in the log,
  // and the answer that no window manager runs.
  tProbing = true;
  const bool alive = named(manager, self) && self == manager;
  tProbing = false;
  return alive;
}

bool XWindowSystem::Cover(SDL_Window* window, int x, int y, int width, int height) {
  Native native;
  if (!NativeOf(window, native) || width <= 0 || height <= 0) return false;
  const std::lock_guard<std::mutex> hold(gOwnLock);
  Display* own = OwnDisplay(native.display);
  if (!own) return false;
  XMoveResizeWindow(own, native.window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XRaiseWindow(own, native.window);
  XSync(own, False);
  return true;
}

bool XWindowSystem::AskFullScreenAtMap(SDL_Window* window, int x, int y, int width, int height) {
  Native native;
  if (!NativeOf(window, native) || width <= 0 || height <= 0) return false;
  const std::lock_guard<std::mutex> hold(gOwnLock);
  Display* own = OwnDisplay(native.display);
  if (!own) return false;
  const Atom state = XInternAtom(own, "_NET_WM_STATE", False);
  Atom fullScreen = XInternAtom(own, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(own, native.window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&fullScreen), 1);
  // A window of one size only is refused full screen by some managers; SDL
  // lifts the limits the same way when it asks for full screen itself.
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  if (hints && XGetWMNormalHints(own, native.window, hints, &supplied)) {
    hints->flags &= ~(PMinSize | PMaxSize);
    XSetWMNormalHints(own, native.window, hints);
  }
  if (hints) XFree(hints);
  XMoveResizeWindow(own, native.window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Done before SDL maps the window on its own connection.
  XSync(own, False);
  return true;
}

void XWindowSystem::BeginPresent() {
  tPresenting = true;
  tPresentFailed = false;
}

bool XWindowSystem::EndPresent() {
  tPresenting = false;
  return !tPresentFailed;
}

XWindowSystem::Mapping XWindowSystem::Map(SDL_Window* window) {
  // A window manager that answers maps a window at once; these looks only
  // bound the wait for one that does not.
  constexpr int kLooks = 50;
  constexpr auto kBetweenLooks = std::chrono::milliseconds(10);
  Native native;
  if (!NativeOf(window, native)) return Mapping::NotOnX;
  // A window that is gone is shown to nobody: the game is closing.
  if (WindowLost()) return Mapping::Asked;
  // Each look is a round trip on our connection, after the map request;
  // the lock is let go between looks for the render thread's questions.
  const auto mapped = [&native](Display* own) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(own, native.window, &attributes) && attributes.map_state != IsUnmapped;
  };
  {
    const std::lock_guard<std::mutex> hold(gOwnLock);
    Display* own = OwnDisplay(native.display);
    if (!own) return Mapping::NotOnX;
    if (mapped(own)) return Mapping::Mapped;
    XMapRaised(own, native.window);
  }
  for (int look = 0; look < kLooks; ++look) {
    {
      const std::lock_guard<std::mutex> hold(gOwnLock);
      if (mapped(OwnDisplay(native.display))) return Mapping::Mapped;
    }
    if (WindowLost()) break;
    std::this_thread::sleep_for(kBetweenLooks);
  }
  LogManager::LogAlways("The window manager has not mapped the window yet: the game goes on without waiting");
  return Mapping::Asked;
}

bool XWindowSystem::Withdraw(SDL_Window* window) {
  Native native;
  if (!NativeOf(window, native)) return false;
  if (WindowLost()) return true;
  const std::lock_guard<std::mutex> hold(gOwnLock);
  Display* own = OwnDisplay(native.display);
  if (!own) return false;
  XWithdrawWindow(own, native.window, DefaultScreen(own));
  XSync(own, False);
  return true;
}

bool XWindowSystem::WindowLost() { return gLost.load(std::memory_order_relaxed) || ConnectionLost(); }

bool XWindowSystem::ConnectionLost() { return gConnectionLost.load(std::memory_order_relaxed); }

bool XWindowSystem::TakeWindowLost() { return WindowLost() && !gLostTold.exchange(true); }

}  // namespace Orvik::Platform

// Mesa's software GLX sizes the window's buffers from the answers of
// XGetGeometry without looking whether the question failed: for a window
// another program has destroyed they are whatever its stack held, and the
// driver allocates and draws buffers of that size (a crash, or worse). This
// definition comes first for every library of the process (the link exports
// it): a question that fails answers zeros, which the driver takes for an
// empty window.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, ::Window* root, int* x, int* y,
                               unsigned int* width, unsigned int* height, unsigned int* border,
                               unsigned int* depth) {
  using Question = Status (*)(Display*, Drawable, ::Window*, int*, int*, unsigned int*, unsigned int*,
                              unsigned int*, unsigned int*);
  static const auto xlibs = reinterpret_cast<Question>(dlsym(RTLD_NEXT, "XGetGeometry"));
  if (root) *root = 0;
  if (x) *x = 0;
  if (y) *y = 0;
  if (width) *width = 0;
  if (height) *height = 0;
  if (border) *border = 0;
  if (depth) *depth = 0;
  return xlibs ? xlibs(display, drawable, root, x, y, width, height, border, depth) : 0;
}

namespace Orvik::Platform {

#else

void XWindowSystem::Install() {}
void XWindowSystem::SetEnding(Ending) {}
void XWindowSystem::Watch(SDL_Window*) {}
void XWindowSystem::Forget(SDL_Window*) {}
bool XWindowSystem::WindowSize(SDL_Window*, int&, int&) { return false; }
bool XWindowSystem::HasWindowManager(SDL_Window*) { return false; }
bool XWindowSystem::Cover(SDL_Window*, int, int, int, int) { return false; }
bool XWindowSystem::AskFullScreenAtMap(SDL_Window*, int, int, int, int) { return false; }
void XWindowSystem::BeginPresent() {}
bool XWindowSystem::EndPresent() { return true; }
XWindowSystem::Mapping XWindowSystem::Map(SDL_Window*) { return Mapping::NotOnX; }
bool XWindowSystem::Withdraw(SDL_Window*) { return false; }
bool XWindowSystem::WindowLost() { return false; }
bool XWindowSystem::ConnectionLost() { return false; }
bool XWindowSystem::TakeWindowLost() { return false; }

#endif

int XWindowSystem::ErrorCount() { return gErrors.load(std::memory_order_relaxed); }

}  // namespace Orvik::Platform

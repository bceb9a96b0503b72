/*
 * Opens a separate Xlib connection and uses it to inspect the screen, collect window events and
 * send input or window requests. Without a connection, the methods give back zero, false or an
 * empty result, or do nothing. Xlib buffers requests, so many methods end in XSync, which returns
 * once the server has handled what was sent; observers sync first to see the newest state. Events
 * on the root need a call that selects them before one that collects them. The protocol error
 * handler is shared by the whole process, so the constructor and destructor swap it in and out.
 */
#include "tests/support/XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <utility>

namespace TestSupport {

namespace {

// What a test asks of a window may meet it gone: that is an answer, not the
// end of the test process. Errors on other connections (the game's, in the
// same process) go to the handler that was there before.
Display* gOwn = nullptr;
// The handler that IgnoreError passes foreign errors to, and the one the destructor puts back.
XErrorHandler gPrevious = nullptr;
// Xlib disregards the value returned here. Once the error is swallowed, the failed call reports
// through its own result, such as the zero from XGetWindowAttributes that GetGeometry turns into
// false.
int IgnoreError(Display* display, XErrorEvent* error) {
  if (display != gOwn && gPrevious) return gPrevious(display, error);
  return 0;
}

// Counts the zero bits below a colour mask's lowest set bit: 0xff0000 gives 16 and 0xff gives 0.
// The test for a nonzero mask keeps an empty one from looping forever.
int Shift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

XDesktop::XDesktop(const char* display) {
  mDisplay = XOpenDisplay(display);
  if (!mDisplay) return;
  gOwn = mDisplay;
  const XErrorHandler previous = XSetErrorHandler(&IgnoreError);
  // A second XDesktop alive at the same time, as in MeetACut, finds IgnoreError already installed.
  // Storing that as the previous handler would make IgnoreError call itself without end for
  // foreign displays.
  if (previous != &IgnoreError) gPrevious = previous;
}

XDesktop::~XDesktop() {
  if (!mDisplay) return;
  // Closed while gOwn and the handler still stand, because closing flushes outstanding requests
  // and their late errors must still be swallowed.
  XCloseDisplay(mDisplay);
  gOwn = nullptr;
  // Put back what came before, unless another has taken over since.
  const XErrorHandler current = XSetErrorHandler(gPrevious);
  // Xlib tells which handler is installed only by replacing it, so a handler that turns out not to
  // be IgnoreError is put straight back.
  if (current != &IgnoreError) XSetErrorHandler(current);
}

// Taken from what Xlib recorded about the screen when connecting, so no request is sent.
int XDesktop::Width() const { return mDisplay ? DisplayWidth(mDisplay, DefaultScreen(mDisplay)) : 0; }

int XDesktop::Height() const { return mDisplay ? DisplayHeight(mDisplay, DefaultScreen(mDisplay)) : 0; }

bool XDesktop::HasWindowManager() {
  if (!mDisplay) return false;
  const Atom check = XInternAtom(mDisplay, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Success alone proves little: for an absent property the call also succeeds, with type None and
  // count 0. Hence the checks for a window type and exactly one item.
  const bool named = XGetWindowProperty(mDisplay, DefaultRootWindow(mDisplay), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return named;
}

void XDesktop::LeaveGoneWindowManagersMark() {
  if (!mDisplay) return;
  const Window root = DefaultRootWindow(mDisplay);
  Window gone = XCreateSimpleWindow(mDisplay, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom check = XInternAtom(mDisplay, "_NET_SUPPORTING_WM_CHECK", False);
  // Xlib takes format 32 data as an array of longs, whatever their size, so a Window can be passed
  // by its address.
  XChangeProperty(mDisplay, root, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&gone), 1);
  // Destroying the window does not touch the root's property, which goes on naming the dead id.
  XDestroyWindow(mDisplay, gone);
  XSync(mDisplay, False);
}

bool XDesktop::WaitForWindowManager(int processFd, Watchdog& watchdog) {
  if (!mDisplay) return false;
  // Selected before the first look, so a change after it arrives as an
  // event.
  XSelectInput(mDisplay, DefaultRootWindow(mDisplay), PropertyChangeMask);
  for (;;) {
    if (HasWindowManager()) return true;
    // The round trip in HasWindowManager can pull events off the socket into Xlib's queue, where
    // poll cannot see them. The queue is therefore emptied and the property read again before
    // sleeping; otherwise the wait could miss the very change it is for.
    if (XPending(mDisplay)) {
      while (XPending(mDisplay)) {
        XEvent event;
        XNextEvent(mDisplay, &event);
      }
      continue;
    }
    // A negative descriptor is skipped by poll and its revents stay 0, so the wait then rests on
    // the connection and the watchdog.
    pollfd fds[2] = {{ConnectionNumber(mDisplay), POLLIN, 0}, {processFd, POLLIN, 0}};
    const int ready = poll(fds, 2, Watchdog::kLookMilliseconds);
    if (ready < 0 && errno != EINTR) return false;
    if (ready == 0 && watchdog.StoodStill()) return HasWindowManager();
    // The process has ended or its descriptor failed. One last look decides, since the property
    // may have been set just before.
    if (fds[1].revents) return HasWindowManager();
    if (fds[0].revents & (POLLERR | POLLHUP)) return false;
  }
}

// Searches depth first from the root, testing a window's own name before its children, and returns
// the first exact match. A window that vanishes during the walk makes its calls return 0 and
// counts as having no name and no children.
unsigned long XDesktop::FindWindow(const std::string& title) {
  if (!mDisplay) return 0;
  // A std::function because the lambda has to call itself by name.
  std::function<Window(Window)> search = [&](Window window) -> Window {
    char* name = nullptr;
    if (XFetchName(mDisplay, window, &name) && name) {
      const bool found = title == name;
      XFree(name);
      if (found) return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(mDisplay, window, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) found = search(children[i]);
      if (children) XFree(children);
    }
    return found;
  };
  return search(DefaultRootWindow(mDisplay));
}

bool XDesktop::GetGeometry(unsigned long window, Geometry& geometry) {
  if (!mDisplay || !window) return false;
  XSync(mDisplay, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(mDisplay, window, &attributes)) return false;
  Window child = 0;
  int x = 0, y = 0;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the client area's origin is translated to the root. With a borderless frame at 100,50 and
  // the client at 1,20 inside it, the result is 101,70.
  if (!XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child)) return false;
  geometry = Geometry{x, y, attributes.width, attributes.height, attributes.map_state == IsViewable};
  return true;
}

void XDesktop::WatchMappedWindows() {
  if (!mDisplay) return;
  // A connection has one event mask per window, so this replaces the PropertyChangeMask set by
  // WaitForWindowManager, and a later wait replaces this one.
  XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
  // Selected before anything the test does next reaches the server.
  XSync(mDisplay, False);
  mTopLevels.clear();
  mMapped.clear();
}

// Replays the queued events in order, keeping the last known place of each top-level window in
// mTopLevels and copying it out when the window is mapped. Created at 0,0 as 640x480, moved to
// 100,50 and then mapped, a window is reported at 100,50 with 640x480; a later move does not alter
// that entry.
std::vector<XDesktop::Mapped> XDesktop::TakeMappedWindows() {
  if (!mDisplay) return {};
  XSync(mDisplay, False);
  while (XPending(mDisplay)) {
    XEvent event;
    XNextEvent(mDisplay, &event);
    switch (event.type) {
      case CreateNotify: {
        const XCreateWindowEvent& e = event.xcreatewindow;
        mTopLevels[e.window] = Mapped{e.window, Geometry{e.x, e.y, e.width, e.height, false}, e.override_redirect != 0};
        break;
      }
      case ConfigureNotify: {
        const XConfigureEvent& e = event.xconfigure;
        // Adds an entry when the window was made before the watch, so its later mapping finds a
        // place here too.
        Mapped& known = mTopLevels[e.window];
        known.window = e.window;
        known.geometry = Geometry{e.x, e.y, e.width, e.height, known.geometry.viewable};
        known.overrideRedirect = e.override_redirect != 0;
        break;
      }
      // A MapNotify carries no position or size, which is why they are gathered from the earlier
      // events.
      case MapNotify: {
        const XMapEvent& e = event.xmap;
        auto it = mTopLevels.find(e.window);
        Mapped mapped{e.window, {}, e.override_redirect != 0};
        if (it != mTopLevels.end()) {
          mapped.geometry = it->second.geometry;
        } else {
          // Made before the watch: where it is now is the best there is.
          XWindowAttributes attributes;
          if (XGetWindowAttributes(mDisplay, e.window, &attributes))
            mapped.geometry = Geometry{attributes.x, attributes.y, attributes.width, attributes.height, false};
        }
        mapped.geometry.viewable = true;
        mMapped.push_back(mapped);
        break;
      }
      case DestroyNotify:
        // The server may give the id to a new window later, which must not inherit this place.
        // Mappings already recorded stay in mMapped.
        mTopLevels.erase(event.xdestroywindow.window);
        break;
      default:
        break;
    }
  }
  // Hands over the list and leaves it empty, so no mapping is reported twice; mTopLevels is kept
  // for the next call.
  return std::exchange(mMapped, {});
}

// Returns width * height * 4 bytes, or an empty vector when the size is not positive or the server
// refuses the read, as it does for a rectangle reaching off the screen.
std::vector<uint8_t> XDesktop::ReadScreen(int x, int y, int width, int height) {
  std::vector<uint8_t> rgba;
  if (!mDisplay || width <= 0 || height <= 0) return rgba;
  XSync(mDisplay, False);
  const int screen = DefaultScreen(mDisplay);
  // Through shared memory where the server offers it: a screen read back
  // every frame through the socket costs more than drawing it.
  XShmSegmentInfo segment{};
  segment.shmid = -1;
  XImage* image = nullptr;
  if (XShmQueryExtension(mDisplay)) {
    image = XShmCreateImage(mDisplay, DefaultVisual(mDisplay, screen), DefaultDepth(mDisplay, screen), ZPixmap,
                            nullptr, &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image) {
      segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
      void* memory = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : nullptr;
      segment.shmaddr = image->data = static_cast<char*>(memory);
      segment.readOnly = False;
      // shmat reports failure as -1 and not as null, hence both tests. Any failure here, such as a
      // server that cannot attach the segment, leaves image null and the plain XGetImage below
      // takes over.
      if (!image->data || image->data == reinterpret_cast<char*>(-1) || !XShmAttach(mDisplay, &segment) ||
          !XShmGetImage(mDisplay, DefaultRootWindow(mDisplay), image, x, y, AllPlanes)) {
        if (image->data && image->data != reinterpret_cast<char*>(-1)) shmdt(image->data);
        // The pixels belong to the segment and not to the heap, so the image must let go of them
        // before it is destroyed.
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
      }
      // Removed now, freed once both sides let it go.
      if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
    }
  }
  const bool shared = image != nullptr;
  if (!image)
    image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return rgba;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  // With masks of eight bits each, the cast to uint8_t below cuts out one channel. For red
  // 0xff0000, green 0xff00 and blue 0xff, the pixel 0x336699 becomes the bytes 0x33, 0x66, 0x99,
  // 255.
  const int red = Shift(image->red_mask), green = Shift(image->green_mask), blue = Shift(image->blue_mask);
  // Pixels of this layout can be read as whole words on a little-endian machine; XGetPixel handles
  // the other layouts, at the cost of a call per pixel.
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int row = 0; row < height; ++row) {
    // Rows are stepped by bytes_per_line, since they may be padded beyond the pixels asked for.
    const char* bytes = image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
    const auto* line = reinterpret_cast<const uint32_t*>(bytes);
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = direct ? line[column] : XGetPixel(image, column, row);
      uint8_t* out = &rgba[(static_cast<std::size_t>(row) * width + column) * 4];
      out[0] = static_cast<uint8_t>(pixel >> red);
      out[1] = static_cast<uint8_t>(pixel >> green);
      out[2] = static_cast<uint8_t>(pixel >> blue);
      out[3] = 255;
    }
  }
  if (shared) {
    XShmDetach(mDisplay, &segment);
    // Has the server carry out the detach before this side unmaps the memory.
    XSync(mDisplay, False);
    shmdt(segment.shmaddr);
    image->data = nullptr;
  }
  XDestroyImage(image);
  return rgba;
}

void XDesktop::PressKeys(const std::vector<std::string>& keys) {
  if (!mDisplay) return;
  std::vector<KeyCode> codes;
  // Only the key's position is looked up, not the modifiers its symbol needs, so a capital letter
  // needs "Shift_L" in the list before it.
  for (const std::string& key : keys) codes.push_back(XKeysymToKeycode(mDisplay, XStringToKeysym(key.c_str())));
  for (KeyCode code : codes) XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(mDisplay, *it, False, CurrentTime);
  XSync(mDisplay, False);
}

void XDesktop::MovePointer(int x, int y) {
  if (!mDisplay) return;
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), x, y, CurrentTime);
  XSync(mDisplay, False);
}

void XDesktop::Click() {
  if (!mDisplay) return;
  XTestFakeButtonEvent(mDisplay, Button1, True, CurrentTime);
  XTestFakeButtonEvent(mDisplay, Button1, False, CurrentTime);
  XSync(mDisplay, False);
}

// Under a window manager the request is normally redirected to it, so the new size may not yet
// hold on return, or may differ from the one asked for.
void XDesktop::Resize(unsigned long window, int width, int height) {
  if (!mDisplay || !window) return;
  XResizeWindow(mDisplay, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(mDisplay, False);
}

unsigned long XDesktop::MakeWindow(int width, int height) {
  if (!mDisplay || width <= 0 || height <= 0) return 0;
  const Window window = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
  XSync(mDisplay, False);
  return window;
}

bool XDesktop::AskGeometryAsALibrary(unsigned long window, GeometryAnswers& answers) {
  using Question = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  // The lookup a library's call goes through: the process's first
  // definition.
  const auto ask = reinterpret_cast<Question>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
  if (!mDisplay || !ask) return false;
  // Starts from the caller's value, so a call that does not fill it in leaves answers.root as it
  // was.
  Window root = answers.root;
  const bool answered = ask(mDisplay, window, &root, &answers.x, &answers.y, &answers.width, &answers.height,
                            &answers.border, &answers.depth) != 0;
  answers.root = root;
  return answered;
}

void XDesktop::Destroy(unsigned long window) {
  if (!mDisplay || !window) return;
  XDestroyWindow(mDisplay, window);
  XSync(mDisplay, False);
}

void XDesktop::KillClient(unsigned long window) {
  if (!mDisplay || !window) return;
  XKillClient(mDisplay, window);
  XSync(mDisplay, False);
}

void XDesktop::AskToClose(unsigned long window) {
  if (!mDisplay || !window) return;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(mDisplay, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // a pager's or a taskbar's request, as the user's
  // Sent to the root with these masks because that is where a window manager listens; with none
  // running, the request has no effect.
  XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XSync(mDisplay, False);
}

void XDesktop::MeetACut() {
  if (!mDisplay) return;
  // A window of this connection's, for another to name it by.
  const Window mark = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
  // The server must know the window before the other connection names it, since requests on two
  // connections have no order between them.
  XSync(mDisplay, False);
  // Connects to DISPLAY's server, so this object must be on that same server for the id to mean
  // the same window.
  XDesktop other;
  other.KillClient(mark);
  // KillClient has synced by now, so the cut is done and this request meets the dead connection.
  // IgnoreError plays no part: lost connections go to Xlib's separate I/O error handler, which by
  // default ends the process.
  XSync(mDisplay, False);
}

}  // namespace TestSupport

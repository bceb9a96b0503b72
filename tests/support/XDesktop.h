#pragma once
// A test's own connection to an X server: what the screen shows, read back
// from the server, and what a player and other programs do to a window
// there (keys through the XTEST extension, a resize, a destroy).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Watchdog.h"

struct _XDisplay;

namespace TestSupport {

class XDesktop {
 public:
  // The display named, or DISPLAY's when null.
  explicit XDesktop(const char* display = nullptr);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  bool Ok() const { return mDisplay != nullptr; }
  int Width() const;
  int Height() const;
  // Whether the root names a window manager's window (one that has gone
  // may have left it named).
  bool HasWindowManager();
  // Leaves the mark a killed window manager leaves: the root names a window
  // of its that is gone.
  void LeaveGoneWindowManagersMark();
  // Waits until a window manager names itself on the root (true) or the
  // process behind the descriptor (a pidfd; none when negative) ends, or
  // the watchdog finds everything standing still.
  bool WaitForWindowManager(int processFd, Watchdog& watchdog);

  // The client window titled title (the window manager's frame around it is
  // not it), 0 when there is none.
  unsigned long FindWindow(const std::string& title);
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;  // the client area on the screen
    bool viewable = false;
    bool operator==(const Geometry&) const = default;
  };
  // False when the window is gone.
  bool GetGeometry(unsigned long window, Geometry& geometry);

  // Top-level windows (a window manager's frames among them) mapped from
  // now on, each with where it was and its size as it was mapped.
  void WatchMappedWindows();
  struct Mapped {
    unsigned long window = 0;
    Geometry geometry;  // x, y, width and height when mapped
    bool overrideRedirect = false;
  };
  // The windows mapped since the watch began or the last call, in order.
  std::vector<Mapped> TakeMappedWindows();

  // The screen's pixels in the rectangle, RGBA rows from the top, alpha 255.
  std::vector<uint8_t> ReadScreen(int x, int y, int width, int height);

  // Presses the keys (X keysym names: "Alt_L", "Return") in order and lets
  // them go in the reverse order, as a player's fingers do.
  void PressKeys(const std::vector<std::string>& keys);
  // Moves the pointer to a point of the screen.
  void MovePointer(int x, int y);
  // Presses the left button where the pointer is and lets it go.
  void Click();
  // What other programs do to it: change its size, destroy it, cut the
  // connection of the program that made it (what xkill and a window
  // manager's force quit do).
  void Resize(unsigned long window, int width, int height);
  // A plain window of this connection's, unmapped; 0 when it cannot be made.
  unsigned long MakeWindow(int width, int height);
  // The answers of XGetGeometry as any library of the process finds it
  // (the first definition in the process, not necessarily Xlib's) about the
  // window; those it does not give keep what they held.
  struct GeometryAnswers {
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
  };
  bool AskGeometryAsALibrary(unsigned long window, GeometryAnswers& answers);
  void Destroy(unsigned long window);
  void KillClient(unsigned long window);
  // Asks the window manager to close the window, as its close button does
  // (_NET_CLOSE_WINDOW; the manager asks the program by WM_DELETE_WINDOW).
  void AskToClose(unsigned long window);
  // Has the server cut this connection, then asks something on it: Xlib's
  // handler of lost connections runs on the calling thread, for a
  // connection the process's other code never saw.
  void MeetACut();

 private:
  _XDisplay* mDisplay = nullptr;
  // The top-level windows' places as their events tell them.
  std::map<unsigned long, Mapped> mTopLevels;
  std::vector<Mapped> mMapped;
};

}  // namespace TestSupport

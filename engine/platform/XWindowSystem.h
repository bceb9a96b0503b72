#pragma once
// What the game asks of an X server beside SDL: the window's real size, a
// desktop without a window manager, and the errors the server answers with.
// Xlib's own answer to an error is to end the process; here a failed request
// is a line in the log. An error on the game's window once it is gone (a
// program destroyed it) marks the window lost, which the event queue turns
// into a close; an error while the window presents by copying marks that
// way of presenting failed. A connection to the server that is lost (cut by
// another program, or the server ended) marks the window lost too: the
// requests on it fail at once from then on, on every thread, and the game
// closes as on any close, saving what needs no X; it then ends without the
// teardown that would need the server. Every call is safe without X
// (another video driver): it answers false.
struct SDL_Window;

namespace Orvik::Platform {

class XWindowSystem {
 public:
  // Installs the handlers of errors and of lost connections for the whole
  // process, on the thread that makes the window, before SDL opens its
  // display: no request of SDL's may meet Xlib's own handlers, which end
  // the process.
  static void Install();
  // How the program ends when a connection is lost that gives no way back
  // to the caller (one opened before the window or by another library):
  // called on the window's thread, in place; it must not return. Another
  // thread waits there for the window's thread to end the program.
  using Ending = void (*)();
  static void SetEnding(Ending ending);

  // Keeps the error handler for the window's display ours, gives a lost
  // connection there a way back, and watches the window's X id.
  static void Watch(SDL_Window* window);
  // The window is going away by our own hand: its errors are nobody's now.
  static void Forget(SDL_Window* window);

  // The window's size as the X server has it now (one round trip, on a
  // connection of our own, so any thread may ask).
  static bool WindowSize(SDL_Window* window, int& width, int& height);
  // Whether a window manager runs on the window's screen.
  static bool HasWindowManager(SDL_Window* window);
  // Places the window over the rectangle of the root, where no window
  // manager does it for a full-screen request.
  static bool Cover(SDL_Window* window, int x, int y, int width, int height);
  // For a window not yet mapped: its first map shows it in full screen over
  // the rectangle. A window manager reads the state from the window when it
  // maps it; a full-screen request sent once it is mapped comes after the
  // manager has shown it framed at its first place.
  static bool AskFullScreenAtMap(SDL_Window* window, int x, int y, int width, int height);

  // Marks presents on this thread between Begin and End: an error raised in
  // between (the server refused the copy) fails the present.
  static void BeginPresent();
  // False when the server refused a request since BeginPresent (the
  // caller has waited for the answers to the requests it sent).
  static bool EndPresent();

  // How a request to map the window ended.
  enum class Mapping {
    NotOnX,  // the window is not on X (or no connection of our own): SDL maps it
    Mapped,  // the server has it mapped
    Asked,   // asked for: a window manager maps it when it gets to it, if ever
  };
  // Maps the window on a connection of our own. SDL's show waits for the
  // window's MapNotify with no bound, and under a window manager that is
  // the manager's answer: one that is stopped, busy or slow at its first
  // start would hold the game before its first frame. Here the wait is a
  // bounded number of looks at the server; SDL hears of a map that comes
  // later from its events.
  static Mapping Map(SDL_Window* window);

  // Takes the window from the screen without waiting for the server to
  // say so (SDL's hide waits for it, for ever once the window is gone).
  // False where the window is not on X.
  static bool Withdraw(SDL_Window* window);

  // Once true, the game's window is gone from the server, or the
  // connection to the server is.
  static bool WindowLost();
  // Once true, the connection to the server is gone.
  static bool ConnectionLost();
  // True once for each window lost: the event queue's cue to close.
  static bool TakeWindowLost();
  // Errors the server sent since the start, but for the answers to the
  // game's own questions about windows that may be gone; for tests.
  static int ErrorCount();
};

}  // namespace Orvik::Platform

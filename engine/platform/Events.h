#pragma once
// Stands in for the Win32 message queue: SDL's events become the engine's
// window messages, and the keyboard and mouse events feed InputState.
#include "engine/platform/Message.h"

namespace Orvik::Platform {

class Events {
 public:
  // PeekMessage with PM_REMOVE: the next message, false when none is pending.
  static bool Peek(Message& out);
  // PostMessage / PostQuitMessage: queued behind what is pending.
  static void Post(const Message& message);
  static void PostQuit(int code);
  // Drops every queued message (a new window starts with an empty queue),
  // and with them a close asked for.
  static void Clear();

  // True once the window's close or a quit (SIGTERM) has come from the
  // window system, on any thread, whether or not its message was taken yet:
  // waits that stop the frames (the report box) end on it. Watched from
  // WatchForClose on.
  static bool CloseRequested();
  // Asks for that close from inside, on any thread: the program ends as it
  // does on SIGTERM. False when no window is there to take it.
  static bool RequestClose();
  // Starts watching for it; on the thread that made the window, whose
  // events only it may pump.
  static void WatchForClose();
  // Lets the window system deliver what it has into the queue, without
  // taking anything from it; only on the thread that called WatchForClose.
  // False on any other thread.
  static bool PumpSystem();
};

}  // namespace Orvik::Platform

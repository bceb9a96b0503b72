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
  // Drops every queued message (a new window starts with an empty queue).
  static void Clear();
};

}  // namespace Orvik::Platform

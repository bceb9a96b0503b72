#pragma once
// The engine's window messages. The platform layer turns SDL's events into
// these, with the numbers and meanings the window procedure expects.
#include <cstdint>

namespace Orvik {

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;

constexpr uintptr_t SC_MINIMIZE = 0xF020;
constexpr uintptr_t SC_KEYMENU = 0xF100;
constexpr intptr_t HTCLIENT = 1;

struct Message {
  uint32_t message = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

}  // namespace Orvik

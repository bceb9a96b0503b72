#include "engine/platform/EventInjector.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/InputState.h"

namespace Orvik::Platform {

namespace {

bool Push(SDL_Event& event) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  event.common.timestamp = SDL_GetTicks();
  return SDL_PushEvent(&event) == 1;
}

SDL_Scancode ScancodeOf(uint8_t virtualKey) {
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    if (InputState::ScancodeToVirtualKey(code) == virtualKey) return static_cast<SDL_Scancode>(code);
  }
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

bool EventInjector::Key(uint8_t virtualKey, bool down) {
  const SDL_Scancode scancode = ScancodeOf(virtualKey);
  if (scancode == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  return Push(event);
}

bool EventInjector::Text(const std::string& utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  if (utf8.size() >= sizeof event.text.text) return false;
  std::memcpy(event.text.text, utf8.c_str(), utf8.size() + 1);
  return Push(event);
}

bool EventInjector::MouseMove(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return Push(event);
}

bool EventInjector::MouseButton(int button, bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = static_cast<uint8_t>(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  return Push(event);
}

bool EventInjector::Wheel(int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return Push(event);
}

}  // namespace Orvik::Platform

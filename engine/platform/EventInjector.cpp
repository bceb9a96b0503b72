/*
 * Builds SDL events by hand and pushes them onto SDL's queue, where a later poll picks them up
 * like real input. Each method starts from a zeroed event and fills in a few fields, so the rest,
 * such as the window id and the key repeat flag, read as 0. SDL must have its event system running
 * for a push to arrive, and the result of the push is not passed on.
 */
#include "engine/platform/EventInjector.h"

#include <SDL.h>

namespace Orvik::Platform {

namespace {
void Push(SDL_Event& e) { SDL_PushEvent(&e); }

// Translates bit by bit, so modifiers combine: kLeftAlt | kLeftShift, which is 5, gives KMOD_LALT
// | KMOD_LSHIFT.
Uint16 ToSdlModifiers(unsigned modifiers) {
  Uint16 mod = KMOD_NONE;
  if (modifiers & EventInjector::kLeftAlt) mod |= KMOD_LALT;
  if (modifiers & EventInjector::kRightAlt) mod |= KMOD_RALT;
  if (modifiers & EventInjector::kLeftShift) mod |= KMOD_LSHIFT;
  if (modifiers & EventInjector::kLeftCtrl) mod |= KMOD_LCTRL;
  return mod;
}
}  // namespace

int EventInjector::Scancode(const char* name) {
  const SDL_Scancode code = SDL_GetScancodeFromName(name);
  return code == SDL_SCANCODE_UNKNOWN ? 0 : static_cast<int>(code);
}

void EventInjector::Key(int scancode, bool down, unsigned modifiers) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.mod = ToSdlModifiers(modifiers);
  Push(e);
}

void EventInjector::Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds a fixed array, so longer text is cut to fit and still ends in a zero.
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  Push(e);
}

void EventInjector::MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  Push(e);
}

void EventInjector::MouseButton(int button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

void EventInjector::Wheel(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // Positive notches mean away from the user, as the direction is set to normal.
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(e);
}

void EventInjector::Window(WindowChange change) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  switch (change) {
    case WindowChange::Close: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case WindowChange::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowChange::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowChange::Exposed: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case WindowChange::Entered: e.window.event = SDL_WINDOWEVENT_ENTER; break;
    case WindowChange::Left: e.window.event = SDL_WINDOWEVENT_LEAVE; break;
  }
  Push(e);
}

void EventInjector::Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
}

}  // namespace Orvik::Platform

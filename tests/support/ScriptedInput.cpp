/*
 * Feeds test input by two routes: mouse calls change the input state at once, while Key and Text
 * only queue events that take effect when Pump drains the queue. A test therefore pumps after keys
 * or text and before the frame that should see them.
 */
#include "tests/support/ScriptedInput.h"

#include "engine/platform/EventInjector.h"
#include "engine/platform/Events.h"
#include "engine/platform/InputState.h"

namespace TestSupport {

using Orvik::Platform::EventInjector;
using Orvik::Platform::InputState;

// Pumps first, so that events still queued cannot reach the input state after it has been cleared.
void ScriptedInput::Reset() {
  Pump();
  InputState& state = InputState::Get();
  state.ReleaseAll();
  state.MouseMoved(0.0f, 0.0f);
  state.TakeTyped();
  uint8_t left = 0, right = 0;
  float x = 0.0f, y = 0.0f, wheel = 0.0f;
  state.ReadMouse(left, right, x, y, wheel);
}

void ScriptedInput::MoveMouse(float x, float y) { InputState::Get().MouseMoved(x, y); }

void ScriptedInput::SetLeftButton(bool down) {
  constexpr int kLeft = 1;
  if (down) {
    InputState::Get().ButtonDown(kLeft);
  } else {
    InputState::Get().ButtonUp(kLeft);
  }
}

void ScriptedInput::TurnWheel(int notches) { InputState::Get().WheelMoved(notches); }

bool ScriptedInput::Key(uint8_t virtualKey, bool down) {
  // The first scancode of the key's code, as a US keyboard has it.
  constexpr int kScancodes = 512;
  // The first match wins; a key with no scancode queues nothing and gives false.
  for (int scancode = 1; scancode < kScancodes; ++scancode) {
    if (InputState::ScancodeToVirtualKey(scancode) == virtualKey) {
      EventInjector::Key(scancode, down);
      return true;
    }
  }
  return false;
}

bool ScriptedInput::Text(const std::string& utf8) {
  constexpr std::size_t kEventText = 32;  // the bytes one text event carries
  // 31 bytes pass and 32 do not, as the terminator needs a place.
  if (utf8.size() >= kEventText) return false;
  EventInjector::Text(utf8.c_str());
  return true;
}

void ScriptedInput::Pump() {
  Orvik::Message message{};
  while (Orvik::Platform::Events::Peek(message)) {
  }
}

}  // namespace TestSupport

/*
 * Pushes one synthetic platform event at a time and checks the message that the event queue then
 * hands out. Each table row holds a closure that makes the push, with the message number and the
 * two parameters expected from it. The parameterised test empties the queue, runs the closure and
 * peeks once. Its suite shares one window from first case to last, while the input state is reset
 * after each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/platform/EventInjector.h"
#include "engine/platform/Events.h"
#include "engine/platform/Message.h"
#include "engine/platform/Window.h"
#include "tests/support/ScriptedInput.h"

namespace {

using Orvik::Platform::EventInjector;
using WindowChange = EventInjector::WindowChange;

struct EventCase {
  const char* name;
  std::function<void()> push;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

std::function<void()> WindowEvent(WindowChange change) {
  return [change] { EventInjector::Window(change); };
}

// Only a press is sent, so the key is still held when the case ends. The scancode is looked up
// when the closure runs, and the name is kept as a bare pointer, so it must outlive the table.
std::function<void()> Key(const char* key, unsigned modifiers) {
  return [key, modifiers] { EventInjector::Key(EventInjector::Scancode(key), true, modifiers); };
}

class EventTranslation : public testing::TestWithParam<EventCase> {
 protected:
  static void SetUpTestSuite() { sWindow = Orvik::Platform::Window::Create("events", 64, 64); }
  static void TearDownTestSuite() { sWindow.reset(); }
  // The keys pressed and the text typed stay in the process's input state:
  // none of it may reach the next test.
  void TearDown() override { TestSupport::ScriptedInput::Reset(); }
  static std::unique_ptr<Orvik::Platform::Window> sWindow;
};

std::unique_ptr<Orvik::Platform::Window> EventTranslation::sWindow;

// Focus comes only from real focus changes, so an in-app change never leaves
// the application inactive.
TEST_P(EventTranslation, BecomesTheWindowMessage) {
  ASSERT_TRUE(sWindow) << Orvik::Platform::Window::LastError();
  Orvik::Message drained;
  // A message left from creating the window or from an earlier case would otherwise be taken for
  // the answer to this push.
  while (Orvik::Platform::Events::Peek(drained)) {
  }
  GetParam().push();
  Orvik::Message m;
  ASSERT_TRUE(Orvik::Platform::Events::Peek(m));
  EXPECT_EQ(m.message, GetParam().message);
  EXPECT_EQ(m.wparam, GetParam().wparam);
  EXPECT_EQ(m.lparam, GetParam().lparam);
}

// The typed letter goes in as UTF-8 and comes out as one code: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
const EventCase kCases[] = {
    {"QuitClosesTheWindow", [] { EventInjector::Quit(); }, Orvik::WM_CLOSE, 0, 0},
    {"CloseButton", WindowEvent(WindowChange::Close), Orvik::WM_CLOSE, 0, 0},
    {"FocusGained", WindowEvent(WindowChange::FocusGained), Orvik::WM_ACTIVATEAPP, 1, 0},
    {"FocusLost", WindowEvent(WindowChange::FocusLost), Orvik::WM_ACTIVATEAPP, 0, 0},
    {"Exposed", WindowEvent(WindowChange::Exposed), Orvik::WM_PAINT, 0, 0},
    {"AltEnter", Key("Return", EventInjector::kLeftAlt), Orvik::WM_SYSCOMMAND, Orvik::SC_KEYMENU, 13},
    {"AltKeypadEnter", Key("Keypad Enter", EventInjector::kRightAlt), Orvik::WM_SYSCOMMAND, Orvik::SC_KEYMENU,
     13},
    {"TypedLetter", [] { EventInjector::Text("\xC3\xA9"); }, Orvik::WM_CHAR, 0xE9, 0},
};

INSTANTIATE_TEST_SUITE_P(Events, EventTranslation, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventTranslationPlain, EnterWithoutAltIsNoMessage) {
  auto window = Orvik::Platform::Window::Create("events", 64, 64);
  ASSERT_TRUE(window);
  Orvik::Message m;
  while (Orvik::Platform::Events::Peek(m)) {
  }
  const int enter = EventInjector::Scancode("Return");
  EventInjector::Key(enter, true);
  // Press and release are peeked separately, so a failure tells which of them made a message.
  EXPECT_FALSE(Orvik::Platform::Events::Peek(m));
  EventInjector::Key(enter, false);
  EXPECT_FALSE(Orvik::Platform::Events::Peek(m));
}

}  // namespace

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/platform/Events.h"
#include "engine/platform/Message.h"
#include "engine/platform/Window.h"

namespace {

struct EventCase {
  const char* name;
  SDL_Event event;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

SDL_Event Key(SDL_Scancode code, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  return e;
}

class EventTranslation : public testing::TestWithParam<EventCase> {
 protected:
  static void SetUpTestSuite() { sWindow = Orvik::Platform::Window::Create("events", 64, 64); }
  static void TearDownTestSuite() { sWindow.reset(); }
  static std::unique_ptr<Orvik::Platform::Window> sWindow;
};

std::unique_ptr<Orvik::Platform::Window> EventTranslation::sWindow;

// Focus comes only from real focus changes, so an in-app change never leaves
// the application inactive.
TEST_P(EventTranslation, BecomesTheWindowMessage) {
  ASSERT_TRUE(sWindow) << Orvik::Platform::Window::LastError();
  Orvik::Message drained;
  while (Orvik::Platform::Events::Peek(drained)) {
  }
  SDL_Event e = GetParam().event;
  SDL_PushEvent(&e);
  Orvik::Message m;
  ASSERT_TRUE(Orvik::Platform::Events::Peek(m));
  EXPECT_EQ(m.message, GetParam().message);
  EXPECT_EQ(m.wparam, GetParam().wparam);
  EXPECT_EQ(m.lparam, GetParam().lparam);
}

const EventCase kCases[] = {
    {"QuitClosesTheWindow", Quit(), Orvik::WM_CLOSE, 0, 0},
    {"CloseButton", WindowEvent(SDL_WINDOWEVENT_CLOSE), Orvik::WM_CLOSE, 0, 0},
    {"FocusGained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Orvik::WM_ACTIVATEAPP, 1, 0},
    {"FocusLost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Orvik::WM_ACTIVATEAPP, 0, 0},
    {"Exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), Orvik::WM_PAINT, 0, 0},
    {"AltEnter", Key(SDL_SCANCODE_RETURN, KMOD_LALT), Orvik::WM_SYSCOMMAND, Orvik::SC_KEYMENU, 13},
    {"AltKeypadEnter", Key(SDL_SCANCODE_KP_ENTER, KMOD_RALT), Orvik::WM_SYSCOMMAND, Orvik::SC_KEYMENU, 13},
    {"TypedLetter", Text("\xC3\xA9"), Orvik::WM_CHAR, 0xE9, 0},
};

INSTANTIATE_TEST_SUITE_P(Events, EventTranslation, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventTranslationPlain, EnterWithoutAltIsNoMessage) {
  auto window = Orvik::Platform::Window::Create("events", 64, 64);
  ASSERT_TRUE(window);
  Orvik::Message m;
  while (Orvik::Platform::Events::Peek(m)) {
  }
  SDL_Event e = Key(SDL_SCANCODE_RETURN, KMOD_NONE);
  SDL_PushEvent(&e);
  EXPECT_FALSE(Orvik::Platform::Events::Peek(m));
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.keysym.scancode = SDL_SCANCODE_RETURN;
  SDL_PushEvent(&up);
  EXPECT_FALSE(Orvik::Platform::Events::Peek(m));
}

}  // namespace

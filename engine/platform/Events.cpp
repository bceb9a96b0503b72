#include "engine/platform/Events.h"

#include <SDL.h>
#include <utf8.h>

#include <atomic>
#include <deque>
#include <string>
#include <thread>

#include "engine/platform/InputState.h"
#include "engine/platform/Window.h"
#include "engine/platform/XWindowSystem.h"

namespace Orvik::Platform {

namespace {

std::deque<Message> gPosted;
std::atomic<bool> gCloseRequested{false};
std::atomic<std::thread::id> gEventThread{};

// Runs as an event enters SDL's queue, on the thread that puts it there.
int NoteClose(void*, SDL_Event* e) {
  if (e->type == SDL_QUIT || (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE))
    gCloseRequested = true;
  return 0;
}

std::u16string Utf8ToUtf16(const char* text) {
  return utf8::utf8to16(utf8::replace_invalid(std::string(text)));
}

void Queue(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
  gPosted.push_back({message, wparam, lparam});
}

// Turns one SDL event into input state and queued messages.
void Translate(const SDL_Event& e) {
  InputState& input = InputState::Get();
  switch (e.type) {
    case SDL_QUIT:
      Queue(WM_CLOSE);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The screen may no longer show the last picture: the next frame
          // is drawn and swapped even if it repeats it.
          if (Window* window = Window::FromId(e.window.windowID)) window->LosePicture();
          break;
        default: break;
      }
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Queue(WM_CLOSE); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Queue(WM_ACTIVATEAPP, 1); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input.ReleaseAll();
          Queue(WM_ACTIVATEAPP, 0);
          break;
        case SDL_WINDOWEVENT_EXPOSED: Queue(WM_PAINT); break;
        case SDL_WINDOWEVENT_ENTER: Queue(WM_SETCURSOR, 0, HTCLIENT); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      input.KeyDown(e.key.keysym.scancode);
      if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
          (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat) {
        Queue(WM_SYSCOMMAND, SC_KEYMENU, 13);
      }
      break;
    case SDL_KEYUP:
      input.KeyUp(e.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT: {
      const std::u16string typed = Utf8ToUtf16(e.text.text);
      input.TextTyped(typed);
      for (char16_t c : typed) Queue(WM_CHAR, c);
      break;
    }
    case SDL_MOUSEMOTION:
      input.MouseMoved(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      Queue(WM_SETCURSOR, 0, HTCLIENT);
      break;
    case SDL_MOUSEBUTTONDOWN:
      input.MouseMoved(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      input.ButtonDown(e.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      input.MouseMoved(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      input.ButtonUp(e.button.button);
      break;
    case SDL_MOUSEWHEEL:
      input.WheelMoved(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    default:
      break;
  }
}

}  // namespace

bool Events::Peek(Message& out) {
  // A window another program destroyed, or a lost connection to the
  // server, closes the game as its close button would.
  if (XWindowSystem::TakeWindowLost()) Queue(WM_CLOSE);
  if (gPosted.empty() && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event e;
    while (gPosted.empty() && SDL_PollEvent(&e)) Translate(e);
  }
  if (gPosted.empty()) return false;
  out = gPosted.front();
  gPosted.pop_front();
  return true;
}

void Events::Post(const Message& message) { gPosted.push_back(message); }

void Events::PostQuit(int code) { Queue(WM_QUIT, static_cast<uintptr_t>(code)); }

void Events::Clear() {
  gPosted.clear();
  gCloseRequested = false;
}

bool Events::CloseRequested() { return gCloseRequested || XWindowSystem::WindowLost(); }

bool Events::RequestClose() {
  if (gEventThread.load() == std::thread::id() || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // The quit SIGTERM becomes: pushed from any thread, noted by the watch.
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  return SDL_PushEvent(&quit) >= 0;
}

void Events::WatchForClose() {
  gEventThread = std::this_thread::get_id();
  // SDL forgets its watchers when it shuts down; a second window must not
  // add this one twice.
  SDL_DelEventWatch(&NoteClose, nullptr);
  SDL_AddEventWatch(&NoteClose, nullptr);
}

bool Events::PumpSystem() {
  if (gEventThread.load() != std::this_thread::get_id() || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_PumpEvents();
  return true;
}

}  // namespace Orvik::Platform

#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace Orvik::Platform {

namespace {
bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}
}  // namespace

bool MessageBox::IsHeadless() {
  if (EnvIs("VERDALIA_HEADLESS", "1")) return true;
  if (EnvIs("SDL_VIDEODRIVER", "offscreen") || EnvIs("SDL_VIDEODRIVER", "dummy")) return true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) return true;
  }
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

int MessageBox::AskOkCancel(const std::string& caption, const std::string& text) {
  if (IsHeadless()) return 1;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
  };
  const SDL_MessageBoxData data = {SDL_MESSAGEBOX_ERROR, nullptr, caption.c_str(), text.c_str(),
                                   2, buttons, nullptr};
  int answer = 1;
  if (SDL_ShowMessageBox(&data, &answer) != 0) return 1;
  return answer == 2 ? 2 : 1;
}

void MessageBox::Inform(const std::string& caption, const std::string& text) {
  if (IsHeadless()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace Orvik::Platform

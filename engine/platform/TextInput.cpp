/*
 * Switches SDL's text input on and off; until the video subsystem is up, requests are dropped and
 * it reads as off.
 */
#include "engine/platform/TextInput.h"

#include <SDL.h>

namespace Orvik::Platform {

void TextInput::SetEnabled(bool enabled) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (enabled) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

bool TextInput::IsEnabled() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive(); }

}  // namespace Orvik::Platform

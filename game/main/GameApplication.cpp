#include "game/main/GameApplication.h"

void GameApplication::Configure() {}

bool GameApplication::Init() { return true; }

void GameApplication::OnDestroy() {}

void GameApplication::Render() {}

bool GameApplication::Update() { return true; }

intptr_t GameApplication::WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam) {
  // Alt+Enter switches between a window and full screen.
  if (message == Orvik::WM_SYSCOMMAND && lparam == 13) ResetDevice(!mWindowed);
  return Orvik::Application::WndProc(window, message, wparam, lparam);
}

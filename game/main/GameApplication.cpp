#include "game/main/GameApplication.h"

#include <string>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/TextConversion.h"

void GameApplication::Configure() {
  Orvik::FileSysManager* files = Orvik::_GetFileSysManager();
  files->AddSearchPath("media");

  Orvik::LuaScript config;
  config.DoFile("config.cfg");
  std::vector<std::string> folders;
  config.GetGlobal("FileSysLocal").GetStringList(folders);
  for (const std::string& folder : folders) files->AddSearchPath(folder);

  Orvik::_GetLocaleManager()->Load("strings.xml");
}

std::string GameApplication::GetTitle() const {
  return Orvik::Utf16ToAnsi(Orvik::getStringByNameAsUtf16("game_name"));
}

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

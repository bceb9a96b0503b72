#include "game/main/GameApplication.h"

#include <string>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"

void GameApplication::Configure() {
  Orvik::FileSysManager* files = Orvik::_GetFileSysManager();
  files->AddSearchPath("media");

  Orvik::LuaScript config;
  config.DoFile("config.cfg");
  std::vector<std::string> folders;
  config.GetGlobal("FileSysLocal").GetStringList(folders);
  for (const std::string& folder : folders) files->AddSearchPath(folder);
  const Orvik::LuaObject defaults = config.GetGlobal("DefaultSettings");
  mDefaultMusicVolume = defaults.GetNumber("Music", mDefaultMusicVolume);
  mDefaultSoundVolume = defaults.GetNumber("Sound", mDefaultSoundVolume);

  Orvik::_GetLocaleManager()->Load("strings.xml");
}

std::string GameApplication::GetTitle() const {
  return Orvik::Utf16ToAnsi(Orvik::getStringByNameAsUtf16("game_name"));
}

bool GameApplication::Init() {
  Orvik::SoundManager* sounds = Orvik::_GetSoundManager();
  sounds->LoadScript("audiolist1", "audiolist1.audio");
  // No profiles yet: the defaults stand for the user's settings.
  sounds->SetVolume(mDefaultMusicVolume, Orvik::Sound::kTypeStreamed);
  sounds->SetVolume(mDefaultSoundVolume, Orvik::Sound::kTypeStatic);
  mFirstFrameDone = false;
  return true;
}

void GameApplication::OnDestroy() {}

void GameApplication::Render() {}

bool GameApplication::Update() {
  if (!mFirstFrameDone) {
    mFirstFrameDone = true;
    if (Orvik::Sound* music = Orvik::_GetSoundManager()->GetSound("MainMenu")) music->Play(true);
  }
  return true;
}

intptr_t GameApplication::WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam) {
  // Alt+Enter switches between a window and full screen.
  if (message == Orvik::WM_SYSCOMMAND && lparam == 13) ResetDevice(!mWindowed);
  return Orvik::Application::WndProc(window, message, wparam, lparam);
}

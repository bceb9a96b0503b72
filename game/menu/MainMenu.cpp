#include "game/menu/MainMenu.h"

#include "engine/app/InputManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/Text.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/menu/ScriptMoview.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"

MainMenu::MainMenu() = default;

MainMenu::~MainMenu() {
  if (mBackground)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mBackground);
}

void MainMenu::Load() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    mBackground = sprites->CreateSpriteFromScript("MainMenu.lua", "Background");
  mTitle = std::make_unique<Orvik::Text>("MainMenu.lua", "Title");
  if (Orvik::GuiManager* gui = Orvik::GuiManager::Instance()) {
    mButtons = gui->CreateContainer("MainMenu.gui", "MainMenu", nullptr);
    if (mButtons) mButtons->SetDisabled(true);
  }
  if (Profile* profile = Profile::Instance()) {
    profile->LoadUsers(true);
    profile->LoadAll();
  }
}

void MainMenu::Start() {
  Main* main = Main::Instance();
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (!main || !sounds) return;
  Orvik::Sound* music = sounds->GetSound("MainMenu");
  if (!music) return;
  if (main->mCurrentMusic == music && music->IsPlaying()) return;
  if (main->mCurrentMusic && main->mCurrentMusic != music) main->mCurrentMusic->Stop();
  main->mCurrentMusic = music;
  music->Play(true);
}

bool MainMenu::Update(Real) {
  Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  if (!dialogs || dialogs->GetCurrentId() != GMT_NONE) return true;
  Game* game = Game::Instance();
  if (game && game->HandleDeveloperKeys()) return true;
  if (PlaySceneKeys()) return false;
  const std::string clicked = GameDialog::ClickedName();
  if (clicked == "MAINMENU_EXIT") dialogs->Show(GMT_EXIT);
  if (clicked == "MAINMENU_ACHIEVEMENTS") {
    GameDialog::PlayClick();
    dialogs->Show(GMT_ACHIEVEMENTS);
  }
  if (clicked == "MAINMENU_PLAY") return Play();
  return true;
}

bool MainMenu::Play() {
  Profile* profile = Profile::Instance();
  ScriptMoview* player = ScriptMoview::Instance();
  Main* main = Main::Instance();
  // A player who never started a game sees the introduction first.
  if (profile && player && main && profile->mPendingClip < 0) {
    profile->SetCurrentClip(0);
    player->Play(1);
    main->SetCurrent(kSceneScreen);
    return false;
  }
  if (main) main->SetCurrent(kMapScreen);
  return false;
}

bool MainMenu::PlaySceneKeys() {
  if (!DeveloperKeysOn()) return false;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  ScriptMoview* player = ScriptMoview::Instance();
  Main* main = Main::Instance();
  if (!input || !player || !main) return false;
  for (int clip = 1; clip <= kSceneKeys; ++clip) {
    if (!input->IsKeyPressed(kKeyFirstScene + clip - 1)) continue;
    player->mPendingLevel = ScriptMoview::kNoLevel;
    player->Play(clip);
    main->SetCurrent(kSceneScreen);
    return true;
  }
  return false;
}

void MainMenu::Draw() {
  if (mBackground) mBackground->DrawStretched(0, 0, 1024, 768);
  if (mTitle) mTitle->Draw();
  if (mButtons && mButtons->mVisible) mButtons->Draw();
}

void MainMenu::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  if (mButtons) {
    mButtons->mVisible = en ? 1 : 0;
    mButtons->SetDisabled(!en);
  }
}

#include "game/menu/MainMenu.h"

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
#include "game/profile/Profile.h"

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
  const std::string clicked = GameDialog::ClickedName();
  if (clicked == "MAINMENU_EXIT") dialogs->Show(GMT_EXIT);
  if (clicked == "MAINMENU_PLAY" && game) game->StartLevel(kFirstLevel);
  return true;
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

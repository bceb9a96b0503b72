/*
 * Passes what the level and the cut-scene player ask for on to the HUD panel, the dialogs, the
 * tutorial and the screens. No pointer is kept between calls: each target is fetched anew and
 * tested, and a missing one makes the call do nothing, or return false or null where a result is
 * due. Main's constructor runs Install, which registers one object under both interfaces.
 */
#include "game/main/GameShell.h"

#include <cstddef>
#include <iterator>

#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Game.h"
#include "game/main/LevelLoadScreen.h"
#include "game/main/Main.h"

namespace {

// An index into Main's update list, so it has to follow the order in which the screens are put
// there.
constexpr uint16_t kMainMenuScreen = 2;

// Null without Main or its dialogs, and also when the dialog under this id is of another type,
// since the cast is checked.
StoreHouseGUI* FindStoreHouseGui() {
  Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  return dialogs ? dynamic_cast<StoreHouseGUI*>(dialogs->Get(GMT_STORE_HOUSE)) : nullptr;
}

GamePanelPers* BuyerStrip() {
  GamePanel* panel = GamePanel::Instance();
  return panel ? panel->mPersPanel.get() : nullptr;
}

}  // namespace

// The static object is built on the first call and lives until the program ends, so a repeated
// call registers the same object again.
void GameShell::Install() {
  static GameShell shell;
  SetLevelShell(&shell);
  SetSceneExit(&shell);
}

void GameShell::StartLevelIntroduced(uint16_t level) {
  if (Game* game = Game::Instance()) game->StartLevelIntroduced(level);
}

void GameShell::ShowMainMenu() {
  if (Main* main = Main::Instance()) main->SetCurrent(kMainMenuScreen);
}

void GameShell::AdoptMenuMusic(Orvik::Sound* music) {
  if (Main* main = Main::Instance()) main->mCurrentMusic = music;
}

HudPanel* GameShell::GetPanel() { return GamePanel::Instance(); }

void GameShell::ClearBuyerStrip() {
  if (GamePanelPers* strip = BuyerStrip()) strip->Clear();
}

void GameShell::AddBuyerToStrip(uint8_t kind) {
  if (GamePanelPers* strip = BuyerStrip()) strip->AddBuyer(kind);
}

bool GameShell::GetNextBuyerKind(uint8_t& kind) const {
  const GamePanelPers* strip = BuyerStrip();
  return strip && strip->GetNextKind(kind);
}

void GameShell::SlideBuyerStrip() {
  if (GamePanelPers* strip = BuyerStrip()) strip->mMoving = true;
}

void GameShell::ShowDialog(GameMenuType id) {
  Main* main = Main::Instance();
  if (GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr) dialogs->Show(id);
}

void GameShell::ClearOfferedGoods() {
  if (StoreHouseGUI* store = FindStoreHouseGui()) store->ClearOffered();
}

void GameShell::AddOfferedGood(uint8_t good) {
  if (StoreHouseGUI* store = FindStoreHouseGui()) store->AddOffered(good);
}

// The turn wraps round the offered goods: with three on offer, turn 7 gives the one at index 1.
// The empty test comes first because the remainder would otherwise divide by zero; on false, good
// keeps its old value.
bool GameShell::GetOfferedGood(std::size_t turn, uint8_t& good) const {
  const StoreHouseGUI* store = FindStoreHouseGui();
  if (!store || store->mOfferedGoods.empty()) return false;
  good = std::next(store->mOfferedGoods.begin(), static_cast<std::ptrdiff_t>(turn % store->mOfferedGoods.size()))->first;
  return true;
}

bool GameShell::StartTutorial(const std::string& file, uint32_t screen, uint8_t flag) {
  Main* main = Main::Instance();
  if (!main || !main->mEducation) return false;
  main->mEducation->Start(flag != 0, file, screen);
  return true;
}

// Only the running tutorial goes; its holder stays for the next StartTutorial. The pointer is
// nulled because Main::UpdateList tests it every frame.
void GameShell::StopTutorial() {
  Main* main = Main::Instance();
  if (!main || !main->mEducation) return;
  delete main->mEducation->mEducation;
  main->mEducation->mEducation = nullptr;
}

HintManager* GameShell::GetHintManager() {
  Main* main = Main::Instance();
  return main ? main->mHintManager : nullptr;
}

std::unique_ptr<ProgressScreen> GameShell::MakeLevelLoadScreen() { return std::make_unique<LevelLoadScreen>(); }

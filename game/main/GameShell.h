#pragma once
// The shell as the level's world and the cut-scene player see it: the HUD,
// the dialog manager, the storehouse window, the tutorial, the hints and
// the screens of the running game, looked up as they are asked for, so
// that it serves whatever of them exists (a level in a test may have a HUD
// and no Main).
#include "game/game/LevelShell.h"
#include "game/scene/SceneExit.h"

class GameShell : public LevelShell, public SceneExit {
 public:
  // Installs the one shell of the program; called at start.
  static void Install();

  void StartLevelIntroduced(uint16_t level) override;
  void ShowMainMenu() override;
  void AdoptMenuMusic(Orvik::Sound* music) override;

  HudPanel* GetPanel() override;
  void ClearBuyerStrip() override;
  void AddBuyerToStrip(uint8_t kind) override;
  bool GetNextBuyerKind(uint8_t& kind) const override;
  void SlideBuyerStrip() override;
  void ShowDialog(GameMenuType id) override;
  void ClearOfferedGoods() override;
  void AddOfferedGood(uint8_t good) override;
  bool GetOfferedGood(std::size_t turn, uint8_t& good) const override;
  bool StartTutorial(const std::string& file, uint32_t screen, uint8_t flag) override;
  void StopTutorial() override;
  HintManager* GetHintManager() override;
  std::unique_ptr<ProgressScreen> MakeLevelLoadScreen() override;
};

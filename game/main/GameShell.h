#pragma once
// The shell as the level's world sees it: the HUD, the dialog manager, the
// storehouse window, the tutorial and the hints of the running game,
// looked up as they are asked for, so that it serves whatever of them
// exists (a level in a test may have a HUD and no Main).
#include "game/game/LevelShell.h"

class GameShell : public LevelShell {
 public:
  // Installs the one shell of the program; called at start.
  static void Install();

  HudPanel* GetPanel() override;
  void ClearBuyerStrip() override;
  void AddBuyerToStrip(uint8_t kind) override;
  void ShowDialog(GameMenuType id) override;
  void ClearOfferedGoods() override;
  void AddOfferedGood(uint8_t good) override;
  bool GetOfferedGood(std::size_t turn, uint8_t& good) const override;
  bool StartTutorial(const std::string& file, uint32_t screen, uint8_t flag) override;
  void StopTutorial() override;
  HintManager* GetHintManager() override;
  std::unique_ptr<ProgressScreen> MakeLevelLoadScreen() override;
};

#pragma once
// What the level's world asks of the screens above it: the HUD, the
// buyers' strip, the dialogs, the storehouse window's offered goods, the
// tutorial, the hints and the level's loading screen. The game installs its
// shell at start; until then, and in a world built alone, a silent one
// answers that there is nothing above.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/util/GameMenuType.h"

class HintManager;
class HudPanel;
class ProgressScreen;

class LevelShell {
 public:
  virtual ~LevelShell() = default;

  virtual HudPanel* GetPanel() { return nullptr; }
  virtual void ClearBuyerStrip() {}
  // Appends a buyer kind to the HUD's strip of coming buyers.
  virtual void AddBuyerToStrip(uint8_t) {}
  virtual void ShowDialog(GameMenuType) {}
  virtual void ClearOfferedGoods() {}
  virtual void AddOfferedGood(uint8_t) {}
  // The goods the storehouse window offers, lowest first, taken in turn:
  // turn n gives the (n mod count)-th. False when none is offered.
  virtual bool GetOfferedGood(std::size_t, uint8_t&) const { return false; }
  // False when there is no tutorial slot to start one in.
  virtual bool StartTutorial(const std::string&, uint32_t, uint8_t) { return false; }
  virtual void StopTutorial() {}
  virtual HintManager* GetHintManager() { return nullptr; }
  // Null: the level loads without a progress screen.
  virtual std::unique_ptr<ProgressScreen> MakeLevelLoadScreen();
};

// The installed shell, or the silent one.
LevelShell& _GetLevelShell();
// Null puts the silent one back. The shell outlives every level.
void SetLevelShell(LevelShell* shell);

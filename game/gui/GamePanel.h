#pragma once
// The HUD under the field. A stand-in until the in-level interface is
// built: it keeps which sub-panel is current and the values the farm
// objects write into it, and answers whether a point lies on it; it draws
// nothing yet.
#include <cstdint>
#include <vector>

#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"
#include "game/main/Blank.h"

class Clickable;

class GamePanel : public Blank, public Orvik::Singleton<GamePanel> {
 public:
  static constexpr uint16_t kSubPanels = 12;

  GamePanel() = default;

  void Load() override {}
  void Start() override {}
  bool Update(Real) override { return true; }
  void Draw() override {}
  // Enabling also empties the panel.
  void SetEnabled(bool en) override;

  // The HUD's strip (y 675..770) and the raised part of the sub-panel.
  bool Contains(const Orvik::Vector2& point) const;
  void SetCurrent(uint16_t index);
  // The sub-panel of an object kind; a kind without one empties the panel.
  void SetCurrentByType(uint8_t type);

  uint16_t mCurrent = 0;
  Clickable* mOwner = nullptr;
  int32_t mLevelShown = 0;
  int32_t mStepsShown = 0;
  int32_t mKind = 0;
  int32_t mPanelParam = -1;
  std::vector<bool> mGoalFlags;

 private:
  void ClearShown();
};

GamePanel* _GetGamePanel();

#include "game/gui/GamePanel.h"

GamePanel* _GetGamePanel() {
  return Orvik::Singleton<GamePanel>::Get("Game.exe", "Source\\GUI\\GamePanel", 0, "GamePanel");
}

void GamePanel::ClearShown() {
  mOwner = nullptr;
  mLevelShown = 0;
  mStepsShown = 0;
  mPanelParam = -1;
}

void GamePanel::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  if (!en) return;
  mCurrent = 0;
  ClearShown();
  mKind = 0;
}

bool GamePanel::Contains(const Orvik::Vector2& point) const {
  if (point.x >= 0.0f && point.x <= 1026.0f && point.y >= 675.0f && point.y <= 770.0f) return true;
  if (mCurrent == 0 || point.y < 635.0f || point.y > 675.0f) return false;
  const bool wide = mCurrent == 1 || mCurrent == 3 || mCurrent == 8 || mCurrent == 9;
  return point.x >= 0.0f && point.x <= (wide ? 360.0f : 188.0f);
}

void GamePanel::SetCurrent(uint16_t index) {
  if (index >= kSubPanels) {
    Orvik::Verify(false, "Game.exe", "Source\\GUI\\GamePanel", "GamePanel::SetCurrent", 0);
    return;
  }
  mCurrent = index;
  if (index == 0) ClearShown();
}

void GamePanel::SetCurrentByType(uint8_t type) {
  switch (type) {
    case 1: SetCurrent(7); return;
    case 5: SetCurrent(1); return;
    case 10: SetCurrent(4); return;
    case 14: SetCurrent(2); return;
    case 17: SetCurrent(5); return;
    default: break;
  }
  if (type >= 26 && type <= 66 && (type - 26) % 4 == 0) {
    SetCurrent(3);
    return;
  }
  SetCurrent(0);
}

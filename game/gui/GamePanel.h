#pragma once
// The HUD under the field. A stand-in until the in-level interface is
// built: it keeps which sub-panel is current and the values the farm
// objects write into it, answers whether a point lies on it, keeps the
// buyers' strip and the goal flags, and shows the level's money and clock
// in "TopInfo" at the top of the screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"
#include "game/gui/GamePanelPers.h"
#include "game/main/Blank.h"

namespace Orvik {
class GuiContainer;
}
class Clickable;

class GamePanel : public Blank, public Orvik::Singleton<GamePanel> {
 public:
  static constexpr uint16_t kSubPanels = 12;

  GamePanel();
  ~GamePanel() override;

  // "TopInfo" from "Panel.gui", disabled until a level begins.
  void Load() override;
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;
  // Enabling also empties the panel.
  void SetEnabled(bool en) override;

  // The HUD's strip (y 675..770) and the raised part of the sub-panel.
  bool Contains(const Orvik::Vector2& point) const;
  void SetCurrent(uint16_t index);
  // The sub-panel of an object kind; a kind without one empties the panel.
  void SetCurrentByType(uint8_t type);
  // A level begins: "TopInfo" is laid out once, shown, and its elements
  // forget any hover or press.
  void ResetContainers();
  // Money and the clock into "TopInfo".
  void UpdateInfo();
  // "%02d:%02d" of whole seconds; the hours are dropped.
  static std::string FormatClock(float seconds);

  uint16_t mCurrent = 0;
  Clickable* mOwner = nullptr;
  int32_t mLevelShown = 0;
  int32_t mStepsShown = 0;
  int32_t mKind = 0;
  int32_t mPanelParam = -1;
  std::vector<bool> mGoalFlags;
  Orvik::SafeVector<Orvik::GuiContainer*> mTopInfo{"GuiContainer"};  // owned by the GUI manager
  std::unique_ptr<GamePanelPers> mPersPanel;
  // Nothing is drawn until the top block has been filled once.
  bool mReady = false;

 private:
  void ClearShown();

  // What "TopInfo" shows now.
  int32_t mShownMoney = 0;
  int64_t mShownSeconds = 0;
};

GamePanel* _GetGamePanel();

#pragma once
// The HUD under the field: the twelve sub-panels of "Panel.gui", one shown
// at a time, which the selected object fills with its buttons and texts;
// the two tabs of an object with a character; the buyers' strip and the
// goal flags; and the level's money and clock in "TopInfo" at the top of
// the screen. Icons, upgrade dots and the goal table come later.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"
#include "game/game/HudPanel.h"
#include "game/gui/GamePanelPers.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedSprite;
class GuiContainer;
class GuiElement;
class Sprite;
}
class Clickable;

class GamePanel : public Blank, public HudPanel, public Orvik::Singleton<GamePanel> {
 public:
  static constexpr uint16_t kSubPanels = 12;

  GamePanel();
  ~GamePanel() override;

  // "TopInfo" and the twelve sub-panels from "Panel.gui", all disabled
  // until a level begins.
  void Load() override;
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;
  // Enabling also empties the panel.
  void SetEnabled(bool en) override;

  // The HUD's strip (y 675..770) and the raised part of the sub-panel.
  bool Contains(const Orvik::Vector2& point) const override;
  // Shows a sub-panel; 0 also clears the panel values.
  void SetCurrent(uint16_t index) override;
  // Enables sub-panel index and disables the others; an index past the
  // end hides them all.
  void ShowPanel(uint16_t index);
  void SetPanelParam(int32_t frame) { mPanelParam = frame; }
  // The shown sub-panel's container; null before loading.
  Orvik::GuiContainer* CurrentPanel() const override;
  // The named element of the shown sub-panel; null when it lacks one.
  Orvik::GuiElement* GetElement(const std::string& name) const override;
  static bool IsTabbed(uint16_t index) { return index == 1 || index == 3 || index == 8 || index == 9; }
  // The sub-panel of an object kind; a kind without one empties the panel.
  void SetCurrentByType(uint8_t type) override;
  // A level begins: "TopInfo" is laid out once, shown, and its elements
  // forget any hover or press.
  void ResetContainers();
  // Money and the clock into "TopInfo"; the level clock drives the
  // thieves' starts.
  void UpdateInfo(Real eltime = 0.0);
  // "%02d:%02d" of whole seconds; the hours are dropped.
  static std::string FormatClock(float seconds);

  Orvik::SafeVector<Orvik::GuiContainer*> mPanels{"GuiContainer"};  // owned by the GUI manager
  // The tab under the mouse this frame: -1 none, 0 the object, 1 its character.
  int32_t mHoverTab = -1;
  Orvik::SafeVector<Orvik::GuiContainer*> mTopInfo{"GuiContainer"};  // owned by the GUI manager
  std::unique_ptr<GamePanelPers> mPersPanel;
  // Nothing is drawn until the top block has been filled once.
  bool mReady = false;
  // The sub-panel ShowPanel showed last, for the whole program.
  static uint16_t sShownLast;

 private:
  void ClearShown();
  void UpdateTabs();
  void DrawTabs();

  Orvik::Sprite* mTabHighlight = nullptr;          // owned by the sprite manager
  Orvik::AnimatedSprite* mUpgradeDots = nullptr;   // owned by the sprite manager

  // What "TopInfo" shows now.
  int32_t mShownMoney = 0;
  int64_t mShownSeconds = 0;
};

GamePanel* _GetGamePanel();

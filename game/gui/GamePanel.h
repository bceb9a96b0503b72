#pragma once
// The HUD under the field: the twelve sub-panels of "Panel.gui", one shown
// at a time, which the selected object fills with its buttons and texts;
// the two tabs of an object with a character, the object's icon and its
// upgrade dots; the buyers' strip; the goal table along the top edge; and
// "TopInfo": the level's money, its clock, the best cup still in reach with
// its time and medal, and the pause button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"
#include "game/game/HudPanel.h"
#include "game/gui/GamePanelPers.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedSprite;
class Font;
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
  // Goals met since the last frame announced, the thieves' start clock
  // (the level clock's minutes not wrapped at the hour), then money, the
  // clock, the late-level achievement and the bonus time and medal into
  // "TopInfo".
  void UpdateInfo(Real eltime = 0.0f);
  // The goal table: on its plate, per goal its icon and target / done, or
  // a check mark.
  void DrawTasks();
  // Where the goal table's plate lies for the level's goals; empty without
  // goals. Field objects stay out of it.
  static Orvik::Rect GoalTableRect();
  // The boxes of goal `index`'s two numbers, the target and "/" with the
  // amount done, in a table whose first goal is money or not.
  static void GoalNumberBoxes(std::size_t index, bool money, bool moneyFirst, Orvik::Rect& target,
                              Orvik::Rect& reached);
  // The goal numbers' spacing: the font's advance already holds the air
  // between its digits.
  static constexpr float kGoalSpacing = 1.0f;
  // The cup the elapsed whole seconds still earn: 0 gold, 1 silver, 2 none.
  static int BonusCup(int64_t elapsed, int64_t gold, int64_t silver);
  // The HUD's own pixels, as drawn at the left of the strip.
  static constexpr int kIconX = 42;
  static constexpr int kIconY = 684;
  static constexpr int kDotsX = 167;
  static constexpr int kDotsY = 685;
  static constexpr int kTabHighlightY = 635;
  static constexpr int kTabHighlightX[2] = {-3, 170};
  static constexpr float kGoalX = 10.0f;
  static constexpr float kGoalStep = 87.0f;
  static constexpr float kGoalY = 4.0f;
  static constexpr float kGoalPlateBottom = 32.0f;
  // "%02d:%02d" of whole seconds; the hours are dropped.
  static std::string FormatClock(float seconds);

  Orvik::SafeVector<Orvik::GuiContainer*> mPanels{"GuiContainer"};  // owned by the GUI manager
  // The tab under the mouse this frame: -1 none, 0 the object, 1 its character.
  int32_t mHoverTab = -1;
  Orvik::SafeVector<Orvik::GuiContainer*> mTopInfo{"GuiContainer"};  // owned by the GUI manager
  std::unique_ptr<GamePanelPers> mPersPanel;
  // Nothing is drawn until the top block has been filled once.
  bool mReady = false;
  // The sub-panel ShowPanel showed last.
  uint16_t mShownLast = 0;

  // All owned by the sprite manager; the font by the font manager.
  Orvik::AnimatedSprite* mIcons = nullptr;       // "icons" of "MapShop.lua"
  Orvik::AnimatedSprite* mGoalIcons = nullptr;   // "TaskTableObjList"
  Orvik::AnimatedSprite* mMedal = nullptr;       // gold, silver, none
  Orvik::AnimatedSprite* mUpgradeDots = nullptr;
  Orvik::AnimatedSprite* mClosingRod = nullptr;
  Orvik::AnimatedSprite* mCheck = nullptr;
  Orvik::Sprite* mTabHighlight = nullptr;
  Orvik::Font* mFont = nullptr;
  // "GoalPlate": the goal table's framed backing, sized to its goals.
  std::unique_ptr<Orvik::GuiContainer> mGoalPlate;

 private:
  void ClearShown();
  void UpdateTabs();
  void UpdateGoals();
  void UpdateBonus(int64_t elapsed);
  void DrawTabHighlight();
  void DrawIcon();
  void DrawDots();

  // What "TopInfo" shows now.
  int32_t mShownMoney = 0;
  int64_t mShownSeconds = 0;
  int mShownCup = -1;
  Orvik::Rect mMoneyRect;
  // A goal's two texts, rebuilt only when its numbers change.
  struct GoalText {
    int32_t target = -1;
    int32_t done = -1;
    std::u16string targetText;
    std::u16string doneText;
  };
  std::vector<GoalText> mGoalTexts;
};

GamePanel* _GetGamePanel();

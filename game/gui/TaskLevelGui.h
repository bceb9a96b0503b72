#pragma once
// The level task window, shown when a level starts: the level's number, its
// goals, the cup times with their bonuses, the best time and who made it,
// and the buyers who will come, whose hints show under the mouse. Its OK
// fades it out and gives the level and the HUD back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Rect.h"
#include "game/gui/GameDialog.h"

namespace Orvik {
class AnimatedSprite;
class Font;
class GuiElement;
class Sprite;
class Text;
struct Vector2;
}  // namespace Orvik
class LevelTaskInfo;

class TaskLevelGui : public GameDialog {
 public:
  static constexpr const char* kOkButton = "TASKLEVEL_OK_BUTTON";
  static constexpr int32_t kPortraitGap = 10;

  TaskLevelGui();
  ~TaskLevelGui() override;

  void Load() override;
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  // The first portrait's x for n portraits of width w, centred on
  // qx + 218 + w / 2.
  static int32_t FirstPortraitX(float qx, std::size_t count, uint32_t width);
  // Whether goal 0 is the money goal; false without goals.
  static bool HasMoneyGoal();

  // What the last draw put on the goal plate: the plate's frame (0 the
  // coin's, 1 the rows'), where it lies, and each row's picture and number.
  struct GoalRow {
    Orvik::Rect picture;
    Orvik::Rect number;
  };
  int mPlateFrame = -1;
  Orvik::Rect mPlateRect;
  std::vector<GoalRow> mGoalRows;

  Orvik::AnimatedSprite* mMounts = nullptr;     // the sprite manager owns the sprites
  Orvik::Sprite* mCoin = nullptr;               // "GoalCoin": the money's row
  Orvik::AnimatedSprite* mGoods = nullptr;
  Orvik::AnimatedSprite* mPortraits = nullptr;
  std::u16string mLevelWord;
  Orvik::GuiElement* mCaption = nullptr;        // the window's
  std::unique_ptr<Orvik::Text> mGoalText;
  Orvik::Font* mFont = nullptr;                 // the font manager's
  uint32_t mPortraitWidth = 0;
  uint32_t mPortraitHeight = 0;

 private:
  void WriteTexts();
  void HintPortraits();
  void SetSpriteAlpha(float alpha);
  // The coin's plate when money is the only goal, else the rows' plate
  // with a row per goal, the money's first.
  void DrawGoals(const LevelTaskInfo& task, bool moneyPlate, const Orvik::Vector2& q);
  void DrawRow(const Orvik::Rect& picture, const std::u16string& number);
  void DrawPortraits(const LevelTaskInfo& task, const Orvik::Vector2& q);
  void SetText(const char* name, const std::u16string& text);
  std::u16string mBuffer;
};

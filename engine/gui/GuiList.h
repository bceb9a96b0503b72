#pragma once
// A scrolling list of UTF-16 rows with a selection. Its two arrow buttons
// and its slider are siblings in the same container (added right after the
// list), so they take the mouse and are drawn like any element; the list
// reads their state in its update.
#include <string>
#include <vector>

#include "engine/gui/GuiElement.h"

namespace Orvik {

class Font;
class GuiButton;
class GuiContainer;
class GuiSlider;
class LuaObject;
class Sprite;

struct GuiListItem {
  std::u16string mText;
  int32_t mValue = 0;
};

class GuiList : public GuiElement {
 public:
  static constexpr float kRepeatDelay = 0.4f;
  // A click on an arrow makes the next press scroll at once.
  static constexpr float kHoldReady = 1000.0f;

  // Adds itself, then its arrows and slider, to the container.
  GuiList(const LuaObject& table, GuiContainer* container);

  void AddItem(const std::u16string& text, int value);
  bool GetItem(int index, GuiListItem& out) const;
  const GuiListItem& GetSelectedItem() const;
  void SetSelected(int index);
  int FindItem(const std::u16string& text) const;
  void RemoveItem(int index);
  int GetItemCount() const { return static_cast<int>(mItems.size()); }

  void Update() override;
  void Draw() override;
  void SetAlpha(float alpha) override;

  GuiButton* mTopButton = nullptr;
  GuiButton* mBottomButton = nullptr;
  GuiSlider* mSlider = nullptr;
  Sprite* mImage = nullptr;  // owned by the sprite manager
  Font* mFont = nullptr;     // owned by the font manager
  Rect mListRect;
  Rect mSrcRect;
  Rect mHoverRect;
  Rect mSelectRect;
  std::vector<GuiListItem> mItems;
  std::vector<GuiListItem> mVisibleItems;
  float mRowWidth = 0.0f;
  float mRowHeight = 0.0f;
  int32_t mFirst = 0;
  int32_t mRows = 0;
  int32_t mSelected = 0;
  int32_t mHoverRow = -1;
  float mRepeatDelay = kRepeatDelay;
  float mHoldTime = kHoldReady;
  float mTextAlpha = 1.0f;
  float mSRatio = 1.0f;

 private:
  bool Overflows() const { return GetItemCount() > mRows; }
  void RebuildVisible();
  // Scrolls by one row while the arrow is held, at once and then every
  // repeat delay; a click on it readies the next press.
  void HoldArrow(GuiButton* arrow, int step, float dt);
  void ClampFirst();
};

}  // namespace Orvik

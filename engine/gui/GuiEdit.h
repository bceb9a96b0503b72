#pragma once
// A one-line text entry. There is no focus: every visible edit box of an
// enabled container takes the frame's key press. One press is handled per
// frame, the oldest that waits (the input manager keeps them in the order
// they were made, so none is lost to a slow frame); a press that typed a
// character inserts the character the user's keyboard layout produced for
// it, when the font can draw it.
#include <string>
#include <string_view>

#include "engine/gui/GuiElement.h"

namespace Orvik {

class Font;
class LuaObject;
class Sprite;

class GuiEdit : public GuiElement {
 public:
  static constexpr int kDefaultMaxChars = 20;
  static constexpr float kBlinkPeriod = 0.5f;

  // Virtual-key codes of the editing keys.
  static constexpr int kBackspace = 0x08;
  static constexpr int kSpace = 0x20;
  static constexpr int kEnd = 0x23;
  static constexpr int kHome = 0x24;
  static constexpr int kLeft = 0x25;
  static constexpr int kRight = 0x27;
  static constexpr int kDelete = 0x2E;

  explicit GuiEdit(const LuaObject& table);

  // Replaces the text and puts the caret at its end.
  void SetText(const std::u16string& text);
  // Handles one key press as the update does; `typed` is what the layout
  // made of it.
  void HandleKey(int key, std::u16string_view typed);

  void Update() override;
  void Draw() override;
  void SetAlpha(float alpha) override;

  Sprite* mImage = nullptr;  // owned by the sprite manager
  Rect mSrcRect;
  Rect mCursorRect;
  Font* mFont = nullptr;  // owned by the font manager
  int32_t mCaret = 0;
  int32_t mMaxChars = kDefaultMaxChars;
  std::u16string mText;
  uint8_t mCaretVisible = 1;
  float mBlinkTime = 0.0f;

 private:
  // Owners write mText directly: the caret never points past it.
  void KeepCaretInText();
  // The character typed, or 0.
  static char16_t CharacterOf(std::u16string_view typed);

  // The text up to the caret, measured each draw; kept to keep its storage.
  std::u16string mBeforeCaret;
};

}  // namespace Orvik

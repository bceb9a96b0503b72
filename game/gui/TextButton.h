#pragma once
// A line of text that answers the mouse like a link: three colours (normal,
// hover, pressed), an optional underline, and a click reported once, on
// the frame the button is released over it after a frame held over it.
// Its owner fills the fields, asks IsClicked once a frame and draws it.
#include <cstdint>
#include <string>

#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"

namespace Orvik {
class Font;
}

class TextButton {
 public:
  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kHover = 1;
  static constexpr int32_t kPressed = 2;
  // Neither centred nor right-aligned: the text starts at the left and top.
  static constexpr uint32_t kAlign = 17;

  TextButton();
  virtual ~TextButton() = default;

  void SetColours(const Orvik::Colour& normal, const Orvik::Colour& hover, const Orvik::Colour& pressed);
  std::u16string GetText() const { return mCaption; }
  bool IsClicked();
  void UpdateState();
  void Draw();

  // The rectangle's edges count as inside.
  bool Contains(float x, float y) const {
    return mRect.left <= x && x <= mRect.right && mRect.top <= y && y <= mRect.bottom;
  }

  Orvik::Rect mRect;
  Orvik::Font* mFont = nullptr;  // owned by the font manager
  std::u16string mCaption;
  Orvik::SafeVector<Orvik::Colour> mColours{"Colour"};
  int32_t mState = kNormal;
  float mSizeW = 1.0f;
  float mSizeH = 1.0f;
  float mSRatio = 1.0f;
  float mHRatio = 1.0f;
  uint32_t mUnderline = 0;
  uint8_t mVisible = 1;

 private:
  // The mouse in the 1024 x 768 space, and whether the left button is down.
  static bool ReadMouse(float& x, float& y);
};

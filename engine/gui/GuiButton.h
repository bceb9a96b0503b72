#pragma once
// The clickable element of every screen: four looks (normal, over, pressed,
// disabled) cut from one image, with a caption, a sprite and an animated
// sprite per look, and a sound played in the frame of the click.
#include <array>

#include "engine/gui/GuiElement.h"
#include "engine/gui/Text.h"

namespace Orvik {

class AnimatedSprite;
class LuaObject;
class Sound;
class Sprite;

class GuiButton : public GuiElement {
 public:
  enum Look { kNormal = 0, kOver = 1, kPressed = 2, kDisabled = 3, kLookCount = 4 };

  struct Caption {
    Rect mArea;  // relative to the button
    Text mText;
  };
  struct StateSprite {
    Vector2 mOffset;
    Sprite* mSprite = nullptr;  // owned by the sprite manager
  };
  struct StateAnimation {
    Vector2 mOffset;
    AnimatedSprite* mSprite = nullptr;  // owned by the sprite manager
  };

  explicit GuiButton(const LuaObject& table);

  // Shows frame n of every state animation that has more than n frames.
  void SetFrame(uint16_t n);
  // The string-table key of the normal, over and pressed captions.
  void SetCaption(const std::string& key);
  // The own text of the normal, over and pressed captions.
  void SetText(const std::u16string& text);
  // The look the button shows now.
  Look GetLook() const;

  void Update() override;
  void Draw() override;
  void SetColour(const Colour& colour) override;
  void SetAlpha(float alpha) override;

  Sprite* mImage = nullptr;  // owned by the sprite manager
  std::array<Rect, kLookCount> mRects{};
  std::array<Caption, kLookCount> mCaptions{};
  uint8_t mHasCaption = 0;
  std::array<StateSprite, kLookCount> mStateSprites{};
  std::array<StateAnimation, kLookCount> mStateAnimations{};
  Sound* mSoundPressed = nullptr;  // owned by the sound manager
};

}  // namespace Orvik

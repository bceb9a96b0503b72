/*
 * Turns the mouse's place and left button into one of three states and draws the caption in that
 * state's colour. IsClicked compares the state kept from the last call with the new one, so an
 * extra UpdateState in between can lose a click.
 */
#include "game/gui/TextButton.h"

#include "engine/app/InputManager.h"
#include "engine/gui/Font.h"
#include "engine/render/RenderSystem.h"

TextButton::TextButton() {
  const Orvik::Colour white(1.0f, 1.0f, 1.0f, 1.0f);
  SetColours(white, white, white);
}

void TextButton::SetColours(const Orvik::Colour& normal, const Orvik::Colour& hover, const Orvik::Colour& pressed) {
  while (mColours.size() < 3) mColours.push_back(Orvik::Colour(1.0f, 1.0f, 1.0f, 1.0f));
  mColours[0] = normal;
  mColours[1] = hover;
  mColours[2] = pressed;
}

bool TextButton::ReadMouse(float& x, float& y) {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (!input) {
    x = y = -1.0f;
    return false;
  }
  Orvik::Vector2 point(input->mMouseX, input->mMouseY);
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
  x = point.x;
  y = point.y;
  return input->mLeftButton != 0;
}

void TextButton::UpdateState() {
  float x = 0.0f, y = 0.0f;
  const bool down = ReadMouse(x, y);
  if (!Contains(x, y)) {
    mState = kNormal;
    return;
  }
  mState = down ? kPressed : kHover;
}

bool TextButton::IsClicked() {
  float x = 0.0f, y = 0.0f;
  ReadMouse(x, y);
  // mState is still the last frame's here. Pressed before and hover now means the button came up
  // over the text; leaving the rectangle while held resets the state and gives no click.
  if (Contains(x, y) && mState == kPressed) {
    UpdateState();
    return mState == kHover;
  }
  UpdateState();
  return false;
}

void TextButton::Draw() {
  // The state is itself the index into mColours, which the constructor fills to three.
  const Orvik::Colour& colour = mColours[static_cast<std::size_t>(mState)];
  if (mFont) mFont->DrawTextAlignedScaled(mRect, mCaption, mSRatio, 1.0f, mSizeW, mSizeH, colour, kAlign);
  if (mUnderline == 0) return;
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance())
    render->DrawLine(mRect.left, mRect.bottom, mRect.left + static_cast<float>(mUnderline), mRect.bottom,
                     colour.ToARGB());
}

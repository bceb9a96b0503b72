/*
 * Paints a sale sign from back to front: board, glow, picture, then price. The board and the
 * picture are frames of one sprite.
 */
#include "game/entity/SaleBoard.h"

#include "engine/gui/Font.h"
#include "engine/gui/TextAlign.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/script/TextConversion.h"

void SaleBoard::Draw(Orvik::AnimatedSprite* board, Orvik::Font* font, const Orvik::Vector2& at, uint16_t picture,
                     uint16_t price, const Layout& layout, bool highlighted) {
  if (!board || board->mFrames.empty()) return;
  const int x = static_cast<int>(at.x);
  const int y = static_cast<int>(at.y);
  board->DrawFrame(0, x, y);
  if (highlighted) {
    // The picture comes from this same sprite, so the blend mode must be restored before it is
    // drawn.
    const int32_t blend = board->mRenderData.mBlendMode;
    board->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
    board->DrawFrame(0, x, y);
    board->mRenderData.mBlendMode = blend;
  }
  board->DrawFrame(picture, static_cast<int>(at.x + layout.picture.x), static_cast<int>(at.y + layout.picture.y));
  if (!font) return;
  const Orvik::Rect& box = layout.priceBox;
  const float shade = highlighted ? 0.5f : 1.0f;
  // The box is relative to the board's corner: with the corner at x 100, a left edge of 10 lands
  // at 110.
  font->DrawTextAligned(Orvik::Rect(at.x + box.left, at.y + box.top, at.x + box.right, at.y + box.bottom),
                        Orvik::AnsiToUtf16(Orvik::ToString(static_cast<int>(price))),
                        Orvik::TA_HCENTER | Orvik::TA_VCENTER, Orvik::Colour(shade, shade, shade, 1.0f), 1.0f);
}

#pragma once
// The board on a plot for sale: the board, lit once more additively while
// the mouse is on it, a picture of what the plot becomes, and the plot's
// price centred in the box of its plate. The building and the garden put
// one up until they are bought.
#include <cstdint>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class AnimatedSprite;
class Font;
}  // namespace Orvik

class SaleBoard {
 public:
  // Where the picture and the price go, from the board's corner.
  struct Layout {
    Orvik::Vector2 picture;
    Orvik::Rect priceBox;
  };

  // Frame 0 of the sprite is the board; `at` is its corner. Nothing without
  // a board; no price without a font.
  static void Draw(Orvik::AnimatedSprite* board, Orvik::Font* font, const Orvik::Vector2& at, uint16_t picture,
                   uint16_t price, const Layout& layout, bool highlighted);
};

#pragma once
// The geometry of a framed ("WinEx") window background: the drawn size, the
// corner size and the nine source rectangles cut from the container's
// source rectangle.
#include <cmath>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {

struct WindowFrame {
  // A frame wider than this many edge tiles is drawn with this many: the
  // sizes are data and must not run the drawing loops away.
  static constexpr int kMaxTiles = 1024;

  // How many more tiles after the first a run of `length` needs with tiles
  // of `tile`; -1 (no tiles) when the tile has no positive size.
  static int TileCount(float length, float tile) {
    if (!(tile > 0.0f)) return -1;
    const float count = length / tile;
    if (!std::isfinite(count)) return -1;
    if (count > static_cast<float>(kMaxTiles)) return kMaxTiles;
    if (count < 0.0f) return 0;
    return static_cast<int>(count);
  }

  Vector2 WinSize;
  Vector2 AngleScrSize;
  Rect TopLeft;
  Rect TopRight;
  Rect BottomLeft;
  Rect BottomRight;
  Rect Top;
  Rect Bottom;
  Rect Left;
  Rect Right;
  Rect Centre;

  // Cuts the nine pieces out of `source` with corners of the given size.
  void Cut(const Rect& source, const Vector2& corner) {
    const float L = source.left, T = source.top, R = source.right, B = source.bottom;
    const float cw = corner.x, ch = corner.y;
    TopLeft = {L, T, L + cw, T + ch};
    TopRight = {R - cw, T, R, T + ch};
    BottomLeft = {L, B - ch, L + cw, B};
    BottomRight = {R - cw, B - ch, R, B};
    Top = {L + cw, T, R - cw, T + ch};
    Bottom = {L + cw, B - ch, R - cw, B};
    Left = {L, T + ch, L + cw, B - ch};
    Right = {R - cw, T + ch, R, B - ch};
    Centre = {L + cw, T + ch, R - cw, B - ch};
  }
};

}  // namespace Orvik

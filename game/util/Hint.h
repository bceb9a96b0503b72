#pragma once
// A hint window anchored at a point and laid out toward the screen's
// centre. So far it keeps its place and corner; its window (corner and edge
// sprites, images, texts) comes with the in-level interface.
#include <cstdint>
#include <string>

#include "engine/util/Colour.h"
#include "engine/util/Vector2.h"

class Hint {
 public:
  explicit Hint(std::string name) : mName(std::move(name)) {}

  // Draws nothing yet; the colour's alpha is kept for the window to come.
  void Draw(const Orvik::Colour& colour) { mLastColour = colour; }
  void SetPosition(float x, float y);
  // The quadrant of the anchor around the centre: 3 upper left, 2 upper
  // right, 1 lower left, 0 lower right.
  int GetCornerByPosition() const;

  std::string mName;
  Orvik::Vector2 mAnchor;
  int32_t mCorner = 0;
  uint8_t mFixedCorner = 0;
  uint8_t mShown = 0;
  float mAlpha = 0.0f;
  Orvik::Colour mLastColour;
};

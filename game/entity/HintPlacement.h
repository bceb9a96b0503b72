#pragma once
// Where a farm object's hint bubble goes while the mouse rests on it: beside
// the object, moved from its centre toward the edge that faces the screen's
// middle, so that the bubble opens over the field and leaves the object's
// middle in sight. A hint the data lacks is logged once, not every frame.
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

class HintPlacement {
 public:
  // How far inside the object's edge the bubble is anchored.
  static constexpr float kEdgeInset = 30.0f;

  // The named hint with priority 1 at the point; nothing without hints.
  static void ShowAt(const std::string& name, const Orvik::Vector2& point);
  // The named hint beside the rectangle, its corner kept while it is placed.
  void ShowBeside(const std::string& name, const Orvik::Rect& rect);

  static Orvik::Vector2 Centre(const Orvik::Rect& rect);

 private:
  std::string mMissingHint;  // logged already
};

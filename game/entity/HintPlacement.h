#pragma once
// Where a farm object's hints go. The bubble, while the mouse rests on the
// object: beside it, moved from its centre toward the edge that faces the
// screen's middle, so that it opens over the field and leaves the object's
// middle in sight.
// A tip at a thing: its pointer just inside the thing's edge, its window
// opening away from it, so that the thing stays in sight and in reach.
// The hint arrow: its list hangs from the arrow's tip, which the shared
// arrow helper puts on the point it is given.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

class Hint;

class HintPlacement {
 public:
  // How far inside the object's edge the bubble is anchored.
  static constexpr float kEdgeInset = 30.0f;

  // The named hint with priority 1 at the point; nothing without hints.
  static void ShowAt(const std::string& name, const Orvik::Vector2& point);
  // The named hint beside the rectangle, its corner kept while it is placed.
  static void ShowBeside(const std::string& name, const Orvik::Rect& rect);

  static Orvik::Vector2 Centre(const Orvik::Rect& rect);

  // How far inside the thing's edge a tip's pointer ends.
  static constexpr float kPointerInside = 6.0f;
  // Where to anchor the hint to point at the thing: on the side that faces
  // the screen's middle, else the other, else its top or bottom; the first
  // point a click would reach (as `reaches` tells) whose window keeps off
  // the thing and on the screen. None when no point does.
  static std::optional<Orvik::Vector2> PointerAt(const Hint& hint, const Orvik::Rect& thing,
                                                 const std::function<bool(const Orvik::Vector2&)>& reaches = nullptr);

  // The arrow's tip from the corner of its list.
  static constexpr float kArrowTipX = 118.0f;
  static constexpr float kArrowTipY = 177.0f;
  // The point to give the arrow helper for the list to stand at the corner.
  static Orvik::Vector2 ArrowTipFor(const Orvik::Vector2& listCorner);
  // Points on the HUD's sub-panel, low enough that the arrow's tip stays
  // on them as it bobs 12 up: the worker's tab and the first button of a
  // page (a worker's hire button, a well's first bucket).
  static inline const Orvik::Vector2 kWorkerTab{270.0f, 650.0f};
  static inline const Orvik::Vector2 kFirstPanelButton{240.0f, 702.0f};
  // Where the arrow sends the player to hire an object's worker: to the
  // worker's tab on the object's page (0), to the hire button on the
  // worker's.
  static Orvik::Vector2 HireArrowTip(int32_t tab);
};

#pragma once
// An item of the about page: a picture, an animation or a text placed
// relative to the window, drawn clipped to the page's view.
#include <memory>

#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class LuaObject;
}

class ViewItem {
 public:
  virtual ~ViewItem() = default;
  virtual void Init() {}
  virtual bool Update(float) { return true; }
  virtual void Draw(const Orvik::Rect& clip) = 0;
  virtual Orvik::Colour GetColour() const = 0;
  virtual void SetColour(const Orvik::Colour& colour) = 0;
  virtual void LoadData(const Orvik::LuaObject& table) = 0;
  // "Pos" and "Data" of one page entry.
  void Load(const Orvik::LuaObject& entry);

  Orvik::Vector2 mPos;
};

#pragma once
// A picture of the about page; without "Data" it draws nothing.
#include "game/gui/ViewItem.h"

namespace Orvik {
class Sprite;
}

class SpriteItem : public ViewItem {
 public:
  ~SpriteItem() override;
  void Draw(const Orvik::Rect& clip) override;
  Orvik::Colour GetColour() const override;
  void SetColour(const Orvik::Colour& colour) override;
  void LoadData(const Orvik::LuaObject& table) override;

  Orvik::Sprite* mSprite = nullptr;  // the sprite manager's
};

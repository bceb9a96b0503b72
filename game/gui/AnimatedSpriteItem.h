#pragma once
// An animation of the about page, playing while the page is open.
#include "game/gui/ViewItem.h"

namespace Orvik {
class AnimatedSprite;
}

class AnimatedSpriteItem : public ViewItem {
 public:
  ~AnimatedSpriteItem() override;
  bool Update(float dt) override;
  void Draw(const Orvik::Rect& clip) override;
  Orvik::Colour GetColour() const override;
  void SetColour(const Orvik::Colour& colour) override;
  void LoadData(const Orvik::LuaObject& table) override;

  Orvik::AnimatedSprite* mSprite = nullptr;  // the sprite manager's
};

#pragma once
// The buyers' entry (type 2) or exit (type 3) arrow: where buyers appear
// and where served buyers leave. It adds nothing to the base but its art, a
// frame per background, pointing away from the screen's middle.
#include <cstdint>

#include "game/entity/Entity.h"

namespace Orvik {
class AnimatedSprite;
}

class EntityBuyersArrow : public Entity {
 public:
  // The arrow stands above its cell.
  static constexpr float kRise = 49.0f;

  explicit EntityBuyersArrow(uint8_t type) { SetType(type); }
  ~EntityBuyersArrow() override;

  void Load() override;
  bool Update(Real) override { return false; }
  void Draw() override;
  bool GetTargetCell(TargetCell* out, uint8_t mode) override;
  void ChangeGui() override {}
  void OnPanelButton() override {}
  using Entity::Load;

  // Whether the arrow is drawn mirrored where it stands.
  bool IsMirrored() const;

  Orvik::AnimatedSprite* mSprite = nullptr;  // the sprite manager owns it
};

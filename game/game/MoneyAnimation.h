#pragma once
// The coins that rise where money changes hands on the field, the amount
// beside each. Coins are never saved.
#include <cstdint>
#include <list>
#include <string>

#include "engine/util/Colour.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedSprite;
class Font;
}  // namespace Orvik

class MoneyAnimation : public Blank {
 public:
  static constexpr float kLifeSeconds = 1.4f;
  static constexpr float kFramesPerSecond = 15.0f;
  static constexpr float kRisePerSecond = 100.0f;

  struct Coin {
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
    float t = 0.0f;  // negative while the coin waits
    uint16_t frame = 0;
    Orvik::Colour colour;
  };

  MoneyAnimation() = default;
  ~MoneyAnimation() override = default;

  void Add(const std::string& text, float delay, float x, float y, const Orvik::Colour& colour);
  void Load() override;
  void Start() override {}
  bool Update(Real eltime) override;
  void Draw() override;
  void RemoveFinished();

  std::list<Coin> mCoins;
  Orvik::AnimatedSprite* mSprite = nullptr;  // the sprite manager owns it
  Orvik::Font* mFont = nullptr;              // the font manager owns it
};

#pragma once
// A piece of the map's landscape that comes (or, for the first scenery,
// goes) when its level is completed for the first time: it blinks, wipes
// or fades over its effect's length. Some carry a function: the mill's
// sails, the water wheel, the animals.
#include <cstdint>

#include "engine/util/Vector2.h"

namespace Orvik {
class LuaObject;
}

class MapItem {
 public:
  static constexpr uint32_t kBlink = 0;
  static constexpr uint32_t kWipe = 1;
  static constexpr uint32_t kFade = 2;
  static constexpr uint16_t kMill = 2;
  static constexpr uint16_t kWheel = 3;
  static constexpr uint16_t kWheelWhileHidden = 4;
  static constexpr uint16_t kAnimals = 5;

  virtual ~MapItem() = default;
  // "Pos", "Z", "Effect", "Draw", "TimeEffect", "AddFunctional"; a key
  // missing or of another type keeps its value.
  virtual void Load(const Orvik::LuaObject& table);
  // Further back (a larger depth) first.
  static bool CompareDepth(const MapItem* a, const MapItem* b);

  uint32_t mEffect = kBlink;
  uint8_t mEffectOn = 0;
  float mEffectTime = 0.0f;
  float mEffectLength = 1.5707964f;
  Orvik::Vector2 mPos;
  uint8_t mDraw = 0;
  uint32_t mIndex = 0;
  uint16_t mFunction = 0;
  float mZ = 0.0f;
};

/*
 * Fills a map piece from its Lua table and orders pieces by depth, the larger first.
 */
#include "game/map/MapItem.h"

#include "engine/script/LuaObject.h"

namespace {

// Truncated toward zero and kept to 16 bits, as the data's small numbers.
uint16_t Small(float value) {
  // Written as a negation so that NaN, which fails both comparisons, gives 0 too; the cast below
  // is undefined for such values.
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
  return static_cast<uint16_t>(static_cast<int32_t>(value));
}

}  // namespace

void MapItem::Load(const Orvik::LuaObject& table) {
  table.ReadVector2("Pos", mPos);
  table.ReadNumber("Z", mZ);
  float value = 0.0f;
  if (table.ReadNumber("Effect", value)) mEffect = Small(value);
  if (table.ReadNumber("Draw", value)) mDraw = value > 0.0f ? 1 : 0;
  table.ReadNumber("TimeEffect", mEffectLength);
  if (table.ReadNumber("AddFunctional", value)) mFunction = Small(value);
}

bool MapItem::CompareDepth(const MapItem* a, const MapItem* b) { return a && b && a->mZ > b->mZ; }

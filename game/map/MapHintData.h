#pragma once
// What the map's hints show of the goods a level wants from the map shop:
// their pictures and offsets, their names, the check mark and the step
// pictures, read from "MapShop.lua" and "MapHint.lua".
#include <cstdint>
#include <map>
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"

class MapHintData {
 public:
  void Load();
  Orvik::Rect GetStuffIcon(int32_t kind, int32_t upgrade);
  Orvik::Vector2 GetStuffIconOffset(int32_t kind, int32_t upgrade);
  std::u16string GetStuffTitle(int32_t levelIndex, int32_t kind, int32_t upgrade);
  // The first picture of a kind of goods, -1 for a kind the shop has none of.
  static int32_t StuffIconBase(int32_t kind);
  // The name of a kind of goods among the titles, -1 for none.
  static int32_t StuffTitleIndex(int32_t levelIndex, int32_t kind, int32_t upgrade);

  Orvik::SafeVector<Orvik::Rect> mStuffIcons{"Rect"};
  Orvik::SafeVector<Orvik::Vector2> mStuffOffsets{"Vector2"};
  // Named in parentheses: braces would make the name the first title.
  Orvik::SafeVector<std::string> mStuffTitles = Orvik::SafeVector<std::string>(std::string("string"));
  Orvik::Rect mStuffMarkRect;
  std::map<int32_t, Orvik::SafeVector<Orvik::Rect>> mUpgradeRects;
};

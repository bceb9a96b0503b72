#include "game/game/LevelCodes.h"

#include "engine/log/LogManager.h"

using Orvik::LogManager;

namespace {

// Index: level code - 1.
constexpr uint8_t kGoodByCode[20] = {84, 85, 86, 87, 88, 89, 92, 95, 98, 101,
                                     104, 107, 110, 113, 114, 115, 118, 119, 122, GOOD_MONEY};

}  // namespace

uint8_t GoodFromLevelCode(uint8_t code) {
  if (code == 0) return 0;
  if (code > sizeof(kGoodByCode)) {
    LogManager::LogAlways("НЕТ ТАКОГО ТИПА !!!");
    return 0;
  }
  return kGoodByCode[code - 1];
}

uint8_t BuildingKindFromPlot(uint8_t plot) {
  // Four plot codes per kind; the kinds themselves are four apart.
  return static_cast<uint8_t>(TE_MILL + 4 * (plot / 4));
}

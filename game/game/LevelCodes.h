#pragma once
// The codes of the level file that name goods and building kinds.
#include <cstdint>

#include "game/records/TypeEntity.h"

// The good a goal or offered-good code names; a code above 20 logs
// "НЕТ ТАКОГО ТИПА !!!" and names no good (0). 0 gives 0 silently.
uint8_t GoodFromLevelCode(uint8_t code);
// The building kind of a plot code (code - 25): 26, 30, ... 66.
uint8_t BuildingKindFromPlot(uint8_t plot);

constexpr uint8_t GOOD_MONEY = 125;

constexpr int kBuyersQueuePlaces = 5;
constexpr int kPlotCells = 4;
constexpr int kBuyersNeeded = 9;
constexpr uint16_t kRopeAnchorGround = 66;

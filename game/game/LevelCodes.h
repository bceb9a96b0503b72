#pragma once
// The codes of the level file that name goods and building kinds.
#include <cstdint>

// The good a goal or offered-good code names; a code above 20 logs
// "НЕТ ТАКОГО ТИПА !!!" and names no good (0). 0 gives 0 silently.
uint8_t GoodFromLevelCode(uint8_t code);
// The building kind of a plot code (code - 25): 26, 30, ... 66.
uint8_t BuildingKindFromPlot(uint8_t plot);

constexpr uint8_t GOOD_MONEY = 125;

// The codes of the level file's object grid.
enum TypeEntity : uint16_t {
  TE_ROPE = 1,  // a rope point; the cell above may hold a rope
  TE_BUYERS_ENTRY = 2,
  TE_BUYERS_EXIT = 3,
  TE_GARDEN_FOR_SALE = 4,
  TE_GARDEN = 5,  // 5..9: bought, at upgrade code - 5
  TE_GARDEN_LAST = 9,
  TE_STOREHOUSE = 10,
  TE_WATERWELL = 14,
  TE_SHOP = 17,  // two cells
  TE_PLOT_FIRST = 25,  // 25 + 4k for sale, 26 + 4k .. 28 + 4k built
  TE_PLOT_LAST = 68,
  TE_WORKER_ACTIVE = 69,  // above an object: its worker starts hired
  TE_DOOR_SIDE = 78,      // beside an object: sets its door side
  TE_BUYERS_QUEUE1 = 79,  // 79..83: the buyers' queue places in order
};
constexpr int kBuyersQueuePlaces = 5;
constexpr int kPlotCells = 4;
constexpr int kBuyersNeeded = 9;
constexpr uint16_t kRopeAnchorGround = 66;

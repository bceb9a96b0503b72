#pragma once
// The kind byte of every object on the field and of every character, which
// is also the key of the cost tables; the level file's object grid places
// objects by these codes and a few markers of its own.
#include <cstdint>

enum TypeEntity : uint8_t {
  TE_ROPE = 1,  // a rope point; the cell above may hold a rope
  TE_BUYERS_ENTRY = 2,
  TE_BUYERS_EXIT = 3,
  TE_GARDEN_FOR_SALE = 4,
  TE_GARDEN = 5,  // 5..9 in the grid: bought, at upgrade code - 5
  TE_GARDEN_LAST = 9,
  TE_STOREHOUSE = 10,
  TE_WATERWELL = 14,
  TE_SHOP = 17,  // two cells
  TE_PLOT_FIRST = 25,  // 25 + 4k for sale, 26 + 4k .. 28 + 4k built
  // The production buildings, 26 + 4k.
  TE_MILL = 26,
  TE_JUICER = 30,
  TE_TOMATOB = 34,
  TE_ROASTER = 38,
  TE_CONFECTIONERY = 42,
  TE_BAKERY = 46,
  TE_OILB = 50,
  TE_SANDWICHB = 54,
  TE_DOUGHB = 58,
  TE_PACKING = 62,
  TE_FRIEDPOTATOES = 66,
  TE_PLOT_LAST = 68,
  TE_WORKER_ACTIVE = 69,  // above an object: its worker starts hired
  TE_DOOR_SIDE = 78,      // beside an object: sets its door side
  TE_BUYERS_QUEUE1 = 79,  // 79..83: the buyers' queue places in order
  TE_SHOP_LEFT_SHELVES = 130,   // cost keys only
  TE_SHOP_RIGHT_SHELVES = 131,
  TE_GARDENER = 132,
  TE_WORKER_BOY = 133,
  TE_FAIRY = 134,
  TE_BUYER = 135,
  TE_THIEF = 136,
  TE_CAGE = 138,  // cost key only
  TE_THIEF_BUSH = 155,
};

#pragma once
// The storehouse and shop window. A stand-in: it keeps the goods its buy
// page offers, and shows nothing yet.
#include <cstdint>
#include <map>

#include "game/gui/GameDialog.h"

class StoreHouseGUI : public GameDialog {
 public:
  // Good id -> count offered on the buy page.
  std::map<uint8_t, int> mOffered;
};

#pragma once
// The storehouse and shop window. A stand-in: it keeps the goods its buy
// page offers, and shows nothing yet.
#include <cstdint>
#include <map>

#include "game/gui/GameDialog.h"

class StoreHouseGUI : public GameDialog {
 public:
  // A level starts with nothing offered; each good it offers counts once.
  void ClearOffered() { mOffered.clear(); }
  void AddOffered(uint8_t good) { mOffered[good] = 1; }
  bool IsOffered(uint8_t good) const { return mOffered.count(good) != 0; }

  // Good id -> count offered on the buy page.
  std::map<uint8_t, int> mOffered;
  // The page shown: 0 the storehouse and shop, 1 the buy page.
  int32_t mPage = 0;
};

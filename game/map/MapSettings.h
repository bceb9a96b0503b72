#pragma once
// Per-level settings of the level map from "MapSettings.lua": the scenery
// a finished level shows, the map-shop items it allows, and the levels at
// which the rival's boards appear and swap.
#include <cstdint>
#include <vector>

#include "engine/util/SafeVector.h"

struct MapShopUpgrade {
  int32_t id = 0;
  int32_t upgrade = 1;
};

struct MapSettingItem {
  int32_t sceneryItem = -1;
  std::vector<MapShopUpgrade> shopItems;
};

class MapSettings {
 public:
  static constexpr int32_t kDefaultProgressLevel = 20;

  MapSettings();
  virtual ~MapSettings() = default;

  // Appends one item per level table, level 1 first.
  void Load();
  MapSettingItem& GetItem(unsigned levelIndex);
  std::size_t GetItemCount() const { return mItems.size(); }

  int32_t ProgressStartLevel = kDefaultProgressLevel;
  int32_t ProgressSwapLevel = kDefaultProgressLevel;
  Orvik::SafeVector<MapSettingItem> mItems;
};

#pragma once
// The level map. So far only what the profile needs of it: its settings,
// its rival boards and which scenery items are shown. As a screen it
// draws nothing yet: the map itself comes with the menus.
#include <cstdint>
#include <vector>

#include "engine/util/Singleton.h"
#include "game/main/Blank.h"
#include "game/main/BlankList.h"
#include "game/map/MapSettings.h"
#include "game/map/ProgressBoardList.h"

// A scenery item of the map: shown once its level is completed, appearing
// with an effect the first time.
struct MapItem {
  uint8_t mEffect = 0;
  float mEffectTime = 0.0f;
  uint8_t mVisible = 0;
};

class Map : public Blank, public BlankList, public Orvik::Singleton<Map> {
 public:
  Map();
  ~Map() override;

  // The map settings, and one scenery item for every item they name.
  void Load() override;
  void Start() override {}
  bool Update(Real) override { return true; }
  void Draw() override {}

  // Hides every scenery item.
  void ResetSceneryItems();
  // Shows the scenery of every completed level.
  void RestoreSceneryItems();
  bool IsSceneryShown(int item) const;
  // Null, with a report, for an index the map has no item for.
  MapItem* GetItem(uint32_t index);

  MapSettings mSettings;
  ProgressBoardList mBoards;
  std::vector<uint8_t> mSceneryShown;
  std::vector<MapItem> mItems;
};

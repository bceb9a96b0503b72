#pragma once
// The level map. So far only what the profile needs of it: its settings,
// its rival boards and which scenery items are shown. As a screen it
// draws nothing yet and hands the player on to the main menu, so that
// leaving a level never ends on an empty screen: the map itself comes with
// the menus.
#include <cstdint>
#include <vector>

#include "engine/util/Singleton.h"
#include "game/map/MapSettings.h"
#include "game/map/ProgressBoardList.h"
#include "game/util/Blank.h"
#include "game/util/BlankList.h"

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
  // Makes the main menu current while the map is.
  bool Update(Real) override;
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

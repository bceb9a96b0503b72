#pragma once
// The level map. So far only what the profile needs of it: its settings,
// its rival boards and which scenery items are shown.
#include <cstdint>
#include <vector>

#include "engine/util/Singleton.h"
#include "game/map/MapSettings.h"
#include "game/map/ProgressBoardList.h"

class Map : public Orvik::Singleton<Map> {
 public:
  Map();
  ~Map();

  // Hides every scenery item.
  void ResetSceneryItems();
  // Shows the scenery of every completed level.
  void RestoreSceneryItems();
  bool IsSceneryShown(int item) const;

  MapSettings mSettings;
  ProgressBoardList mBoards;
  std::vector<uint8_t> mSceneryShown;
};

#include "game/map/Map.h"

#include <algorithm>

#include "engine/log/ReportAssertion.h"
#include "game/profile/GameInfo.h"

Map::Map() { gProgressBoardList = &mBoards; }

Map::~Map() {
  if (gProgressBoardList == &mBoards) gProgressBoardList = nullptr;
}

void Map::Load() {
  if (mSettings.GetItemCount() == 0) mSettings.Load();
  std::size_t items = 0;
  for (const MapSettingItem& level : mSettings.mItems)
    if (level.sceneryItem >= 0) items = std::max(items, static_cast<std::size_t>(level.sceneryItem) + 1);
  mItems.resize(std::max(items, mItems.size()));
}

void Map::ResetSceneryItems() {
  std::fill(mSceneryShown.begin(), mSceneryShown.end(), 0);
  for (MapItem& item : mItems) item = MapItem();
}

MapItem* Map::GetItem(uint32_t index) {
  if (index < mItems.size()) return &mItems[index];
  Orvik::Verify(false, "Game.exe", "Source\\Map", "Wrong map item index!", 0);
  return nullptr;
}

void Map::RestoreSceneryItems() {
  GameInfo* info = GameInfo::Instance();
  if (!info) return;
  const std::size_t levels = std::min<std::size_t>(info->mLevelsCompleted, mSettings.GetItemCount());
  for (std::size_t level = 0; level < levels; ++level) {
    const int32_t item = mSettings.mItems[static_cast<unsigned>(level)].sceneryItem;
    if (item < 0) continue;
    if (static_cast<std::size_t>(item) >= mSceneryShown.size()) mSceneryShown.resize(static_cast<std::size_t>(item) + 1, 0);
    mSceneryShown[static_cast<std::size_t>(item)] = 1;
    if (static_cast<std::size_t>(item) < mItems.size()) mItems[static_cast<std::size_t>(item)].mVisible = 1;
  }
}

bool Map::IsSceneryShown(int item) const {
  return item >= 0 && static_cast<std::size_t>(item) < mSceneryShown.size() && mSceneryShown[static_cast<std::size_t>(item)];
}

#include "game/map/Map.h"

#include <algorithm>

#include "game/profile/GameInfo.h"

Map::Map() { gProgressBoardList = &mBoards; }

Map::~Map() {
  if (gProgressBoardList == &mBoards) gProgressBoardList = nullptr;
}

void Map::ResetSceneryItems() { std::fill(mSceneryShown.begin(), mSceneryShown.end(), 0); }

void Map::RestoreSceneryItems() {
  GameInfo* info = GameInfo::Instance();
  if (!info) return;
  const std::size_t levels = std::min<std::size_t>(info->mLevelsCompleted, mSettings.GetItemCount());
  for (std::size_t level = 0; level < levels; ++level) {
    const int32_t item = mSettings.mItems[static_cast<unsigned>(level)].sceneryItem;
    if (item < 0) continue;
    if (static_cast<std::size_t>(item) >= mSceneryShown.size()) mSceneryShown.resize(static_cast<std::size_t>(item) + 1, 0);
    mSceneryShown[static_cast<std::size_t>(item)] = 1;
  }
}

bool Map::IsSceneryShown(int item) const {
  return item >= 0 && static_cast<std::size_t>(item) < mSceneryShown.size() && mSceneryShown[static_cast<std::size_t>(item)];
}

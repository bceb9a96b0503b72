#include "tests/support/CampaignProgress.h"

#include <algorithm>

#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/map/MapSettings.h"
#include "game/profile/Profile.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include "tests/support/GameDriver.h"

namespace TestSupport {

namespace {

// The levels a cut-scene comes before, and the scene count seen by then.
constexpr int kSceneLevels[] = {3, 10, 22, 48};

}  // namespace

void GrantProgress(GameDriver& game, int won) {
  Main& main = game.TheMain();
  GameInfo& info = *main.mGameInfo;
  TableCost& costs = *main.mTableCost;
  won = std::clamp(won, 0, GameInfo::kLevelCount - 1);
  info.mLevelsCompleted = static_cast<uint16_t>(won);
  int32_t money = 0;
  for (int i = 0; i < won; ++i) {
    info.mLevelPass[static_cast<unsigned>(i)] = kPassed;
    if (static_cast<std::size_t>(i) < gLevelStars.size()) money += gLevelStars[static_cast<std::size_t>(i)].mNormal;
  }
  // What the map shop sold for every level up to the next one.
  if (Map* map = Map::Instance()) {
    for (int i = 0; i <= won && static_cast<std::size_t>(i) < map->mSettings.GetItemCount(); ++i)
      for (const MapShopUpgrade& need : map->mSettings.GetItem(static_cast<unsigned>(i)).shopItems) {
        CostInfo* cost = costs.GetCostPtr(static_cast<uint8_t>(need.id));
        if (!cost) continue;
        cost->mBought = 1;
        cost->mBoughtStep = std::max<uint16_t>(cost->mBoughtStep, static_cast<uint16_t>(std::max(need.upgrade, 0)));
      }
  }
  info.mPlayerMoney = std::max(info.mPlayerMoney, money);
  int seen = 0;
  for (int level : kSceneLevels)
    if (level <= won) ++seen;
  if (Profile* profile = Profile::Instance()) profile->mPendingClip = std::max(profile->mPendingClip, seen);
  if (Map* map = Map::Instance()) map->Start();
}

}  // namespace TestSupport

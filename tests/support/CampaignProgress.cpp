/*
 * Gives a profile a number of won levels and at least the money their normal cups pay.
 */
#include "tests/support/CampaignProgress.h"

#include <algorithm>

#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace TestSupport {

void GrantProgress(GameDriver& game, int won) {
  won = std::clamp(won, 0, GameInfo::kLevelCount - 1);
  SetProgress(game, won);
  GameInfo& info = *game.TheMain().mGameInfo;
  int32_t money = 0;
  // With 3 won, entries 0 to 2 are added up.
  for (int i = 0; i < won && static_cast<std::size_t>(i) < gLevelStars.size(); ++i)
    money += gLevelStars[static_cast<std::size_t>(i)].mNormal;
  info.mPlayerMoney = std::max(info.mPlayerMoney, money);
  // Comes last, so that the map starts with the new money in place.
  if (Map* map = Map::Instance()) map->Start();
}

}  // namespace TestSupport

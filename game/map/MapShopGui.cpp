#include "game/map/MapShopGui.h"

#include "engine/log/LogManager.h"
#include "game/map/Map.h"

void MapShopGui::SetEnabled(bool en) {
  Blank::SetEnabled(false);
  if (!en) return;
  Orvik::LogManager::LogAlways("MapShopGui: nothing to buy yet, back to the map");
  if (Map* map = Map::Instance()) map->Start();
}

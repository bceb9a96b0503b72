#include "game/entity/EntityTaskManager.h"

EntityTaskManager* _GetEntityTaskManager() {
  return Orvik::Singleton<EntityTaskManager>::Get("Game.exe", "Source\\Game\\EntityTaskManager", 20,
                                                 "EntityTaskManager");
}

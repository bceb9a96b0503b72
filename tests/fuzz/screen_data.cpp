// Any text as the level map's data: it stands in for the map's layout, its
// butterflies, its animals and its hint tables at once, and the map reads
// its scenery, buttons, animals, butterflies and hint tables from it; the
// scenery is reset and restored, the buttons get their states, and a few
// frames run and draw.
#include <cstddef>
#include <cstdint>

#include "engine/app/InputManager.h"
#include "engine/particle/ParticleManager.h"
#include "game/map/Map.h"
#include "game/profile/GameInfo.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  static Orvik::InputManager input;
  static Orvik::ParticleManager particles;
  static GameInfo info;
  for (const char* name : {"map.lua", "map_fly.lua", "map_animal.lua", "maphint.lua", "mapshop.lua"})
    world.Write(name, data, size);
  info.mLevelsCompleted = static_cast<uint16_t>(size % 67);
  {
    Map map;
    map.LoadItems();
    map.LoadButtons();
    LoadAnimatedObjects("map_animal.lua", "AllObjects", map.mAnimals);
    AddFlyBody(map.mFlock, "map_fly.lua", "Butterfly1", "Path1", 0.25f);
    AddFlyBody(map.mFlock, "map_fly.lua", "Butterfly2", "Path2", 0.3f);
    map.LoadHintData();
    map.ResetSceneryItems();
    map.RestoreSceneryItems();
    map.Start();
    for (std::size_t i = 0; i < map.mButtons.size() && i < 3; ++i) map.FillHint("NormalMapHint", static_cast<unsigned>(i), true);
    for (int32_t kind : {1, 5, 30, 138, 200})
      for (int32_t upgrade : {0, 2}) {
        map.GetStuffIcon(kind, upgrade);
        map.GetStuffIconOffset(kind, upgrade);
      }
    world.Render().BeginScene(nullptr);
    for (int frame = 0; frame < 3; ++frame) {
      map.Update(0.25f);
      map.Draw();
    }
    world.Render().EndScene();
  }
  return 0;
}

// Any text as the level map's data: it stands in for the map's layout, its
// butterflies, its animals and its hint tables at once, and the map reads
// its scenery, buttons, animals, butterflies and hint tables from it; the
// scenery is reset and restored, the buttons get their states, and a few
// frames run and draw. The same text stands in for the map shop's file (its
// items, refreshed, bought, updated and drawn) and for the map settings the
// new-character window reads its introductions from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/app/InputManager.h"
#include "engine/particle/ParticleManager.h"
#include "game/gui/NewCharacterGui.h"
#include "game/map/Map.h"
#include "game/map/MapShopGui.h"
#include "game/profile/TableCost.h"
#include "game/profile/GameInfo.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  static Orvik::InputManager input;
  static Orvik::ParticleManager particles;
  static GameInfo info;
  static TableCost costs;
  for (const char* name : {"map.lua", "map_fly.lua", "map_animal.lua", "maphint.lua", "mapshop.lua", "mapsettings.lua"})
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

    // The shop over the same text: whatever its items say, their pips stay
    // within their records and every draw stays on its frames.
    costs.Reset();
    info.mPlayerMoney = static_cast<int32_t>(size * 37);
    MapShopGui shop;
    shop.Load();
    shop.Start();
    for (int32_t slot = 0; slot < MapShopGui::kSlots; ++slot) shop.Buy(slot);
    for (std::size_t i = 0; i < shop.mItems.size() && i < MapShopGui::kSlots; ++i) {
      CostInfo cost;
      const int16_t pips = shop.mItems[i]->mMaxPoints;
      if (costs.GetCost(static_cast<uint8_t>(MapShopGui::IndexToType(static_cast<int32_t>(i))), cost) &&
          (pips < 1 || static_cast<std::size_t>(pips) > cost.mSteps.size()))
        std::abort();
    }
    world.Render().BeginScene(nullptr);
    shop.Update(0.25f);
    shop.Draw();
    world.Render().EndScene();

    NewCharacterGui introductions;
    introductions.Load();
    for (int level = -1; level < 3; ++level) introductions.GetDescription(level);
  }
  return 0;
}

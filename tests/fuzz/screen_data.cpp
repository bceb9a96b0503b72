// Any text as the level map's data: it stands in for the map's layout, its
// butterflies, its animals and its hint tables at once, and the map reads
// its scenery, buttons, animals, butterflies and hint tables from it; the
// scenery is reset and restored, the buttons get their states, and a few
// frames run and draw. The same text stands in for the map shop's file (its
// items, refreshed, bought, updated and drawn) and for the map settings the
// new-character window reads its introductions from. It stands as well for
// the main menu's leaves, girl and reward shelf (the menu loads, starts
// over some earned rewards, runs a few frames with the mouse on the shelf
// and draws) and for the about page (shown, scrolled to either end, drawn).
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <cstdlib>

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiSlider.h"
#include "engine/particle/ParticleManager.h"
#include "engine/util/Random.h"
#include "game/gui/AboutGui.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/NewCharacterGui.h"
#include "game/map/Map.h"
#include "game/map/MapShopGui.h"
#include "game/menu/MainMenu.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/TableCost.h"
#include "game/records/GameInfo.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.KeepLoaded();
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

  for (const char* name : {"menu_leaves.lua", "menu_girl.lua", "menu_rewards.lua", "aboutgui.lua"})
    world.Write(name, data, size);
  {
    static Orvik::TimerManager timer;
    timer.mDeltaTime = 0.25f;
    // Fonts, windows and effects hold sprites: they go before the next
    // input's fresh sprite manager.
    Orvik::FontManager fonts;
    Orvik::GuiManager gui;
    AchievementSystem achievements;
    achievements.Load();
    // Some rewards earned, some of them shown already.
    for (const auto& [id, record] : achievements.GetAll())
      if ((id + size) % 3 == 0) record->mFlags |= Achievement::kCompleted | (id % 2 ? Achievement::kRevealed : 0);
    {
      MainMenu menu;
      Orvik::SeedRand(static_cast<uint32_t>(size));
      menu.Load();
      menu.Start();
      menu.mBranch.AddWind(static_cast<uint16_t>(size));
      menu.mTree.SetColour(1, 1, 1, 0.5f);
      for (int frame = 0; frame < 8; ++frame) {
        // The mouse on each reward in turn, then away.
        auto reward = menu.mRewards.begin();
        std::advance(reward, std::min<std::size_t>(static_cast<std::size_t>(frame), menu.mRewards.size()));
        if (reward != menu.mRewards.end()) {
          const Orvik::Rect& hit = reward->second.mHitRect;
          input.mMouseX = (hit.left + hit.right) / 2.0f;
          input.mMouseY = (hit.top + hit.bottom) / 2.0f;
        } else {
          input.mMouseX = input.mMouseY = 0.0f;
        }
        menu.Update(frame < 4 ? 0.25f : 1.0f);
        world.Render().BeginScene(nullptr);
        menu.Draw();
        world.Render().EndScene();
      }
      input.mMouseX = input.mMouseY = 0.0f;
    }
    AboutGui about;
    about.Load();
    about.Start();
    about.SetEnabled(true);
    auto* slider = about.mWindow ? dynamic_cast<Orvik::GuiSlider*>(about.mWindow->GetByName("ABOUT_SLIDER")) : nullptr;
    for (int frame = 0; frame < 6; ++frame) {
      if (slider) slider->SetValue(frame % 2 ? 1.0f : 0.0f);
      about.Update(0.25f);
      world.Render().BeginScene(nullptr);
      about.Draw();
      world.Render().EndScene();
    }
    about.SetEnabled(false);
    particles.ClearPrototypes();
  }
  world.GiveBack();
  return 0;
}

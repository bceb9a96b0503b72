#include "game/map/MapSettings.h"

#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"

namespace {

// Truncated; a value no level number can be counts as missing.
void ReadLevelNumber(const Orvik::LuaObject& value, int32_t& out) {
  if (!value.IsNumber()) return;
  const float number = value.ToNumber();
  if (number > -2147483648.0f && number < 2147483648.0f) out = static_cast<int32_t>(number);
}

}  // namespace

MapSettings::MapSettings() { mItems.SetName("MapSettingItem"); }

void MapSettings::Load() {
  Orvik::LuaScript script;
  script.DoFile("MapSettings.lua", true);
  Orvik::LuaStackGuard guard(script);
  // Read as an array: a traversal of keys has no order the levels can trust.
  script.GetGlobal("MapSettings").ForEachItem([&](int, const Orvik::LuaObject& level) {
    if (!level.IsTable()) return;
    MapSettingItem item;
    level.ReadInt("sceneryItem", item.sceneryItem);
    level.GetField("shopItems").ForEachItem([&](int, const Orvik::LuaObject& entry) {
      if (!entry.IsTable()) return;
      item.shopItems.push_back({entry.GetInt("id", 0), entry.GetInt("upgrade", 1)});
    });
    mItems.push_back(std::move(item));
  });
  ReadLevelNumber(script.GetGlobal("ProgressStartLevel"), ProgressStartLevel);
  ReadLevelNumber(script.GetGlobal("ProgressSwapLevel"), ProgressSwapLevel);
}

MapSettingItem& MapSettings::GetItem(unsigned levelIndex) {
  if (levelIndex < mItems.size()) return mItems[levelIndex];
  Orvik::Verify(false, "Game.exe", "Source\\MapSettings", "Trying to get wrong level while loading map settings!", 108);
  if (!mItems.empty()) return mItems[0];
  // The map always has items; without any, a blank one rather than nothing.
  static MapSettingItem blank;
  blank = MapSettingItem();
  return blank;
}

/*
 * Fills the hint's picture frames, offsets, title names and rectangles from two Lua scripts, then
 * answers lookups by goods kind and upgrade. A kind number is first turned into a list position by
 * a switch, one for pictures and offsets, another for titles, so the order of entries in the
 * scripts must match those switches. Load has to run before titles are asked for, while picture
 * and offset lookups return an empty value as long as their lists are empty.
 */
#include "game/map/MapHintData.h"

#include <algorithm>
#include <cmath>

#include "engine/log/LogManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"

// Gives the position of a kind's first picture, to which the callers add the upgrade. The gap to
// the next base is the room a kind has: kind 10 starts at 12 and kind 26 at 16, leaving 12 to 15
// for kind 10. Kinds 130 and 131 share their pictures.
int32_t MapHintData::StuffIconBase(int32_t kind) {
  switch (kind) {
    case 132: return 0;
    case 133: return 3;
    case 134: return 6;
    case 130: case 131: return 9;
    case 10: return 12;
    case 26: return 16;
    case 50: return 19;
    case 62: return 22;
    case 30: return 25;
    case 42: return 28;
    case 34: return 31;
    case 46: return 34;
    case 38: return 37;
    case 54: return 40;
    case 66: return 43;
    case 58: return 46;
    case 5: return 49;
    case 17: return 54;
    case 14: return 59;
    case 1: return 62;
    case 138: return 66;
    default: return -1;
  }
}

// Titles go by kind alone except for kind 1, which has four, 20 to 23. Kinds 130 and 131 have
// separate titles here although they share pictures.
int32_t MapHintData::StuffTitleIndex(int32_t levelIndex, int32_t kind, int32_t upgrade) {
  switch (kind) {
    case 132: return 0;
    case 133: return 1;
    case 134: return 2;
    case 130: return 3;
    case 131: return 4;
    case 10: return 5;
    case 26: return 6;
    case 50: return 7;
    case 62: return 8;
    case 30: return 9;
    case 42: return 10;
    case 34: return 11;
    case 46: return 12;
    case 38: return 13;
    case 54: return 14;
    case 66: return 15;
    case 58: return 16;
    case 5: return 17;
    case 17: return 18;
    case 14: return 19;
    case 138: return 24;
    case 1:
      // These four levels have a fixed title whatever the upgrade. Elsewhere the clamp keeps the
      // result within kind 1's own titles: upgrade 2 gives 22, upgrade 7 gives 23.
      switch (levelIndex) {
        case 2: return 20;
        case 8: return 21;
        case 13: return 22;
        case 23: return 23;
        // Another level's rope is named by the step it wants.
        default: return 20 + std::clamp(upgrade, 0, 3);
      }
    default: return -1;
  }
}

Orvik::Rect MapHintData::GetStuffIcon(int32_t kind, int32_t upgrade) {
  if (mStuffIcons.empty()) return Orvik::Rect();
  const int32_t base = StuffIconBase(kind);
  // An unknown kind falls back to the first picture. For a known one the upgrade is added, so kind
  // 26 with upgrade 2 reads entry 18, and the max stops a negative sum from wrapping to a huge
  // index.
  if (base < 0) return mStuffIcons[0];
  return mStuffIcons[static_cast<std::size_t>(std::max(base + upgrade, 0))];
}

Orvik::Vector2 MapHintData::GetStuffIconOffset(int32_t kind, int32_t upgrade) {
  if (mStuffOffsets.empty()) return Orvik::Vector2();
  const int32_t base = StuffIconBase(kind);
  if (base < 0) return mStuffOffsets[0];
  return mStuffOffsets[static_cast<std::size_t>(std::max(base + upgrade, 0))];
}

std::u16string MapHintData::GetStuffTitle(int32_t levelIndex, int32_t kind, int32_t upgrade) {
  const int32_t title = StuffTitleIndex(levelIndex, kind, upgrade);
  if (title < 0) return Orvik::getStringByNameAsUtf16("ops");
  // The list holds names of strings, not the text itself, so the locale lookup comes last.
  return Orvik::getStringByNameAsUtf16(mStuffTitles[static_cast<std::size_t>(title)]);
}

void MapHintData::Load() {
  // The map shop's own file; the hints show no pictures without it.
  Orvik::ScriptFileCache::Read("MapShop.lua", false, [&](Orvik::LuaScript& script) {
    const Orvik::LuaObject icons = script.GetGlobal("icons");
    const Orvik::LuaObject animation = icons.GetField("Animation");
    animation.GetField("FramesList").ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      Orvik::Rect rect;
      // An unreadable entry still takes a slot as an empty rectangle, so the frames after it keep
      // their positions.
      if (!entry.GetFloat4(rect.left, rect.top, rect.right, rect.bottom)) rect = Orvik::Rect();
      mStuffIcons.push_back(rect);
    });
    // Without a list of frames, the grid over the sheet's rectangle that the
    // HUD's sprite of the same table cuts.
    Orvik::Rect area;
    float columns = 0.0f;
    float rows = 0.0f;
    float count = 0.0f;
    if (mStuffIcons.empty() && icons.GetField("SrcRect").GetFloat4(area.left, area.top, area.right, area.bottom) &&
        animation.ReadNumber("FramesCols", columns) && animation.ReadNumber("FramesRows", rows) &&
        animation.ReadNumber("NumFrames", count)) {
      const auto whole = [](float v) {
        // Converting a float outside the target's range is undefined, so NaN and infinity become 0
        // and the rest is clamped first: 70000 gives 65535, 3.7 gives 3.
        return std::isfinite(v) ? static_cast<uint16_t>(std::clamp(v, 0.0f, 65535.0f)) : uint16_t{0};
      };
      for (const Orvik::Rect& rect : Orvik::AnimatedSprite::GridFrames(whole(columns), whole(rows), whole(count), area))
        mStuffIcons.push_back(rect);
    }
    script.GetGlobal("mapHintDeltas").ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      Orvik::Vector2 offset;
      // A zero offset holds the place of an unreadable one, keeping offsets in step with the
      // frames.
      if (!entry.GetFloat2(offset.x, offset.y)) offset = Orvik::Vector2();
      mStuffOffsets.push_back(offset);
    });
  });
  Orvik::ScriptFileCache::Read("MapHint.lua", true, [&](Orvik::LuaScript& script) {
    script.GetGlobal("mapHintTitles").ForEachItem([&](int, const Orvik::LuaObject& entry) {
      // Only strings are stored, so the title positions count string entries alone.
      if (entry.IsString()) mStuffTitles.push_back(entry.ToString());
    });
    Orvik::Rect mark;
    if (script.GetGlobal("StuffMarkRect").GetFloat4(mark.left, mark.top, mark.right, mark.bottom))
      mStuffMarkRect = mark;
    script.GetGlobal("HintUpgradeRects").ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      const Orvik::LuaObject maxUpgrades = entry.GetField("maxUpgrades");
      // An entry without a numeric maxUpgrades is filed under key 0.
      const int32_t key = maxUpgrades.IsNumber() ? static_cast<int32_t>(maxUpgrades.ToNumber()) : 0;
      Orvik::SafeVector<Orvik::Rect> rects{"Rect"};
      entry.GetField("data").ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& data) {
        Orvik::Rect rect;
        // Here an unreadable rectangle is dropped and takes no slot, unlike the frames above.
        if (!data.GetFloat4(rect.left, rect.top, rect.right, rect.bottom)) return;
        Orvik::LogManager::LogAlways("%f %f %f %f", rect.left, rect.top, rect.right, rect.bottom);
        rects.push_back(rect);
      });
      mUpgradeRects.emplace(key, std::move(rects));
    });
  });
}

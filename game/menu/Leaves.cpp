/*
 * Draws a set of leaves with one shared sprite and rocks them by a wind value. Parse fills the
 * picture rectangles and the leaves from a script table, Update moves the wind and derives each
 * leaf's rotation, and DrawAll sets the shared sprite anew for each leaf. AddWind raises just the
 * target; the wind itself follows over the next updates.
 */
#include "game/menu/Leaves.h"

#include <algorithm>
#include <cmath>

#include "engine/log/LogManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/util/NumberFit.h"

namespace {

// Stops exactly at the target instead of overshooting, so the value doesn't tremble around it.
float Toward(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  if (value > target) return std::max(value - step, target);
  return value;
}

}  // namespace

Leaves::~Leaves() {
  if (mLeafSprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mLeafSprite);
}

void Leaves::Load(const std::string& table, const std::string& file) {
  Orvik::ScriptFileCache::Read(file, true, [&](Orvik::LuaScript& script) {
    const Orvik::LuaObject data = script.GetGlobal(table);
    if (data.IsTable()) Parse(data);
  });
}

void Leaves::Parse(const Orvik::LuaObject& table) {
  Orvik::LuaStackGuard guard(table.GetState());
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    // Parsing again replaces the old sprite, which would otherwise stay with the manager.
    if (mLeafSprite) sprites->DeleteSprite(mLeafSprite);
    mLeafSprite = sprites->CreateSpriteFromTable(table);
  }
  float wind = kDefaultWind;
  table.ReadNumber("Velocity", wind);
  mBaseWind = mWind = mTargetWind = wind;

  const Orvik::LuaObject rects = table.GetField("SrcRectList");
  if (rects.IsTable()) {
    mSrcRects.clear();
    rects.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      float v[6];
      // A malformed entry is skipped without leaving a gap, so the pictures after it move down by
      // one index.
      if (entry.GetLength() != 6 || !entry.GetFloats(v, 6)) return;
      mSrcRects.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    });
  }
  // Has to come after the rectangles: the picture check below compares with their count.
  const Orvik::LuaObject leaves = table.GetField("LeavesList");
  if (leaves.IsTable()) {
    mLeaves.clear();
    leaves.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      float v[9];
      if (entry.GetLength() != 9 || !entry.GetFloats(v, 9)) return;
      LeafStruct leaf;
      leaf.x = v[0];
      leaf.y = v[1];
      leaf.angle = v[2];
      leaf.scale = v[3];
      // A picture the set does not have would be reported on every draw.
      if (!(v[4] >= 0.0f) || v[4] >= static_cast<float>(mSrcRects.size())) {
        Orvik::LogManager::LogAlways("Leaves: picture %.0f of %zu dropped", v[4], mSrcRects.size());
        return;
      }
      // The cast drops the fraction, so 2.7 picks picture 2.
      leaf.picture = static_cast<uint32_t>(v[4]);
      leaf.red = v[5];
      leaf.green = v[6];
      leaf.blue = v[7];
      leaf.alpha = v[8];
      leaf.rotation = leaf.angle;
      mLeaves.push_back(leaf);
    });
  }
}

// With the default base of 0.05 the cap is 0.25, so three units (0.05 + 0.3) already reach it.
void Leaves::AddWind(uint16_t n) { mTargetWind = std::min(mTargetWind + 0.1f * n, 5.0f * mBaseWind); }

void Leaves::Update(float dt) {
  const float max = 5.0f * mBaseWind;
  // The target sinks while the wind climbs towards it. From a wind of 0.05 and a target of 0.25
  // they meet after about two thirds of a second near 0.18, then sink together to the base.
  mTargetWind = Toward(mTargetWind, mBaseWind, kTargetFall * dt);
  mTargetWind = std::max(std::min(mTargetWind, max), mBaseWind);
  mWind = Toward(mWind, mTargetWind, kWindFollow * dt);
  mWind = std::min(std::max(mWind, mBaseWind), max);
  for (LeafStruct& leaf : mLeaves) {
    // At the default wind of 0.05 the phase grows by 0.05 * 20 = 1 radian per second.
    leaf.phase += mWind * kPhaseRate * dt;
    // The absolute sine keeps the swing on one side, between angle and angle + kSwing. Adding the
    // angle to the phase sets leaves of different angles out of step.
    leaf.rotation = std::fabs(std::sin(leaf.phase + leaf.angle)) * kSwing + leaf.angle;
  }
}

void Leaves::DrawAll() {
  if (!mLeafSprite) return;
  for (const LeafStruct& leaf : mLeaves) {
    mLeafSprite->SetColour(leaf.red * leaf.tintRed, leaf.green * leaf.tintGreen, leaf.blue * leaf.tintBlue,
                           leaf.alpha * leaf.tintAlpha);
    const ScrParamStruct& pic = mSrcRects[leaf.picture];
    // The file's rectangles may lie beyond every integer.
    mLeafSprite->SetSrcRect(Orvik::ClampToInteger<int>(pic.left), Orvik::ClampToInteger<int>(pic.top),
                            Orvik::ClampToInteger<int>(pic.right), Orvik::ClampToInteger<int>(pic.bottom));
    mLeafSprite->DrawTransformed(leaf.x, leaf.y, leaf.scale, leaf.scale, leaf.rotation, pic.offsetX, pic.offsetY);
  }
}

void Leaves::SetColour(float r, float g, float b, float a) {
  for (LeafStruct& leaf : mLeaves) {
    leaf.tintRed = r;
    leaf.tintGreen = g;
    leaf.tintBlue = b;
    leaf.tintAlpha = a;
  }
}

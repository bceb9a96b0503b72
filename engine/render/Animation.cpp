/*
 * Builds an animation's key frames from a Lua script. Read first makes one frame per number in
 * TimeList, then goes through the skeleton's bones and hands row n of each bone's table to frame
 * n. The frames have to exist first, because rows without a frame are dropped.
 */
#include "engine/render/Animation.h"

#include "engine/log/LogManager.h"
#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"

namespace Orvik {

namespace {
constexpr int kRowLength = 9;

// x, y, frame, angle, scale x, scale y, z, horizontal and vertical mirror;
// a missing or non-numeric item reads as 0.
std::unique_ptr<BoneKey> ReadKey(const LuaObject& row) {
  float v[kRowLength] = {};
  for (int i = 0; i < kRowLength; ++i) {
    // Lua arrays start at 1, hence the shift.
    const LuaObject item = row.GetItem(i + 1);
    if (item.IsNumber()) v[i] = item.ToNumber();
  }
  auto key = std::make_unique<BoneKey>();
  key->mX = v[0];
  key->mY = v[1];
  key->mFrame = v[2];
  key->mAngle = v[3];
  key->mScaleX = v[4];
  key->mScaleY = v[5];
  key->mZ = v[6];
  key->mFlipH = v[7] != 0.0f;
  key->mFlipV = v[8] != 0.0f;
  return key;
}
}  // namespace

Animation::~Animation() = default;

void Animation::Load(const std::string& file, const Skeleton& skeleton) {
  ScriptFileCache::Read(file, false, [&](LuaScript& script) { Read(script, skeleton); });
}

void Animation::Read(LuaScript& script, const Skeleton& skeleton) {
  const LuaObject times = script.GetGlobal("TimeList");
  if (!times.IsTable()) return;
  times.ForEachPair([this](const LuaObject&, const LuaObject& value) {
    if (!value.IsNumber()) return;
    auto frame = std::make_unique<_KeyFrame>();
    frame->mTime = value.ToNumber();
    mKeyFrames.push_back(std::move(frame));
  });

  for (const Bone* bone : skeleton.mBones) {
    // The guard lasts for one bone, so stack use need not grow with the size of the skeleton.
    LuaStackGuard boneGuard(script);
    const LuaObject rows = script.GetGlobal(bone->mName);
    if (!rows.IsTable()) {
      LogManager::LogAlways("Error load Frame: %s", bone->mName.c_str());
      // No placeholder is added, so later bones move up: with bones A, B and C and no table for B,
      // index 1 of mKeys is C's key.
      continue;
    }
    std::size_t row = 0;
    rows.ForEachTable([this, &row](const LuaObject&, const LuaObject& entry) {
      // With 3 times and 5 rows, the last two rows are counted but not kept.
      if (row < mKeyFrames.size()) mKeyFrames[row]->mKeys.push_back(ReadKey(entry));
      ++row;
    });
  }
}

}  // namespace Orvik

/*
 * Gives still pictures small sprite animations that play, rest for a random pause and play again,
 * or run without rest when the sprite loops. LoadAnimatedObjects builds the objects from a Lua
 * table, Update moves each one's clock and picks the frame, and Draw shows it while mPlaying is
 * set. One clock, mTime, serves both the play and the pause after it, and only Restart and Reset
 * set it back to zero. The lists own their objects and need DeleteAnimatedObjects to free them.
 */
#include "game/util/AnimatedObject.h"

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/util/Random.h"

namespace {

constexpr float kFramesPerSecond = 7.0f;
constexpr uint32_t kDefaultPause = 3;
constexpr uint32_t kPauseForZero = 10;
constexpr std::size_t kSwitchedObjects = 3;
// Pauses are whole seconds; a longer one than this is no pause anyone meant,
// and keeps the next start's sum inside 32 bits.
constexpr float kLongestPause = 1.0e6f;

// Only a number that is 0 as a whole 16-bit value switches an object off;
// one too large for a whole number cannot be 0.
bool ReadsActive(const Orvik::LuaObject& value) {
  // A missing value counts as active. By example, 0.9 truncates to 0 and 65536 wraps to 0, so both
  // switch the object off, while -1 becomes 65535 and leaves it on.
  if (!value.IsNumber()) return true;
  const double number = value.ToNumber();
  // The negated test also catches NaN, which must not reach the cast below.
  if (!(number > -2147483649.0 && number < 2147483648.0)) return true;
  return static_cast<uint16_t>(static_cast<int32_t>(number)) != 0;
}

// With both times at zero, a non-looping object that is activated again starts to play on its
// first Update instead of waiting out a pause.
void Reset(AnimatedObject& object) {
  object.mNextStart = 0.0f;
  object.mFrame = 0;
  object.mTime = 0.0f;
  object.mPlaying = 0;
}

}  // namespace

AnimatedObject::AnimatedObject(Orvik::AnimatedSprite* sprite, float x, float y, float pause, float scale,
                               bool active, float alpha)
    : mX(x), mY(y), mSprite(sprite), mScale(scale), mAlpha(alpha) {
  // The fraction is cut off, so 2.9 gives 2. Negative values and NaN fail the comparison and give
  // 0, which keeps them away from the unsigned cast.
  mPause = pause > 0.0f ? static_cast<uint32_t>(std::min(pause, kLongestPause)) : 0u;
  mPlaying = Loops() ? 1 : 0;
  mActive = active ? 1 : 0;
  if (!Loops()) {
    // NextStart takes a remainder by mPause, so it must not stay 0 for an object that rests. A
    // pause of 0.7 seconds becomes 0 above and then 10 here.
    if (mPause == 0) mPause = kPauseForZero;
    mNextStart = NextStart();
  }
}

bool AnimatedObject::Loops() const { return mSprite && mSprite->mLoop != 0; }

float AnimatedObject::NextStart() const {
  // A pause of 3 gives 3 plus 0, 1 or 2, so the start falls at 3, 4 or 5 on the clock.
  return static_cast<float>(mPause + static_cast<uint32_t>(Orvik::Rand()) % mPause);
}

void AnimatedObject::Restart() {
  if (!mActive || Loops()) return;
  mNoMirror = (Orvik::Rand() & 1) != 0 ? 1 : 0;
  mNextStart = 0.0f;
  mTime = 0.0f;
  mFrame = 0;
  mPlaying = 1;
}

bool AnimatedObject::Update(float dt) {
  if (!mActive) return false;
  const std::size_t frames = mSprite ? mSprite->mFrames.size() : 0;
  if (frames == 0) {
    Orvik::LogManager::LogAlways("нет кадров AnimatedObject::Update()");
    return false;
  }
  mTime += dt;
  // Frame numbers wrap at 256 before the modulo.
  const uint32_t step = static_cast<uint32_t>(mTime * kFramesPerSecond) % 256u;
  if (Loops()) {
    if (!mPlaying) {
      Orvik::LogManager::LogAlways("нет отображения AnimatedObject::Update()");
      return false;
    }
    mFrame = static_cast<uint16_t>(step % frames);
    return true;
  }
  if (mPlaying) {
    // The modulo leaves room for one step past the last frame, which marks the end of the play.
    // With 5 frames, steps 0 to 4 are shown and step 5 ends it. mTime is not reset here, so the
    // pause is counted from the start of the play.
    mFrame = static_cast<uint16_t>(step % (frames + 1));
    if (mFrame == frames) {
      mNextStart = NextStart();
      mPlaying = 0;
    }
    return true;
  }
  if (mNextStart <= mTime) Restart();
  return true;
}

void AnimatedObject::Draw() {
  if (!mActive || !mSprite) return;
  mSprite->SetColour(1.0f, 1.0f, 1.0f, mAlpha);
  if (!mPlaying) return;
  // The random bit drawn by Restart picks the sign of the horizontal scale, and so the way the
  // picture faces.
  const float scaleX = mNoMirror ? mScale : -mScale;
  mSprite->DrawFrameTransformed(mFrame, mX, mY, scaleX, mScale, 0.0f, 0.0f, 0.0f);
}

bool LoadAnimatedObjects(const std::string& file, const std::string& tableName, AnimatedObjectList& list) {
  bool loaded = false;
  Orvik::ScriptFileCache::Read(file, true, [&](Orvik::LuaScript& script) {
    const Orvik::LuaObject objects = script.GetGlobal(tableName);
    if (!objects.IsTable()) return;
    objects.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      float x = 0.0f, y = 0.0f;
      const Orvik::LuaObject px = entry.GetItem(1);
      const Orvik::LuaObject py = entry.GetItem(2);
      // The position is taken only when both numbers are there; a lone x or y leaves the object at
      // 0, 0.
      if (px.IsNumber() && py.IsNumber()) {
        x = px.ToNumber();
        y = py.ToNumber();
      }
      const Orvik::LuaObject name = entry.GetItem(3);
      const std::string spriteName = name.IsString() ? name.ToString() : "empty";
      const Orvik::LuaObject pause = entry.GetItem(4);
      const Orvik::LuaObject scale = entry.GetItem(5);
      const Orvik::LuaObject active = entry.GetItem(6);
      const Orvik::LuaObject alpha = entry.GetItem(7);
      const bool on = ReadsActive(active);
      Orvik::AnimatedSprite* sprite = Orvik::_GetSpriteManager()->CreateAnimatedSpriteFromScript(file, spriteName);
      list.push_back(new AnimatedObject(sprite, x, y, pause.IsNumber() ? pause.ToNumber() : kDefaultPause,
                                        scale.IsNumber() ? scale.ToNumber() : 1.0f, on,
                                        alpha.IsNumber() ? alpha.ToNumber() : 1.0f));
    });
    loaded = true;
  });
  return loaded;
}

void DeleteAnimatedObjects(AnimatedObjectList& list) {
  for (AnimatedObject* object : list) delete object;
  list.clear();
  list.shrink_to_fit();
  list.SetName({});
}

void ActivateAnimatedObjects(AnimatedObjectList& list) {
  // A list shorter than three is left alone altogether. In a longer one, objects already active
  // are skipped so that a running play is not cut off.
  if (list.size() < kSwitchedObjects) return;
  for (std::size_t i = 0; i < kSwitchedObjects; ++i) {
    if (list[i]->mActive) continue;
    Reset(*list[i]);
    list[i]->mActive = 1;
  }
}

void DeactivateAnimatedObjects(AnimatedObjectList& list) {
  if (list.size() < kSwitchedObjects) return;
  for (std::size_t i = 0; i < kSwitchedObjects; ++i) {
    if (!list[i]->mActive) continue;
    Reset(*list[i]);
    list[i]->mActive = 0;
  }
}

void DeactivateAnimatedObject(AnimatedObjectList& list, unsigned index) {
  if (index >= list.size() || !list[index]->mActive) return;
  Reset(*list[index]);
  list[index]->mActive = 0;
}

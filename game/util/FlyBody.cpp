/*
 * Moves butterflies through a cycle of flying, landing, perching and taking off. AddFlyBody reads
 * one from a Lua file into a flock, which then owns it. Each Update adds to the state's clock,
 * lets NextState change the state, and derives position, frame and scale from the state and that
 * clock. mCurSpot and mNextSpot are the two ends of the present flight, and the durations set by
 * NextState must agree with the speeds UpdatePosition uses, or the body would jump between states.
 */
#include "game/util/FlyBody.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/gui/GuiElement.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/util/Random.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kFlyRate = 40.0f;
constexpr float kLandRate = 10.0f;
constexpr float kSitRate = 4.0f;
constexpr float kOffRate = 10.0f;

// One of 11 equal steps from value - spread to value + spread.
float Spread(float value, float spread) {
  // With value 30 and spread 10 the results run 20, 22, 24 and so on up to 40.
  return value - spread + 0.2f * spread * static_cast<float>(Orvik::Rand() % 11);
}

void ReadFrames(const Orvik::LuaObject& table, const char* key, uint16_t count,
                Orvik::SafeVector<uint16_t>& out) {
  const Orvik::LuaObject list = table.GetField(key);
  if (!list.IsTable()) return;
  list.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
    const Orvik::LuaObject first = entry.GetItem(1);
    const Orvik::LuaObject second = entry.GetItem(2);
    if (!first.IsNumber() || !second.IsNumber()) return;
    const float value = first.ToNumber();
    // Written as negations so that NaN is refused as well. With 8 frames, 7 is the last index let
    // through.
    if (!(value > 0.0f) || !(value < count)) return;
    // Frame 0 is the still picture, never part of a sequence.
    out.push_back(static_cast<uint16_t>(value));
  });
}

}  // namespace

FlyBody::FlyBody(FlyFlock* flock) : mFlock(flock) {}

bool FlyBody::Load(const Orvik::LuaObject& table) {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    mSprite = sprites->CreateAnimatedSpriteFromTable(table);
  const float speed = table.GetNumber("V", 30.0f);
  const float amplitude = table.GetNumber("A", 20.0f);
  const float frequency = table.GetNumber("W", 2.0f);
  const float dV = table.GetNumber("dV", 10.0f);
  const float dA = table.GetNumber("dA", 2.0f);
  const float dW = table.GetNumber("dW", 0.5f);
  mSpeed = Spread(speed, dV);
  mAmplitude = Spread(amplitude, dA);
  // The drawn value is kept apart because NextState adjusts mFrequency for each flight and must
  // start from the same base every time.
  mFrequency = mBaseFrequency = Spread(frequency, dW);
  mLandingHeight = table.GetNumber("LandingHeight", 20.0f);
  const uint16_t count = mSprite ? static_cast<uint16_t>(mSprite->mFrames.size()) : 0;
  if (count == 0) return false;
  ReadFrames(table, "FrameFly2", count, mFlyFrames);
  ReadFrames(table, "FrameLanding2", count, mLandFrames);
  ReadFrames(table, "FrameSit2", count, mSitFrames);
  ReadFrames(table, "FrameOff2", count, mOffFrames);
  return true;
}

void FlyBody::LoadSpots(const Orvik::LuaObject& table) {
  const Orvik::LuaObject list = table.GetField("List2");
  if (!list.IsTable()) return;
  list.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
    Orvik::Vector3 spot;
    if (!entry.GetFloat3(spot.x, spot.y, spot.z)) return;
    if (!HasSpot(spot.x, spot.y, spot.z)) mSpots.push_back(spot);
  });
}

bool FlyBody::HasSpot(float x, float y, float) const {
  // Depth is not compared, so the first spot read at a given x and y wins.
  for (const Orvik::Vector3& spot : mSpots)
    if (spot.x == x && spot.y == y) return true;
  return false;
}

bool FlyBody::ChooseNextSpot(bool reset) {
  if (mSpots.empty()) return false;
  // With both indices at 0, the steps below make spot 0 the start of the flight and then draw its
  // target.
  if (reset) mCurSpot = mNextSpot = 0;
  const std::size_t count = mSpots.size();
  if (count == 1) return true;
  mCurSpot = mNextSpot;
  mNextSpot = static_cast<uint16_t>(static_cast<std::size_t>(Orvik::Rand()) % count);
  // Keeps the target different from the start. With 4 spots, standing on 3 and drawing 3 gives (3
  // + 1) % 4 = 0.
  if (mNextSpot == mCurSpot) mNextSpot = static_cast<uint16_t>((mNextSpot + 1u) % count);
  if (reset) {
    mX = mSpots[mCurSpot].x;
    mY = mSpots[mCurSpot].y;
  }
  if (mSprite) {
    mSprite->mMirrorH = mSpots[mNextSpot].x < mSpots[mCurSpot].x ? 1 : 0;
    mSprite->SetSrcRect(mSprite->mSrcRect);
  }
  return true;
}

bool FlyBody::IsUnderMouse() const {
  if (!mSprite) return false;
  const Orvik::Vector2 mouse = Orvik::GuiMousePosition();
  const float halfWidth = mSprite->mSrcRect.Width() * 0.5f * mScale;
  const float halfHeight = mSprite->mSrcRect.Height() * 0.5f * mScale;
  // The right and lower edges are left out: a 40 wide sprite at scale 0.5 and x 100 covers 90 up
  // to, but not including, 110.
  return mX - halfWidth <= mouse.x && mouse.x < mX + halfWidth && mY - halfHeight <= mouse.y &&
         mouse.y < mY + halfHeight;
}

bool FlyBody::NextState() {
  if (mSpots.empty()) return false;
  // Only a perched body can be scared, and this is the one way to leave a state before its time is
  // up.
  const bool scared = mFlock && mFlock->mScaringAllowed && mState == kPerched && IsUnderMouse();
  if (mStateTime >= mStateDuration) {
    mStateTime = mStateDuration;
  } else if (!scared) {
    return false;
  }
  // Data with no speed still moves, slowly.
  const float speed = mSpeed > 0.0f ? mSpeed : 1.0f;
  switch (mState) {
    case kFlying:
      mState = kLanding;
      // The descent runs at a third of the flying speed, as in UpdatePosition. A height of 20 at
      // speed 30 takes 20 / 10 = 2 seconds.
      mStateDuration = mLandingHeight / (speed / 3.0f);
      break;
    case kLanding:
      mState = kPerched;
      // Sits for 6 to 13 whole seconds.
      mStateDuration = static_cast<float>(Orvik::Rand() % 8 + 6);
      break;
    case kPerched:
      mState = kTakingOff;
      // Choosing here turns the spot just sat on into the current one, which is where
      // UpdatePosition holds the body while it takes off. The zero duration lets the next
      // NextState call go on to flying.
      ChooseNextSpot(false);
      mStateDuration = 0.0f;
      break;
    default: {
      mState = kFlying;
      const Orvik::Vector3& from = mSpots[mCurSpot];
      const Orvik::Vector3& to = mSpots[mNextSpot];
      const float dx = to.x - from.x;
      // The flight ends mLandingHeight above the target, where the landing begins. From 0, 0 to a
      // spot at 300, 420 with height 20 the way is 300 by 400, so 500 long, and takes 10 seconds
      // at speed 50.
      const float dy = to.y - mLandingHeight - from.y;
      mStateDuration = std::sqrt(dx * dx + dy * dy) / speed;
      mFrequency = mBaseFrequency;
      // A whole number of waves fits the flight, so it ends on its line; a
      // flight of no length has none to fit.
      if (mStateDuration > 0.0f) {
        // Rounds the number of waves to the nearest whole one. Base 2 over 10 seconds gives k of
        // about 3.18, so f is 0.18 and the frequency drops to about 1.885, which makes exactly 3
        // waves.
        const float k = mBaseFrequency * mStateDuration / kTwoPi;
        const float f = k - std::floor(k);
        mFrequency = f < 0.5f ? mBaseFrequency - kTwoPi * f / mStateDuration
                              : mBaseFrequency + kTwoPi * (1.0f - f) / mStateDuration;
      }
      break;
    }
  }
  // Time beyond the end of the old state is dropped, not carried into the new one.
  mStateTime = 0.0f;
  return true;
}

void FlyBody::UpdatePosition() {
  if (mSpots.empty()) return;
  const Orvik::Vector3& from = mSpots[mCurSpot];
  const Orvik::Vector3& to = mSpots[mNextSpot];
  const float t = mStateTime;
  switch (mState) {
    case kFlying: {
      float dx = to.x - from.x;
      float dy = to.y - from.y - mLandingHeight;
      const float length = std::sqrt(dx * dx + dy * dy);
      // Without this test a flight of no length would divide by zero; dx and dy stay 0 and the
      // body stays at its start.
      if (length != 0.0f) {
        dx /= length;
        dy /= length;
      }
      const float wave = mAmplitude * std::sin(mFrequency * t);
      // The wave pushes along (-dy, dx), at right angles to the flight, so it bends the path
      // without changing the progress along it.
      mX = from.x + dx * mSpeed * t - dy * wave;
      mY = from.y + dy * mSpeed * t + dx * wave;
      break;
    }
    case kLanding:
      mX = to.x;
      mY = to.y - mLandingHeight + mSpeed / 3.0f * t;
      break;
    case kPerched:
      mX = to.x;
      mY = to.y;
      break;
    default:
      mX = from.x;
      mY = from.y;
      break;
  }
}

void FlyBody::UpdateFrame() {
  const Orvik::SafeVector<uint16_t>* list = &mFlyFrames;
  float rate = kFlyRate;
  if (mState == kLanding) {
    list = &mLandFrames;
    rate = kLandRate;
  } else if (mState == kPerched) {
    list = &mSitFrames;
    rate = kSitRate;
  } else if (mState == kTakingOff) {
    list = &mOffFrames;
    rate = kOffRate;
  }
  // A state without frames of its own keeps showing the last frame of the state before.
  if (list->empty()) return;
  const float steps = mStateTime * rate;
  const uint32_t k = steps > 0.0f && steps < 4.0e9f ? static_cast<uint32_t>(steps) : 0u;
  // Perched at 4 frames per second with 3 entries, 1.3 seconds gives step 5 and so entry 2.
  mFrame = (*list)[(k % 256u) % list->size()];
}

bool FlyBody::Update(float dt) {
  mStateTime += dt;
  // The state goes first, since position and frame both depend on mState and the clock it may
  // reset.
  NextState();
  UpdatePosition();
  UpdateFrame();
  if (mSpots.empty()) return false;
  const Orvik::Vector3& from = mSpots[mCurSpot];
  const Orvik::Vector3& to = mSpots[mNextSpot];
  // Different x values keep the divisor below from being zero; with equal ones the last scale
  // stays. Halfway between depths 1 and 0.5 the factor is 0.75.
  if (from.x != to.x) {
    const float covered = (mX - from.x) * (mX - from.x) + (mY - from.y) * (mY - from.y);
    const float whole = (to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y);
    const float r = std::sqrt(covered / whole);
    mScale = mBaseScale * (from.z + r * (to.z - from.z));
  }
  return true;
}

bool AddFlyBody(FlyFlock& flock, const std::string& file, const std::string& bodyTable,
                const std::string& spotTable, float baseScale) {
  auto body = std::make_unique<FlyBody>(&flock);
  bool drawable = false;
  Orvik::ScriptFileCache::Read(file, true, [&](Orvik::LuaScript& script) {
    const Orvik::LuaObject table = script.GetGlobal(bodyTable);
    drawable = table.IsTable() && body->Load(table);
    const Orvik::LuaObject spots = script.GetGlobal(spotTable);
    if (spots.IsTable()) body->LoadSpots(spots);
  });
  // One that could never show or never move would only cost its updates.
  if (!drawable || body->mSpots.empty()) return false;
  body->mBaseScale = body->mScale = baseScale;
  flock.mBodies.push_back(body.release());
  // Spots are drawn anew for the whole flock, while each body's state and clock run on.
  for (FlyBody* each : flock.mBodies)
    if (!each->ChooseNextSpot(true)) break;
  return true;
}

void DrawFlyBodies(FlyFlock& flock) {
  for (FlyBody* body : flock.mBodies) {
    Orvik::AnimatedSprite* sprite = body->mSprite;
    const std::size_t count = sprite ? sprite->mFrames.size() : 0;
    if (count == 0) continue;
    // The zero count skipped above makes count - 1 a valid last index.
    const std::size_t frame = std::min<std::size_t>(body->mFrame, count - 1);
    sprite->SetSrcRect(sprite->mFrames[frame]);
    sprite->DrawTransformed(body->mX, body->mY, body->mScale, body->mScale, 0.0f, 0.0f, 0.0f);
  }
}

void DeleteFlyBodies(FlyFlock& flock) {
  for (FlyBody* body : flock.mBodies) delete body;
  flock.mBodies.clear();
  flock.mBodies.shrink_to_fit();
}

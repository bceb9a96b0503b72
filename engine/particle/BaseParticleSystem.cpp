/*
 * Runs one particle emitter: settings come from a script table, and a timed update turns them into
 * moving, spinning, colour-changing particles. Each update first settles whether the emitter still
 * emits, from its time window and its path, then retires or advances the live particles, and last
 * spawns new ones. Particles travel as pointers into one storage block, passing between a free
 * ring and the live list, so that block must not be resized while either holds pointers. Size and
 * colour follow key lists at rates fixed at spawn from the particle's life.
 */
#include "engine/particle/BaseParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/util/NumberFit.h"
#include "engine/util/Random.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Particle\\ParticleSystem";
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// 0 points down the screen (+y), a quarter turn right (+x).
Vector2 AngleVector(float angle, float length) { return {std::sin(angle) * length, std::cos(angle) * length}; }

// r * spread when the spread is positive: the random part of an angle or
// an offset.
float RandomPart(float spread) { return spread > 0.0f ? RandUnit() * spread : 0.0f; }

// The pair of keys around a key position and the way between them. Both
// indices stay within the keys given, so a position that overshoots the
// last key (a long last step, a particle that never ages) reads the last key.
struct CurvePoint {
  std::size_t from = 0;
  std::size_t to = 0;
};

// With last = 2, position 1.25 gives keys 1 and 2, while position 5 gives key 2 twice.
CurvePoint CurveAt(float position, uint32_t last) {
  CurvePoint point;
  point.from = ClampToInteger<uint32_t>(position, 0u, last);
  point.to = point.from < last ? point.from + 1 : point.from;
  return point;
}

// Measures the way by the stored key times: between times 1 and 2, position 1.25 gives 0.25. A
// zero span becomes 1 to avoid dividing by zero; when a key is paired with itself the blended
// difference is zero, so the factor then has no effect.
template <class Key>
float CurveFactor(const Key& from, const Key& to, float position) {
  float span = to.time - from.time;
  if (span == 0.0f) span = 1.0f;
  return (position - from.time) / span;
}
}  // namespace

BaseParticleSystem::BaseParticleSystem() { mColourKeys[0].time = 100.0f; }

BaseParticleSystem::~BaseParticleSystem() { ReleaseSprite(); }

void BaseParticleSystem::ReleaseSprite() {
  // Without the sprite manager its end has already taken the sprite.
  if (mSprite && SpriteManager::Instance()) SpriteManager::Instance()->DeleteSprite(mSprite);
  // Cleared so that the destructor, running after a failed Load has released the sprite, does not
  // delete it again.
  mSprite = nullptr;
}

// The shared `value` is converted only after a successful read; otherwise an absent field would
// take the number of the field before it. Only the pool size is noted here, so the emitter has no
// particles until SetQuota runs.
bool BaseParticleSystem::Load(const LuaObject& table, const std::string& file) {
  LuaStackGuard guard(table.GetState());
  const LuaObject sprite = table.GetField("Sprite");
  if (!sprite.IsTable()) {
    Verify(false, kModule, kSource, file + " ,Sprite not found", 0);
    return false;
  }
  mSprite = _GetSpriteManager()->CreateAnimatedSpriteFromTable(sprite);
  if (!sprite.GetField("Pos").IsNil()) mPos = mSprite->mPos;

  float value = 0.0f;
  if (table.ReadNumber("PartSysStartTime", value)) mStartDelay = value * 0.1f;
  if (table.ReadNumber("PartSysLifeTime", value)) mEmitDuration = value * 0.1f;
  bool flag = false;
  if (table.ReadFlag("Loop", flag, FlagRule::Positive)) mLoop = flag;
  // A quota of 25000 is cut to 20000 and logged, and -5 becomes 0 and is logged; 12.7 becomes 12
  // silently, since only the whole part is compared.
  if (table.ReadNumber("ParticlesQuota", value)) {
    const uint32_t quota = ClampToInteger<uint32_t>(value, 0u, kMaxQuota);
    if (static_cast<float>(quota) != std::trunc(value)) {
      LogManager::LogAlways("%s: ParticlesQuota %g kept at %u", file.c_str(), value, quota);
    }
    mQuota = quota;
  }
  table.ReadNumber("PerSecond", mPerSecond);
  table.ReadVector2("RandPos", mRandPos);
  // 200 in the file is stored as 2, and -100 as exactly -1, which equals kAgeless.
  if (table.ReadNumber("LifeTime", value)) mLifeTime = value / 100.0f;
  if (mLifeTime == 0.0f) {
    // Every particle would be born dead with infinite rates: the emitter
    // is left out.
    Verify(false, kModule, kSource, file + " ,LifeTime=0", 0);
    ReleaseSprite();
    return false;
  }
  if (table.ReadNumber("RandLifeTime", value)) mRandLifeTime = value / 100.0f;
  table.ReadNumber("Direction", mDirection);
  if (table.ReadNumber("RandDirection", value)) mRandDirection = value * 0.1f;
  table.ReadNumber("Velocity", mVelocity);
  table.ReadNumber("RandVelocity", mRandVelocity);
  if (table.ReadNumber("Gravity", value)) mGravity = value * 0.5f;
  if (table.ReadNumber("RandGravity", value)) mRandGravity = value * 0.5f;
  table.ReadNumber("GravityDirection", mGravityDirection);
  if (table.ReadNumber("Spin", value)) mSpin = value * 0.1f;
  if (table.ReadNumber("RandSpin", value)) mRandSpin = value * 0.1f;
  if (table.ReadFlag("MoveParticles", flag, FlagRule::Positive)) mMoveParticles = flag;
  if (table.ReadFlag("SpinDirection", flag, FlagRule::Positive)) mSpinFromDirection = flag;
  LoadKeys(table);
  const LuaObject path = table.GetField("Moveable");
  if (path.IsTable()) mPath.LoadData(path);
  return true;
}

// Rows that are no table or lack a number are skipped without leaving a gap, and rows past the
// seventh usable one are ignored. The last-key indices move only when a row is stored, so a
// missing or empty list keeps the default key 0.
void BaseParticleSystem::LoadKeys(const LuaObject& table) {
  std::size_t stored = 0;
  table.GetField("SizeList").ForEachPair([this, &stored](const LuaObject&, const LuaObject& row) {
    float w = 0.0f, h = 0.0f, time = 0.0f;
    if (!row.IsTable() || !row.GetFloat3(w, h, time)) return;
    if (stored < kMaxKeys) {
      mSizeKeys[stored] = {time / 100.0f, w / 100.0f, h / 100.0f};
      mLastSizeKey = static_cast<uint32_t>(stored);
    }
    ++stored;
  });
  stored = 0;
  table.GetField("ColourList").ForEachPair([this, &stored](const LuaObject&, const LuaObject& row) {
    ColourKey key;
    if (!row.IsTable() || !row.GetFloat5(key.r, key.g, key.b, key.a, key.time)) return;
    if (stored < kMaxKeys) {
      key.time /= 100.0f;
      mColourKeys[stored] = key;
      mLastColourKey = static_cast<uint32_t>(stored);
    }
    ++stored;
  });
}

// The live list is emptied first because its pointers refer to the storage replaced here.
// Reserving the full quota means that a later spawn cannot make the list reallocate.
void BaseParticleSystem::SetQuota(uint32_t quota) {
  mQuota = quota;
  mLive.clear();
  mStorage.assign(quota, Particle{});
  mLive.reserve(quota);
  mFree.resize(quota);
  for (uint32_t i = 0; i < quota; ++i) mFree[i] = &mStorage[i];
  mFreeHead = 0;
  mFreeCount = quota;
}

// The empty check also covers a quota of 0, where the modulo below would divide by zero.
Particle* BaseParticleSystem::TakeFree() {
  if (mFreeCount == 0) return nullptr;
  Particle* particle = mFree[mFreeHead];
  mFreeHead = (mFreeHead + 1) % mFree.size();
  --mFreeCount;
  return particle;
}

// The slot after the last free one is (head + count) modulo the ring size: with size 4, head 3 and
// 2 free, it is slot 1. The ring cannot overflow as long as a particle is given back once, when it
// leaves the live list.
void BaseParticleSystem::GiveBack(Particle* particle) {
  mFree[(mFreeHead + mFreeCount) % mFree.size()] = particle;
  ++mFreeCount;
}

// The source must be another emitter, since this one's sprite is released before the source is
// read. The emission remainder starts at 0 and the emitter is active, whatever state the source
// was in.
void BaseParticleSystem::CopyFrom(const BaseParticleSystem& other) {
  ReleaseSprite();
  if (other.mSprite) {
    mSprite = _GetSpriteManager()->CreateAnimatedSprite(other.mSprite->GetImageName());
    mSprite->CopyFrom(*other.mSprite);
  }
  SetQuota(other.GetQuota());
  mPos = other.mPos;
  mRandPos = other.mRandPos;
  mEmitDuration = other.mEmitDuration;
  mStartDelay = other.mStartDelay;
  mLoop = other.mLoop;
  mEmitRemainder = 0.0f;
  mLifeTime = other.mLifeTime;
  mRandLifeTime = other.mRandLifeTime;
  mPerSecond = other.mPerSecond;
  mDirection = other.mDirection;
  mRandDirection = other.mRandDirection;
  mVelocity = other.mVelocity;
  mRandVelocity = other.mRandVelocity;
  mGravityDirection = other.mGravityDirection;
  mGravity = other.mGravity;
  mRandGravity = other.mRandGravity;
  mSizeKeys = other.mSizeKeys;
  mLastSizeKey = other.mLastSizeKey;
  mColourKeys = other.mColourKeys;
  mLastColourKey = other.mLastColourKey;
  mSpin = other.mSpin;
  mRandSpin = other.mRandSpin;
  mSpinFromDirection = other.mSpinFromDirection;
  other.mPath.CopyTo(mPath);
  mMoveParticles = other.mMoveParticles;
  mActive = 1;
}

// Leaves mActive and the emission remainder as they are, so this alone does not wake an emitter
// that has ended.
void BaseParticleSystem::ClearParticles() {
  for (Particle* particle : mLive) GiveBack(particle);
  mLive.clear();
  mPath.mTime = 0.0f;
}

void BaseParticleSystem::MoveLive(const Vector2& delta) {
  for (Particle* particle : mLive) particle->mPos = particle->mPos + delta;
}

// When particles follow, the position is cut to whole units, (10.7, 5.2) to (10, 5), and they
// shift by the same step as the emitter, which keeps their places relative to it.
void BaseParticleSystem::SetPosition(const Vector2& position) {
  if (mMoveParticles) {
    const Vector2 whole(std::trunc(position.x), std::trunc(position.y));
    MoveLive(whole - mPos);
    mPos = whole;
  } else {
    mPos = position;
  }
}

// Moveable::Update returns false both for an empty path and for a finished one; the point count
// tells them apart. An emitter without a path goes on emitting where it stands, and a finished
// path stops emission.
void BaseParticleSystem::FollowPath(float dt, bool& emitting) {
  Vector2 point;
  if (mPath.Update(dt, point)) {
    SetPosition(point);
  } else if (mPath.GetCount() > 0) {
    emitting = false;
    // Ageless particles would never drain from the live list, so the emitter is switched off at
    // once, which also stops Draw from showing them.
    if (mLifeTime == kAgeless) mActive = 0;
  }
}

void BaseParticleSystem::Update(float dt, float systemTime) {
  if (!mActive) return;
  bool emitting = true;
  // A looping emitter ignores both times. Otherwise, with a start delay of 2 and a duration of 5,
  // it emits from 2 up to but not including 7.
  if (!mLoop) {
    if (systemTime < mStartDelay) return;
    if (systemTime >= mStartDelay + mEmitDuration) {
      emitting = false;
      if (mLifeTime == kAgeless) mActive = 0;
    }
  }
  FollowPath(dt, emitting);
  // Once emission has stopped, the emitter stays active until its last particle has gone back to
  // the ring.
  if (!emitting && mLive.empty()) {
    mActive = 0;
    return;
  }

  // Without a sprite the count is 0, and Advance then leaves the sprite pointer alone.
  const std::size_t frames = mSprite ? mSprite->mFrames.size() : 0;
  // Survivors are packed to the front in their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < mLive.size(); ++i) {
    Particle* particle = mLive[i];
    // Life is tested before the step that lowers it, so a particle that drops below 0 in this
    // update is still drawn once and is retired in the next.
    if (particle->mLife < 0.0f) {
      GiveBack(particle);
      continue;
    }
    Advance(*particle, dt, frames);
    mLive[kept++] = particle;
  }
  mLive.resize(kept);

  if (!emitting) return;
  // The fraction is carried over so that low rates still emit: at 1.6 particles a frame the first
  // frame spawns 1 and keeps 0.6, the next reaches 2.2 and spawns 2. Whole particles that find the
  // pool empty are dropped, not owed.
  mEmitRemainder += dt * mPerSecond;
  const float whole = std::trunc(mEmitRemainder);
  mEmitRemainder -= whole;
  const uint32_t count = ClampToInteger<uint32_t>(whole, 0u, kMaxQuota);
  for (uint32_t i = 0; i < count && mFreeCount > 0; ++i) Spawn();
}

void BaseParticleSystem::Advance(Particle& particle, float dt, std::size_t frames) {
  if (frames > 0) {
    particle.mFrame += dt * particle.mFrameSpeed;
    const float last = static_cast<float>(frames);
    // A looping animation starts again at frame 0; any other holds its last frame.
    if (particle.mFrame >= last) particle.mFrame = mSprite->mLoop ? 0.0f : last - 1.0f;
  }
  // Velocity changes before position, so the new speed already counts in this step: from rest,
  // with acceleration 10 and dt 0.1, the speed becomes 1 and the move 0.1.
  particle.mVelocity = particle.mVelocity + particle.mAcceleration * dt;
  particle.mPos = particle.mPos + particle.mVelocity * dt;
  if (mLifeTime != kAgeless) particle.mLife -= dt;

  particle.mSizeKeyPos += dt * particle.mSizeKeyRate;
  const CurvePoint size = CurveAt(particle.mSizeKeyPos, mLastSizeKey);
  const SizeKey& s0 = mSizeKeys[size.from];
  const SizeKey& s1 = mSizeKeys[size.to];
  const float sf = CurveFactor(s0, s1, particle.mSizeKeyPos);
  particle.mSize = {s0.w + (s1.w - s0.w) * sf, s0.h + (s1.h - s0.h) * sf};

  particle.mColourKeyPos += dt * particle.mColourKeyRate;
  const CurvePoint colour = CurveAt(particle.mColourKeyPos, mLastColourKey);
  const ColourKey& c0 = mColourKeys[colour.from];
  const ColourKey& c1 = mColourKeys[colour.to];
  const float cf = CurveFactor(c0, c1, particle.mColourKeyPos);
  particle.mColour = Colour(c0.r + (c1.r - c0.r) * cf, c0.g + (c1.g - c0.g) * cf, c0.b + (c1.b - c0.b) * cf,
                            c0.a + (c1.a - c0.a) * cf);

  particle.mRotation += dt * particle.mSpinSpeed;
}

// A recycled particle still holds the values of its former life, so the fields that Advance and
// Draw use are set anew here.
void BaseParticleSystem::Spawn() {
  Particle* particle = TakeFree();
  if (!particle) return;
  mLive.push_back(particle);
  Particle& p = *particle;

  p.mPos = mPos + Vector2(RandomPart(mRandPos.x), RandomPart(mRandPos.y));
  // An ageless particle gets life 1, which Advance does not lower. Its rates are therefore per
  // time unit: it runs through its curves in the first one and then stays on the last keys.
  p.mLife = mLifeTime == kAgeless ? 1.0f : RandRange(mLifeTime, mLifeTime + mRandLifeTime);
  // A life that comes out exactly 0 would make every rate below infinite.
  const float life = p.mLife != 0.0f ? p.mLife : 1.0f;

  // The direction is in degrees but the spread is already in radians, centred on it: a spread of 1
  // gives up to half a radian either way.
  const float angle = RandomPart(mRandDirection) + mDirection * kDegrees - mRandDirection / 2.0f;
  float multiplier = 1.0f;
  // Speeds vary in whole multiples: with mRandVelocity 3 and a random 0.5, the multiplier is 1 + 2
  // * 0.5 = 2. A value of 1 or less leaves the speed unchanged.
  if (mRandVelocity > 1.0f) {
    multiplier = static_cast<float>(
        ClampToInteger<int32_t>(1.0f + (mRandVelocity - 1.0f) * RandUnit(), 1, 1 << 20));
  }
  p.mVelocity = AngleVector(angle, mVelocity * multiplier);

  p.mRotation = mSpinFromDirection ? -angle : RandRange(0.0f, mRandSpin);
  // mSpin is the turn made over a whole life, so shorter lives spin faster.
  p.mSpinSpeed = mSpin / life;

  // mRandGravity spreads the direction of the pull, in radians, and not its strength.
  const float gravityAngle = RandomPart(mRandGravity) + mGravityDirection * kDegrees - mRandGravity / 2.0f;
  p.mAcceleration = AngleVector(gravityAngle, mGravity);

  p.mSize = {mSizeKeys[0].w, mSizeKeys[0].h};
  p.mSizeKeyRate = static_cast<float>(mLastSizeKey) / life;
  p.mSizeKeyPos = 0.0f;
  const ColourKey& c = mColourKeys[0];
  p.mColour = Colour(c.r, c.g, c.b, c.a);
  p.mColourKeyRate = static_cast<float>(mLastColourKey) / life;
  p.mColourKeyPos = 0.0f;

  p.mFrame = 0.0f;
  // A looping sprite plays at its own speed. Otherwise the frames are spread over the life once: 8
  // frames and a life of 2 give 4 frames per time unit.
  if (mSprite && mSprite->mLoop) {
    p.mFrameSpeed = mSprite->mSpeed;
  } else {
    p.mFrameSpeed = static_cast<float>(mSprite ? mSprite->mFrames.size() : 0) / life;
  }
}

// All particles share one sprite, so its frame and colour must be set again before each draw.
void BaseParticleSystem::Draw(const Vector2& offset) {
  if (!mActive || !mSprite) return;
  const std::size_t frames = mSprite->mFrames.size();
  for (const Particle* particle : mLive) {
    if (frames > 0) {
      const auto frame = ClampToInteger<std::size_t>(particle->mFrame, 0, frames - 1);
      mSprite->SetSrcRect(mSprite->mFrames[frame]);
    }
    mSprite->SetColour(particle->mColour);
    mSprite->DrawTransformed(particle->mPos.x + offset.x, particle->mPos.y + offset.y, particle->mSize.x,
                             particle->mSize.y, particle->mRotation, 0.0f, 0.0f);
  }
}

}  // namespace Orvik

#pragma once
// One emitter of a particle effect: it sprays particles of one animated
// sprite from a pool of fixed size, each with its own life, velocity,
// gravity, spin and size and colour curves. A prototype read from a file
// only notes its pool size; the pool is made once, when the emitter is
// copied to run. Only its ParticleSystem copies, clears, updates and draws
// it, so an emitter made by hand has settings and nothing else: it cannot
// run without its pool. Running, particles only circulate between the free
// ring and the live list, so nothing is allocated per frame and a full pool
// simply spawns nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/particle/Particle.h"
#include "engine/particle/Moveable.h"
#include "engine/util/Vector2.h"

namespace Orvik {

class AnimatedSprite;
class LuaObject;

class BaseParticleSystem {
 public:
  static constexpr std::size_t kMaxKeys = 7;
  // The largest pool a file may ask for.
  static constexpr uint32_t kMaxQuota = 20000;
  // The stored life of particles that never age (-100 in a file).
  static constexpr float kAgeless = -1.0f;

  struct SizeKey {
    float time = 0.0f;
    float w = 1.0f;
    float h = 1.0f;
  };
  struct ColourKey {
    float time = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
  };

  BaseParticleSystem();
  ~BaseParticleSystem();
  BaseParticleSystem(const BaseParticleSystem&) = delete;
  BaseParticleSystem& operator=(const BaseParticleSystem&) = delete;

  // Reads an emitter table; `file` names the effect in reports. False (with
  // a report) for an emitter that cannot run: no "Sprite", or a zero life.
  bool Load(const LuaObject& table, const std::string& file);
  uint32_t GetQuota() const { return mQuota; }

  // Moves the emitter; with mMoveParticles the live particles follow.
  void SetPosition(const Vector2& position);

  std::size_t GetLiveCount() const { return mLive.size(); }
  const Particle& GetLive(std::size_t index) const { return *mLive[index]; }

  // Live particles, oldest first; the newest is drawn last.
  std::vector<Particle*> mLive;
  std::vector<Particle> mStorage;
  uint32_t mQuota = 0;
  // The free particles as a ring: taken at the front, given back at the back.
  std::vector<Particle*> mFree;
  std::size_t mFreeHead = 0;
  std::size_t mFreeCount = 0;

  // Owned: made through the sprite manager and given back to it with the
  // emitter.
  AnimatedSprite* mSprite = nullptr;
  Vector2 mPos{400.0f, 300.0f};
  // Particles start anywhere from mPos to mPos + mRandPos: mPos is the
  // corner of the area, not its middle.
  Vector2 mRandPos;
  float mEmitDuration = 0.0f;
  float mStartDelay = 0.0f;
  uint8_t mLoop = 0;
  float mEmitRemainder = 0.0f;
  float mLifeTime = 2.0f;
  float mRandLifeTime = 0.0f;
  float mPerSecond = 10.0f;
  float mDirection = 0.0f;  // degrees; 0 is down the screen, 90 right
  float mRandDirection = 1.0f;
  float mVelocity = 0.0f;
  float mRandVelocity = 0.0f;
  float mGravityDirection = 0.0f;  // degrees
  float mGravity = 0.0f;
  float mRandGravity = 0.0f;
  std::array<SizeKey, kMaxKeys> mSizeKeys{};
  uint32_t mLastSizeKey = 0;
  std::array<ColourKey, kMaxKeys> mColourKeys{};
  uint32_t mLastColourKey = 0;
  float mSpin = 0.0f;
  float mRandSpin = 0.0f;
  uint8_t mSpinFromDirection = 0;
  Moveable mPath;
  uint8_t mMoveParticles = 0;
  uint8_t mActive = 1;

 private:
  friend class ParticleSystem;

  // Makes this emitter a fresh running copy of another: a sprite of its own
  // with the other's looks, a pool of the same size, every parameter, key
  // and the path. Live particles are not copied.
  void CopyFrom(const BaseParticleSystem& other);
  // Makes a pool of `quota` particles, all free.
  void SetQuota(uint32_t quota);
  void Update(float dt, float systemTime);
  void Draw(const Vector2& offset);
  // Every live particle back to the pool; the path starts again.
  void ClearParticles();

  void LoadKeys(const LuaObject& table);
  void FollowPath(float dt, bool& emitting);
  void MoveLive(const Vector2& delta);
  // Advances one live particle; false when it has died and left.
  void Advance(Particle& particle, float dt, std::size_t frames);
  void Spawn();
  Particle* TakeFree();
  void GiveBack(Particle* particle);
  void ReleaseSprite();
};

}  // namespace Orvik

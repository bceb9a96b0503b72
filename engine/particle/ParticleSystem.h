#pragma once
// A running particle effect: a copy of a prototype whose every emitter has
// its own sprite and its full pool, and the effect's clock. Only a running
// effect can be updated and drawn; it is made from a prototype and nothing
// else, so nothing runs without its pool.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/particle/BaseParticleSystem.h"

namespace Orvik {

class ParticlePrototype;

class ParticleSystem {
 public:
  explicit ParticleSystem(const ParticlePrototype& prototype);
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  void Update(float dt);
  void Draw(const Vector2& offset);
  // Every particle back to its pool, the clock to 0, every emitter on.
  void Reset();
  void SetPosition(const Vector2& position);
  // Moves the first emitter to the position and the next ones, up to
  // `count` in all, along with it, keeping their offsets from it.
  void MoveLayout(const Vector2& position, std::size_t count = SIZE_MAX);
  void Stop();
  void SetLoop(bool loop);
  // True while some emitter still runs.
  bool IsActive() const;
  // Live particles over all emitters: what is on screen.
  std::size_t GetLiveCount() const;
  float GetTime() const { return mTime; }

  // Null, with a report, past the end.
  BaseParticleSystem* GetBaseParticleSystem(unsigned index);
  const BaseParticleSystem* GetBaseParticleSystem(unsigned index) const;
  std::size_t GetCount() const { return mEmitters.size(); }

 private:
  std::vector<std::unique_ptr<BaseParticleSystem>> mEmitters;
  float mTime = 0.0f;
};

}  // namespace Orvik

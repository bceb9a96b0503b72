#pragma once
// A particle effect: the emitters read from one table of a ".particle"
// file, and the effect's clock. Prototypes are read once and never run;
// what plays are running copies made with CopyFrom.
#include <memory>
#include <string>
#include <vector>

#include "engine/particle/BaseParticleSystem.h"

namespace Orvik {

class ParticleSystem {
 public:
  // Empty: no emitters. Made so by code, or to become a running copy.
  ParticleSystem();
  // One emitter per table entry of the global table `tableName`, in Lua's
  // traversal order; emitters that cannot run are reported and left out.
  ParticleSystem(const std::string& file, const std::string& tableName);
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  void CopyFrom(const ParticleSystem& prototype);
  void Update(float dt);
  void Draw(const Vector2& offset);
  void Reset();
  void SetPosition(const Vector2& position);
  void Stop();
  void SetLoop(bool loop);
  // True while some emitter still runs.
  bool IsActive() const;

  BaseParticleSystem* GetBaseParticleSystem(unsigned index);
  std::size_t GetCount() const { return mEmitters.size(); }
  // Takes an emitter built by code.
  BaseParticleSystem* AddEmitter(std::unique_ptr<BaseParticleSystem> emitter);

  std::vector<std::unique_ptr<BaseParticleSystem>> mEmitters;
  float mTime = 0.0f;
};

}  // namespace Orvik

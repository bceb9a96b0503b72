#pragma once
// Owns every particle prototype, each read once from its file, and runs the
// owners' queues of copies: a copy is made when an effect should play and
// deleted by the first update after all its emitters have stopped.
#include <memory>
#include <string>
#include <vector>

#include "engine/particle/ParticleQueue.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/util/Singleton.h"

namespace Orvik {

class ParticleManager : public Singleton<ParticleManager> {
 public:
  ParticleManager();
  ~ParticleManager();

  ParticleSystem* CreateParticleSystem(const std::string& file, const std::string& tableName);
  // Takes over a prototype the caller built.
  ParticleSystem* AddPrototype(std::unique_ptr<ParticleSystem> prototype);
  // False, changing nothing, for a system that is not a prototype here.
  bool DeleteParticleSystem(ParticleSystem* prototype);
  void ClearPrototypes();
  std::size_t GetPrototypeCount() const { return mPrototypes.size(); }

  // A running copy of the prototype appended to the queue, which owns it.
  ParticleSystem* AddToQueue(ParticleQueue& queue, const ParticleSystem& prototype);
  void ClearQueue(ParticleQueue& queue);
  // Advances every copy by the timer's step of this frame.
  void UpdateQueue(ParticleQueue& queue);
  void UpdateQueue(ParticleQueue& queue, float dt);
  void DrawQueue(ParticleQueue& queue);

 private:
  std::vector<std::unique_ptr<ParticleSystem>> mPrototypes;
};

inline ParticleManager* _GetParticleManager() {
  return Singleton<ParticleManager>::Get("Orvik.dll", "Source\\Particle\\ParticleManager", 0, "ParticleManager");
}

}  // namespace Orvik

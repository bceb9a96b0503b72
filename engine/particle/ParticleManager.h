#pragma once
// Owns every particle prototype, each read once from its file, and hands
// out what runs: running copies, each with its pools, either owned by the
// caller or kept in an owner's queue, where the first update after all its
// emitters have stopped deletes it. A prototype itself never runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/particle/ParticlePrototype.h"
#include "engine/particle/ParticleQueue.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/util/Singleton.h"

namespace Orvik {

class ParticleManager : public Singleton<ParticleManager> {
 public:
  ParticleManager();
  ~ParticleManager();

  const ParticlePrototype* CreatePrototype(const std::string& file, const std::string& tableName);
  // Takes over a prototype the caller built.
  const ParticlePrototype* AddPrototype(std::unique_ptr<ParticlePrototype> prototype);
  // False, changing nothing, for a prototype that is not kept here.
  bool DeletePrototype(const ParticlePrototype* prototype);
  void ClearPrototypes();
  std::size_t GetPrototypeCount() const { return mPrototypes.size(); }

  // A running copy for the caller to keep, update and draw.
  static std::unique_ptr<ParticleSystem> Copy(const ParticlePrototype& prototype);
  // A running copy of the effect in the file, for an owner that plays it
  // alone; no prototype is kept beyond the loading phase that read it.
  static std::unique_ptr<ParticleSystem> CreateRunning(const std::string& file, const std::string& tableName);

  // A running copy of the prototype appended to the queue, which owns it.
  ParticleSystem* AddToQueue(ParticleQueue& queue, const ParticlePrototype& prototype);
  void ClearQueue(ParticleQueue& queue);
  // Advances every copy by the timer's step of this frame.
  void UpdateQueue(ParticleQueue& queue);
  void UpdateQueue(ParticleQueue& queue, float dt);
  void DrawQueue(ParticleQueue& queue);

 private:
  std::vector<std::unique_ptr<ParticlePrototype>> mPrototypes;
};

inline ParticleManager* _GetParticleManager() {
  return Singleton<ParticleManager>::Get("Orvik.dll", "Source\\Particle\\ParticleManager", 0, "ParticleManager");
}

}  // namespace Orvik

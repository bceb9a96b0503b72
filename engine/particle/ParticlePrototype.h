#pragma once
// An effect as read from one table of a ".particle" file: the settings of
// its emitters, read once and never run. It has no pools, no clock and no
// Update or Draw; what plays is a ParticleSystem made from it, which makes
// every emitter's pool.
#include <memory>
#include <string>
#include <vector>

#include "engine/particle/BaseParticleSystem.h"

namespace Orvik {

class LuaScript;

class ParticlePrototype {
 public:
  // Empty: emitters are added by code.
  ParticlePrototype();
  // One emitter per table entry of the global table `tableName`, in Lua's
  // traversal order; emitters that cannot run are reported and left out.
  ParticlePrototype(const std::string& file, const std::string& tableName);
  ~ParticlePrototype();
  // The same, read once a loading phase and shared by every effect made
  // from it there (ScriptFileCache::Made); read afresh outside a phase.
  static std::shared_ptr<const ParticlePrototype> Shared(const std::string& file, const std::string& tableName);
  ParticlePrototype(const ParticlePrototype&) = delete;
  ParticlePrototype& operator=(const ParticlePrototype&) = delete;

  std::size_t GetCount() const { return mEmitters.size(); }
  // Null, with a report, past the end.
  const BaseParticleSystem* GetEmitter(std::size_t index) const;
  // Takes the settings of an emitter built by code.
  const BaseParticleSystem* AddEmitter(std::unique_ptr<BaseParticleSystem> emitter);

 private:
  void Read(LuaScript& script, const std::string& file, const std::string& tableName);

  std::vector<std::unique_ptr<const BaseParticleSystem>> mEmitters;
};

}  // namespace Orvik

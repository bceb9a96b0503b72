/*
 * Reads one script table into a list of emitter settings and hands them out as const. The file
 * constructor and Shared both pass Read a loaded script; Read builds an emitter per table entry
 * and keeps those whose Load succeeds. A missing table is reported and leaves the prototype empty
 * rather than failing construction.
 */
#include "engine/particle/ParticlePrototype.h"

#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Particle\\ParticleSystem";
}  // namespace

ParticlePrototype::ParticlePrototype() = default;

ParticlePrototype::ParticlePrototype(const std::string& file, const std::string& tableName) {
  ScriptFileCache::Read(file, true, [&](LuaScript& script) { Read(script, file, tableName); });
}

std::shared_ptr<const ParticlePrototype> ParticlePrototype::Shared(const std::string& file,
                                                                   const std::string& tableName) {
  return ScriptFileCache::Made<ParticlePrototype>(file, tableName, true, [&](LuaScript& script) {
    auto prototype = std::make_shared<ParticlePrototype>();
    // Read fills the object while it is still mutable; callers of Shared receive it as const.
    prototype->Read(script, file, tableName);
    return prototype;
  });
}

void ParticlePrototype::Read(LuaScript& script, const std::string& file, const std::string& tableName) {
  const LuaObject table = script.GetGlobal(tableName);
  if (!table.IsTable()) {
    Verify(false, kModule, kSource, file + " not found: " + tableName + " (ParticleSystem::ParticleSystem)", 0);
    return;
  }
  table.ForEachTable([this, &file](const LuaObject&, const LuaObject& entry) {
    auto emitter = std::make_unique<BaseParticleSystem>();
    // A refused emitter leaves no gap, so indexes count accepted emitters: if the second of three
    // entries fails, the third gets index 1.
    if (emitter->Load(entry, file)) mEmitters.push_back(std::move(emitter));
  });
}

ParticlePrototype::~ParticlePrototype() = default;

const BaseParticleSystem* ParticlePrototype::GetEmitter(std::size_t index) const {
  if (index >= mEmitters.size()) {
    Verify(false, kModule, kSource, "index>size (ParticleSystem::GetBaseParticleSystem)", 0);
    return nullptr;
  }
  return mEmitters[index].get();
}

const BaseParticleSystem* ParticlePrototype::AddEmitter(std::unique_ptr<BaseParticleSystem> emitter) {
  if (!emitter) return nullptr;
  // The pointer becomes one to const here, so settings must be complete before the emitter is
  // added.
  mEmitters.push_back(std::move(emitter));
  return mEmitters.back().get();
}

}  // namespace Orvik

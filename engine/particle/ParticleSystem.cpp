#include "engine/particle/ParticleSystem.h"

#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Particle\\ParticleSystem";
}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::ParticleSystem(const std::string& file, const std::string& tableName) {
  ScriptFileCache::Read(file, true, [&](LuaScript& script) {
    const LuaObject table = script.GetGlobal(tableName);
    if (!table.IsTable()) {
      Verify(false, kModule, kSource, file + " not found: " + tableName + " (ParticleSystem::ParticleSystem)", 0);
      return;
    }
    table.ForEachTable([this, &file](const LuaObject&, const LuaObject& entry) {
      auto emitter = std::make_unique<BaseParticleSystem>();
      if (emitter->Load(entry, file)) mEmitters.push_back(std::move(emitter));
    });
  });
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::CopyFrom(const ParticleSystem& prototype) {
  mEmitters.clear();
  mEmitters.reserve(prototype.mEmitters.size());
  mTime = prototype.mTime;
  for (const auto& source : prototype.mEmitters) {
    auto emitter = std::make_unique<BaseParticleSystem>();
    emitter->CopyFrom(*source);
    mEmitters.push_back(std::move(emitter));
  }
}

void ParticleSystem::Update(float dt) {
  mTime += dt;
  for (auto& emitter : mEmitters) emitter->Update(dt, mTime);
}

void ParticleSystem::Draw(const Vector2& offset) {
  for (auto& emitter : mEmitters) emitter->Draw(offset);
}

void ParticleSystem::Reset() {
  mTime = 0.0f;
  for (auto& emitter : mEmitters) {
    emitter->ClearParticles();
    emitter->mActive = 1;
  }
}

void ParticleSystem::SetPosition(const Vector2& position) {
  for (auto& emitter : mEmitters) emitter->SetPosition(position);
}

void ParticleSystem::Stop() {
  for (auto& emitter : mEmitters) emitter->mActive = 0;
}

void ParticleSystem::SetLoop(bool loop) {
  for (auto& emitter : mEmitters) emitter->mLoop = loop ? 1 : 0;
}

bool ParticleSystem::IsActive() const {
  for (const auto& emitter : mEmitters) {
    if (emitter->mActive) return true;
  }
  return false;
}

BaseParticleSystem* ParticleSystem::GetBaseParticleSystem(unsigned index) {
  if (index >= mEmitters.size()) {
    Verify(false, kModule, kSource, "index>size (ParticleSystem::GetBaseParticleSystem)", 0);
    return nullptr;
  }
  return mEmitters[index].get();
}

BaseParticleSystem* ParticleSystem::AddEmitter(std::unique_ptr<BaseParticleSystem> emitter) {
  mEmitters.push_back(std::move(emitter));
  return mEmitters.back().get();
}

}  // namespace Orvik

/*
 * Plays an effect by passing each call on to its own emitters, which the constructor copies from a
 * prototype. Update moves one shared clock and gives every emitter the step and the new time. The
 * emitters' mActive flags decide whether the effect counts as running: Stop clears them, Reset
 * sets them and IsActive looks for one still set.
 */
#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <utility>

#include "engine/log/ReportAssertion.h"
#include "engine/particle/ParticlePrototype.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Particle\\ParticleSystem";
}  // namespace

ParticleSystem::ParticleSystem(const ParticlePrototype& prototype) {
  mEmitters.reserve(prototype.GetCount());
  for (std::size_t i = 0; i < prototype.GetCount(); ++i) {
    auto emitter = std::make_unique<BaseParticleSystem>();
    // The index stays below the prototype's count, so GetEmitter cannot return null here.
    emitter->CopyFrom(*prototype.GetEmitter(i));
    mEmitters.push_back(std::move(emitter));
  }
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Update(float dt) {
  // The clock moves first, so emitters see the time at the end of the step: after two steps of 0.5
  // from a reset they get 1.0.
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

void ParticleSystem::MoveLayout(const Vector2& position, std::size_t count) {
  if (mEmitters.empty()) return;
  // Taken by value because the first pass of the loop moves this very emitter. With emitters at
  // (10, 0) and (14, 3), a move to (100, 50) puts them at (100, 50) and (104, 53).
  const Vector2 first = mEmitters[0]->mPos;
  const std::size_t moved = std::min(count, mEmitters.size());
  for (std::size_t k = 0; k < moved; ++k) {
    const Vector2 own = mEmitters[k]->mPos;
    mEmitters[k]->SetPosition(Vector2(position.x + own.x - first.x, position.y + own.y - first.y));
  }
}

void ParticleSystem::Stop() {
  // Only the flags change here; particles are not returned to their pools as Reset does.
  for (auto& emitter : mEmitters) emitter->mActive = 0;
}

void ParticleSystem::SetLoop(bool loop) {
  for (auto& emitter : mEmitters) emitter->mLoop = loop ? 1 : 0;
}

bool ParticleSystem::IsActive() const {
  for (const auto& emitter : mEmitters) {
    if (emitter->mActive) return true;
  }
  // An effect without emitters ends up here too, so a queue drops it at its first update.
  return false;
}

std::size_t ParticleSystem::GetLiveCount() const {
  std::size_t live = 0;
  for (const auto& emitter : mEmitters) live += emitter->GetLiveCount();
  return live;
}

BaseParticleSystem* ParticleSystem::GetBaseParticleSystem(unsigned index) {
  return const_cast<BaseParticleSystem*>(std::as_const(*this).GetBaseParticleSystem(index));
}

const BaseParticleSystem* ParticleSystem::GetBaseParticleSystem(unsigned index) const {
  if (index >= mEmitters.size()) {
    Verify(false, kModule, kSource, "index>size (ParticleSystem::GetBaseParticleSystem)", 0);
    return nullptr;
  }
  return mEmitters[index].get();
}

}  // namespace Orvik

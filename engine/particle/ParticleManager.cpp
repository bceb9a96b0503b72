#include "engine/particle/ParticleManager.h"

#include <algorithm>

#include "engine/app/TimerManager.h"

namespace Orvik {

ParticleManager::ParticleManager() = default;

ParticleManager::~ParticleManager() { ClearPrototypes(); }

ParticleSystem* ParticleManager::CreateParticleSystem(const std::string& file, const std::string& tableName) {
  return AddPrototype(std::make_unique<ParticleSystem>(file, tableName));
}

ParticleSystem* ParticleManager::AddPrototype(std::unique_ptr<ParticleSystem> prototype) {
  if (!prototype) return nullptr;
  mPrototypes.push_back(std::move(prototype));
  return mPrototypes.back().get();
}

bool ParticleManager::DeleteParticleSystem(ParticleSystem* prototype) {
  const auto found = std::find_if(mPrototypes.begin(), mPrototypes.end(),
                                  [prototype](const auto& kept) { return kept.get() == prototype; });
  if (found == mPrototypes.end()) return false;
  mPrototypes.erase(found);
  return true;
}

void ParticleManager::ClearPrototypes() { mPrototypes.clear(); }

ParticleSystem* ParticleManager::AddToQueue(ParticleQueue& queue, const ParticleSystem& prototype) {
  auto copy = std::make_unique<ParticleSystem>();
  copy->CopyFrom(prototype);
  queue.push_back(std::move(copy));
  return queue.back().get();
}

void ParticleManager::ClearQueue(ParticleQueue& queue) { queue.clear(); }

void ParticleManager::UpdateQueue(ParticleQueue& queue) { UpdateQueue(queue, _GetTimerManager()->mDeltaTime); }

void ParticleManager::UpdateQueue(ParticleQueue& queue, float dt) {
  for (auto it = queue.begin(); it != queue.end();) {
    if ((*it)->IsActive()) {
      (*it)->Update(dt);
      ++it;
    } else {
      it = queue.erase(it);
    }
  }
}

void ParticleManager::DrawQueue(ParticleQueue& queue) {
  for (auto& copy : queue) copy->Draw(Vector2(0.0f, 0.0f));
}

}  // namespace Orvik

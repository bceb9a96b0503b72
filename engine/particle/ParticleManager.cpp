/*
 * Keeps prototypes alive and turns them into running effects. Copy does the making: CreateRunning
 * and AddToQueue both go through it, and the caller's queue then owns what AddToQueue appended.
 * UpdateQueue advances or erases the copies and DrawQueue draws the rest, so a pointer from
 * AddToQueue dangles once its copy is erased.
 */
#include "engine/particle/ParticleManager.h"

#include <algorithm>

#include "engine/app/TimerManager.h"

namespace Orvik {

ParticleManager::ParticleManager() = default;

ParticleManager::~ParticleManager() { ClearPrototypes(); }

const ParticlePrototype* ParticleManager::CreatePrototype(const std::string& file, const std::string& tableName) {
  return AddPrototype(std::make_unique<ParticlePrototype>(file, tableName));
}

const ParticlePrototype* ParticleManager::AddPrototype(std::unique_ptr<ParticlePrototype> prototype) {
  if (!prototype) return nullptr;
  mPrototypes.push_back(std::move(prototype));
  // The vector holds pointers, so this address stays valid when later additions make it grow.
  return mPrototypes.back().get();
}

bool ParticleManager::DeletePrototype(const ParticlePrototype* prototype) {
  const auto found = std::find_if(mPrototypes.begin(), mPrototypes.end(),
                                  [prototype](const auto& kept) { return kept.get() == prototype; });
  if (found == mPrototypes.end()) return false;
  mPrototypes.erase(found);
  return true;
}

void ParticleManager::ClearPrototypes() { mPrototypes.clear(); }

std::unique_ptr<ParticleSystem> ParticleManager::Copy(const ParticlePrototype& prototype) {
  return std::make_unique<ParticleSystem>(prototype);
}

std::unique_ptr<ParticleSystem> ParticleManager::CreateRunning(const std::string& file, const std::string& tableName) {
  // The shared pointer is a temporary that lives until the copy is made, so the prototype cannot
  // vanish halfway.
  return Copy(*ParticlePrototype::Shared(file, tableName));
}

ParticleSystem* ParticleManager::AddToQueue(ParticleQueue& queue, const ParticlePrototype& prototype) {
  queue.push_back(Copy(prototype));
  return queue.back().get();
}

void ParticleManager::ClearQueue(ParticleQueue& queue) { queue.clear(); }

void ParticleManager::UpdateQueue(ParticleQueue& queue) { UpdateQueue(queue, _GetTimerManager()->mDeltaTime); }

void ParticleManager::UpdateQueue(ParticleQueue& queue, float dt) {
  for (auto it = queue.begin(); it != queue.end();) {
    // The test comes before the update, so a copy whose last emitter stops during this pass stays
    // in the queue until the next one.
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

#include "game/entity/EntityManager.h"

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "game/entity/Entity.h"
#include "game/game/GameParticleManager.h"
#include "game/records/TypeEntity.h"

namespace {
// Where the bought plot's effect starts, from the point it is given.
constexpr float kBuildingUpDx = -196.0f;
constexpr float kBuildingUpDy = 20.0f;
}  // namespace

EntityManager::~EntityManager() {
  for (auto& [kind, entity] : mEntities) delete entity;
  mEntities.clear();
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (particles) {
    particles->ClearQueue(mParticles);
    for (Orvik::ParticleSystem* prototype : {mStealingPS, mBuildingUpPS, mBuildingUpgradePS})
      if (prototype) particles->DeleteParticleSystem(prototype);
  }
  mParticles.clear();
  mStealingPS = mBuildingUpPS = mBuildingUpgradePS = nullptr;
}

void EntityManager::Add(uint8_t kind, Entity* entity) {
  entity->mId = mNextId++;
  // A multimap files an equal key after the ones already there.
  mEntities.emplace(kind, entity);
}

Entity* EntityManager::GetByKind(uint8_t kind) const {
  const auto found = mEntities.find(kind);
  return found == mEntities.end() ? nullptr : found->second;
}

Entity* EntityManager::GetById(int32_t id) const {
  for (const auto& [kind, entity] : mEntities)
    if (entity->mId == id) return entity;
  return nullptr;
}

void EntityManager::AddBuildingUpPS(float x, float y) {
  GameParticleManager* effects = GameParticleManager::Instance();
  if (!mBuildingUpPS || !effects) {
    Orvik::LogManager::LogAlways("! Error in GameParticleManager::AddParticleToDQ");
    return;
  }
  mBuildingUpPS->SetPosition(Orvik::Vector2(x + kBuildingUpDx, y + kBuildingUpDy));
  effects->AddSystemToDQ(mBuildingUpPS);
}

void EntityManager::AddUpgradePS(float x, float y) {
  GameParticleManager* effects = GameParticleManager::Instance();
  if (!mBuildingUpgradePS || !effects) {
    Orvik::LogManager::LogAlways("! Error in EntityManager::AddUpgradePS");
    return;
  }
  auto& emitters = mBuildingUpgradePS->mEmitters;
  if (emitters.size() < kUpgradeEmitters)
    Orvik::LogManager::LogAlways("EntityManager::AddUpgradePS: the effect has %zu emitters, not %zu", emitters.size(),
                                 kUpgradeEmitters);
  if (!emitters.empty()) {
    const Orvik::Vector2 first = emitters[0]->mPos;
    const std::size_t moved = std::min(emitters.size(), kUpgradeEmitters);
    for (std::size_t k = 0; k < moved; ++k) {
      const Orvik::Vector2 own = emitters[k]->mPos;
      emitters[k]->SetPosition(Orvik::Vector2(x + own.x - first.x, y + own.y - first.y));
    }
  }
  effects->AddSystemToDQ(mBuildingUpgradePS);
}

void EntityManager::Load() {
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    mStealingPS = particles->CreateParticleSystem("stealing.particle", "stealing");
    mBuildingUpPS = particles->CreateParticleSystem("BuildingUp.particle", "BuildingUp");
    mBuildingUpgradePS = particles->CreateParticleSystem("BuildingUpgrade.particle", "BuildingUpgrade");
  }
  for (auto& [kind, entity] : mEntities) entity->Load();
}

void EntityManager::Start() {
  for (auto& [kind, entity] : mEntities) entity->Start();
}

bool EntityManager::Update(Real eltime) {
  // The effects run on the timer's own step.
  if (!mParticles.empty())
    if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) particles->UpdateQueue(mParticles);
  // One object's false does not stop the others.
  for (auto& [kind, entity] : mEntities) entity->Update(eltime);
  return true;
}

void EntityManager::Draw() {
  if (mDrawPass == 0) {
    // The gardens draw their ground first; the next pass draws their plants.
    const auto [first, last] = mEntities.equal_range(TE_GARDEN);
    for (auto it = first; it != last; ++it) {
      it->second->mDrawPass = 0;
      it->second->Draw();
    }
  } else if (mDrawPass == 1) {
    for (auto& [kind, entity] : mEntities) {
      if (kind == TE_STOREHOUSE) continue;
      ++entity->mDrawPass;
      entity->Draw();
    }
  } else {
    // Over the characters.
    const auto [first, last] = mEntities.equal_range(TE_STOREHOUSE);
    for (auto it = first; it != last; ++it) it->second->Draw();
    if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) particles->DrawQueue(mParticles);
  }
}

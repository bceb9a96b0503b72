/*
 * Owns the level's entities, filed by kind, and passes Load, Start, Update and Draw on to them.
 * Walks over the whole map go by kind, and within a kind in the order of Add. Drawing is split
 * into passes selected by mDrawPass, so gardens lie under the rest and the storehouse and queued
 * effects come on top. It also keeps the shared effect prototypes, which Load must create before
 * the two effect methods can play them.
 */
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

// Entities are deleted first, then the queued effects are cleared and the prototypes given back.
// The map holds dangling pointers until clear, so an entity's destructor must not look anything up
// in it.
EntityManager::~EntityManager() {
  for (auto& [kind, entity] : mEntities) delete entity;
  mEntities.clear();
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (particles) {
    particles->ClearQueue(mParticles);
    for (const Orvik::ParticlePrototype* prototype : {mStealingPS, mBuildingUpPS, mBuildingUpgradePS})
      if (prototype) particles->DeletePrototype(prototype);
  }
  mParticles.clear();
  mStealingPS = mBuildingUpPS = mBuildingUpgradePS = nullptr;
}

// Takes ownership: the destructor deletes the entity. Ids follow the order of adding, whatever the
// kind.
void EntityManager::Add(uint8_t kind, Entity* entity) {
  entity->mId = mNextId++;
  // A multimap files an equal key after the ones already there.
  mEntities.emplace(kind, entity);
}

// Gives one entity of the kind, or null. Code that needs all of a kind walks equal_range, as Draw
// does.
Entity* EntityManager::GetByKind(uint8_t kind) const {
  const auto found = mEntities.find(kind);
  return found == mEntities.end() ? nullptr : found->second;
}

// The map is sorted by kind, not id, so this is a linear search.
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
  // The given point is shifted first: (500, 300) puts the effect at (304, 320).
  if (Orvik::ParticleSystem* copy = effects->AddSystemToDQ(mBuildingUpPS))
    copy->SetPosition(Orvik::Vector2(x + kBuildingUpDx, y + kBuildingUpDy));
}

void EntityManager::AddUpgradePS(float x, float y) {
  GameParticleManager* effects = GameParticleManager::Instance();
  if (!mBuildingUpgradePS || !effects) {
    Orvik::LogManager::LogAlways("! Error in EntityManager::AddUpgradePS");
    return;
  }
  const std::size_t emitters = mBuildingUpgradePS->GetCount();
  // Too few emitters are only logged; the effect is still played.
  if (emitters < kUpgradeEmitters)
    Orvik::LogManager::LogAlways("EntityManager::AddUpgradePS: the effect has %zu emitters, not %zu", emitters,
                                 kUpgradeEmitters);
  if (Orvik::ParticleSystem* copy = effects->AddSystemToDQ(mBuildingUpgradePS))
    copy->MoveLayout(Orvik::Vector2(x, y), kUpgradeEmitters);
}

void EntityManager::Load() {
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    mStealingPS = particles->CreatePrototype("stealing.particle", "stealing");
    mBuildingUpPS = particles->CreatePrototype("BuildingUp.particle", "BuildingUp");
    mBuildingUpgradePS = particles->CreatePrototype("BuildingUpgrade.particle", "BuildingUpgrade");
  }
  for (auto& [kind, entity] : mEntities) entity->Load();
}

void EntityManager::Start() {
  for (auto& [kind, entity] : mEntities) entity->Start();
}

// An entity must not erase itself from mEntities during its own Update, as that would invalidate
// the iterator of this walk.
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
      // The reset to 0 pairs with the increment in the next pass, which brings each garden to 1.
      // Without it the garden would never draw its ground again.
      it->second->mDrawPass = 0;
      it->second->Draw();
    }
  } else if (mDrawPass == 1) {
    for (auto& [kind, entity] : mEntities) {
      // The storehouse is left for the last pass; drawing it here as well would put it on screen
      // twice.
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

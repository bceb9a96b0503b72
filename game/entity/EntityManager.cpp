#include "game/entity/EntityManager.h"

#include "game/entity/Entity.h"

EntityManager::~EntityManager() {
  for (auto& [kind, entity] : mEntities) delete entity;
  mEntities.clear();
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

void EntityManager::Load() {
  for (auto& [kind, entity] : mEntities) entity->Load();
}

void EntityManager::Start() {
  for (auto& [kind, entity] : mEntities) entity->Start();
}

bool EntityManager::Update(Real eltime) {
  // One object's false does not stop the others.
  for (auto& [kind, entity] : mEntities) entity->Update(eltime);
  return true;
}

void EntityManager::Draw() {
  if (mDrawPass == 0) {
    // The gardens draw their ground first; the next pass draws their plants.
    const auto [first, last] = mEntities.equal_range(kGarden);
    for (auto it = first; it != last; ++it) {
      it->second->mDrawPass = 0;
      it->second->Draw();
    }
  } else if (mDrawPass == 1) {
    for (auto& [kind, entity] : mEntities) {
      if (kind == kStorehouse) continue;
      ++entity->mDrawPass;
      entity->Draw();
    }
  } else {
    // Over the characters.
    const auto [first, last] = mEntities.equal_range(kStorehouse);
    for (auto it = first; it != last; ++it) it->second->Draw();
  }
}

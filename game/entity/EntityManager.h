#pragma once
// Owns every farm object of the level, kept by kind: loads, starts and
// updates them in kind order, draws them in three passes (gardens' ground,
// everything but the storehouse, then the storehouse over the characters),
// and finds an object by kind or by id.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/particle/ParticleQueue.h"
#include "engine/particle/ParticlePrototype.h"
#include "engine/particle/ParticleSystem.h"
#include "game/util/Blank.h"

class Entity;

class EntityManager : public Blank {
 public:
  // The upgrade effect is laid out as five emitters around the first.
  static constexpr std::size_t kUpgradeEmitters = 5;

  EntityManager() = default;
  ~EntityManager() override;
  EntityManager(const EntityManager&) = delete;
  EntityManager& operator=(const EntityManager&) = delete;

  // Takes the object, gives it the next id and files it after the objects
  // of the same kind.
  void Add(uint8_t kind, Entity* entity);
  // The first object of the kind, or null.
  Entity* GetByKind(uint8_t kind) const;
  Entity* GetById(int32_t id) const;

  // The effect of a plot bought, started a little left of and below (x, y).
  void AddBuildingUpPS(float x, float y);
  // The effect of a building upgraded: its emitters keep their layout
  // around the first, which lands on (x, y).
  void AddUpgradePS(float x, float y);

  void Load() override;
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;

  std::multimap<uint8_t, Entity*> mEntities;  // owned
  Orvik::ParticleQueue mParticles;            // the objects' running effects
  // Prototypes, owned by the particle manager.
  const Orvik::ParticlePrototype* mStealingPS = nullptr;
  const Orvik::ParticlePrototype* mBuildingUpPS = nullptr;
  const Orvik::ParticlePrototype* mBuildingUpgradePS = nullptr;
  std::vector<Entity*> mHintArrowList;        // not owned; the overlay draws them in order
  int32_t mNextId = 0;
};

/*
 * Turns a fixed table of named effects into prototypes and puts running copies of them into one
 * particle queue. The effect type is the index into both kEffects and mPrototypes, so Load has to
 * run before the first AddParticleToDQ and fill the list in table order. Every use of the engine's
 * particle manager copes with its absence.
 */
#include "game/game/GameParticleManager.h"

#include <string>

#include "engine/log/LogManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"

namespace {
struct Effect {
  const char* name;
  bool keepsOffsets;
};
// Rows follow the NameParticles values. Types 3 and 4 share a name, yet each gets its own
// prototype.
constexpr Effect kEffects[NP_COUNT] = {
    {"Professor", false},         {"DeleteThiefPS", false},      {"BushThief", false},
    {"SalePersPS", false},        {"SalePersPS", false},         {"CompleteOneGoodsPS", true},
    {"bagblast", false},          {"ShopStoreUpgrade", true},    {"WaterwellUpgrade", true},
    {"RopeUpgrade", true},        {"StorehouseUpgrade", true},   {"BuildingUpgrade", true},
};
constexpr const char* kAddError =
    "! Error in GameParticleManager::AddParticleToDQ(NameParticles typeParticle, Vector2 particlePosition)";
}  // namespace

GameParticleManager& _GetGameParticleManager() {
  return *Orvik::Singleton<GameParticleManager>::Get("Game.exe", "Source\\Game\\GameParticleManager", 8,
                                                     "GameParticleManager");
}

const char* GameParticleManager::GetName(uint32_t type) { return type < NP_COUNT ? kEffects[type].name : ""; }

bool GameParticleManager::KeepsOffsets(uint32_t type) { return type < NP_COUNT && kEffects[type].keepsOffsets; }

// The queue is emptied before the prototypes go, so no running copy outlasts the prototype it was
// made from.
GameParticleManager::~GameParticleManager() {
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (!particles) return;
  particles->ClearQueue(mQueue);
  for (const Orvik::ParticlePrototype* prototype : mPrototypes)
    if (prototype) particles->DeletePrototype(prototype);
  mPrototypes.clear();
}

void GameParticleManager::Load() {
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (!particles) return;
  for (uint32_t type = 0; type < NP_COUNT; ++type) {
    const std::string name = kEffects[type].name;
    mPrototypes.push_back(particles->CreatePrototype(name + ".particle", name));
  }
}

// False means an unknown type, a missing prototype or an empty one that should keep its offsets.
// Without a particle manager the answer is still true, though nothing is queued.
bool GameParticleManager::AddParticleToDQ(uint32_t type, const Orvik::Vector2& position) {
  if (type >= mPrototypes.size() || !mPrototypes[type]) {
    Orvik::LogManager::LogAlways("%s", kAddError);
    return false;
  }
  const Orvik::ParticlePrototype& prototype = *mPrototypes[type];
  // Offsets are kept relative to the first emitter, so such an effect needs at least one.
  if (KeepsOffsets(type) && prototype.GetCount() == 0) {
    Orvik::LogManager::LogAlways("%s", kAddError);
    return false;
  }
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (!particles) return true;
  Orvik::ParticleSystem* copy = particles->AddToQueue(mQueue, prototype);
  if (KeepsOffsets(type)) {
    copy->MoveLayout(position);
  } else {
    copy->SetPosition(position);
  }
  return true;
}

Orvik::ParticleSystem* GameParticleManager::AddSystemToDQ(const Orvik::ParticlePrototype* prototype) {
  if (!prototype) {
    Orvik::LogManager::LogAlways("! Error in GameParticleManager::AddParticleToDQ");
    return nullptr;
  }
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  return particles ? particles->AddToQueue(mQueue, *prototype) : nullptr;
}

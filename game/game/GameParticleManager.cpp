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

GameParticleManager::~GameParticleManager() {
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (!particles) return;
  particles->ClearQueue(mQueue);
  for (Orvik::ParticleSystem* prototype : mPrototypes)
    if (prototype) particles->DeleteParticleSystem(prototype);
  mPrototypes.clear();
}

void GameParticleManager::Load() {
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (!particles) return;
  for (uint32_t type = 0; type < NP_COUNT; ++type) {
    const std::string name = kEffects[type].name;
    mPrototypes.push_back(particles->CreateParticleSystem(name + ".particle", name));
  }
}

bool GameParticleManager::AddParticleToDQ(uint32_t type, const Orvik::Vector2& position) {
  if (type >= mPrototypes.size() || !mPrototypes[type]) {
    Orvik::LogManager::LogAlways("%s", kAddError);
    return false;
  }
  Orvik::ParticleSystem* prototype = mPrototypes[type];
  if (KeepsOffsets(type)) {
    if (prototype->mEmitters.empty()) {
      Orvik::LogManager::LogAlways("%s", kAddError);
      return false;
    }
    const Orvik::Vector2 base = prototype->mEmitters[0]->mPos;
    for (auto& emitter : prototype->mEmitters)
      emitter->SetPosition(Orvik::Vector2(position.x + emitter->mPos.x - base.x, position.y + emitter->mPos.y - base.y));
  } else {
    prototype->SetPosition(position);
  }
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) particles->AddToQueue(mQueue, *prototype);
  return true;
}

bool GameParticleManager::AddSystemToDQ(Orvik::ParticleSystem* system) {
  if (!system) {
    Orvik::LogManager::LogAlways("! Error in GameParticleManager::AddParticleToDQ");
    return false;
  }
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) particles->AddToQueue(mQueue, *system);
  return true;
}

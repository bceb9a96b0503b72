#pragma once
// The game's own named effects: twelve prototypes loaded once, and the
// level's queue of running copies.
#include <cstdint>

#include "engine/particle/ParticleQueue.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class ParticlePrototype;
class ParticleSystem;
}

enum NameParticles : uint32_t {
  NP_PROFESSOR = 0,
  NP_DELETE_THIEF = 1,
  NP_BUSH_THIEF = 2,
  NP_SALE_PERS = 3,
  NP_SALE_PERS_2 = 4,
  NP_COMPLETE_ONE_GOODS = 5,
  NP_BAG_BLAST = 6,
  NP_SHOP_STORE_UPGRADE = 7,
  NP_WATERWELL_UPGRADE = 8,
  NP_ROPE_UPGRADE = 9,
  NP_STOREHOUSE_UPGRADE = 10,
  NP_BUILDING_UPGRADE = 11,
  NP_COUNT = 12,
};

class GameParticleManager : public Orvik::Singleton<GameParticleManager> {
 public:
  // The effect's name: its file is the name + ".particle", its table the name.
  static const char* GetName(uint32_t type);
  // Effects of several emitters placed relative to each other keep their
  // offsets from the first when moved.
  static bool KeepsOffsets(uint32_t type);

  GameParticleManager() = default;
  ~GameParticleManager();

  void Load();
  // A running copy of the named effect at the position in the queue.
  bool AddParticleToDQ(uint32_t type, const Orvik::Vector2& position);
  // A running copy of the prototype in the queue, for the caller to place;
  // null without a prototype or the particle manager.
  Orvik::ParticleSystem* AddSystemToDQ(const Orvik::ParticlePrototype* prototype);

  Orvik::ParticleQueue mQueue;
  // The particle manager's.
  Orvik::SafeVector<const Orvik::ParticlePrototype*> mPrototypes{"GameParticleManager"};
};

GameParticleManager& _GetGameParticleManager();

#pragma once
// The level's characters and the buyers' queue at the shop: it makes,
// loads, starts, updates and draws the characters (gardeners in the first
// pass, everyone else and the teleport flashes in the second), sorts them
// for drawing every frame, answers which cells are taken and keeps the
// queue places the level file gives.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/particle/ParticleQueue.h"
#include "engine/util/Singleton.h"
#include "game/game/CellOccupancy.h"
#include "game/profile/SaveLoadObject.h"
#include "game/util/Blank.h"

namespace Orvik {
class ParticleSystem;
}
class Pers;
class PersThiefManager;

class PersManager : public Blank,
                    public CellOccupancy,
                    public SaveLoadObject,
                    public Orvik::Singleton<PersManager> {
 public:
  struct BuyersQue {
    int32_t i = 0;
    int32_t j = 0;
    uint8_t occupied = 0;
  };

  // Registers for saving, then builds the thieves' manager (which does too).
  PersManager();
  ~PersManager() override;

  // A character of the kind, owned by this list; a thief is made known to
  // the thieves' manager, a buyer starts inactive. Each gets the next index
  // of the level (from 0) and of the program (from 1).
  Pers* AddPers(uint8_t kind);
  bool IsCellOccupied(int32_t column, int32_t row, Pers* except) const override;
  // Every buyer in play and not yet served tops up its promised units at
  // the shop (after a theft, or a buyer at the counter took one).
  void RecalcBuyersObj();
  // Every kBuyerPeriod seconds, while the shop has something free, the next
  // buyer not yet out gets its wish and stands at the counter at once (the
  // double neither walks nor queues: one buyer at a time).
  void SendNextBuyer();
  // The buyer at the counter calls the seller while the seller is free.
  void ServeBuyers();
  static constexpr float kBuyerPeriod = 5.0f;
  static bool IsBuyer(const Pers& pers);

  // Every character's resources, and the teleport flash.
  void Load() override;
  void Start() override;
  // The active characters, the buyers' dispatch, the draw order and the
  // teleport flashes; the developer key W sends the character last clicked
  // to the cell under the mouse.
  bool Update(Real eltime) override;
  // Pass 0 the gardeners, pass 1 the others and the teleport flashes.
  void Draw() override;
  // The flash at both ends of a teleport crossed.
  void PlaceTeleportPS(int32_t i1, int32_t j1, int32_t i2, int32_t j2);
  // The five orderings that decide who is drawn over whom, each stable.
  void SortForDrawing();

  // Buyer timer, buyers out, counter busy, the queue places.
  void Save(Orvik::BinaryWriter& file) override;
  // The queue comes from the level file: a record with other places fails.
  void Load(Orvik::BinaryReader& file) override;

  std::vector<std::unique_ptr<Pers>> mPers;
  std::vector<BuyersQue> mQueue;
  std::unique_ptr<PersThiefManager> mThiefManager;
  float mBuyerTimer = 0.0f;
  int32_t mBuyersOut = 0;
  uint8_t mCounterBusy = 0;
  uint16_t mBuyerCount = 0;  // buyers are numbered from 1
  // The teleport flash's running copies; a finished one is started again
  // instead of making another.
  Orvik::ParticleQueue mParticleQueue;
  Orvik::ParticleSystem* mTeleportPS = nullptr;  // the particle manager's
  int32_t mPersCounter = 0;
  Pers* mLastClicked = nullptr;
  static constexpr int kKeyWalkHere = 'W';

 private:
  void StartTeleportFlash(int32_t column, int32_t row);
  void WalkLastClicked();
};

PersManager* _GetPersManager();

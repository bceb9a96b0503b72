#pragma once
// The level's characters and the buyers' queue at the shop: it makes,
// loads, starts, updates and draws the characters (gardeners in the first
// pass, everyone else and the teleport flashes in the second), sorts them
// for drawing every frame, answers which cells are taken and keeps the
// queue places the level file gives.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/particle/ParticleQueue.h"
#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"
#include "game/game/CellOccupancy.h"
#include "game/game/IJ.h"
#include "game/records/SaveLoadObject.h"
#include "game/util/Blank.h"

namespace Orvik {
class ParticlePrototype;
}
class Pers;
class PersRunBuyer;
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

  // A character of the level code, owned by this list: 5 the gardener,
  // a building kind its worker, 136 a thief (made known to the thieves'
  // manager), any other a buyer of that kind, inactive, numbered from 1.
  // Each gets the next index of the level (from 0) and of the program
  // (from 1).
  Pers* AddPers(uint8_t kind);
  bool IsCellOccupied(int32_t column, int32_t row, Pers* except) const override;
  // Every buyer in play and still waiting tops up its promised units at
  // the shop (after a theft, or a buyer at the counter took one).
  void RecalcBuyersObj();
  // While the shop has something free and not too many buyers are out,
  // the first buyer of the strip's next kind the shop can promise goods
  // comes in at the entry arrow and walks to the end of the queue.
  void SendNextBuyer();
  static constexpr float kBuyerPeriod = 5.0f;
  static constexpr uint16_t kLastPlace = 999;
  static bool IsBuyer(const Pers& pers);
  // Place k's cell, kLastPlace the last; (-1, -1) for none.
  IJ GetQueuePlace(uint16_t place) const;
  // Nothing for a place the queue does not have.
  void SetQueuePlaceBusy(int32_t place, uint8_t value);
  // A sleeper stopped on its way, where, and who.
  bool FindSleepingBuyer(Orvik::Vector2* position = nullptr, const Pers** sleeper = nullptr) const;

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
  struct Record {
    float mBuyerTimer = 0.0f;
    int32_t mBuyersOut = 0;
    uint8_t mCounterBusy = 0;
    std::vector<BuyersQue> mQueue;  // read over as many as the level has

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  // The queue comes from the level file: a record with other places, a
  // timer that is no time, or more buyers out than the level has fails.
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  std::vector<std::unique_ptr<Pers>> mPersList;
  std::unique_ptr<PersThiefManager> mThiefManager;
  std::map<uint16_t, PersRunBuyer*> mBuyersPersList;
  uint16_t mBuyerCounter = 0;  // the last buyer's number
  float mBuyerTimer = 0.0f;
  int32_t mBuyersOut = 0;
  std::vector<BuyersQue> mBuyersQue;
  uint8_t mCounterBusy = 0;
  // The teleport flash's running copies; a finished one is started again
  // instead of making another.
  Orvik::ParticleQueue mParticleQueue;
  const Orvik::ParticlePrototype* mTeleportPS = nullptr;  // the particle manager's
  int32_t mPersCounter = 0;
  Pers* mLastClicked = nullptr;
  static constexpr int kKeyWalkHere = 'W';

 private:
  void StartTeleportFlash(int32_t column, int32_t row);
  void WalkLastClicked();
};

PersManager* _GetPersManager();

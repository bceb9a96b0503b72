#pragma once
// The level's characters and the buyers' queue at the shop. With the
// character test double it runs nobody yet: it keeps the list, answers
// which cells are taken, and keeps the queue places the level file gives.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/util/Singleton.h"
#include "game/game/CellOccupancy.h"
#include "game/profile/SaveLoadObject.h"
#include "game/util/Blank.h"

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
  // the thieves' manager, a buyer starts inactive.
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

  void Load() override {}
  void Start() override {}
  // The characters' errands; the workers at a door draw its front.
  bool Update(Real eltime) override;
  void Draw() override;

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
};

PersManager* _GetPersManager();

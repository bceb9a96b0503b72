#pragma once
// Every price and balance number of the game, built in: the cost record of
// each kind that can be bought or upgraded, the goods' sale, purchase and
// order prices, and the per-level bonus and default best-time tables.
#include <cstdint>
#include <map>

#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"
#include "game/records/CostInfo.h"

// The money bonus of one level for each cup.
struct LevelStar {
  int32_t mNormal = 0;
  int32_t mSilver = 0;
  int32_t mGold = 0;
};

// Entry n - 1 belongs to level n.
inline Orvik::SafeVector<LevelStar> gLevelStars{"LevelStar"};

class TableCost : public Orvik::Singleton<TableCost> {
 public:
  static constexpr int kTaskCosts = 45;
  static constexpr uint8_t kFirstTaskGood = 84;

  TableCost();
  ~TableCost();

  // Back to the built-in records, nothing bought beyond them.
  void Reset();
  // A deep copy of the kind's record; false, out untouched, for no record.
  bool GetCost(uint8_t kind, CostInfo& out) const;
  // The stored record, for the map shop to change; null for no record.
  CostInfo* GetCostPtr(uint8_t kind);
  int GetSalePrice(uint8_t good) const;
  int GetBuyPrice(uint8_t good) const;
  // The order price of good index + 84; 0 outside 0..44.
  uint16_t GetTaskCost(int index) const;
  // Appends the level bonuses and the default best times; run once.
  static void InitLevelStars();

  // Every record in ascending kind order, the order of the shop state file.
  const std::map<uint8_t, CostInfo>& GetCosts() const { return mCosts; }
  std::map<uint8_t, CostInfo>& GetCosts() { return mCosts; }

 private:
  std::map<uint8_t, CostInfo> mCosts;
};

TableCost* _GetTableCost();

/*
 * Supplies the game's cost figures and fills the starting tables for the levels. Costs by kind
 * live in mCosts, which the constructor fills through Reset and callers can change through
 * GetCostPtr; good prices and task costs are constants. InitLevelStars stands apart: it fills the
 * globals gLevelStars and gTimeScores, which must happen before GameInfo can take or return a best
 * time. Lookups answer an unlisted key with false, null or 0.
 */
#include "game/records/TableCost.h"

#include "engine/log/LogManager.h"
#include "game/records/GameInfo.h"
#include "game/records/TypeEntity.h"

namespace {

struct GoodPrice {
  uint8_t mGood;
  int mSale;
  int mBuy;
};

// Both price lookups scan these rows by id, so their order does not matter; a good without a row,
// such as 90, gets 0.
constexpr GoodPrice kGoodPrices[] = {
    {84, 60, 90},       {85, 75, 110},      {86, 100, 150},     {87, 165, 240},     {88, 280, 420},
    {89, 210, 310},     {92, 270, 400},     {95, 590, 880},     {98, 1020, 1500},   {101, 370, 550},
    {104, 5500, 8200},  {107, 1700, 2500},  {110, 3100, 4600},  {113, 355, 710},    {114, 1000, 2000},
    {115, 4600, 6900},  {118, 500, 1000},   {119, 12000, 18000}, {122, 7300, 11000},
};

// By order good - 84.
constexpr uint16_t kTaskCostTable[TableCost::kTaskCosts] = {
    5,    10,   20,   40,   80,                // 84..88 seeds
    70,   110,  150,  90,   140,  180,         // 89..94
    190,  310,  410,  340,  540,  1020,        // 95..100
    120,  200,  260,  1800, 2900, 3900,        // 101..106
    570,  920,  1200, 1100, 1600, 2100,        // 107..112
    0,    0,    1500, 2400, 3200, 0,           // 113..118
    4000, 6000, 8000, 2400, 3900, 5100,        // 119..124
    0,    15,   26,   36,                      // 125..128
};
static_assert(sizeof kTaskCostTable / sizeof kTaskCostTable[0] == TableCost::kTaskCosts);

constexpr LevelStar kLevelStars[] = {
    {15, 25, 55},          {15, 25, 55},          {35, 65, 95},          {45, 80, 110},         {65, 85, 145},
    {70, 110, 140},        {75, 140, 180},        {80, 180, 240},        {95, 220, 380},        {110, 260, 440},
    {150, 300, 400},       {165, 380, 550},       {215, 440, 630},       {270, 520, 720},       {310, 640, 840},
    {450, 700, 1070},      {570, 810, 1010},      {720, 940, 1240},      {800, 1200, 1700},     {700, 1700, 2300},
    {900, 2000, 2800},     {1100, 2400, 3300},    {1200, 3000, 4200},    {640, 1400, 3100},     {960, 2100, 2550},
    {850, 1700, 2220},     {1100, 2500, 3070},    {2200, 5200, 5850},    {1000, 2500, 3210},    {1600, 3800, 4570},
    {1300, 3000, 3830},    {1900, 4500, 5200},    {1600, 3600, 4800},    {2300, 5400, 7300},    {1900, 4400, 6900},
    {2800, 6500, 9700},    {1200, 2600, 7200},    {1900, 4400, 5600},    {2600, 6100, 8300},    {7600, 15000, 18400},
    {3300, 8000, 12500},   {5000, 11000, 12200},  {1900, 4500, 8500},    {2300, 5200, 12000},   {2500, 6000, 20600},
    {2900, 6700, 14200},   {3500, 8300, 16800},   {4000, 9400, 11700},   {4400, 10000, 16500},  {7000, 12000, 23000},
    {8800, 20000, 28900},  {11000, 26000, 41000}, {12000, 30000, 35000}, {15000, 33000, 41500}, {25000, 58000, 70000},
    {12000, 28000, 44000}, {18000, 42000, 52000}, {15000, 34000, 45000}, {21000, 51000, 66000}, {18000, 40000, 52000},
    {26000, 62000, 80000}, {9000, 21000, 27000},  {14000, 31000, 40000}, {18000, 42000, 54000}, {23000, 52000, 67000},
    {27000, 63000, 81000}, {30000, 71000, 92000},
};
// The row count comes from the list itself, so a level added without its stars stops the build
// instead of leaving gLevelStars short.
static_assert(sizeof kLevelStars / sizeof kLevelStars[0] == GameInfo::kLevelCount);

struct DefaultTime {
  int32_t mMinutes;
  int32_t mSeconds;
};

// Levels 1 to 30; every later level defaults to 5:30.
constexpr DefaultTime kDefaultTimes[] = {
    {0, 49}, {1, 50}, {2, 0},  {2, 40}, {3, 3},  {3, 20}, {3, 55}, {5, 0},  {4, 50}, {4, 50},
    {5, 5},  {5, 2},  {6, 32}, {5, 1},  {5, 46}, {4, 47}, {5, 19}, {4, 25}, {4, 34}, {5, 32},
    {5, 10}, {5, 17}, {5, 41}, {4, 43}, {5, 12}, {4, 47}, {5, 33}, {5, 28}, {5, 45}, {4, 50},
};
constexpr DefaultTime kLaterLevelsTime = {5, 30};

}  // namespace

TableCost::TableCost() { Reset(); }

TableCost::~TableCost() { mCosts.clear(); }

// Puts every record back to its starting state; mBoughtStep is not passed below, so it returns to
// 0. Clearing destroys the old records: a pointer taken from GetCostPtr earlier must be fetched
// again.
void TableCost::Reset() {
  mCosts.clear();
  // The arguments are last step, unlock level, bought flag, then each step's shop price and
  // in-level value. The last step is the number of steps minus one. Here GetValue(1) gives 300,
  // and GetValue(9) is cut to step 3 and gives 700.
  mCosts[TE_ROPE] = CostInfo(3, 2, 0, {{80, 120}, {260, 300}, {655, 450}, {3500, 700}});
  mCosts[TE_GARDEN] = CostInfo(4, 0, 1, {{0, 120}, {125, 230}, {315, 300}, {790, 500}, {5100, 850}});
  mCosts[TE_STOREHOUSE] = CostInfo(3, 0, 1, {{0, 400}, {130, 800}, {16000, 2000}, {19800, 0}});
  mCosts[TE_WATERWELL] = CostInfo(2, 0, 1, {{0, 200}, {180, 500}, {1000, 0}});
  mCosts[TE_SHOP] = CostInfo(4, 0, 1, {{0, 500}, {160, 1000}, {4500, 2000}, {12000, 4000}, {41500, 0}});
  mCosts[TE_MILL] = CostInfo(2, 27, 0, {{6150, 910}, {10700, 1500}, {15600, 2500}});
  mCosts[TE_JUICER] = CostInfo(2, 3, 0, {{100, 190}, {180, 310}, {450, 520}});
  mCosts[TE_TOMATOB] = CostInfo(2, 5, 0, {{150, 240}, {215, 400}, {545, 670}});
  mCosts[TE_ROASTER] = CostInfo(2, 42, 0, {{27300, 4100}, {69400, 6900}, {121000, 11000}});
  mCosts[TE_CONFECTIONERY] = CostInfo(2, 34, 0, {{12900, 6500}, {32000, 10000}, {83000, 18000}});
  mCosts[TE_BAKERY] = CostInfo(2, 30, 0, {{8900, 4900}, {22600, 8200}, {57600, 14000}});
  mCosts[TE_OILB] = CostInfo(2, 15, 0, {{950, 530}, {1660, 900}, {2400, 1400}});
  // Shop prices such as 100000 need 32 bits, but GetValue narrows in-level values to 16, so these
  // must stay at 65535 or below.
  mCosts[TE_SANDWICHB] = CostInfo(2, 51, 0, {{47800, 10000}, {100000, 18000}, {146000, 30000}});
  mCosts[TE_DOUGHB] = CostInfo(2, 28, 0, {{7400, 2700}, {18800, 4600}, {39600, 7700}});
  mCosts[TE_PACKING] = CostInfo(2, 10, 0, {{370, 330}, {1380, 550}, {2000, 980}});
  mCosts[TE_FRIEDPOTATOES] = CostInfo(2, 16, 0, {{1150, 1500}, {2900, 2500}, {4200, 4200}});
  mCosts[TE_SHOP_LEFT_SHELVES] = CostInfo(2, 0, 1, {{0, 350}, {390, 850}, {11300, 1800}});
  // Unlock level 0 does not mean bought: the records that start bought have a first step priced 0,
  // and this one costs 60.
  mCosts[TE_SHOP_RIGHT_SHELVES] = CostInfo(2, 0, 0, {{60, 350}, {1400, 850}, {23900, 1800}});
  mCosts[TE_GARDENER] = CostInfo(2, 0, 1, {{0, 70}, {60, 120}, {570, 250}});
  mCosts[TE_WORKER_BOY] = CostInfo(2, 3, 1, {{0, 150}, {270, 300}, {3800, 700}});
  mCosts[TE_FAIRY] = CostInfo(2, 16, 1, {{0, 300}, {7800, 750}, {14600, 1400}});
  mCosts[TE_CAGE] = CostInfo(2, 16, 1, {{0, 0}, {60, 0}, {6300, 0}});
}

// Hands out a copy, so changing it leaves the table alone; out keeps its old content when the kind
// is unknown.
bool TableCost::GetCost(uint8_t kind, CostInfo& out) const {
  const auto found = mCosts.find(kind);
  if (found == mCosts.end()) return false;
  out = found->second;
  return true;
}

// Unlike GetCost, this points into the table: what a caller writes there shows in later lookups
// and lasts until Reset.
CostInfo* TableCost::GetCostPtr(uint8_t kind) {
  const auto found = mCosts.find(kind);
  if (found == mCosts.end()) return nullptr;
  Orvik::LogManager::LogAlways("PTR %i", static_cast<int>(found->second.mLastStep));
  return &found->second;
}

int TableCost::GetSalePrice(uint8_t good) const {
  for (const GoodPrice& price : kGoodPrices) {
    if (price.mGood == good) return price.mSale;
  }
  return 0;
}

int TableCost::GetBuyPrice(uint8_t good) const {
  for (const GoodPrice& price : kGoodPrices) {
    if (price.mGood == good) return price.mBuy;
  }
  return 0;
}

// The index is the good's id minus 84, so good 95 becomes 11 and costs 190. An id below 84 turns
// negative and gives 0.
uint16_t TableCost::GetTaskCost(int index) const {
  if (index < 0 || index >= kTaskCosts) return 0;
  return kTaskCostTable[index];
}

void TableCost::InitLevelStars() {
  // Filled afresh: a second game in the same process must not find the
  // first one's entries before its own.
  gLevelStars.clear();
  // Best times already loaded go as well, so saved ones have to be read in after this call.
  gTimeScores.clear();
  for (const LevelStar& star : kLevelStars) gLevelStars.push_back(star);
  for (int level = 0; level < GameInfo::kLevelCount; ++level) {
    // Counted from 0: index 29 takes the last listed time, 4:50, and 30 to 66 take 5:30.
    const DefaultTime time = level < static_cast<int>(std::size(kDefaultTimes)) ? kDefaultTimes[level] : kLaterLevelsTime;
    gTimeScores.push_back(TimeScoreItem(time.mMinutes, time.mSeconds, {}));
  }
}

TableCost* _GetTableCost() {
  return Orvik::Singleton<TableCost>::Get("Game.exe", "Source\\Game\\TableCost", 129, "TableCost");
}

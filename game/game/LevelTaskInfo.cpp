/*
 * Tracks a level's money and goals. AddGoal builds a sorted list that owns its entries; AddMoney,
 * AddSale and ApplyRecord then feed UpdateTask, which lowers what remains of each matching goal
 * and sets mComplete when no goal has anything left. The goals must be in the list before a record
 * is applied, because the record carries money, two spare bytes and the time but no goal.
 */
#include "game/game/LevelTaskInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/entity/Clickable.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/records/SaveLoadManager.h"

namespace {
// Crops alone count for the achievements and the rival's counter.
constexpr uint8_t kFirstCrop = 84;
constexpr uint8_t kLastCrop = 88;
// By crop, from the first.
constexpr uint32_t kCropAchievements[] = {7, 8, 10, 3, 1};
constexpr uint32_t kCropSalesAchievement = 4;
constexpr uint32_t kRivalAchievement = 13;
}  // namespace

LevelTaskInfo* _GetLevelTaskInfo() {
  return Orvik::Singleton<LevelTaskInfo>::Get("Game.exe", "Source\\Game\\LevelTaskInfo", 19, "LevelTaskInfo");
}

LevelTaskInfo::LevelTaskInfo() {
  mGoals.SetName("LevelTaskInfo::Obj");
  if (SaveLoadManager* registry = SaveLoadManager::Instance()) registry->Register(this);
}

LevelTaskInfo::~LevelTaskInfo() { Clear(); }

// Two money goals compare false both ways, which keeps this the strict ordering the sort requires.
bool LevelTaskInfo::GoalLess(const Obj* a, const Obj* b) {
  if (a->good == GOOD_MONEY) return b->good != GOOD_MONEY;
  if (b->good == GOOD_MONEY) return false;
  return a->good < b->good;
}

void LevelTaskInfo::AddGoal(int32_t amount, uint8_t good) {
  mGoals.push_back(new Obj{good, amount, amount});
  std::stable_sort(mGoals.begin(), mGoals.end(), GoalLess);
}

// The list holds raw pointers, so each goal is deleted before the list is emptied. Money, clock
// and mComplete keep their values.
void LevelTaskInfo::Clear() {
  for (Obj* goal : mGoals) delete goal;
  mGoals.clear();
  mBuyerKinds.clear();
}

// An amount of -1 counts one unit off; any other amount is a running total. With a target of 500,
// a total of 320 leaves 180 and a total of 600 leaves 0. A met goal is skipped from then on, so a
// later drop to 100 does not reopen it. AddMoney refuses negative totals, so its money cannot be
// mistaken for -1.
void LevelTaskInfo::UpdateTask(int32_t amount, uint8_t good) {
  bool met = false;
  for (Obj* goal : mGoals) {
    if (goal->good != good || goal->remaining <= 0) continue;
    if (amount == -1) {
      --goal->remaining;
    } else {
      // Until it is met once, a money goal follows the money up and down.
      const int64_t left = int64_t{goal->target} - amount;
      goal->remaining = left > 0 ? static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max())) : 0;
    }
    if (goal->remaining == 0) met = true;
  }
  if (!met) return;
  const bool all = std::all_of(mGoals.begin(), mGoals.end(), [](const Obj* g) { return g->remaining == 0; });
  mComplete = all ? 1 : 0;
}

bool LevelTaskInfo::AddMoney(int32_t delta) {
  // Summed in 64 bits so that an overflow is seen by the test below instead of wrapping.
  const int64_t money = int64_t{mMoney} + delta;
  // Below zero is a price the player cannot pay; past the top cannot be held.
  if (money < 0 || money > std::numeric_limits<int32_t>::max()) return false;
  mMoney = static_cast<int32_t>(money);
  UpdateTask(mMoney, GOOD_MONEY);
  if (Level* level = Level::Instance())
    if (level->mSelected) level->mSelected->ChangeGui();
  return true;
}

bool LevelTaskInfo::Spend(int64_t price) {
  // A price within mMoney also fits 32 bits, so the cast below loses nothing.
  if (price < 0 || price > mMoney) return false;
  return AddMoney(static_cast<int32_t>(-price));
}

void LevelTaskInfo::AddSale(uint8_t good, uint32_t units, int64_t price) {
  AddMoney(static_cast<int32_t>(std::clamp<int64_t>(price, 0, std::numeric_limits<int32_t>::max())));
  for (uint32_t i = 0; i < units; ++i) UpdateTask(-1, good);
  if (good < kFirstCrop || good > kLastCrop) return;
  AchievementSystem* achievements = AchievementSystem::Instance();
  if (achievements) {
    // Crop 86 is index 2 and adds its units to achievement 10; the general sales achievement gains
    // 1 per call, whatever the units.
    achievements->AddProgress(kCropAchievements[good - kFirstCrop], units);
    achievements->AddProgress(kCropSalesAchievement, 1);
  }
  // The counter stops at kRivalSales, so only the sale that reaches it adds the achievement's
  // progress.
  if (gRivalCounter < kRivalSales) {
    ++gRivalCounter;
    if (gRivalCounter == kRivalSales && achievements) achievements->AddProgress(kRivalAchievement, 1);
  }
}

template <class Stream>
void LevelTaskInfo::Record::ReadWrite(Stream& s) {
  // The order of these calls is the saved layout for both reading and writing.
  s.Io(mMoney);
  s.Io(mSpare1);
  s.Io(mSpare2);
  s.Io(mTime);
}

void LevelTaskInfo::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void LevelTaskInfo::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

LevelTaskInfo::Record LevelTaskInfo::MakeRecord() const { return Record{mMoney, mSpare1, mSpare2, mTime}; }

bool LevelTaskInfo::FitsRecord(const Record& record) const {
  // The finite test is needed for infinity, which would pass the comparison with zero.
  return record.mMoney >= 0 && std::isfinite(record.mTime) && record.mTime >= 0.0f;
}

void LevelTaskInfo::ApplyRecord(const Record& record) {
  mMoney = record.mMoney;
  mSpare1 = record.mSpare1;
  mSpare2 = record.mSpare2;
  mTime = record.mTime;
  // The goals come from the level file, the money goal from the money it
  // had then: it follows the money from the first frame, not from the
  // money's next change.
  UpdateTask(mMoney, GOOD_MONEY);
}

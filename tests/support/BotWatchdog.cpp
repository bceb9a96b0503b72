/*
 * Watches a level frame by frame and gathers text reports of things that stand still. Watch lets
 * Survey compare the field with a snapshot from the level's first look, then times the money and
 * each character by the view's clock. WorkOf tells whether a character has something to do, and
 * ProgressOf turns its state into text whose change restarts that character's clock. StartLevel
 * has to come before a level's first Watch, as snapshot, clocks and said reports belong to one
 * level. CheckLedTo comes after the last Watch, since it judges the sets Survey has filled.
 */
#include "tests/support/BotWatchdog.h"

#include <cmath>
#include <cstdio>

#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/StoreCell.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/Plant.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/Pers.h"
#include "game/records/TypeEntity.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBoy.h"
#include "game/pers/PersRunGardener.h"
#include "game/util/GameFlags.h"
#include "tests/support/PlayerView.h"

namespace TestSupport {

namespace {

constexpr int32_t kInputDreamFirst = PersRunBoy::kFirstInputDream;
constexpr int32_t kInputDreamLast = PersRunBoy::kLastInputDream;
constexpr int32_t kFullDream = PersRunBoy::kFullDream;

// Fractions are cut off and minutes do not roll over into hours: 125.9 gives "02:05".
std::string Clock(float seconds) {
  char text[16];
  const int whole = static_cast<int>(seconds);
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

bool AnyWellOrdered() {
  Level* level = Level::Instance();
  if (!level || !level->mEntityManager) return false;
  const auto [first, last] = level->mEntityManager->mEntities.equal_range(14);
  for (auto it = first; it != last; ++it)
    if (!it->second->mOrders.empty()) return true;
  return false;
}

}  // namespace

BotWatchdog::BotWatchdog(PlayerView& view) : mView(view) {}

void BotWatchdog::StartLevel(int number) {
  // Only a start at level 1 sets this flag, and later levels leave it set, so the kinds led to add
  // up over the whole play.
  if (number == 1) {
    mFromFirst = true;
    mEverLedTo.clear();
  }
  // An empty mOffers is what makes Survey take a new snapshot; entries left from the last level
  // would be compared with this one's entities.
  mOffers.clear();
  mBought.clear();
  mOrdered.clear();
  mArrowsLedTo.clear();
  mLevel = number;
  // No balance of zero or more equals -1, so the first Watch stores the real money and starts its
  // clock at that moment.
  mMoney = -1;
  mMoneySince = 0.0f;
  mMoneyReported = false;
  mWorkers.clear();
  mSaid.clear();
}

void BotWatchdog::Report(const std::string& what) {
  // Once a level: a fault met again and again is one fault.
  if (!mSaid.insert(what).second) return;
  mReports.push_back("level " + std::to_string(mLevel) + " at " + Clock(mView.Clock()) + ": " + what);
}

std::string BotWatchdog::WorkOf(const Pers& worker) {
  if (!worker.mIsActive || !worker.mHome) return {};
  // This test comes before the one on the carried good, so a worker with such a bubble counts as
  // waiting even with its hands full.
  const int32_t bubble = worker.GetFrameIndexDream();
  // Waiting for the player: an input to buy, room in the storehouse.
  if ((bubble >= kInputDreamFirst && bubble <= kInputDreamLast) || bubble == kFullDream) return {};
  if (worker.mCarriedGood != 0) return "carrying good " + std::to_string(worker.mCarriedGood);
  if (auto* garden = dynamic_cast<EntityGarden*>(worker.mHome)) {
    for (int k = 0; k < EntityGarden::kBeds; ++k) {
      const Plant& bed = garden->Bed(k);
      if (bed.Kind() == Plant::kNone) {
        // An order on a garden is work only while a bed is free to take it; once all are planted,
        // the beds alone decide.
        if (!garden->mOrders.empty()) return "seeds to sow";
        continue;
      }
      if (bed.mPortions > 0 && bed.IsRipe()) return "a ripe bed to harvest";
      if (bed.mSown && bed.mPortions == 0 && AnyWellOrdered()) return "a bed to water, a bucket ordered";
    }
    return {};
  }
  if (auto* building = dynamic_cast<EntityBuilding*>(worker.mHome)) {
    if (!building->mOrders.empty()) return std::to_string(building->mOrders.size()) + " orders";
    // Only -1 stands for no batch; 0 left still counts as one under way.
    if (building->mBatchLeft != -1) return "a batch under way";
  }
  return {};
}

std::string BotWatchdog::ProgressOf(const Pers& worker) {
  int column = 0, row = 0;
  worker.GetIJ(column, row);
  std::string out = std::to_string(column) + "," + std::to_string(row) + "," + std::to_string(worker.mCarriedGood);
  if (!worker.mHome) return out;
  out += "," + std::to_string(worker.mHome->mOrders.size());
  if (auto* garden = dynamic_cast<EntityGarden*>(worker.mHome)) {
    for (int k = 0; k < EntityGarden::kBeds; ++k) {
      const Plant& bed = garden->Bed(k);
      out += "," + std::to_string(bed.Kind()) + "/" + std::to_string(bed.mSown) + "/" + std::to_string(bed.mPortions);
      // Whole steps only: going from 2.1 to 2.9 leaves the text as it was, and reaching 3 changes
      // it. The fade of a building is likewise taken in tenths.
      for (float p : bed.mProgress) out += "/" + std::to_string(static_cast<int>(std::floor(p)));
    }
  } else if (auto* building = dynamic_cast<EntityBuilding*>(worker.mHome)) {
    out += "," + std::to_string(building->mBatchLeft) + "," + std::to_string(static_cast<int>(building->mProgress)) +
           "," + std::to_string(static_cast<int>(building->mFade * 10.0f));
  }
  return out;
}

bool BotWatchdog::HasWorker(const Entity& entity) { return entity.mWorker && entity.mWorker->mIsActive; }

bool BotWatchdog::IsBuilding(uint8_t type) {
  // Accepts 26, 30, 34 and so on up to 66: 30 is 4 past the first and passes, 31 is 5 past it and
  // does not.
  return type >= kFirstBuilding && type <= kLastBuilding && (type - kFirstBuilding) % 4 == 0;
}

uint8_t BotWatchdog::KindOf(uint8_t type) { return IsBuilding(type) ? kFirstBuilding : type; }

void BotWatchdog::Survey() {
  Level* level = mView.TheLevel();
  if (!level) return;
  // Read before the loop adds anything, so that the whole first pass is recorded and not just its
  // first entity. The snapshot is not updated later: each comparison is with the level's start.
  const bool first = mOffers.empty();
  for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
    Offer now;
    now.kind = kind;
    if (const auto* garden = dynamic_cast<const EntityGarden*>(entity)) now.forSale = garden->mForSale != 0;
    if (const auto* building = dynamic_cast<const EntityBuilding*>(entity)) now.forSale = building->mForSale != 0;
    now.worker = HasWorker(*entity);
    if (const auto* rope = dynamic_cast<const EntityRope*>(entity)) {
      now.ropePoints = rope->mPoints.size();
      for (const EntityRope::RopeTable& point : rope->mPoints)
        if (point.arrow) mArrowsLedTo.insert(kind);
    }
    if (!entity->mOrders.empty()) mOrdered.insert(kind);
    // The level's own arrows: over a well without a bucket, at the hire
    // button of a selected object without its worker.
    if (kind == TE_WATERWELL && entity->mOrders.empty()) mArrowsLedTo.insert(kind);
    // A worker that is set but not active is one still to be hired; objects with no worker at all
    // are passed over.
    if (entity->mClicked >= 0 && !now.forSale && !now.worker && entity->mWorker) mArrowsLedTo.insert(kind);
    if (first) {
      mOffers[entity] = now;
      continue;
    }
    const auto before = mOffers.find(entity);
    // What appeared after the snapshot has no earlier state to compare, so it is not counted as
    // bought.
    if (before == mOffers.end()) continue;
    const Offer& was = before->second;
    // Each of these changes is taken as a purchase: the sale flag going off, a worker becoming
    // active, or a rope losing points, say from 3 to 2.
    if ((was.forSale && !now.forSale) || (!was.worker && now.worker) || now.ropePoints < was.ropePoints)
      mBought.insert(kind);
  }
}

void BotWatchdog::CheckLedTo(const std::set<uint8_t>& tipsLedTo) {
  for (uint8_t kind : tipsLedTo) mEverLedTo.insert(KindOf(kind));
  for (uint8_t kind : mArrowsLedTo) mEverLedTo.insert(KindOf(kind));
  if (!mFromFirst) return;
  // A garden's well is the gardener's errand, not the goal's.
  std::set<uint8_t> used = mBought;
  for (uint8_t kind : mOrdered)
    if (IsBuilding(kind) || kind == TE_GARDEN) used.insert(kind);
  // The lookup folds all buildings into one kind but the report keeps the raw one: a tip for 26
  // covers 34, and without any building tip the report says 34.
  for (uint8_t kind : used)
    if (!mEverLedTo.count(KindOf(kind)))
      Report("objects of kind " + std::to_string(kind) + " were needed, and no tip or arrow so far led to any");
}

void BotWatchdog::Watch() {
  Level* level = mView.TheLevel();
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!level || !task) return;
  Survey();
  const float now = mView.Clock();
  // Goals remain: the money must move within three minutes.
  const long long money = mView.Money();
  if (money != mMoney) {
    mMoney = money;
    mMoneySince = now;
  } else if (!task->mComplete && !mMoneyReported && now - mMoneySince > kStillMoneySeconds) {
    // Stays set when the money moves again, so there is one such report a level. Report's own
    // check would not catch a repeat, because the text holds changing times and amounts.
    mMoneyReported = true;
    // What the shop shows: its shelf and the buyers on their way.
    std::string shop;
    if (const auto* counter = dynamic_cast<const EntityShop*>(level->mEntityManager->GetByKind(17))) {
      shop = "; shelf";
      for (const StoreCell& cell : counter->mCells.mCells)
        if (cell.mUsable) shop += " " + std::to_string(cell.mGood) + (cell.mReservedBy ? "*" : "");
    }
    shop += "; " + std::to_string(level->mPersManager->mBuyersOut) + " buyers out";
    for (const auto& pers : level->mPersManager->mPersList)
      if (pers->mIsActive && pers->mTypeCode == TE_BUYER) shop += "; " + PlayerView::Describe(pers.get());
    Report("the money has stood at " + std::to_string(money) + " since " + Clock(mMoneySince) +
           " while goals remain" + shop);
  }
  if (gGamePaused) return;
  for (const auto& pers : level->mPersManager->mPersList) {
    const std::string work = WorkOf(*pers);
    // A new entry has empty progress, which ProgressOf never returns, so a character's first look
    // starts its clock.
    Watched& watched = mWorkers[pers.get()];
    const std::string progress = ProgressOf(*pers);
    // Having no work restarts the clock too, so the 30 seconds run from when work turns up, not
    // from the last movement before it.
    if (work.empty() || progress != watched.progress) {
      watched.progress = progress;
      watched.since = now;
      continue;
    }
    if (watched.reported || now - watched.since <= kStallSeconds) continue;
    watched.reported = true;
    Report("no progress since " + Clock(watched.since) + " with " + work + ": " + PlayerView::Describe(pers.get()) +
           "; home " + PlayerView::Describe(pers->mHome));
  }
}

}  // namespace TestSupport

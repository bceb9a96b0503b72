#include "tests/support/LevelPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "game/entity/BuildingKind.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/HintPlacement.h"
#include "game/entity/Plant.h"
#include "game/entity/StoreCell.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Main.h"
#include "game/pers/Pers.h"
#include "game/records/TypeEntity.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunThief.h"
#include "game/pers/ThiefBagList.h"
#include "game/records/TableCost.h"
#include "game/util/GameFlags.h"
#include "tests/support/BotHands.h"
#include "tests/support/BotWatchdog.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PlayerView.h"
#include "tests/support/TipFollower.h"

namespace TestSupport {

namespace {

constexpr uint8_t kRopeKind = 1;
constexpr uint8_t kGardenKind = 5;
constexpr uint8_t kStoreKind = 10;
constexpr uint8_t kWellKind = 14;
constexpr uint8_t kShopKind = 17;
constexpr uint8_t kMoneyGood = 125;
constexpr uint8_t kFirstCrop = 84;
constexpr uint8_t kFirstBucket = 126;
// An upgrade keeps this much money, or twice the dearest unit, for orders;
// and is bought only while the goal asks for this many times its price.
constexpr int64_t kLeastReserve = 400;
constexpr int64_t kPaybackTimes = 3;
// Frames between two looks at the upgrades.
constexpr int kImproveFrames = 5 * 60;
// How long a good the goals want that loses money waits for the money
// goal before it is made anyway: time enough is left to make it.
constexpr double kLosingGoodsWait = 30 * 60.0;
// A good gaining less than this share of the best one is not made to sell.
constexpr double kLeastGainShare = 0.25;
// A worker's bubble of a full storehouse.
constexpr int32_t kFullBubble = 7;
constexpr double kNone = 1e18;
// The HUD's pages: an object's and its worker's.
constexpr uint16_t kGardenerPage = 8;
constexpr uint16_t kWorkerPage = 9;
const Orvik::Vector2 kObjectTab(94.0f, 655.0f);
const Orvik::Vector2 kWorkerTab(274.0f, 655.0f);
// The storehouse window's tabs.
const Orvik::Vector2 kSaleTab(260.0f, 50.0f);
const Orvik::Vector2 kBuyTab(760.0f, 50.0f);
// Frames a storehouse window may stay open before the bot gives up on it.
constexpr int kSessionFrames = 20 * 60;
// Looks at a thing that saw no hint before the player gives up on it.
constexpr int kMostLooks = 3;
// Game seconds a page is wanted with nothing leading there before it is
// reported.
constexpr float kUnledSeconds = 60.0f;

const TableCost& Costs() { return *TableCost::Instance(); }
int Sale(uint8_t good) { return Costs().GetSalePrice(good); }
int BuyPrice(uint8_t good) { return Costs().GetBuyPrice(good); }
int OrderPrice(uint8_t good) { return Costs().GetTaskCost(good - kFirstCrop); }

bool IsBuilding(uint8_t kind) { return kind >= 26 && kind <= 66 && (kind - 26) % 4 == 0; }

bool Fairy(const EntityBuilding& building) {
  return building.mWorker && building.mWorker->mTypeCode == TE_FAIRY;
}

// The goods one unit of the building's product takes from the storehouse.
std::vector<uint8_t> Inputs(const EntityBuilding& building) {
  const BuildingKind* kind = building.GetKind();
  if (!kind) return {};
  if (Fairy(building)) return {kind->fairyInputs[0], kind->fairyInputs[1]};
  return {kind->boyInput};
}

uint8_t Product(const EntityBuilding& building) {
  const BuildingKind* kind = building.GetKind();
  return kind ? kind->firstProduct : 0;
}

int Variants(const Entity& maker) { return std::min<int>(maker.mUpgrade, 2) + 1; }

// Units a building still makes from the orders it holds and its batch.
int UnitsUnderWay(const EntityBuilding& building) {
  int units = 0;
  for (uint8_t good : building.mOrders) units += good - Product(building) + 1;
  if (building.mBatchLeft >= 0) units += building.mBatchLeft + 1;
  return units;
}

std::string Numbered(const char* base, int n) { return base + std::to_string(n); }

}  // namespace

LevelPlayer::LevelPlayer(GameDriver& game, PlayerView& view, BotHands& hands, BotWatchdog& watchdog,
                         TipFollower& tips)
    : mGame(game), mView(view), mHands(hands), mWatchdog(watchdog), mTips(tips) {}

void LevelPlayer::Begin(int number) {
  mLevel = number;
  mOffered.clear();
  mOffersSeen = false;
  mSessionOpen = false;
  mLastThiefClick = -1000;
  mLastLook = -1000;
  mTutorialSince = -1;
  mLastImprove = 0;
  mUnledSince = -1.0f;
}

// ---- what the level shows ----

void LevelPlayer::Look() {
  mFarm = Farm{};
  Level* level = mView.TheLevel();
  if (!level) return;
  mFarm.level = level;
  for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
    if (kind == kStoreKind && !mFarm.store) mFarm.store = dynamic_cast<EntityStorehouse*>(entity);
    if (kind == kShopKind && !mFarm.shop) mFarm.shop = dynamic_cast<EntityShop*>(entity);
    if (kind == kRopeKind) mFarm.rope = dynamic_cast<EntityRope*>(entity);
    if (kind == kGardenKind)
      if (auto* garden = dynamic_cast<EntityGarden*>(entity)) mFarm.gardens.push_back(garden);
    if (kind == kWellKind)
      if (auto* well = dynamic_cast<EntityWaterwell*>(entity)) mFarm.wells.push_back(well);
    if (IsBuilding(kind))
      if (auto* building = dynamic_cast<EntityBuilding*>(entity)) mFarm.buildings.push_back(building);
  }
  if (mFarm.store)
    for (const StoreCell& cell : mFarm.store->mCells.mCells) {
      if (cell.mGood != 0 && cell.IsReady()) ++mFarm.stored[cell.mGood];
      if (cell.mGood == 0 && cell.mUsable) ++mFarm.storeFree;
      if (cell.mUsable) ++mFarm.storeCells;
    }
  if (mFarm.shop)
    for (const StoreCell& cell : mFarm.shop->mCells.mCells)
      if (cell.mGood == 0 && cell.mUsable) ++mFarm.shelfFree;
  mFarm.money = mView.Money();
  if (const LevelTaskInfo* task = LevelTaskInfo::Instance())
    for (const LevelTaskInfo::Obj* goal : task->mGoals) {
      if (!goal || goal->remaining <= 0) continue;
      if (goal->good == kMoneyGood)
        mFarm.moneyGoal = goal->remaining;
      else
        mFarm.goals[goal->good] += goal->remaining;
    }
}

void LevelPlayer::WorkCell(const Entity& maker, int& column, int& row) {
  column = maker.mCol;
  row = maker.mRow;
  if (dynamic_cast<const EntityBuilding*>(&maker) && maker.mDoorSide == 1) column -= 3;
}

bool LevelPlayer::Connected(int fromColumn, int fromRow, int toColumn, int toRow, bool allRopes) const {
  const GameField* field = mFarm.level ? mFarm.level->mField : nullptr;
  if (!field || !IsInField(fromColumn, fromRow) || !IsInField(toColumn, toRow)) return false;
  // The floors, the climbs and the objects carry a worker; a rope point
  // only once its rope is bought.
  const auto passable = [&](int c, int r) {
    if (field->GetFloorType(c, r) != 0) return true;
    const uint16_t object = field->mObjects[CellIndex(c, r)];
    if (object == 0) return false;
    return allRopes || object != kRopeKind || field->GetClimbType(c, r) != 0;
  };
  std::vector<uint8_t> seen(kFieldCells, 0);
  std::vector<std::pair<int, int>> next{{fromColumn, fromRow}};
  seen[CellIndex(fromColumn, fromRow)] = 1;
  while (!next.empty()) {
    const auto [c, r] = next.back();
    next.pop_back();
    if (c == toColumn && r == toRow) return true;
    for (const auto& [dc, dr] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
      const int nc = c + dc, nr = r + dr;
      if (!IsInField(nc, nr) || seen[CellIndex(nc, nr)] || !passable(nc, nr)) continue;
      seen[CellIndex(nc, nr)] = 1;
      next.emplace_back(nc, nr);
    }
  }
  return false;
}

bool LevelPlayer::Reaches(const Entity& maker, bool allRopes) const {
  if (!mFarm.store) return false;
  int column = 0, row = 0;
  WorkCell(maker, column, row);
  if (!Connected(column, row, mFarm.store->mCol, mFarm.store->mRow, allRopes)) return false;
  if (!dynamic_cast<const EntityGarden*>(&maker)) return true;
  for (const EntityWaterwell* well : mFarm.wells)
    if (Connected(column, row, well->mCol, well->mRow, allRopes)) return true;
  return false;
}

bool LevelPlayer::Working(const Entity& maker) const {
  bool forSale = false;
  if (const auto* garden = dynamic_cast<const EntityGarden*>(&maker)) forSale = garden->mForSale;
  if (const auto* building = dynamic_cast<const EntityBuilding*>(&maker)) forSale = building->mForSale;
  return !forSale && maker.mWorker && maker.mWorker->mIsActive && Reaches(maker, false);
}

bool LevelPlayer::Usable(const Entity& maker) const {
  if (!maker.mWorker) return false;
  if (!dynamic_cast<const EntityGarden*>(&maker) && !dynamic_cast<const EntityBuilding*>(&maker)) return false;
  return Reaches(maker, true);
}

int64_t LevelPlayer::SetUpCost(const Entity& maker) const {
  int64_t cost = 0;
  bool forSale = false;
  if (const auto* garden = dynamic_cast<const EntityGarden*>(&maker)) forSale = garden->mForSale;
  if (const auto* building = dynamic_cast<const EntityBuilding*>(&maker)) forSale = building->mForSale;
  if (forSale) cost += maker.mCost.GetValue(0);
  if (maker.mWorker && !maker.mWorker->mIsActive) cost += maker.mWorker->mCost.GetValue(0);
  if (!Reaches(maker, false) && mFarm.rope) cost += mFarm.rope->mCost.GetValue(0);
  return cost;
}

void LevelPlayer::Price() {
  mSources.clear();
  for (uint8_t good : mOffered) mSources[good] = Source{static_cast<double>(BuyPrice(good)), nullptr, true};
  int bucket = 0;
  for (const EntityWaterwell* well : mFarm.wells) bucket = std::max<int>(bucket, std::min<int>(well->mUpgrade, 2) + 1);
  // Chains are at most a few steps deep: a few rounds settle every cost.
  for (int round = 0; round < 4; ++round) {
    for (EntityGarden* garden : mFarm.gardens) {
      if (!Usable(*garden) || bucket == 0) continue;
      for (int crop = kFirstCrop; crop <= kFirstCrop + std::min<int>(garden->mUpgrade, 4); ++crop) {
        const double cost =
            (OrderPrice(static_cast<uint8_t>(crop)) + OrderPrice(static_cast<uint8_t>(kFirstBucket + bucket - 1))) /
            static_cast<double>(bucket);
        Source& source = mSources[static_cast<uint8_t>(crop)];
        if (cost < source.cost) source = Source{cost, garden, source.offered};
      }
    }
    for (EntityBuilding* building : mFarm.buildings) {
      if (!Usable(*building)) continue;
      const uint8_t product = Product(*building);
      double inputs = 0.0;
      for (uint8_t input : Inputs(*building)) {
        const auto found = mSources.find(input);
        inputs += found == mSources.end() ? kNone : found->second.cost;
      }
      if (inputs >= kNone) continue;
      double best = kNone;
      for (int v = 0; v < Variants(*building); ++v)
        best = std::min(best, OrderPrice(static_cast<uint8_t>(product + v)) / static_cast<double>(v + 1));
      Source& source = mSources[product];
      if (best + inputs < source.cost) source = Source{best + inputs, building, source.offered};
    }
  }
}

void LevelPlayer::Choose() {
  mRunning.clear();
  mRuns.clear();
  std::vector<uint8_t> wanted;
  // A good the goals want that costs more to make than it sells for waits
  // for the money goal: once met, that goal stays met, and the money the
  // good loses no longer counts against it.
  for (const auto& [good, left] : mFarm.goals) {
    const auto found = mSources.find(good);
    const bool losing = found != mSources.end() && found->second.maker && found->second.cost > Sale(good);
    if (!(losing && mFarm.moneyGoal > 0 && mView.Clock() < kLosingGoodsWait)) wanted.push_back(good);
  }
  if (mFarm.moneyGoal > 0) {
    // The best gain first; a good gaining a fraction of the best one is not
    // worth its place in the storehouse.
    std::vector<std::pair<double, uint8_t>> gains;
    for (const auto& [good, source] : mSources)
      if (source.maker && Sale(good) > source.cost) gains.emplace_back(Sale(good) - source.cost, good);
    std::sort(gains.rbegin(), gains.rend());
    for (const auto& [gain, good] : gains)
      if (gain >= kLeastGainShare * gains.front().first) wanted.push_back(good);
  }
  // Depth first: a maker comes after the makers of its inputs.
  const auto add = [this](uint8_t good, auto& self) -> void {
    const auto found = mSources.find(good);
    if (found == mSources.end() || !found->second.maker) return;
    Entity* maker = found->second.maker;
    if (!mRuns.insert(maker).second) return;
    if (const auto* building = dynamic_cast<const EntityBuilding*>(maker))
      for (uint8_t input : Inputs(*building)) self(input, self);
    mRunning.push_back(maker);
  };
  for (uint8_t good : wanted) add(good, add);
}

int LevelPlayer::Coming(uint8_t good) const {
  int units = 0;
  if (const auto found = mFarm.stored.find(good); found != mFarm.stored.end()) units += found->second;
  for (const EntityBuilding* building : mFarm.buildings) {
    if (Product(*building) == good && Working(*building)) units += UnitsUnderWay(*building);
    if (building->mWorker && building->mWorker->mIsActive && building->mWorker->mCarriedGood == good) ++units;
  }
  for (const EntityGarden* garden : mFarm.gardens) {
    for (int k = 0; k < EntityGarden::kBeds; ++k) {
      const Plant& bed = const_cast<EntityGarden*>(garden)->Bed(k);
      if (bed.Kind() == good) units += std::max<int>(bed.mPortions, 1);
    }
    for (uint8_t seed : garden->mOrders)
      if (seed == good) ++units;
    if (garden->mWorker && garden->mWorker->mCarriedGood == good) ++units;
  }
  return units;
}

int LevelPlayer::Wanted(uint8_t good) const {
  int units = 0;
  for (const EntityBuilding* building : mFarm.buildings) {
    const std::vector<uint8_t> inputs = Inputs(*building);
    if (std::find(inputs.begin(), inputs.end(), good) == inputs.end()) continue;
    units += UnitsUnderWay(*building);
    if (building->mWorker && building->mWorker->mCarriedGood == good) --units;
  }
  return std::max(units, 0);
}

int LevelPlayer::Spare(uint8_t good) const { return Coming(good) - Wanted(good); }

bool LevelPlayer::Sellable(uint8_t good) const {
  if (mFarm.goals.count(good)) return true;
  for (const Entity* maker : mRunning)
    if (const auto* building = dynamic_cast<const EntityBuilding*>(maker); building && Working(*building)) {
      const std::vector<uint8_t> inputs = Inputs(*building);
      if (std::find(inputs.begin(), inputs.end(), good) != inputs.end()) return false;
    }
  return true;
}

// ---- acting on the field ----

bool LevelPlayer::Open(Entity& object, int page) {
  Level* level = mView.TheLevel();
  if (!level) return false;
  if (level->mSelected != &object) {
    if (!mHands.ClickObject(object, 0)) return false;
    mGame.Step();
    if (level->mSelected != &object) return false;
  }
  const uint16_t shown = mView.HudPage();
  const bool workerShown = shown == kGardenerPage || shown == kWorkerPage;
  if (page == 1 && !workerShown)
    return TabLed(object, 1) && mHands.ClickButtonAt(kWorkerTab, "the HUD's character tab");
  if (page == 0 && workerShown) return TabLed(object, 0) && mHands.ClickButtonAt(kObjectTab, "the HUD's object tab");
  mUnledSince = -1.0f;
  return true;
}

namespace {

// The level's hire arrow shows on a selected object's page while the
// object is built and without its worker.
bool HireArrowUp(const Entity& object) {
  bool forSale = false;
  if (const auto* building = dynamic_cast<const EntityBuilding*>(&object)) forSale = building->mForSale != 0;
  if (const auto* garden = dynamic_cast<const EntityGarden*>(&object)) forSale = garden->mForSale != 0;
  return object.mWorker && !object.mWorker->mIsActive && !forSale;
}

}  // namespace

bool LevelPlayer::FollowHireArrow() {
  Level* level = mView.TheLevel();
  auto* selected = level ? dynamic_cast<Entity*>(level->mSelected) : nullptr;
  if (!selected || selected->mClicked == -1 || !HireArrowUp(*selected)) return false;
  if (selected->mPanelTab == 0)
    return mHands.ClickButtonAt(HintPlacement::HireArrowTip(0), "the worker's tab the hire arrow points at");
  return Press("CHAR_BUY");
}

bool LevelPlayer::TabLed(const Entity& object, int page) {
  if (!mLed || !mView.TutorialOpen()) return true;
  if (page == 1 && HireArrowUp(object)) return true;
  const float now = mView.Clock();
  if (mUnledSince < 0.0f) mUnledSince = now;
  if (now - mUnledSince > kUnledSeconds)
    mWatchdog.Report("the player wants the " + std::string(page == 0 ? "object's" : "worker's") +
                     " tab of the object of kind " + std::to_string(object.mTypeCode) +
                     ", and for a minute no tip or arrow has led there");
  return false;
}

bool LevelPlayer::Press(const std::string& element) {
  if (!mView.Usable(element)) return false;
  return mHands.ClickElement(element);
}

bool LevelPlayer::LookAtSomethingNew() {
  Level* level = mFarm.level;
  if (!level) return false;
  for (Clickable* object : level->mClickables) {
    // Characters walk on; the bags lie where a thief dropped them.
    if (!object->mSelectable || dynamic_cast<const Pers*>(object)) continue;
    int forSale = 0;
    if (const auto* garden = dynamic_cast<const EntityGarden*>(object)) forSale = garden->mForSale;
    if (const auto* building = dynamic_cast<const EntityBuilding*>(object)) forSale = building->mForSale;
    for (const auto& [part, area] : PlayerView::AreasOf(*object)) {
      // A rope is looked at by its boards, whichever; its runs are the
      // field's.
      if (object->mTypeCode == kRopeKind && part == 0) continue;
      const std::string kind = std::to_string(object->mTypeCode) + "/" + std::to_string(forSale) + "/" +
                               std::to_string(object->mTypeCode == kRopeKind ? 1 : part);
      if (mLookedAt.count(kind) || mLooksMissed[kind] >= kMostLooks) continue;
      const std::optional<Orvik::Vector2> at = mView.PointOn(*object, part);
      if (!at) continue;
      if (mTips.ReadHover(*at, area, PlayerView::Describe(object)))
        mLookedAt.insert(kind);
      else
        ++mLooksMissed[kind];
      return true;
    }
  }
  return false;
}

bool LevelPlayer::CatchThief() {
  Level* level = mFarm.level;
  if (!level) return false;
  for (const auto& pers : level->mPersManager->mPersList) {
    auto* thief = dynamic_cast<PersRunThief*>(pers.get());
    if (!thief || !thief->mIsActive || thief->mHidden) continue;
    // A human's pace: the next click a sixth of a second after the last.
    if (mGame.Frames() - mLastThiefClick < kThiefClickFrames) {
      mGame.Step();
      return true;
    }
    const std::optional<Orvik::Vector2> at = mView.PointOn(*thief, 0);
    if (!at) continue;
    mLastThiefClick = mGame.Frames();
    mHands.ClickAt(*at);
    return true;
  }
  return false;
}

bool LevelPlayer::PickBag() {
  Level* level = mFarm.level;
  if (!level) return false;
  for (Clickable* object : level->mClickables) {
    const auto* bags = dynamic_cast<const ThiefBagList*>(object);
    if (!bags) continue;
    for (const ThiefBagList::Bag& bag : bags->mBags) {
      if (!(bag.speed > 0.0f || bag.Lying())) continue;
      const Orvik::Vector2 at(std::floor(bag.x + ThiefBagList::kWidth / 2.0f),
                              std::floor(bag.y + (ThiefBagList::kTop + ThiefBagList::kBottom) / 2.0f));
      if (at.x < 0.0f || at.y < 0.0f || at.x >= 1024.0f || at.y >= 675.0f) continue;
      mHands.ClickAt(at);
      return true;
    }
  }
  return false;
}

bool LevelPlayer::SetUp() {
  for (Entity* maker : mRunning) {
    const int64_t cost = SetUpCost(*maker);
    if (cost == 0) continue;
    // Enough left over to make the first unit.
    double reserve = 20.0;
    if (const auto* building = dynamic_cast<const EntityBuilding*>(maker)) {
      const auto found = mSources.find(Product(*building));
      reserve = found != mSources.end() && found->second.cost < kNone ? found->second.cost : 0.0;
    }
    if (static_cast<double>(mFarm.money) < static_cast<double>(cost) + reserve) {
      // The makers after it wait: money goes to the first one.
      return false;
    }
    if (!Reaches(*maker, false)) {
      EntityRope* rope = mFarm.rope;
      if (!rope || rope->mPoints.empty() || !mHands.ClickObject(*rope, 1)) return false;
      mGame.Step();
      return Press("TABROPE_BUY");
    }
    bool forSale = false;
    const char* buy = "TABBUILDING_BUY";
    if (const auto* garden = dynamic_cast<const EntityGarden*>(maker)) {
      forSale = garden->mForSale;
      buy = "TABGARDEN_BUY";
    }
    if (const auto* building = dynamic_cast<const EntityBuilding*>(maker)) forSale = building->mForSale;
    if (forSale) return Open(*maker, 0) && Press(buy);
    return Open(*maker, 1) && Press("CHAR_BUY");
  }
  return false;
}

bool LevelPlayer::Bought(uint8_t good) const {
  if (!mOffered.count(good)) return false;
  const auto found = mSources.find(good);
  return found == mSources.end() || !found->second.maker || !Working(*found->second.maker);
}

int LevelPlayer::Returning() const {
  // A worker takes his input out before he brings his goods in; a product
  // under way once the input is out, and a garden's crop, need a cell.
  int cells = 0;
  for (const EntityBuilding* building : mFarm.buildings)
    if (Working(*building) && (building->mFade > 0.0f || building->mWorker->mCarriedGood == Product(*building)))
      ++cells;
  for (const EntityGarden* garden : mFarm.gardens)
    if (Working(*garden) && mRuns.count(garden)) {
      ++cells;
      break;
    }
  return cells;
}

bool LevelPlayer::Blocked() const {
  if (mFarm.storeFree > 0) return false;
  for (const EntityBuilding* building : mFarm.buildings)
    if (building->mWorker && building->mWorker->mIsActive && building->mWorker->mCarriedGood != 0 &&
        building->mWorker->GetFrameIndexDream() == kFullBubble)
      return true;
  for (const EntityGarden* garden : mFarm.gardens)
    if (garden->mWorker && garden->mWorker->mIsActive && garden->mWorker->GetFrameIndexDream() == kFullBubble)
      return true;
  return false;
}

std::map<uint8_t, int> LevelPlayer::ToBuy(int64_t* later, bool goals, int* held, std::vector<uint8_t>* rank) const {
  std::map<uint8_t, int> buy;
  if (rank) rank->clear();
  if (later) *later = 0;
  if (held) *held = 0;
  // What the storehouse holds and the workers carry toward their doors,
  // and the products being made now.
  std::map<uint8_t, int> stock = mFarm.stored;
  std::map<uint8_t, int> making;
  for (const EntityBuilding* building : mFarm.buildings) {
    if (building->mWorker && building->mWorker->mIsActive && building->mWorker->mCarriedGood != 0)
      ++stock[building->mWorker->mCarriedGood];
    if (Working(*building) && building->mFade > 0.0f) ++making[Product(*building)];
  }
  std::vector<const EntityBuilding*> order;
  for (Entity* maker : mRunning)
    if (const auto* building = dynamic_cast<const EntityBuilding*>(maker); building && Working(*building))
      order.push_back(building);
  for (const EntityBuilding* building : mFarm.buildings)
    if (Working(*building) && std::find(order.begin(), order.end(), building) == order.end())
      order.push_back(building);
  // The last step of a chain first: its unit frees the cells of the steps
  // before, and the goods bought for it come before theirs.
  std::reverse(order.begin(), order.end());
  const auto add = [&](uint8_t good) {
    if (rank && std::find(rank->begin(), rank->end(), good) == rank->end()) rank->push_back(good);
    ++buy[good];
  };
  for (const EntityBuilding* building : order) {
    const std::vector<uint8_t> inputs = Inputs(*building);
    bool first = true;
    for (int unit = 0; unit < UnitsUnderWay(*building); ++unit) {
      // A bought input waits for the made ones of its unit: bought early it
      // holds a cell the made ones need on their way. Once they are being
      // made, its cell is kept free: filled with inputs for the units
      // before, the storehouse would leave the made ones no partner.
      bool made = true;
      bool soon = true;
      int bought = 0;
      for (uint8_t input : inputs) {
        if (Bought(input)) {
          bought += stock[input] <= 0;
        } else if (stock[input] <= 0) {
          made = false;
          soon = soon && making[input] > 0;
        }
      }
      if (!made && soon && first && held) {
        *held += bought;
        for (uint8_t input : inputs)
          if (!Bought(input) && stock[input] <= 0) --making[input];
      }
      first = false;
      for (uint8_t input : inputs) {
        if (stock[input] > 0) {
          --stock[input];
        } else if (Bought(input)) {
          if (made)
            add(input);
          else if (later)
            *later += BuyPrice(input);
        }
      }
    }
  }
  // Goods the goals want that nobody on the farm makes: bought to sell, one
  // at a time, with the money and room the orders leave.
  if (!goals) return buy;
  for (const auto& [good, left] : mFarm.goals) {
    if (!mOffered.count(good)) continue;
    const auto source = mSources.find(good);
    if (source != mSources.end() && source->second.maker && Working(*source->second.maker)) continue;
    int onShelf = 0;
    if (mFarm.shop)
      for (const StoreCell& cell : mFarm.shop->mCells.mCells) onShelf += cell.mGood == good;
    const int missing = left - stock[good] - onShelf;
    if (missing > 0 && stock[good] == 0) add(good);
  }
  return buy;
}

void LevelPlayer::Commitments(int64_t& money, int& cells) const {
  // Room for what the workers bring back, and the inputs still to buy.
  int held = 0;
  int64_t later = 0;
  money = 0;
  const std::map<uint8_t, int> buy = ToBuy(&later, false, &held);
  cells = Returning() + held;
  for (const auto& [good, count] : buy) {
    money += static_cast<int64_t>(count) * BuyPrice(good);
    cells += count;
  }
  money += later;
}

double LevelPlayer::Gain(const Entity& maker) const {
  const auto* building = dynamic_cast<const EntityBuilding*>(&maker);
  if (!building) return 0.0;
  const uint8_t product = Product(*building);
  const auto found = mSources.find(product);
  if (found == mSources.end() || found->second.cost <= 0.0) return 0.0;
  double gain = (Sale(product) - found->second.cost) / found->second.cost;
  // A good the goals still want comes before any gain.
  if (mFarm.goals.count(product)) gain += 1e6;
  return gain;
}

int64_t LevelPlayer::Wealth() const {
  // The money, and what the goods that will be sold bring.
  int64_t wealth = mFarm.money;
  for (const auto& [good, count] : mFarm.stored)
    if (Sellable(good)) wealth += static_cast<int64_t>(count) * Sale(good);
  if (mFarm.shop)
    for (const StoreCell& cell : mFarm.shop->mCells.mCells)
      if (cell.mGood != 0) wealth += Sale(cell.mGood);
  for (const EntityBuilding* building : mFarm.buildings)
    if (Working(*building) && Sellable(Product(*building)))
      wealth += static_cast<int64_t>(UnitsUnderWay(*building)) * Sale(Product(*building));
  return wealth;
}

bool LevelPlayer::Saving() const {
  for (Entity* maker : mRunning) {
    int64_t cost = SetUpCost(*maker);
    if (cost == 0) continue;
    if (const auto* building = dynamic_cast<const EntityBuilding*>(maker)) {
      const auto found = mSources.find(Product(*building));
      if (found != mSources.end() && found->second.cost < kNone) cost += static_cast<int64_t>(found->second.cost);
    }
    // The goods under way will pay for it once sold: no new orders until.
    return Wealth() >= cost && mFarm.money < cost;
  }
  return false;
}

bool LevelPlayer::OrderGoods() {
  if (Saving()) return false;
  int64_t committed = 0;
  int cells = 0;
  Commitments(committed, cells);
  int64_t money = mFarm.money - committed;
  int room = mFarm.storeFree - cells;
  // The best return on the money first; a busy one keeps its next unit's
  // money from those after it.
  std::vector<EntityBuilding*> order;
  for (Entity* maker : mRunning)
    if (auto* building = dynamic_cast<EntityBuilding*>(maker); building && Working(*building))
      order.push_back(building);
  // A building whose product another one's orders wait for comes first;
  // while its order does not fit, nothing else is ordered: whatever else
  // came would take the cells and the money it waits for, and the orders
  // waiting on it would hold theirs for good.
  const auto pressing = [this](const EntityBuilding& building) {
    return Wanted(Product(building)) > Coming(Product(building));
  };
  std::stable_sort(order.begin(), order.end(), [&](const EntityBuilding* a, const EntityBuilding* b) {
    const bool pa = pressing(*a), pb = pressing(*b);
    return pa != pb ? pa : Gain(*a) > Gain(*b);
  });
  for (EntityBuilding* building : order) {
    const uint8_t product = Product(*building);
    const bool free = building->mOrders.empty();
    const bool waitedFor = free && pressing(*building);
    // An order's inputs all wait in the storehouse at once: never more
    // than leaves two cells for everything else.
    const int inputs = static_cast<int>(Inputs(*building).size());
    const int most = std::max(1, (mFarm.storeCells - 2) / std::max(inputs, 1));
    for (int v = std::min(free ? Variants(*building) : 1, most) - 1; v >= 0; --v) {
      const int units = v + 1;
      int64_t price = OrderPrice(static_cast<uint8_t>(product + v));
      int toBuy = 0;
      bool feasible = true;
      for (uint8_t input : Inputs(*building)) {
        // A busy building's next unit takes inputs on top of its orders.
        const int short_ = std::max(0, units - std::max(0, free ? Spare(input) : 0));
        if (short_ == 0) continue;
        const auto found = mSources.find(input);
        if (found != mSources.end() && found->second.maker && Working(*found->second.maker)) continue;
        if (!mOffered.count(input)) {
          feasible = false;
          break;
        }
        price += static_cast<int64_t>(short_) * BuyPrice(input);
        toBuy += short_;
      }
      if (!feasible) break;
      if (!free) {
        money -= price;
        room -= toBuy;
        break;
      }
      // An order whose inputs are all in takes no new cell: it frees them.
      const bool fits = toBuy == 0 || toBuy <= room;
      if (!fits || price > money) {
        if (v == 0 && waitedFor && (!fits || Wealth() >= price)) return false;
        continue;
      }
      return Open(*building, 0) && Press(Numbered("BUILDING_TASK", v + 1));
    }
  }
  return false;
}

bool LevelPlayer::OrderSeeds() {
  for (EntityGarden* garden : mFarm.gardens) {
    if (!mRuns.count(garden) || !Working(*garden)) continue;
    int freeBeds = 0;
    for (int k = 0; k < EntityGarden::kBeds; ++k) freeBeds += garden->Bed(k).Kind() == Plant::kNone;
    if (static_cast<int>(garden->mOrders.size()) >= std::min<int>(freeBeds, garden->mCapacity)) continue;
    // The crop the farm lacks most, else the one that gains most.
    int best = -1;
    double bestScore = -kNone;
    for (int crop = kFirstCrop; crop <= kFirstCrop + std::min<int>(garden->mUpgrade, 4); ++crop) {
      const auto good = static_cast<uint8_t>(crop);
      const auto found = mSources.find(good);
      if (found == mSources.end() || found->second.maker != garden) continue;
      double score = Sale(good) - found->second.cost;
      const int lacking = Wanted(good) - Coming(good);
      if (lacking > 0) score += 1e9;
      if (const auto goal = mFarm.goals.find(good); goal != mFarm.goals.end() && goal->second > Coming(good))
        score += 1e6;
      if (score > bestScore) {
        bestScore = score;
        best = crop;
      }
    }
    if (best < 0 || mFarm.money < OrderPrice(static_cast<uint8_t>(best))) continue;
    return Open(*garden, 0) && Press(Numbered("GARDEN_TASK", best - kFirstCrop + 1));
  }
  return false;
}

bool LevelPlayer::OrderWater() {
  int needed = 0;
  int coming = 0;
  for (EntityGarden* garden : mFarm.gardens) {
    if (!Working(*garden)) continue;
    for (int k = 0; k < EntityGarden::kBeds; ++k) {
      const Plant& bed = garden->Bed(k);
      if (bed.Kind() != Plant::kNone && bed.mPortions == 0) ++needed;
    }
    needed += static_cast<int>(garden->mOrders.size());
    if (garden->mWorker && garden->mWorker->mCarriedGood >= kFirstBucket) ++coming;
  }
  for (const EntityWaterwell* well : mFarm.wells) coming += static_cast<int>(well->mOrders.size());
  if (needed <= coming) return false;
  for (EntityWaterwell* well : mFarm.wells) {
    if (well->mOrders.size() >= well->mCapacity) continue;
    const int size = std::min<int>(well->mUpgrade, 2) + 1;
    if (mFarm.money < OrderPrice(static_cast<uint8_t>(kFirstBucket + size - 1))) return false;
    return Open(*well, 0) && Press(Numbered("WAT_TASK", size));
  }
  return false;
}

// ---- upgrades ----

bool LevelPlayer::Improve() {
  // Only money the orders leave, with a margin, and only while the goals
  // still ask for much more than the upgrade costs.
  int64_t committed = 0;
  int cells = 0;
  Commitments(committed, cells);
  double best = 0.0;
  for (const auto& [good, source] : mSources)
    if (source.maker && mRuns.count(source.maker) && source.cost < kNone) best = std::max(best, source.cost);
  const int64_t reserve = std::max<int64_t>(kLeastReserve, static_cast<int64_t>(2.0 * best));
  const int64_t spare = mFarm.money - committed - reserve;
  const bool goods = !mFarm.goals.empty();
  const auto worth = [&](int64_t price) {
    return price > 0 && price <= spare && (goods || mFarm.moneyGoal >= kPaybackTimes * price);
  };
  // The storehouse, then the shelves: room the whole farm runs short of.
  if (EntityStorehouse* house = mFarm.store)
    if (house->mUpgrade < house->mCost.mLastStep && house->mUpgrade < house->mCost.mBoughtStep &&
        worth(house->GetUpgradePrice()))
      return mHands.ClickObject(*house, 0) && Step() && Press("STOREHOUSE_UPGRADE");
  if (EntityShop* shop = mFarm.shop) {
    if (shop->mLeftShelfLevel < shop->mLeftCost.mLastStep && shop->mLeftShelfLevel < shop->mLeftCost.mBoughtStep &&
        worth(shop->GetUpgradePrice(2)))
      return mHands.ClickObject(*shop, 2) && Step() && Press("SHOP_UPGRADE");
    if (shop->RightShelvesBought() && shop->mRightShelfLevel < shop->mRightCost.mLastStep &&
        shop->mRightShelfLevel < shop->mRightCost.mBoughtStep && worth(shop->GetUpgradePrice(3)))
      return mHands.ClickObject(*shop, 3) && Step() && Press("SHOP_UPGRADE");
  }
  // The workers walk faster, the buildings work faster and take more.
  for (Entity* maker : mRunning) {
    if (!Working(*maker)) continue;
    Pers& worker = *maker->mWorker;
    if (worker.mUpgrade < worker.mCost.mBoughtStep && worth(worker.GetNextUpgradePrice()))
      return Open(*maker, 1) && Press("CHAR_UPGRADE");
  }
  for (Entity* maker : mRunning) {
    auto* building = dynamic_cast<EntityBuilding*>(maker);
    if (!building || !Working(*building)) continue;
    const int next = building->mUpgrade + 1;
    if (next <= building->mCost.mBoughtStep && next <= building->mCost.mLastStep && next < 3 &&
        worth(building->mCost.GetValue(static_cast<uint16_t>(next))))
      return Open(*building, 0) && Press("BUILDING_UPGRADE");
  }
  return false;
}

bool LevelPlayer::Step() { return mGame.Step(); }

// ---- the storehouse window ----

int LevelPlayer::ToShelve(uint8_t good) const {
  const auto found = mFarm.stored.find(good);
  if (found == mFarm.stored.end()) return 0;
  if (Sellable(good)) return found->second;
  // A worker waiting with goods at a full storehouse: the good worth least
  // goes to make room.
  if (Blocked()) {
    for (const auto& [other, count] : mFarm.stored)
      if (Sale(other) < Sale(good) || (Sale(other) == Sale(good) && other < good)) return 0;
    return 1;
  }
  // An input bought for the orders stays for the next ones; one the farm
  // makes goes once the orders have what they take (and one more, while
  // the storehouse has room).
  if (Bought(good)) return 0;
  const bool tight = mFarm.storeFree <= Returning();
  return std::max(0, found->second - Wanted(good) - (tight ? 0 : 1));
}

bool LevelPlayer::WantsShelving() const {
  if (mFarm.shelfFree == 0) return false;
  for (const auto& [good, count] : mFarm.stored)
    if (ToShelve(good) > 0) return true;
  return false;
}

int LevelPlayer::Held() const {
  int held = 0;
  ToBuy(nullptr, false, &held);
  return held;
}

bool LevelPlayer::WantsPurchases() const {
  if (mFarm.storeFree <= Returning() + Held()) return false;
  int64_t committed = 0;
  int cells = 0;
  Commitments(committed, cells);
  for (const auto& [good, count] : ToBuy(nullptr, false))
    if (count > 0 && BuyPrice(good) <= mFarm.money) return true;
  // A good for the goals only with what the orders leave over.
  for (const auto& [good, count] : ToBuy(nullptr, true))
    if (count > 0 && mFarm.goals.count(good) && BuyPrice(good) <= mFarm.money - committed &&
        cells < mFarm.storeFree)
      return true;
  return false;
}

bool LevelPlayer::OpenStoreWindow() {
  if (!mFarm.store) return false;
  if (mOffersSeen && !WantsShelving() && !WantsPurchases()) return false;
  if (!mHands.ClickObject(*mFarm.store, 1)) return false;
  mSessionOpen = false;
  return true;
}

void LevelPlayer::StoreWindow() {
  auto* window = dynamic_cast<StoreHouseGUI*>(mGame.TheMain().GetGameGuiManager()->Get(GMT_STORE_HOUSE));
  if (!window || !mView.DialogSettled()) {
    mGame.Step();
    return;
  }
  if (!mSessionOpen) {
    mSessionOpen = true;
    mSessionStart = mGame.Frames();
  }
  // Clicks the element, or waits a frame while it cannot be clicked yet.
  const auto click = [this](const std::string& name) {
    if (!mHands.ClickElement(name)) mGame.Step();
  };
  Look();
  Price();
  Choose();
  if (mGame.Frames() - mSessionStart > kSessionFrames) {
    mWatchdog.Report("the storehouse window took no click for " + std::to_string(kSessionFrames / 60) + " s");
    mSessionStart = mGame.Frames();
    click("StoreShop_Cancel");
    return;
  }
  // A box asking about goods left waiting: they go.
  if (mView.Usable("SaleOK")) return click("SaleOK");
  if (mView.Usable("BuyOK")) return click("BuyOK");
  const bool buyLocked = window->mLockBuyPage && window->mLockBuyPage->mVisible;
  if (!mOffersSeen) {
    if (buyLocked) {
      mOffersSeen = true;
    } else if (window->mPage == 1) {
      for (const auto& [good, one] : window->mOfferedGoods) mOffered.insert(good);
      mOffersSeen = true;
      return;
    } else {
      if (!mHands.ClickButtonAt(kBuyTab, "the storehouse window's buy tab")) mGame.Step();
      return;
    }
  }
  std::map<uint8_t, int> pendingSale;
  for (std::size_t i = 0; i < window->mShopCells.cells.size(); ++i)
    if (window->mShopCells.IsPending(i)) ++pendingSale[window->mShopCells.cells[i].mGood];
  std::map<uint8_t, int> pendingBuy;
  for (std::size_t i = 0; i < window->mStoreCells.cells.size(); ++i)
    if (window->mStoreCells.IsPending(i)) ++pendingBuy[window->mStoreCells.cells[i].mGood];

  if (window->mPage == 0) {
    int row = 0;
    for (const auto& [good, count] : window->mStoreCounts) {
      ++row;
      const int move = std::min(count, ToShelve(good) - pendingSale[good]);
      if (move <= 0 || !window->HasFreeShopCell() || !mView.Usable(std::to_string(row) + "_one")) continue;
      return click(std::to_string(row) + "_one");
    }
    if (WantsPurchases() && !buyLocked) {
      if (!mHands.ClickButtonAt(kBuyTab, "the storehouse window's buy tab")) mGame.Step();
      return;
    }
  } else {
    const int64_t spent = window->mBuyCost;
    std::vector<uint8_t> rank;
    std::map<uint8_t, int> buy = ToBuy(nullptr, true, nullptr, &rank);
    const int keep = Returning() + Held();
    for (uint8_t good : rank) {
      const auto offer = window->mOfferedGoods.find(good);
      if (offer == window->mOfferedGoods.end()) continue;
      const int row = static_cast<int>(std::distance(window->mOfferedGoods.begin(), offer)) + 1;
      const int want = buy[good] - pendingBuy[good];
      const int pending = static_cast<int>(std::count_if(
          window->mStoreCells.cells.begin(), window->mStoreCells.cells.end(),
          [](const StoreCell& cell) { return cell.mGood != 0 && cell.mUsable != 0; }));
      if (want <= 0 || spent + BuyPrice(good) > mFarm.money || mFarm.storeFree - pending <= keep) continue;
      // The window counts the cells as it saw them when it opened: a good
      // on its way out still holds one there, and its "+1" stays grey.
      const std::string one = std::to_string(row) + "_one";
      if (!mView.Usable(one)) continue;
      return click(one);
    }
  }
  const bool pending = window->mPage == 0 ? window->HasPendingSale() : window->HasPendingBuy();
  std::string state;
  for (const auto& [good, count] : mFarm.stored)
    state += " " + std::to_string(good) + "x" + std::to_string(count) + (Sellable(good) ? "s" : "") + "w" +
             std::to_string(Wanted(good));
  mHands.Note("store window page " + std::to_string(window->mPage) + (pending ? ": done" : ": nothing to do") +
              ", shelf free " + std::to_string(mFarm.shelfFree) + ", stored" + state);
  click(pending ? "StoreShop_OK" : "StoreShop_Cancel");
  if (mView.Dialog() != GMT_STORE_HOUSE) mSessionOpen = false;
}

// ---- one step ----

void LevelPlayer::Act() {
  if (mTips.FollowShown()) return;
  // A new player lets the tutorial lead: a tip about to come is waited for
  // a while before the farm is touched.
  if (mView.TutorialLocks() && !mTips.TipShown()) {
    if (mTutorialSince < 0) mTutorialSince = mGame.Frames();
    if (mGame.Frames() - mTutorialSince < kTutorialWaitFrames) {
      mGame.Step();
      return;
    }
  } else {
    mTutorialSince = -1;
  }
  // A tip that stops the game waits for its click alone.
  if (gGamePaused && mView.Dialog() == GMT_NONE) {
    mGame.Step();
    return;
  }
  if (mLed && mView.Dialog() == GMT_NONE && mView.TutorialOpen() && FollowHireArrow()) return;
  if (mView.Dialog() == GMT_STORE_HOUSE) {
    StoreWindow();
    return;
  }
  Look();
  if (CatchThief() || PickBag()) return;
  if (!mView.TutorialLocks() && !mTips.TipShown() && LookAtSomethingNew()) return;
  if (mGame.Frames() - mLastLook < kWaitFrames) {
    mGame.Step();
    return;
  }
  mLastLook = mGame.Frames();
  Price();
  Choose();
  if (SetUp() || OrderGoods() || OrderSeeds() || OrderWater() || OpenStoreWindow()) return;
  // Upgrades are looked at now and then, not at every look.
  if (mGame.Frames() - mLastImprove > kImproveFrames) {
    mLastImprove = mGame.Frames();
    if (Improve()) return;
  }
  mHands.Rest();
  mGame.Step();
}

}  // namespace TestSupport

/*
 * Runs one garden plot: its sale, its two beds and the gardener who works them. Update drives it:
 * about every 0.3 s UpdateTask picks a job through GetTargetCell and FindWell and sends the worker
 * with GoTo. The worker then calls WaterBed, SowBed, GetRipeCrop and HarvestCurrentBed, which
 * change the bed state that the next decision reads. mCurrentBed ties the choice of a ripe bed to
 * its harvest. Panel clicks change the plot, its level and its orders, then refresh the page
 * through ChangeGui. Load must come before Start, which dresses the meshes that Load creates.
 */
#include "game/entity/EntityGarden.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiImage.h"
#include "engine/log/LogManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityTaskManager.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/FarmPanel.h"
#include "game/entity/HintPlacement.h"
#include "game/entity/Plant.h"
#include "game/entity/PlotPage.h"
#include "game/entity/SaleBoard.h"
#include "game/entity/StoreCellManager.h"
#include "game/entity/WorkerPage.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/GameParticleManager.h"
#include "game/game/HudPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/MoneyAnimation.h"
#include "game/pers/Pers.h"
#include "game/pers/PersRunGardener.h"
#include "game/records/TypeEntity.h"

namespace {

constexpr int32_t kGardenIcon = 49;
// The crops' pictures on the order buttons follow the padlock.
constexpr uint16_t kFirstCropIcon = 1;
constexpr uint16_t kGardenerPicture = 3;
constexpr int kFirstSaleLevel = 3;
constexpr float kArtEnd = 1200.0f;
constexpr float kGrowingArtSpeed = 1.4f;
// The bed tiles, with and without a gardener, and the row under them.
constexpr uint16_t kBedTile = 98;
constexpr uint16_t kBedTileBelow = 114;
constexpr uint16_t kBedTileEmpty = 97;
constexpr uint16_t kBedTileEmptyBelow = 113;
// Where the art stands from the garden's cell.
constexpr float kArtDx = -185.0f;
constexpr float kArtDy = -175.0f;
constexpr const char* kTaskButtons[] = {"GARDEN_TASK1", "GARDEN_TASK2", "GARDEN_TASK3", "GARDEN_TASK4",
                                        "GARDEN_TASK5"};
constexpr PlotPage::Layout kPlotLayout{.upgrade = "GARDEN_UPGRADE", .buy = "TABGARDEN_BUY", .orders = kTaskButtons,
                                       .firstIcon = kFirstCropIcon, .firstGood = EntityGarden::kFirstSeed,
                                       .lockedAtFullColour = false};

// Null when there is no level, so callers test the result: without a field MarkBedTiles does
// nothing and FindWell reports no well.
GameField* Field() {
  Level* level = Level::Instance();
  return level ? level->mField : nullptr;
}

EntityManager* Manager() {
  Level* level = Level::Instance();
  return level ? level->mEntityManager : nullptr;
}

// With no level task the money counts as 0, so the pages are filled as for a player who has none.
int64_t LevelMoney() {
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  return task ? task->mMoney : 0;
}

// Both ends count as inside. NaN and the infinities fail, which keeps them out of a restored
// garden.
bool InRange(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

// The hint arrow is an owned raw pointer, released by DeleteAniMeshContainer in the destructor,
// while the other meshes sit in unique pointers and free themselves.
EntityGarden::EntityGarden() : mSign(std::make_unique<AniMeshContainer>()), mHintArrow(new AniMeshContainer()) {
  SetType(TE_GARDEN);
  // A way never has more cells than the field: the search allocates nothing.
  mWellPath.reserve(kFieldCells);
  if (EntityTaskManager* queues = EntityTaskManager::Instance()) queues->Register(this);
  // Built after the garden, so their own records follow the garden's.
  for (auto& bed : mBeds) bed = std::make_unique<Plant>();
}

// Sprites and particle prototypes are handed back to the managers that made them, and only while
// those managers still exist. Deleting them here directly would bypass the managers' own lists.
EntityGarden::~EntityGarden() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    for (Orvik::AnimatedSprite*& sprite : mSprites) {
      if (sprite) sprites->DeleteSprite(sprite);
      sprite = nullptr;
    }
    if (mBoard) sprites->DeleteSprite(mBoard);
    mBoard = nullptr;
  }
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance())
    for (const Orvik::ParticlePrototype* effect : {mBuildingUpPS, mUpgradePS})
      if (effect) particles->DeletePrototype(effect);
  mBuildingUpPS = mUpgradePS = nullptr;
  DeleteAniMeshContainer(&mHintArrow);
}

// The worker link can outlast the job: UpdateSale deactivates the worker but keeps the pointer.
// Test this, not mWorker alone, to learn whether somebody works here.
bool EntityGarden::HasGardener() const { return mWorker && mWorker->mIsActive; }

// Null for a level outside the table and also before Load has filled it, so each caller checks the
// result.
AniMeshContainer* EntityGarden::CurrentMeshes() {
  return mUpgrade < kLevels ? mMeshes[mUpgrade].get() : nullptr;
}

// ---- loading and start ----

void EntityGarden::Load() {
  if (mHintArrow) LoadHintArrow(&mHintArrow);
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    mBuildingUpPS = particles->CreatePrototype("BuildingUp.particle", "BuildingUp");
    mUpgradePS = particles->CreatePrototype("GardenUpgrade.particle", "GardenUpgrade");
  }
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  // Files count from 1 while mUpgrade counts from 0: mUpgrade 0 uses garden1.mesh with garden01,
  // mUpgrade 4 uses garden5.mesh with garden05. All the levels are loaded here, so an upgrade
  // needs no file access for its art.
  for (int n = 0; n < kLevels; ++n) {
    mMeshes[n] = std::make_unique<AniMeshContainer>();
    mMeshes[n]->Load(true, "garden" + std::to_string(n + 1) + ".mesh");
    // At rest in their final pose until something grows.
    mMeshes[n]->SetTime(kArtEnd);
    if (sprites) mSprites[n] = sprites->CreateAnimatedSpriteFromScript("garden.lua", "garden0" + std::to_string(n + 1));
  }
  mUpArt = std::make_unique<AniMeshContainer>();
  mUpArt->Load(true, "garden1_up.mesh");
  mUpArt->SetTime(0.0f);
  for (auto& bed : mBeds) bed->Load();
  mSign->Load(true, "s_table03.mesh");
  if (sprites) mBoard = sprites->CreateAnimatedSpriteFromScript("garden.lua", "BuyGarden");
  // The scripted position serves as an offset from the garden; DrawBoard adds it to mPos to find
  // where the board stands.
  if (mBoard) mBoardOffset = mBoard->mPos;
  if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mFont = fonts->GetFont("font01.fnt");
  if (EntityManager* manager = Manager()) manager->mHintArrowList.push_back(this);
}

void EntityGarden::Start() {
  TakeCost(mTypeCode);
  // The seed queue grows with the level: mUpgrade 0 allows one order and mUpgrade 2 allows three,
  // unless kMaxOrders is lower.
  mCapacity = static_cast<uint8_t>(std::min<int>(mUpgrade + 1, kMaxOrders));
  mIconPos = Orvik::Vector2(mPos.x - 56.0f, mPos.y + 18.0f);
  mRect = Orvik::Rect(mPos.x - 74.0f, mPos.y - 90.0f, mPos.x + 74.0f, mPos.y + 45.0f);
  for (int k = 0; k < kBeds; ++k) {
    Plant& bed = *mBeds[k];
    // The beds take the garden's own column and the one to its left: with mCol 6 they stand in
    // columns 5 and 6. MarkBedTiles reads these cells, so they must be set before it is called.
    bed.mCol = mCol - 1 + k;
    bed.mRow = mRow;
    bed.mPos = Orvik::Vector2(static_cast<float>(bed.mCol * kCellWidth), static_cast<float>(mRow * kCellHeight + kFieldTop));
  }
  // Object codes under the beds are cleared just this once. SetNoGardener below lays the tiles
  // again in the right look and leaves the codes alone.
  MarkBedTiles(false, true);
  if (HasGardener()) {
    mWorker->SetIJ(mCol, mRow);
    SetNoGardener(false);
  } else {
    SetNoGardener(true);
  }
}

void EntityGarden::MarkBedTiles(bool noGardener, bool clear) {
  GameField* field = Field();
  if (!field) return;
  for (const auto& bed : mBeds) {
    const int c = bed->mCol;
    const int r = bed->mRow;
    if (!IsInField(c, r)) continue;
    if (clear) field->mObjects[CellIndex(c, r)] = 0;
    field->SetGroundTile(c, r, noGardener ? kBedTileEmpty : kBedTile);
    field->SetGroundTile(c, r + 1, noGardener ? kBedTileEmptyBelow : kBedTileBelow);
  }
}

// Sets the look, not the employment: it stores the flag, dresses the meshes and lays the tiles,
// but never touches the worker. Of the level meshes only the current one is dressed, so this must
// run again after a level change.
void EntityGarden::SetNoGardener(bool none) {
  mNoGardener = none ? 1 : 0;
  // The same three meshes wear the frames with or without the gardener.
  const int frames[3] = {none ? 4 : 1, none ? 3 : 0, none ? 5 : 2};
  // Part k of the mesh wears frame frames[k] of the sprite: with a gardener parts 0, 1 and 2 get
  // frames 1, 0 and 2, without one 4, 3 and 5. A missing frame or part is skipped and keeps what
  // it had.
  const auto skin = [&frames](AniMeshContainer* art, Orvik::AnimatedSprite* sprite) {
    if (!art || !sprite) return;
    for (int k = 0; k < 3; ++k)
      if (static_cast<std::size_t>(frames[k]) < sprite->mFrames.size() && art->GetEntity(k))
        art->SetEntitySrcRect(k, sprite->GetFrameRect(static_cast<uint16_t>(frames[k])));
  };
  skin(CurrentMeshes(), mUpgrade < kLevels ? mSprites[mUpgrade] : nullptr);
  if (none) {
    skin(mUpArt.get(), mSprites[0]);
  } else {
    mSign->SetTime(0.0f);
  }
  MarkBedTiles(none, false);
}

// ---- the gardener's calls ----

bool EntityGarden::WaterBed(uint8_t portions) {
  // The whole bucket goes to the first planted bed without portions, capped at
  // Plant::kMaxPortions. The bed is looked up on this call, not remembered from when the worker
  // set out, so one robbed in the meantime is passed over.
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mPortions == 0) {
      bed->mPortions = std::min<uint8_t>(portions, Plant::kMaxPortions);
      return true;
    }
  return false;
}

void EntityGarden::RefundBucket(uint8_t bucket, const Orvik::Vector2& where) {
  // A good without a price ends here, with no money paid and no coin shown. Otherwise the money is
  // added before ChangeGui, so the refreshed buttons see the new sum.
  const uint16_t price = GetPrice(bucket);
  if (price == 0) return;
  if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddMoney(price);
  Level* level = Level::Instance();
  if (!level) return;
  if (level->mMoneyAnimation)
    level->mMoneyAnimation->Add(std::to_string(price), 0.0f, where.x, where.y, Orvik::Colour(1.0f, 1.0f, 1.0f, 1.0f));
  // The open page's buttons follow the money.
  if (level->mSelected) level->mSelected->ChangeGui();
}

// A bed with a kind but mSown at 0 holds a seed not yet sown. Copying the kind into mSown makes
// the bed count as sown, which UpdateTask requires before it sends for water. One call sows one
// bed.
void EntityGarden::SowBed() {
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mSown == 0) {
      bed->mSown = bed->Kind();
      return;
    }
}

// Answers for the bed that mode 3 of GetTargetCell last chose. Returns 0 if that bed is no longer
// ripe. The portions are written even then, but stay untouched when no bed is chosen.
uint8_t EntityGarden::GetRipeCrop(uint8_t& portions) {
  if (mCurrentBed >= kBeds) return 0;
  Plant& bed = *mBeds[mCurrentBed];
  portions = bed.mPortions;
  if (bed.Kind() != Plant::kNone && bed.mPortions > 0 && bed.IsRipe()) return bed.Kind();
  return 0;
}

// Ripeness is tested again because the bed may have changed since it was chosen: Steal can empty
// it while the gardener is on the way.
void EntityGarden::HarvestCurrentBed() {
  if (mCurrentBed >= kBeds) return;
  Plant& bed = *mBeds[mCurrentBed];
  if (bed.Kind() != Plant::kNone && bed.mPortions > 0 && bed.IsRipe()) bed.Harvest();
}

// Has three outcomes: false when no well has orders; true with an entity when a way exists; true
// with a null entity when there are ordered wells but no way to them. In the last case the target
// still names a well's cell, which UpdateTask uses to show the no-way bubble.
bool EntityGarden::FindWell(int32_t column, int32_t row, TargetCell& target) {
  target = TargetCell{column, row, nullptr};
  EntityManager* manager = Manager();
  GameField* field = Field();
  if (!manager || !field) return false;
  bool found = false;
  std::size_t best = kNoWell;
  const auto [first, last] = manager->mEntities.equal_range(TE_WATERWELL);
  std::vector<IJ>& path = mWellPath;
  for (auto it = first; it != last; ++it) {
    Entity* well = it->second;
    if (well->mOrders.empty()) continue;
    found = true;
    path.clear();
    field->FindPath(path, IJ{column, row}, IJ{well->mCol, well->mRow});
    // The shortest way wins, and on a tie the earlier well stays. With ways of 12 cells, none and
    // 7 cells, best goes from 500 to 12, the unreachable well is ignored because best has already
    // dropped, and the third well is taken with 7.
    if (!path.empty() && path.size() < best) {
      target = TargetCell{well->mCol, well->mRow, well};
      best = path.size();
    } else if (path.empty() && best == kNoWell) {
      target = TargetCell{well->mCol, well->mRow, nullptr};
    }
  }
  return found;
}

// Besides choosing a cell, this can change state: mode 2 may empty the worker's hands, mode 3
// moves mCurrentBed and mode 4 sets the bubble. Calling it just to look is therefore not harmless.
// Several failures return before out is written.
bool EntityGarden::GetTargetCell(TargetCell* out, uint8_t mode) {
  TargetCell target{mCol, mRow, this};
  const int dream = mWorker ? mWorker->GetFrameIndexDream() : kDreamNone;
  // Modes 1 to 3 work only with no bubble or the water bubble. A gardener waiting for water may
  // still sow or harvest, while one stopped by a full storehouse may not.
  const bool free = dream == kDreamNone || dream == kDreamWater;
  const auto standCell = [this]() {
    // Side 0 means right and 1 means left; other values go right when mCol is below 8. With mCol 6
    // the beds fill columns 5 and 6, so the right cell is 7 and the left one 4, both just outside
    // the beds.
    const bool right = mDoorSide == 0 || (mDoorSide != 1 && mCol < 8);
    return TargetCell{right ? mCol + 1 : mCol - 2, mRow, this};
  };
  const auto bedCell = [this](const Plant& bed) { return TargetCell{bed.mCol, bed.mRow, this}; };
  bool result = false;
  switch (mode) {
    case 0:
      target = standCell();
      result = true;
      break;
    case 1:
      if (!free) return false;
      for (auto& bed : mBeds)
        if (bed->Kind() == Plant::kNone) {
          target = bedCell(*bed);
          result = true;
          break;
        }
      if (!result) return false;
      break;
    case 2:
      if (!free) return false;
      for (auto& bed : mBeds)
        if (bed->Kind() != Plant::kNone && bed->mPortions == 0) {
          target = bedCell(*bed);
          result = true;
          break;
        }
      if (!result) {
        // Nowhere to pour it (a thief took the crop): the bucket goes back
        // for its price.
        if (mWorker) {
          const uint8_t carried = mWorker->mCarriedGood;
          if (carried >= EntityWaterwell::kWater1 && carried <= EntityWaterwell::kWater3)
            RefundBucket(carried, mWorker->mPos);
          mWorker->mCarriedGood = 0;
        }
        // The result stays false, yet the stand cell is still written to out, so the caller has a
        // place to send the worker whose bucket was refunded.
        target = standCell();
      }
      break;
    case 3:
      if (!free) return false;
      // The member itself is the loop counter, so the chosen bed is remembered for GetRipeCrop and
      // HarvestCurrentBed. With no ripe bed it ends at kBeds, which those two treat as no bed.
      for (mCurrentBed = 0; mCurrentBed < kBeds; ++mCurrentBed) {
        const Plant& bed = *mBeds[mCurrentBed];
        if (bed.Kind() != Plant::kNone && bed.mPortions > 0 && bed.IsRipe()) {
          target = bedCell(bed);
          result = true;
          break;
        }
      }
      if (!result) return false;
      break;
    case 4: {
      const uint8_t carried = mWorker ? mWorker->mCarriedGood : 0;
      // Empty hands and the water buckets are not for the storehouse; whatever else the worker
      // carries is treated as a crop.
      if (carried == 0 || (carried >= EntityWaterwell::kWater1 && carried <= EntityWaterwell::kWater3)) return false;
      Level* level = Level::Instance();
      EntityStorehouse* storehouse = level ? level->GetStorehouse() : nullptr;
      if (!storehouse) return false;
      // A full storehouse leaves the crop in hand and sets a bubble that keeps modes 1 to 3 from
      // starting other work, which could need those hands.
      if (storehouse->mCells.IsFull()) {
        mWorker->SetFrameIndexDream(kDreamFull);
        return false;
      }
      mWorker->SetFrameIndexDream(kDreamStorehouse);
      return storehouse->GetTargetCell(out, 0);
    }
    // Falls back to the stand cell when neither bed has a crop, so this mode succeeds in every
    // case.
    case 50:
      target = standCell();
      for (auto& bed : mBeds)
        if (bed->Kind() != Plant::kNone) {
          target = bedCell(*bed);
          break;
        }
      result = true;
      break;
    default:
      return false;
  }
  if (out) *out = target;
  return result;
}

// ---- the gardener's next job ----

void EntityGarden::UpdateTask(float dt) {
  // Jobs are tried in a fixed order: going back, storing a carried crop, harvesting, sowing,
  // watering, then waiting at the stand cell. The first one that can start ends the decision. The
  // timer restarts from zero, so time beyond the period is dropped, not carried over.
  mUpdateTimer += dt;
  if (!(mUpdateTimer > kDecisionPeriod)) return;
  mUpdateTimer = 0.0f;
  if (!HasGardener() || mWorker->IsBusy()) return;
  // A seed is put in and sown in one piece of work: a bed left half-sown
  // (a level saved so) would be neither free nor watered for ever.
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mSown == 0) bed->mSown = bed->Kind();
  Pers& gardener = *mWorker;
  TargetCell target;
  if (gardener.mReturn && GetTargetCell(&target, 0)) {
    if (gardener.GoTo(target, 0)) {
      gardener.SetFrameIndexDream(kDreamNone);
      gardener.mWorking = 1;
    } else {
      gardener.SetFrameIndexDream(kDreamNoWay);
      gardener.Idle(dt);
    }
    return;
  }
  // Comes before harvesting and sowing so that a carried crop is put away before the hands are
  // needed again.
  if (GetTargetCell(&target, 4)) {
    if (gardener.GoTo(target, 0)) {
      gardener.SetFrameIndexDream(kDreamNone);
      gardener.mWorking = 1;
    } else {
      gardener.SetFrameIndexDream(kDreamNoWay);
      gardener.Idle(dt);
    }
    return;
  }
  // A failed GoTo here or in the sowing step below is no error: control falls through to the next
  // kind of work.
  if (GetTargetCell(&target, 3) && gardener.GoTo(target, 0)) {
    gardener.mWorking = 1;
    return;
  }
  if (!mOrders.empty() && GetTargetCell(&target, 1) && gardener.GoTo(target, 1)) {
    gardener.mWorking = 1;
    return;
  }
  const int dream = gardener.GetFrameIndexDream();
  // The no-way bubble is let in here although modes 1 and 3 refuse it. A bed that needs no water
  // clears it below, so the following decision can harvest and sow again.
  if (dream == kDreamNone || dream == kDreamWater || dream == kDreamNoWay) {
    for (auto& bed : mBeds) {
      if (bed->Kind() == Plant::kNone || bed->mSown == 0 || bed->mPortions > 0) {
        gardener.SetFrameIndexDream(kDreamNone);
        continue;
      }
      TargetCell well;
      if (FindWell(bed->mCol, bed->mRow, well)) {
        if (well.entity) {
          gardener.SetFrameIndexDream(kDreamNone);
          if (gardener.GoTo(well, 0)) {
            gardener.mWorking = 1;
            return;
          }
          // The well was reachable from the bed, but the gardener could not set out for it from
          // where it stands, so the next bed gets its chance.
          continue;
        }
        // Wells have water ordered but none can be reached from the bed. The bubble is set, and
        // the decision ends without sending the gardener back to the stand cell.
        gardener.SetFrameIndexDream(kDreamNoWay);
        gardener.GoTo(well, 0);
        gardener.Idle(dt);
        return;
      }
      // No well has water ordered at all, which holds for the other bed too, so the search stops.
      // The gardener then goes on to the stand cell to wait.
      gardener.SetFrameIndexDream(kDreamWater);
      gardener.Idle(dt);
      break;
    }
  }
  if (GetTargetCell(&target, 0)) {
    // Waiting is not work: mWorking is 0 here, unlike in the branches above.
    if (gardener.GoTo(target, 0)) gardener.mWorking = 0;
    gardener.Idle(dt);
  }
}

// ---- per frame ----

bool EntityGarden::Update(Real eltime) {
  // UpdateSale runs before UpdateSaleBar, so a sale that ends in this frame refreshes the page in
  // the same frame. The art is updated before the beds and so follows a bed that ripens one frame
  // later.
  const auto dt = static_cast<float>(eltime);
  if (!mForSale && !HasGardener() && mClicked != -1) UpdateHintArrow(&mHintArrow, dt);
  UpdateTask(dt);
  UpdateSale(dt);
  UpdateSaleBar();
  if (!HasGardener()) mSign->Update(dt);
  UpdateArt(dt);
  for (auto& bed : mBeds) bed->Update(eltime);
  return true;
}

void EntityGarden::UpdateSale(float dt) {
  // Progress of -1 means no sale is running; a running one climbs from 0 to 1. At a rate of 0.33
  // that takes about 3 seconds. The negated comparison also stops on NaN.
  if (!(mSaleProgress > -1.0f)) return;
  mSaleProgress += dt * kSaleRate;
  if (!(mSaleProgress > 1.0f)) return;
  // A crop the gardener was about to sow counts as sown.
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mSown == 0) {
      bed->mSown = bed->Kind();
      break;
    }
  Orvik::Vector2 where = mPos;
  uint16_t price = 0;
  if (mWorker) {
    // A bucket not poured yet goes back for its price.
    if (auto* gardener = dynamic_cast<PersRunGardener*>(mWorker))
      if (const uint8_t bucket = gardener->DropBucket()) RefundBucket(bucket, gardener->mPos);
    // The bucket is taken before the worker is deactivated, while the gardener is still on the job
    // and its position is where the coin should appear.
    mWorker->SetActive(false);
    where = mWorker->mPos;
    price = mWorker->mCost.GetValue(0);
  }
  mSign->SetTime(0.0f);
  // Half the price comes back, rounded down: a gardener who cost 75 returns 37. Without a worker
  // the price is 0 and nothing is added.
  if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddMoney(price >> 1);
  SetNoGardener(true);
  mSaleProgress = -1.0f;
  if (GameParticleManager* effects = GameParticleManager::Instance()) effects->AddParticleToDQ(NP_SALE_PERS_2, where);
  Orvik::SoundManager::PlayOnce("sale_character");
}

void EntityGarden::UpdateSaleBar() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  // Only the garden whose page is shown moves the bar.
  if (!panel || panel->mCurrentPanel != kCharacterPage || panel->mTabOwner != this) return;
  Orvik::GuiElement* bar = FarmPanel::Element("CHAR_CANCEL_PROGRESS");
  if (!bar || !bar->mVisible) return;
  // The bar is still visible but the sale is over, so the page is filled anew instead of moving
  // the bar.
  if (!(mSaleProgress > -1.0f)) {
    ChangeGui();
    return;
  }
  if (auto* image = dynamic_cast<Orvik::GuiImage*>(bar)) WorkerPage::ShowFiring(*image, mSaleProgress);
}

void EntityGarden::UpdateArt(float dt) {
  // While the building art plays, the level's mesh is neither drawn nor advanced. If that art is
  // missing, construction ends at once, so the plot can't stay hidden.
  if (mConstructing) {
    if (!mUpArt || mUpArt->IsFinished(dt)) mConstructing = 0;
    return;
  }
  AniMeshContainer* art = CurrentMeshes();
  if (!art) return;
  bool growing = false;
  for (auto& bed : mBeds) growing = growing || (bed->Kind() != Plant::kNone && bed->mPortions > 0 && !bed->IsRipe());
  if (growing) {
    // Time is reset only when the loop starts; doing so every frame would freeze the art on its
    // first pose. When nothing grows any more, looping is switched off but the updates go on.
    if (!art->mLoop) {
      art->SetLoop(true);
      art->SetTime(0.0f);
    }
  } else {
    art->SetLoop(false);
  }
  art->Update(dt * kGrowingArtSpeed);
}

// ---- drawing ----

void EntityGarden::Draw() {
  // EntityManager calls this twice a frame, first with mDrawPass at 0 and then at 1, so boards,
  // signs and seeds come out over the ground and crops drawn earlier.
  const bool highlighted = mHover == 1 || mClicked == 1;
  const int x = static_cast<int>(mPos.x + kArtDx);
  const int y = static_cast<int>(mPos.y + kArtDy);
  if (mDrawPass == 0) {
    if (mForSale) return;
    if (mConstructing) {
      if (mUpArt) mUpArt->Draw(0, x, y, highlighted);
      return;
    }
    if (AniMeshContainer* art = CurrentMeshes()) art->Draw(0, x, y, highlighted);
    for (auto& bed : mBeds) bed->Draw();
    return;
  }
  if (mForSale)
    DrawBoard(highlighted);
  else if (!HasGardener())
    mSign->Draw(0, static_cast<int>(mPos.x - 35.0f), static_cast<int>(mPos.y - 70.0f), false);
  for (auto& bed : mBeds) bed->DrawSeeds();
}

void EntityGarden::DrawBoard(bool highlighted) {
  static const SaleBoard::Layout kLayout{.picture = {57.0f, 25.0f}, .priceBox = {66.0f, 60.0f, 122.0f, 82.0f}};
  // The board stands on whole pixels.
  const Orvik::Vector2 at(std::trunc(mPos.x + mBoardOffset.x), std::trunc(mPos.y + mBoardOffset.y));
  SaleBoard::Draw(mBoard, mFont, at, 1, mCost.GetValue(0), kLayout, highlighted);
}

void EntityGarden::DrawHintArrow() {
  if (mForSale || HasGardener() || mClicked == -1) return;
  ::DrawHintArrow(&mHintArrow, HintPlacement::HireArrowTip(mPanelTab));
}

// ---- theft ----

bool EntityGarden::NothingToSteal(uint8_t, int32_t column, int32_t row) {
  // Only an exact match of the cell with a planted bed counts, so the neighbouring bed doesn't
  // make this one worth robbing.
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mCol == column && bed->mRow == row) return false;
  return true;
}

bool EntityGarden::Steal(uint8_t, int32_t column, int32_t row) {
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mCol == column && bed->mRow == row) {
      // Without a kind the bed is free again, so a later decision can sow it. Water already on its
      // way to this bed goes to another dry bed or is refunded by mode 2.
      bed->SetType(Plant::kNone);
      Orvik::SoundManager::PlayOnce("Stealing");
      break;
    }
  return true;
}

// ---- panel ----

void EntityGarden::ChangeGui() {
  // Other tab values change nothing on the panel.
  if (mPanelTab == 0)
    ShowGardenPage();
  else if (mPanelTab == 1)
    ShowGardenerPage();
}

void EntityGarden::ShowGardenPage() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  if (!panel) return;
  panel->SetCurrentByType(mTypeCode);
  panel->mPanelParam = kGardenIcon;
  panel->mUpgradeLevel = mUpgrade;
  panel->mUpgradeCount = kLevels;
  // UpdateSaleBar compares this owner with itself, which keeps several gardens from moving one
  // shared bar.
  panel->mTabOwner = this;
  PlotPage::Fill(*this, mForSale != 0, HasGardener(), LevelMoney(), kPlotLayout);
}

void EntityGarden::ShowGardenerPage() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  if (!panel) return;
  panel->SetCurrent(kCharacterPage);
  // Without a worker the page shows level 0, the state before anybody is hired.
  const int32_t level = mWorker ? mWorker->mUpgrade : 0;
  panel->mPanelParam = level;
  panel->mUpgradeLevel = level;
  // The gardener's own steps, one dot each; the bed's count would linger.
  panel->mUpgradeCount = static_cast<int32_t>(std::size(PersRunGardener::kSpeeds));
  panel->mTabOwner = this;
  WorkerPage::Fill(mWorker, mSaleProgress, LevelMoney(),
                   WorkerPage::Look{.hirePicture = kGardenerPicture, .firstFireLevel = kFirstSaleLevel,
                                    .topKeepsFrame = false});
}

void EntityGarden::OnPanelButton() {
  if (const Orvik::GuiElement* element = FarmPanel::Message()) OnPanelElement(element->mName);
}

// The worker page sees the click first, and garden buttons are tried only when it reports None.
// Clicks that get through to the end refresh the page, because money, level or queue may have
// changed.
bool EntityGarden::OnPanelElement(const std::string& name) {
  switch (WorkerPage::OnElement(name, mWorker, mSaleProgress)) {
    case WorkerPage::Click::Refused:
      return false;
    case WorkerPage::Click::None:
      break;
    case WorkerPage::Click::Hired:
      SetNoGardener(false);
      ChangeGui();
      return true;
    case WorkerPage::Click::Done:
      ChangeGui();
      return true;
  }
  if (name == "GARDEN_UPGRADE") {
    // The order of the tests matters: PayUpgrade has to come last, so that a plot still for sale
    // is turned down before any payment is tried.
    if (mForSale || !PlotPage::PayUpgrade(*this, kLevels)) return false;
    const bool looping = CurrentMeshes() && CurrentMeshes()->mLoop;
    Upgrade();
    // CurrentMeshes is asked again because it picks the mesh by mUpgrade. The new mesh inherits
    // the looping state: it starts from 0 if crops are growing, otherwise it rests in its final
    // pose.
    if (AniMeshContainer* art = CurrentMeshes()) {
      art->SetLoop(looping);
      art->SetTime(looping ? 0.0f : kArtEnd);
    }
    // Passing the same flag again is not idle: the mesh of the new level has yet to get its
    // frames.
    SetNoGardener(mNoGardener != 0);
    if (GameParticleManager* effects = GameParticleManager::Instance(); effects && mUpgradePS)
      if (Orvik::ParticleSystem* copy = effects->AddSystemToDQ(mUpgradePS))
        copy->SetPosition(Orvik::Vector2(mPos.x - 74.0f, mPos.y - 30.0f));
    mCapacity = static_cast<uint8_t>(mUpgrade + 1);
  } else if (const int variant = PlotPage::OrderIndex(name, kPlotLayout); variant >= 0) {
    // Only the seeds of the garden's level.
    if (!mForSale && variant <= mUpgrade)
      PlotPage::Order(*this, static_cast<uint8_t>(kFirstSeed + variant), "gardener_ok");
  } else if (name == "TABGARDEN_BUY") {
    if (!mForSale || !PlotPage::PayPlot(*this)) return false;
    mForSale = 0;
    mConstructing = 1;
    if (mUpArt) mUpArt->SetTime(0.0f);
    mSign->SetTime(0.0f);
    if (GameParticleManager* effects = GameParticleManager::Instance(); effects && mBuildingUpPS)
      if (Orvik::ParticleSystem* copy = effects->AddSystemToDQ(mBuildingUpPS)) {
        // Dust along the whole plot.
        copy->SetPosition(Orvik::Vector2(mPos.x - 64.0f, mPos.y + 20.0f));
        if (copy->GetCount() > 0) copy->GetBaseParticleSystem(0)->mRandPos = Orvik::Vector2(128.0f, 0.0f);
      }
  } else {
    return false;
  }
  ChangeGui();
  return true;
}

// ---- pointing ----

bool EntityGarden::HitTest(const Orvik::Vector2& point) {
  // An unsold plot reacts over its whole rectangle and skips the ordinary test, which serves the
  // bought garden.
  if (mForSale) {
    if (!mRect.Contains(point.x, point.y)) return false;
    mHover = 1;
    HintPlacement::ShowAt("BuyTableGardenHint", HintPlacement::Centre(mRect));
    return true;
  }
  if (!Clickable::HitTest(point)) return false;
  HintPlacement::ShowBeside("GardenHint", mRect);
  return true;
}

bool EntityGarden::OnClick() { return PlotPage::Open(*this, mForSale ? "Board" : "Garden"); }

// ---- record ----

template <class Stream>
void EntityGarden::Record::ReadWrite(Stream& s) {
  // One body serves both reading and writing, so the order of these calls is the save format.
  // Moving, adding or removing one makes existing saves unreadable.
  mBase.ReadWrite(s);
  s.Io(mUpdateTimer);
  s.Io(mForSale);
  s.Io(mSaleProgress);
  s.Io(mConstructing);
  s.Io(mNoGardener);
  s.Io(mCurrentBed);
  s.Io(mArtLoop);
  for (Plant::Record& bed : mBeds) bed.ReadWrite(s);
}

void EntityGarden::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void EntityGarden::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

EntityGarden::Record EntityGarden::MakeRecord() {
  // Only the looping flag of the current art is kept, not its time, so ApplyRecord starts the art
  // from 0.
  AniMeshContainer* art = CurrentMeshes();
  Record record{.mBase = Entity::MakeRecord(), .mUpdateTimer = mUpdateTimer, .mForSale = mForSale,
                .mSaleProgress = mSaleProgress, .mConstructing = mConstructing, .mNoGardener = mNoGardener,
                .mCurrentBed = mCurrentBed, .mArtLoop = static_cast<uint8_t>(art && art->mLoop ? 1 : 0),
                .mBeds = {}};
  for (int k = 0; k < kBeds; ++k) record.mBeds[k] = mBeds[k]->MakeRecord();
  return record;
}

bool EntityGarden::FitsRecord(const Record& r) const {
  // Guards what the code later relies on: mUpgrade indexes the level meshes, and sale progress is
  // either exactly -1 or within 0 to 1. mCurrentBed may equal kBeds, since a search without a ripe
  // bed leaves it there.
  bool fits = Entity::FitsRecord(r.mBase) && r.mBase.mUpgrade < kLevels && std::isfinite(r.mUpdateTimer) &&
              r.mForSale <= 1 && (r.mSaleProgress == -1.0f || InRange(r.mSaleProgress, 0.0f, 1.0f)) &&
              r.mConstructing <= 1 && r.mNoGardener <= 1 && r.mCurrentBed <= kBeds && r.mArtLoop <= 1;
  for (uint8_t good : r.mBase.mOrders) fits = fits && good >= kFirstSeed && good <= kLastSeed;
  for (int k = 0; k < kBeds; ++k) fits = fits && mBeds[k]->FitsRecord(r.mBeds[k]);
  return fits;
}

void EntityGarden::ApplyRecord(const Record& record) {
  // The base record comes first, since it carries the level by which CurrentMeshes picks the art
  // below. SetNoGardener comes last, to dress that mesh and lay the tiles.
  Entity::ApplyRecord(record.mBase);
  mUpdateTimer = record.mUpdateTimer;
  mForSale = record.mForSale;
  mSaleProgress = record.mSaleProgress;
  mConstructing = record.mConstructing;
  mCurrentBed = record.mCurrentBed;
  if (AniMeshContainer* art = CurrentMeshes()) {
    art->SetLoop(record.mArtLoop != 0);
    art->SetTime(0.0f);
  }
  for (int k = 0; k < kBeds; ++k) {
    mBeds[k]->ApplyRecord(record.mBeds[k]);
    // Tells the bed that its state has already come from the garden's record, as its own record
    // follows separately in the level save.
    mBeds[k]->mReadByGarden = true;
  }
  SetNoGardener(record.mNoGardener != 0);
}

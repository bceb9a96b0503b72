#include "game/entity/EntityGarden.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/TextAlign.h"
#include "engine/log/LogManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityTaskManager.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/FarmPanel.h"
#include "game/entity/Plant.h"
#include "game/entity/StoreCellManager.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/GameParticleManager.h"
#include "game/game/HudPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/Pers.h"
#include "game/util/GameFlags.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"

namespace {

constexpr uint8_t kGardenKind = 5;
constexpr uint8_t kWellKind = 14;
constexpr int32_t kGardenIcon = 49;
// The crops' pictures on the order buttons follow the padlock.
constexpr uint16_t kFirstCropIcon = 1;
constexpr uint16_t kGardenerPicture = 3;
constexpr int kFirstSaleLevel = 3;
constexpr float kArtEnd = 1200.0f;
constexpr float kGrowingArtSpeed = 1.4f;
constexpr float kSaleBarMin = 0.13f;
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
constexpr const char* kCancelElements[] = {"CHAR_CANCEL_CHARACTER", "CHAR_CANCEL_BORDER", "CHAR_CANCEL_PROGRESS",
                                           "CHAR_CANCEL_PROGRESS_PANEL"};

void PlayOnce(const char* name) {
  if (Orvik::SoundManager* sounds = Orvik::SoundManager::Instance())
    if (Orvik::Sound* sound = sounds->GetSound(name)) sound->Play(false);
}

GameField* Field() {
  Level* level = Level::Instance();
  return level ? level->mField : nullptr;
}

EntityManager* Manager() {
  Level* level = Level::Instance();
  return level ? level->mEntityManager : nullptr;
}

int64_t LevelMoney() {
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  return task ? task->mMoney : 0;
}

bool Pay(uint32_t price) {
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  return task && task->AddMoney(-static_cast<int32_t>(price));
}

bool InRange(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

EntityGarden::EntityGarden() : mSign(std::make_unique<AniMeshContainer>()), mHintArrow(new AniMeshContainer()) {
  SetType(kGardenKind);
  if (EntityTaskManager* queues = EntityTaskManager::Instance()) queues->Register(this);
  // Built after the garden, so their own records follow the garden's.
  for (auto& bed : mBeds) bed = std::make_unique<Plant>();
}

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
    for (Orvik::ParticleSystem* effect : {mBuildingUpPS, mUpgradePS})
      if (effect) particles->DeleteParticleSystem(effect);
  mBuildingUpPS = mUpgradePS = nullptr;
  DeleteAniMeshContainer(&mHintArrow);
}

bool EntityGarden::HasGardener() const { return mWorker && mWorker->mActive; }

AniMeshContainer* EntityGarden::CurrentMeshes() {
  return mUpgrade < kLevels ? mMeshes[mUpgrade].get() : nullptr;
}

// ---- loading and start ----

void EntityGarden::Load() {
  if (mHintArrow) LoadHintArrow(&mHintArrow);
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    mBuildingUpPS = particles->CreateParticleSystem("BuildingUp.particle", "BuildingUp");
    mUpgradePS = particles->CreateParticleSystem("GardenUpgrade.particle", "GardenUpgrade");
  }
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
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
  if (mBoard) mBoardOffset = mBoard->mPos;
  if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mFont = fonts->GetFont("font01.fnt");
  if (EntityManager* manager = Manager()) manager->mHintArrowList.push_back(this);
}

void EntityGarden::Start() {
  TakeCost(mTypeCode);
  mCapacity = static_cast<uint8_t>(std::min<int>(mUpgrade + 1, kMaxOrders));
  mIconPos = Orvik::Vector2(mPos.x - 56.0f, mPos.y + 18.0f);
  mRect = Orvik::Rect(mPos.x - 74.0f, mPos.y - 90.0f, mPos.x + 74.0f, mPos.y + 45.0f);
  for (int k = 0; k < kBeds; ++k) {
    Plant& bed = *mBeds[k];
    bed.mCol = mCol - 1 + k;
    bed.mRow = mRow;
    bed.mPos = Orvik::Vector2(static_cast<float>(bed.mCol * kCellWidth), static_cast<float>(mRow * kCellHeight + kFieldTop));
  }
  MarkBedTiles(false, true);
  if (HasGardener()) {
    mWorker->SetIJ(mCol, mRow);
    SetNoGardener(false);
  } else {
    SetNoGardener(true);
  }
  if (mBuildingUpPS) {
    mBuildingUpPS->SetPosition(Orvik::Vector2(mPos.x - 64.0f, mPos.y + 20.0f));
    if (!mBuildingUpPS->mEmitters.empty()) mBuildingUpPS->mEmitters[0]->mRandPos = Orvik::Vector2(128.0f, 0.0f);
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

void EntityGarden::SetNoGardener(bool none) {
  mNoGardener = none ? 1 : 0;
  // The same three meshes wear the frames with or without the gardener.
  const int frames[3] = {none ? 4 : 1, none ? 3 : 0, none ? 5 : 2};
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

void EntityGarden::WaterBed(uint8_t portions) {
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mPortions == 0) {
      bed->mPortions = std::min<uint8_t>(portions, Plant::kMaxPortions);
      return;
    }
}

void EntityGarden::SowBed() {
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mSown == 0) {
      bed->mSown = bed->Kind();
      return;
    }
}

uint8_t EntityGarden::GetRipeCrop(uint8_t& portions) {
  if (mCurrentBed >= kBeds) return 0;
  Plant& bed = *mBeds[mCurrentBed];
  portions = bed.mPortions;
  if (bed.Kind() != Plant::kNone && bed.mPortions > 0 && bed.IsRipe()) return bed.Kind();
  return 0;
}

void EntityGarden::HarvestCurrentBed() {
  if (mCurrentBed >= kBeds) return;
  Plant& bed = *mBeds[mCurrentBed];
  if (bed.Kind() != Plant::kNone && bed.mPortions > 0 && bed.IsRipe()) bed.Harvest();
}

bool EntityGarden::FindWell(int32_t column, int32_t row, TargetCell& target) {
  target = TargetCell{column, row, nullptr};
  EntityManager* manager = Manager();
  GameField* field = Field();
  if (!manager || !field) return false;
  bool found = false;
  std::size_t best = kNoWell;
  const auto [first, last] = manager->mEntities.equal_range(kWellKind);
  std::vector<IJ> path;
  for (auto it = first; it != last; ++it) {
    Entity* well = it->second;
    if (well->mOrders.empty()) continue;
    found = true;
    path.clear();
    field->FindPath(path, IJ{column, row}, IJ{well->mCol, well->mRow});
    if (!path.empty() && path.size() < best) {
      target = TargetCell{well->mCol, well->mRow, well};
      best = path.size();
    } else if (path.empty() && best == kNoWell) {
      target = TargetCell{well->mCol, well->mRow, nullptr};
    }
  }
  return found;
}

bool EntityGarden::GetTargetCell(TargetCell* out, uint8_t mode) {
  TargetCell target{mCol, mRow, this};
  const int dream = mWorker ? mWorker->GetFrameIndexDream() : kDreamNone;
  const bool free = dream == kDreamNone || dream == kDreamWater;
  const auto standCell = [this]() {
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
        // Nowhere to pour it: the bucket is dropped.
        if (mWorker) mWorker->mCarried = 0;
        target = standCell();
      }
      break;
    case 3:
      if (!free) return false;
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
      const uint8_t carried = mWorker ? mWorker->mCarried : 0;
      if (carried == 0 || (carried >= EntityWaterwell::kWater1 && carried <= EntityWaterwell::kWater3)) return false;
      EntityManager* manager = Manager();
      auto* storehouse =
          manager ? dynamic_cast<EntityStorehouse*>(manager->GetByKind(EntityManager::kStorehouse)) : nullptr;
      if (!storehouse) return false;
      if (storehouse->mCells.IsFull()) {
        mWorker->SetFrameIndexDream(kDreamFull);
        return false;
      }
      mWorker->SetFrameIndexDream(kDreamStorehouse);
      return storehouse->GetTargetCell(out, 0);
    }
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

// ---- the gardener's errands ----

bool EntityGarden::RunErrand(Pers& gardener, PersErrand errand) {
  if (errand != PersErrand::Garden) return true;
  gardener.mWorking = 0;
  const TargetCell& target = gardener.GetTarget();
  Entity* at = target.entity;
  if (at == this) {
    WorkBed(gardener, target.i, target.j);
    return true;
  }
  if (auto* well = dynamic_cast<EntityWaterwell*>(at)) {
    if (well->mOrders.empty()) return true;
    gardener.mCarried = well->GetOrder(0);
    well->TakeOrder();
    well->Release();
    TargetCell bed;
    if (GetTargetCell(&bed, 2)) gardener.GoTo(bed, 0);
    return true;
  }
  if (at && at->mTypeCode == EntityManager::kStorehouse && gardener.mCarried != 0) {
    Level* level = Level::Instance();
    EntityStorehouse* storehouse = level ? level->GetStorehouse() : nullptr;
    if (storehouse && storehouse->mCells.AddItem(gardener.mCarried)) gardener.mCarried = 0;
  }
  return true;
}

void EntityGarden::WorkBed(Pers& gardener, int column, int row) {
  Plant* bed = nullptr;
  for (int k = 0; k < kBeds; ++k)
    if (Bed(k).mCol == column && Bed(k).mRow == row) bed = &Bed(k);
  if (!bed) {
    gardener.mReturn = 0;  // at its stand cell
    return;
  }
  if (gardener.GetMode() == 1) {
    // Sow the first seed order into the first empty bed.
    const uint8_t seed = GetOrder(0);
    if (seed == 0) return;
    for (int k = 0; k < kBeds; ++k)
      if (Bed(k).Kind() == Plant::kNone) {
        Bed(k).SetType(seed);
        break;
      }
    RemoveOrder(0, false);
    SowBed();
  } else if (gardener.mCarried >= EntityWaterwell::kWater1 && gardener.mCarried <= EntityWaterwell::kWater3) {
    WaterBed(static_cast<uint8_t>(gardener.mCarried - EntityWaterwell::kWater1 + 1));
    gardener.mCarried = 0;
  } else if (gardener.mCarried == 0) {
    uint8_t portions = 0;
    const uint8_t crop = GetRipeCrop(portions);
    if (crop == 0) return;
    HarvestCurrentBed();
    gardener.mCarried = crop;
  }
}

// ---- the gardener's next job ----

void EntityGarden::UpdateTask(float dt) {
  mUpdateTimer += dt;
  if (!(mUpdateTimer > kDecisionPeriod)) return;
  mUpdateTimer = 0.0f;
  if (!HasGardener() || mWorker->IsMoving()) return;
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
  if (GetTargetCell(&target, 3) && gardener.GoTo(target, 0)) {
    gardener.mWorking = 1;
    return;
  }
  if (!mOrders.empty() && GetTargetCell(&target, 1) && gardener.GoTo(target, 1)) {
    gardener.mWorking = 1;
    return;
  }
  const int dream = gardener.GetFrameIndexDream();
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
          continue;
        }
        gardener.SetFrameIndexDream(kDreamNoWay);
        gardener.GoTo(well, 0);
        gardener.Idle(dt);
        return;
      }
      gardener.SetFrameIndexDream(kDreamWater);
      gardener.Idle(dt);
      break;
    }
  }
  if (GetTargetCell(&target, 0)) {
    if (gardener.GoTo(target, 0)) gardener.mWorking = 0;
    gardener.Idle(dt);
  }
}

// ---- per frame ----

bool EntityGarden::Update(Real eltime) {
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
    mWorker->SetActive(false);
    where = mWorker->mPos;
    price = mWorker->mCost.GetValue(0);
  }
  mSign->SetTime(0.0f);
  if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddMoney(price >> 1);
  SetNoGardener(true);
  mSaleProgress = -1.0f;
  if (GameParticleManager* effects = GameParticleManager::Instance()) effects->AddParticleToDQ(NP_SALE_PERS_2, where);
  PlayOnce("sale_character");
}

void EntityGarden::UpdateSaleBar() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  // Only the garden whose page is shown moves the bar.
  if (!panel || panel->mCurrentPanel != kCharacterPage || panel->mTabOwner != this) return;
  Orvik::GuiElement* bar = FarmPanel::Element("CHAR_CANCEL_PROGRESS");
  if (!bar || !bar->mVisible) return;
  if (!(mSaleProgress > -1.0f)) {
    ChangeGui();
    return;
  }
  mSaleProgress = std::max(mSaleProgress, kSaleBarMin);
  if (auto* image = dynamic_cast<Orvik::GuiImage*>(bar)) {
    // The bar fills leftwards as the sale runs.
    image->mLocalPos = Orvik::Vector2(470.0f, 53.0f);
    image->SetSrcRect(Orvik::Rect(std::trunc(310.0f - 295.0f * mSaleProgress), 465.0f, 310.0f, 504.0f));
  }
}

void EntityGarden::UpdateArt(float dt) {
  if (mConstructing) {
    if (!mUpArt || mUpArt->IsFinished(dt)) mConstructing = 0;
    return;
  }
  AniMeshContainer* art = CurrentMeshes();
  if (!art) return;
  bool growing = false;
  for (auto& bed : mBeds) growing = growing || (bed->Kind() != Plant::kNone && bed->mPortions > 0 && !bed->IsRipe());
  if (growing) {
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
  if (!mBoard || mBoard->mFrames.empty()) return;
  const int bx = static_cast<int>(mPos.x + mBoardOffset.x);
  const int by = static_cast<int>(mPos.y + mBoardOffset.y);
  mBoard->DrawFrame(0, bx, by);
  if (highlighted) {
    const int32_t blend = mBoard->mRenderData.mBlendMode;
    mBoard->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
    mBoard->DrawFrame(0, bx, by);
    mBoard->mRenderData.mBlendMode = blend;
  }
  mBoard->DrawFrame(1, bx + 57, by + 25);
  if (!mFont) return;
  const std::u16string price = Orvik::AnsiToUtf16(Orvik::ToString(static_cast<int>(mCost.GetValue(0))));
  const float shade = highlighted ? 0.5f : 1.0f;
  const auto fx = static_cast<float>(bx);
  const auto fy = static_cast<float>(by);
  mFont->DrawTextAligned(Orvik::Rect(fx + 66.0f, fy + 60.0f, fx + 122.0f, fy + 82.0f), price,
                         Orvik::TA_HCENTER | Orvik::TA_VCENTER, Orvik::Colour(shade, shade, shade, 1.0f), 1.0f);
}

void EntityGarden::DrawHintArrow() {
  if (mForSale || HasGardener() || mClicked == -1) return;
  const Orvik::Vector2 point = mPanelTab == 0 ? Orvik::Vector2(239.0f, 624.0f) : Orvik::Vector2(580.0f, 662.0f);
  ::DrawHintArrow(&mHintArrow, Orvik::Vector2(point.x - 118.0f, point.y - 177.0f));
}

// ---- theft ----

bool EntityGarden::NothingToSteal(uint8_t, int32_t column, int32_t row) {
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mCol == column && bed->mRow == row) return false;
  return true;
}

bool EntityGarden::Steal(uint8_t, int32_t column, int32_t row) {
  for (auto& bed : mBeds)
    if (bed->Kind() != Plant::kNone && bed->mCol == column && bed->mRow == row) {
      bed->SetType(Plant::kNone);
      PlayOnce("Stealing");
      break;
    }
  return true;
}

// ---- panel ----

void EntityGarden::ChangeGui() {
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
  panel->mTabOwner = this;
  const int64_t money = LevelMoney();
  if (mForSale) {
    FarmPanel::Show("GARDEN_UPGRADE", false);
    FarmPanel::Show("TABGARDEN_BUY", true);
    if (Orvik::GuiButton* buy = FarmPanel::Button("TABGARDEN_BUY")) {
      FarmPanel::SetPrice(*buy, mCost.GetValue(0));
      buy->mDisabled = mCost.GetValue(0) > money ? 1 : 0;
    }
    for (const char* name : kTaskButtons)
      FarmPanel::Show(name, false);
    return;
  }
  FarmPanel::Show("TABGARDEN_BUY", false);
  FarmPanel::Show("GARDEN_UPGRADE", true);
  if (Orvik::GuiButton* upgrade = FarmPanel::Button("GARDEN_UPGRADE")) {
    SetUpgradeButton(*this, mCost.GetValue(std::min<uint16_t>(mUpgrade + 1, mCost.mLastStep)), *upgrade);
  }
  for (int i = 0; i < kLevels; ++i) {
    Orvik::GuiButton* task = FarmPanel::Button(kTaskButtons[i]);
    if (!task) continue;
    if (i > mUpgrade) {
      FarmPanel::LockOrderButton(*task);
      continue;
    }
    FarmPanel::ShowOrderButton(*task, static_cast<uint16_t>(kFirstCropIcon + i),
                               GetPrice(static_cast<uint8_t>(kFirstSeed + i)), money);
    if (!HasGardener()) {
      task->mDisabled = 1;
      task->SetAlpha(0.7f);
    }
  }
}

void EntityGarden::ShowGardenerPage() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  if (!panel) return;
  panel->SetCurrent(kCharacterPage);
  const int32_t level = mWorker ? mWorker->mUpgrade : 0;
  panel->mPanelParam = level;
  panel->mUpgradeLevel = level;
  panel->mTabOwner = this;
  const int64_t money = LevelMoney();
  if (!HasGardener()) {
    FarmPanel::Show("CHAR_UPGRADE", false);
    FarmPanel::Show("CHAR_SALE", false);
    for (const char* name : kCancelElements) FarmPanel::Show(name, false);
    FarmPanel::Show("CHAR_BUY", true);
    if (Orvik::GuiButton* buy = FarmPanel::Button("CHAR_BUY")) {
      const uint16_t price = mWorker ? mWorker->mCost.GetValue(0) : 0;
      FarmPanel::SetPrice(*buy, price);
      buy->SetFrame(kGardenerPicture);
      buy->mDisabled = price > money ? 1 : 0;
    }
    return;
  }
  Pers& gardener = *mWorker;
  FarmPanel::Show("CHAR_BUY", false);
  const bool selling = mSaleProgress > -1.0f;
  FarmPanel::Show("CHAR_UPGRADE", !selling);
  FarmPanel::Show("CHAR_SALE", !selling);
  for (const char* name : kCancelElements) FarmPanel::Show(name, selling);
  if (selling) return;
  if (Orvik::GuiButton* sale = FarmPanel::Button("CHAR_SALE")) {
    FarmPanel::SetPrice(*sale, gardener.mCost.GetValue(0) >> 1);
    const LevelTaskInfo* task = LevelTaskInfo::Instance();
    sale->mDisabled = !task || task->mLevel < kFirstSaleLevel ? 1 : 0;
  }
  if (Orvik::GuiButton* upgrade = FarmPanel::Button("CHAR_UPGRADE")) {
    if (gardener.mUpgrade >= gardener.mCost.mLastStep) {
      upgrade->SetFrame(0);
      upgrade->SetText(u"\u263A");
      upgrade->mDisabled = 1;
    } else if (gardener.mUpgrade >= gardener.mCost.mBoughtStep) {
      upgrade->SetFrame(1);
      upgrade->SetText(u"");
      upgrade->mDisabled = 1;
    } else {
      const uint16_t price = gardener.GetNextUpgradePrice();
      upgrade->SetFrame(0);
      FarmPanel::SetPrice(*upgrade, price);
      upgrade->mDisabled = price > money ? 1 : 0;
    }
  }
}

void EntityGarden::OnPanelButton() {
  if (const Orvik::GuiElement* element = FarmPanel::Message()) OnPanelElement(element->mName);
}

bool EntityGarden::OnPanelElement(const std::string& name) {
  EntityManager* manager = Manager();
  if (name == "GARDEN_UPGRADE") {
    // Nothing is paid for a step the map shop has not opened.
    if (mForSale || mUpgrade + 1 > mCost.mBoughtStep || mUpgrade >= mCost.mLastStep || mUpgrade + 1 >= kLevels)
      return false;
    if (!Pay(mCost.GetValue(mUpgrade + 1))) return false;
    const bool looping = CurrentMeshes() && CurrentMeshes()->mLoop;
    Upgrade();
    if (AniMeshContainer* art = CurrentMeshes()) {
      art->SetLoop(looping);
      art->SetTime(looping ? 0.0f : kArtEnd);
    }
    SetNoGardener(mNoGardener != 0);
    if (mUpgradePS) {
      mUpgradePS->SetPosition(Orvik::Vector2(mPos.x - 74.0f, mPos.y - 30.0f));
      if (GameParticleManager* effects = GameParticleManager::Instance()) effects->AddSystemToDQ(mUpgradePS);
    }
    mCapacity = static_cast<uint8_t>(mUpgrade + 1);
  } else if (name.rfind("GARDEN_TASK", 0) == 0 && name.size() == 12 && name[11] >= '1' && name[11] <= '5') {
    const auto crop = static_cast<uint8_t>(kFirstSeed + (name[11] - '1'));
    if (!mForSale && crop - kFirstSeed <= mUpgrade && AddOrder(crop)) {
      PlayOnce("click_button");
      if (mOrders.size() == 1) PlayOnce("gardener_ok");
    }
  } else if (name == "CHAR_UPGRADE") {
    if (!mWorker || mWorker->mUpgrade + 1 > mWorker->mCost.mBoughtStep) return false;
    if (!Pay(mWorker->GetNextUpgradePrice())) return false;
    mWorker->Upgrade();
  } else if (name == "CHAR_SALE") {
    if (!HasGardener()) return false;
    mSaleProgress = 0.0f;
    PlayOnce("click_button");
  } else if (name == "CHAR_BUY") {
    // A gardener starts at the storehouse: without one there is nowhere to
    // put it, and nothing is paid.
    Entity* storehouse = manager ? manager->GetByKind(EntityManager::kStorehouse) : nullptr;
    if (!mWorker || HasGardener() || !storehouse) return false;
    if (!Pay(mWorker->mCost.GetValue(0))) return false;
    mWorker->SetIJ(storehouse->mCol, storehouse->mRow);
    mWorker->SetActive(true);
    SetNoGardener(false);
    PlayOnce("buy_character");
  } else if (name == "TABGARDEN_BUY") {
    if (!mForSale || !Pay(mCost.GetValue(0))) return false;
    PlayOnce("ConstructionOf");
    mForSale = 0;
    mConstructing = 1;
    if (mUpArt) mUpArt->SetTime(0.0f);
    mSign->SetTime(0.0f);
    if (mBuildingUpPS)
      if (GameParticleManager* effects = GameParticleManager::Instance()) effects->AddSystemToDQ(mBuildingUpPS);
  } else if (name == "CHAR_CANCEL_CHARACTER") {
    mSaleProgress = -1.0f;
    PlayOnce("click_button");
  } else {
    return false;
  }
  ChangeGui();
  return true;
}

// ---- pointing ----

bool EntityGarden::HitTest(const Orvik::Vector2& point) {
  HintManager* hints = _GetLevelShell().GetHintManager();
  const float cx = (mRect.left + mRect.right) / 2.0f;
  const float cy = (mRect.top + mRect.bottom) / 2.0f;
  if (mForSale) {
    if (!mRect.Contains(point.x, point.y)) return false;
    mHover = 1;
    if (hints) hints->Show("BuyTableGardenHint", 1, Orvik::Vector2(cx, cy));
    return true;
  }
  if (!Clickable::HitTest(point)) return false;
  Hint* hint = hints ? hints->GetByName("GardenHint") : nullptr;
  if (!hint) {
    // Said once, not every frame the mouse rests here.
    if (hints && mMissingHint.empty()) Orvik::LogManager::LogAlways("No hint GardenHint");
    mMissingHint = "GardenHint";
    return true;
  }
  const float inset = (mRect.right - mRect.left) / 2.0f - 30.0f;
  hint->SetPosition(cx, cy);
  hint->mFixedCorner = 1;
  hint->mCorner = hint->GetCornerByPosition();
  const float x = hint->mCorner == 0 || hint->mCorner == 2 ? cx - inset : cx + inset;
  hint->SetPosition(x, cy);
  hints->Show("GardenHint", 1, Orvik::Vector2(x, cy));
  hint->mFixedCorner = 0;
  return true;
}

bool EntityGarden::OnClick() {
  if (!IsClickAccepted()) return false;
  PlayOnce(mForSale ? "Board" : "Garden");
  mPanelTab = mPanelTab == 3 ? 1 : 0;
  ChangeGui();
  mClicked = 1;
  if (mWorker) mWorker->mClicked = 1;
  return true;
}

// ---- record ----

template <class Stream>
void EntityGarden::Record::ReadWrite(Stream& s) {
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
  AniMeshContainer* art = CurrentMeshes();
  Record record{.mBase = Entity::MakeRecord(), .mUpdateTimer = mUpdateTimer, .mForSale = mForSale,
                .mSaleProgress = mSaleProgress, .mConstructing = mConstructing, .mNoGardener = mNoGardener,
                .mCurrentBed = mCurrentBed, .mArtLoop = static_cast<uint8_t>(art && art->mLoop ? 1 : 0),
                .mBeds = {}};
  for (int k = 0; k < kBeds; ++k) record.mBeds[k] = mBeds[k]->MakeRecord();
  return record;
}

bool EntityGarden::FitsRecord(const Record& r) const {
  bool fits = Entity::FitsRecord(r.mBase) && r.mBase.mUpgrade < kLevels && std::isfinite(r.mUpdateTimer) &&
              r.mForSale <= 1 && (r.mSaleProgress == -1.0f || InRange(r.mSaleProgress, 0.0f, 1.0f)) &&
              r.mConstructing <= 1 && r.mNoGardener <= 1 && r.mCurrentBed <= kBeds && r.mArtLoop <= 1;
  for (uint8_t good : r.mBase.mOrders) fits = fits && good >= kFirstSeed && good <= kLastSeed;
  for (int k = 0; k < kBeds; ++k) fits = fits && mBeds[k]->FitsRecord(r.mBeds[k]);
  return fits;
}

void EntityGarden::ApplyRecord(const Record& record) {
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
    mBeds[k]->mReadByGarden = true;
  }
  SetNoGardener(record.mNoGardener != 0);
}

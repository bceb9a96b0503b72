#include "game/pers/Pers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/TextAlign.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/Plant.h"
#include "game/entity/StoreCellManager.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/profile/SaveLoadManager.h"
#include "game/profile/TableCost.h"

float Pers::sErrandTime = 0.0f;

namespace {

// The building kinds whose workers are fairies; the others have boys.
bool IsFairyKind(uint8_t kind) { return kind == 38 || kind == 42 || kind == 54 || kind == 58 || kind == 66; }

EntityStorehouse* Storehouse() {
  Level* level = Level::Instance();
  EntityManager* manager = level ? level->mEntityManager : nullptr;
  return manager ? dynamic_cast<EntityStorehouse*>(manager->GetByKind(EntityManager::kStorehouse)) : nullptr;
}

StoreCellManager* Shelf() {
  EntityStorehouse* storehouse = Storehouse();
  return storehouse ? &storehouse->mCells : nullptr;
}

}  // namespace

Pers::Pers(uint8_t kind) : mKind(kind) {
  SetType(kind);
  if (EntityBuilding::FindKind(kind)) SetType(IsFairyKind(kind) ? kFairy : kWorkerBoy);
  if (const TableCost* costs = TableCost::Instance()) costs->GetCost(mTypeCode, mCost);
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
}

void Pers::SetActive(bool on) {
  mActive = on;
  mSelectable = on;
  mFirstVisit = on;
  mCarried = 0;
  mDream = -1;
  mErrand = Errand::None;
  mBusy = 0;
  if (on) mUpgrade = 0;
}

void Pers::SetIJ(int column, int row) {
  mPos = Orvik::Vector2(static_cast<float>(column * kCellWidth), static_cast<float>(row * kCellHeight + kFieldTop));
  PlaceRect();
}

void Pers::PlaceRect() {
  // The figure and its label, standing on the bottom of the cell.
  const float feetX = mPos.x + kCellWidth / 2.0f;
  const float feetY = mPos.y + kCellHeight;
  mRect = Orvik::Rect(feetX - 24.0f, feetY - 62.0f, feetX + 24.0f, feetY);
}

void Pers::GetIJ(int& column, int& row) const {
  column = static_cast<int>(mPos.x / kCellWidth);
  row = static_cast<int>((mPos.y - kFieldTop) / kCellHeight);
}

bool Pers::GoTo(const TargetCell& target, uint8_t mode) {
  Level* level = Level::Instance();
  GameField* field = level ? dynamic_cast<GameField*>(level->Find("GameField")) : nullptr;
  if (!field) return false;
  IJ from;
  GetIJ(from.i, from.j);
  const IJ to{target.i, target.j};
  if (from != to) {
    std::vector<IJ> path;
    field->FindPath(path, from, to);
    if (path.empty()) return false;
  }
  SetIJ(to.i, to.j);
  if (dynamic_cast<EntityGarden*>(mOwner)) {
    mErrand = Errand::Garden;
    mTarget = target;
    mMode = mode;
    mErrandLeft = sErrandTime;
    return true;
  }
  auto* building = dynamic_cast<EntityBuilding*>(mOwner);
  if (!building) return true;
  if (building->mWorkerInside && mErrand != Errand::Product) building->mWorkerInside = 0;
  Errand errand = Errand::Walk;
  if (target.entity == mOwner) errand = Errand::Door;
  if (target.entity && target.entity->mTypeCode == EntityManager::kStorehouse) errand = Errand::Store;
  // Sent again where it already goes: the walk goes on.
  if (errand == mErrand && target.entity == mTarget.entity) return true;
  mErrand = errand;
  mTarget = target;
  mErrandLeft = sErrandTime;
  return true;
}

void Pers::DoAction(int action) {
  mLastAction = action;
  // A buyer handed its goods (1) or sent away (2) leaves the counter.
  if (mKind > kThief && (action == 1 || action == 2)) {
    mServedDone = 1;
    mActive = 0;
    return;
  }
  auto* building = dynamic_cast<EntityBuilding*>(mOwner);
  if (action != 0 || !building) {
    mBusy = 0;
    return;
  }
  // In through the door, out again with one unit of the product.
  mBusy = 1;
  building->mWorkerInside = 1;
  mErrand = Errand::Product;
  mErrandLeft = sErrandTime;
}

void Pers::Update(float dt) {
  if (mErrand == Errand::None) return;
  mErrandLeft -= dt;
  if (mErrandLeft > 0.0f) return;
  Arrive();
}

void Pers::Arrive() {
  switch (mErrand) {
    case Errand::Store:
      FetchInputs();
      break;
    case Errand::Door:
      EnterDoor();
      break;
    case Errand::Product:
      if (!StoreProduct()) return;
      break;
    case Errand::Garden:
      mErrand = Errand::None;
      GardenErrand();
      // A bucket drawn at the well sends it on to the bed.
      if (mErrand != Errand::None) return;
      break;
    default:
      break;
  }
  mErrand = Errand::None;
  mBusy = 0;
}

void Pers::FetchInputs() {
  auto* building = dynamic_cast<EntityBuilding*>(mOwner);
  StoreCellManager* shelf = Shelf();
  const EntityBuilding::Kind* kind = building ? building->GetKind() : nullptr;
  if (!kind || !shelf) return;
  const bool fairy = mTypeCode == kFairy;
  const uint8_t first = fairy ? kind->fairyInputs[0] : kind->boyInput;
  if (!shelf->HasItem(first) || (fairy && !shelf->HasItem(kind->fairyInputs[1]))) return;
  shelf->PickItemAnimatedById(first);
  if (fairy) shelf->PickItemAnimatedById(kind->fairyInputs[1]);
  EntityTask& queue = *building;
  queue.RemoveOrder(0, false);
  mCarried = first;
}

void Pers::EnterDoor() {
  mFirstVisit = 0;
  auto* building = dynamic_cast<EntityBuilding*>(mOwner);
  if (!building) return;
  building->mWorkerInside = 1;
  if (mCarried == 0) return;
  mCarried = 0;
  if (building->mBatchLeft == -1) return;
  building->mProgress = 100.0f;
  building->mFadeRate = 1.0f;
  building->mFade = 0.0f;
  building->mDoorRate = -EntityBuilding::kDoorSpeed;
  building->mWorkerInside = 0;
}

bool Pers::StoreProduct() {
  auto* building = dynamic_cast<EntityBuilding*>(mOwner);
  const EntityBuilding::Kind* kind = building ? building->GetKind() : nullptr;
  if (!kind) return true;
  if (mCarried == 0) {
    // Out of the door with the unit, off to the storehouse.
    mCarried = kind->firstProduct;
    building->mWorkerInside = 0;
    mErrandLeft = sErrandTime;
    if (mErrandLeft > 0.0f) return false;
  }
  StoreCellManager* shelf = Shelf();
  if (!shelf || !shelf->AddItem(mCarried)) return false;
  mCarried = 0;
  TargetCell cell;
  if (EntityStorehouse* storehouse = Storehouse(); storehouse && storehouse->GetTargetCell(&cell, 0))
    SetIJ(cell.i, cell.j);
  return true;
}

void Pers::GardenErrand() {
  auto* garden = dynamic_cast<EntityGarden*>(mOwner);
  if (!garden) return;
  mWorking = 0;
  Entity* at = mTarget.entity;
  if (at == garden) {
    Plant* bed = nullptr;
    for (int k = 0; k < EntityGarden::kBeds; ++k)
      if (garden->Bed(k).mCol == mTarget.i && garden->Bed(k).mRow == mTarget.j) bed = &garden->Bed(k);
    if (!bed) {
      mReturn = 0;  // at its stand cell
      return;
    }
    if (mMode == 1) {
      // Sow the first seed order into the first empty bed.
      const uint8_t seed = garden->GetOrder(0);
      if (seed == 0) return;
      for (int k = 0; k < EntityGarden::kBeds; ++k)
        if (garden->Bed(k).Kind() == Plant::kNone) {
          garden->Bed(k).SetType(seed);
          break;
        }
      garden->RemoveOrder(0, false);
      garden->SowBed();
    } else if (mCarried >= EntityWaterwell::kWater1 && mCarried <= EntityWaterwell::kWater3) {
      garden->WaterBed(static_cast<uint8_t>(mCarried - EntityWaterwell::kWater1 + 1));
      mCarried = 0;
    } else if (mCarried == 0) {
      uint8_t portions = 0;
      const uint8_t crop = garden->GetRipeCrop(portions);
      if (crop == 0) return;
      garden->HarvestCurrentBed();
      mCarried = crop;
    }
    return;
  }
  if (auto* well = dynamic_cast<EntityWaterwell*>(at)) {
    if (well->mOrders.empty()) return;
    mCarried = well->GetOrder(0);
    well->TakeOrder();
    well->Release();
    TargetCell bed;
    if (garden->GetTargetCell(&bed, 2)) GoTo(bed, 0);
    return;
  }
  if (at && at->mTypeCode == EntityManager::kStorehouse && mCarried != 0) {
    StoreCellManager* shelf = Shelf();
    if (shelf && shelf->AddItem(mCarried)) mCarried = 0;
  }
}

void Pers::Draw() {
  if (!mActive) return;
  auto* building = dynamic_cast<EntityBuilding*>(mOwner);
  if (building && building->mWorkerInside) {
    building->DrawFront();
    return;
  }
  DrawFigure();
}

void Pers::DrawFigure() {
  if (!mFigure) {
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
      mFigure = sprites->CreateAnimatedSpriteFromScript("persstandin.lua", "Figures");
    if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mFont = fonts->GetFont("font01.fnt");
  }
  const char* label = mTypeCode == kFairy ? "Fairy" : mTypeCode == kWorkerBoy ? "Worker" : mTypeCode == kGardener ? "Gardener" : "";
  const int frame = mTypeCode == kFairy ? 2 : mTypeCode == kWorkerBoy ? 1 : mTypeCode == kGardener ? 3 : 0;
  // Standing on the bottom of its cell.
  const Orvik::Vector2 feet(mPos.x + kCellWidth / 2.0f, mPos.y + kCellHeight);
  if (mFigure) mFigure->DrawFrame(frame, static_cast<int>(feet.x) - 24, static_cast<int>(feet.y) - 40);
  if (mFont && *label) {
    const Orvik::Rect area(feet.x - 50.0f, feet.y - 62.0f, feet.x + 50.0f, feet.y - 40.0f);
    mFont->DrawTextAligned(area, Orvik::AnsiToUtf16(label), Orvik::TA_HCENTER | Orvik::TA_VCENTER,
                           mClicked > 0 ? Orvik::Colour(1.0f, 0.9f, 0.3f, 1.0f) : Orvik::Colour(1, 1, 1, 1), 1.0f);
  }
}

bool Pers::Upgrade() {
  ++mUpgrade;
  if (mUpgrade > mCost.mBoughtStep) {
    mUpgrade = mCost.mBoughtStep;
    return false;
  }
  Orvik::SoundManager::PlayOnce("upgrade");
  return true;
}

uint16_t Pers::GetNextUpgradePrice() const {
  const uint16_t next = mUpgrade + 1u <= mCost.mLastStep ? static_cast<uint16_t>(mUpgrade + 1u) : mCost.mLastStep;
  return mCost.GetValue(next);
}

void Pers::ChangeGui() {
  if (mOwner) mOwner->ChangeGui();
}

void Pers::OnPanelButton() {
  if (mOwner) mOwner->OnPanelButton();
}

bool Pers::OnClick() {
  if (!mOwner) return Clickable::OnClick();
  // Only a click on the figure itself; the owner checks the press.
  if (mHover < 0) return false;
  mClicked = 1;
  mOwner->mHover = 1;
  mOwner->mPanelTab = 3;
  mOwner->OnClick();
  if (Level* level = Level::Instance()) level->SetSelected(mOwner);
  return true;
}

void Pers::Save(Orvik::BinaryWriter& file) {
  file.WriteU8(mActive);
  file.WriteU16(mUpgrade);
  file.WriteF32(mPos.x);
  file.WriteF32(mPos.y);
}

void Pers::Load(Orvik::BinaryReader& file) {
  const uint8_t active = file.ReadU8();
  const uint16_t upgrade = file.ReadU16();
  const float x = file.ReadF32();
  const float y = file.ReadF32();
  const bool fits = active <= 1 && upgrade <= mCost.mBoughtStep && std::isfinite(x) && std::isfinite(y);
  if (!file.Check(file.Ok() && fits)) return;
  SetActive(active != 0);
  mUpgrade = upgrade;
  mPos = Orvik::Vector2(x, y);
  PlaceRect();
}

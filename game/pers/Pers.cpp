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
#include "game/entity/EntityManager.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/profile/SaveLoadManager.h"
#include "game/profile/TableCost.h"

float Pers::sErrandTime = 0.0f;

namespace {

// The building kinds whose workers are fairies; the others have boys.
bool IsFairyKind(uint8_t kind) { return kind == 38 || kind == 42 || kind == 54 || kind == 58 || kind == 66; }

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
  mErrand = PersErrand::None;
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
  GameField* field = level ? level->mField : nullptr;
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
  if (!mOwner) return true;
  if (mTypeCode == kGardener) {
    mErrand = PersErrand::Garden;
    mTarget = target;
    mMode = mode;
    mErrandLeft = sErrandTime;
    return true;
  }
  if (!IsWorker()) return true;
  if (mOwner->mWorkerInside && mErrand != PersErrand::Product) mOwner->mWorkerInside = 0;
  PersErrand errand = PersErrand::Walk;
  if (target.entity == mOwner) errand = PersErrand::Door;
  if (target.entity && target.entity->mTypeCode == EntityManager::kStorehouse) errand = PersErrand::Store;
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
  if (action != 0 || !mOwner || !IsWorker()) {
    mBusy = 0;
    return;
  }
  // In through the door, out again with one unit of the product.
  mBusy = 1;
  mOwner->mWorkerInside = 1;
  mErrand = PersErrand::Product;
  mErrandLeft = sErrandTime;
}

void Pers::Update(float dt) {
  if (mErrand == PersErrand::None) return;
  mErrandLeft -= dt;
  if (mErrandLeft > 0.0f) return;
  Arrive();
}

bool Pers::WalkOn() {
  mErrandLeft = sErrandTime;
  return mErrandLeft > 0.0f;
}

void Pers::Arrive() {
  const PersErrand errand = mErrand;
  // A garden job may send it on at once (a bucket drawn at the well goes
  // to the bed): that walk is the new errand.
  if (errand == PersErrand::Garden) mErrand = PersErrand::None;
  if (mOwner && !mOwner->RunErrand(*this, errand)) return;
  if (errand == PersErrand::Garden && mErrand != PersErrand::None) return;
  mErrand = PersErrand::None;
  mBusy = 0;
}

void Pers::Draw() {
  if (!mActive) return;
  if (mOwner && IsWorker() && mOwner->mWorkerInside) {
    mOwner->DrawFront();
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
    const Orvik::Rect area(feet.x - 60.0f, feet.y - 62.0f, feet.x + 60.0f, feet.y - 40.0f);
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

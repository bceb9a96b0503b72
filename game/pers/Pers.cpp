#include "game/pers/Pers.h"

#include <cmath>
#include <vector>

#include "game/entity/Entity.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/profile/SaveLoadManager.h"

Pers::Pers(uint8_t kind) : mKind(kind) {
  SetType(kind);
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
}

void Pers::SetActive(bool on) {
  mActive = on;
  mSelectable = on;
  mFirstVisit = on;
  mCarried = 0;
  mDream = -1;
  if (on) mUpgrade = 0;
}

void Pers::SetIJ(int column, int row) {
  mPos = Orvik::Vector2(static_cast<float>(column * kCellWidth), static_cast<float>(row * kCellHeight + kFieldTop));
}

void Pers::GetIJ(int& column, int& row) const {
  column = static_cast<int>(mPos.x / kCellWidth);
  row = static_cast<int>((mPos.y - kFieldTop) / kCellHeight);
}

bool Pers::GoTo(const TargetCell& target, uint8_t) {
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
  return true;
}

void Pers::DoAction(int) { mBusy = 0; }

void Pers::ChangeGui() {
  if (mOwner) mOwner->ChangeGui();
}

void Pers::OnPanelButton() {
  if (mOwner) mOwner->OnPanelButton();
}

bool Pers::OnClick() {
  if (!mOwner) return Clickable::OnClick();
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
}

#include "game/entity/EntityStorehouse.h"

#include "engine/app/InputManager.h"
#include "engine/util/Rect.h"
#include "game/game/Game.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Main.h"
#include "game/profile/TableCost.h"

namespace {
// Where a unit shows in its cell, around the cell's goods point.
const Orvik::Rect kGoodsClip(7.0f, -20.0f, 37.0f, 6.0f);
}  // namespace

EntityStorehouse::EntityStorehouse() {
  SetType(10);
  TakeCost(mTypeCode);
  mCells.SetGrid(kColumns, kRows);
  mCells.mAnimLength = 0.5f;
  mCells.mHalfLength = 0.25f;
}

void EntityStorehouse::Load() {
  mCells.Load();
  PlaceCells();
}

void EntityStorehouse::PlaceCells() {
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i) {
    StoreCell& cell = mCells.mCells[i];
    cell.mCellPos = Orvik::Vector2(mPos.x + 26.0f + 34.5f * static_cast<float>(i % kColumns),
                                   mPos.y - 134.0f + 33.0f * static_cast<float>(i / kColumns));
    cell.mProgress = 0.0f;
  }
}

void EntityStorehouse::Start() {
  mUpgrade = 0;
  if (mDoorSide > 1) mDoorSide = mCol >= 8 ? 1 : 0;
  UpdateUsable();
}

void EntityStorehouse::UpdateUsable() {
  const std::size_t open = static_cast<std::size_t>(kColumns) * (mUpgrade + 1u);
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i) mCells.mCells[i].mUsable = i < open ? 1 : 0;
}

bool EntityStorehouse::BuyOfferedGood() {
  Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  auto* window = dialogs ? dynamic_cast<StoreHouseGUI*>(dialogs->Get(GMT_STORE_HOUSE)) : nullptr;
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  const TableCost* costs = TableCost::Instance();
  if (!window || window->mOffered.empty() || !task || !costs || mCells.IsFull()) return false;
  const uint8_t good = window->mOffered.begin()->first;
  if (!task->AddMoney(-costs->GetBuyPrice(good))) return false;
  return mCells.AddItem(good);
}

bool EntityStorehouse::Update(Real eltime) {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (input && input->IsKeyPressed(kKeyBuyGood) && Game::DeveloperKeysOn()) BuyOfferedGood();
  mFull = mCells.IsFull() ? 1 : 0;
  mCells.Update(eltime);
  return true;
}

void EntityStorehouse::Draw() {
  mCells.DrawBackDoors();
  mCells.DrawGoods(kGoodsClip);
}

void EntityStorehouse::Save(Orvik::BinaryWriter& file) { mCells.SaveCells(file); }

void EntityStorehouse::Load(Orvik::BinaryReader& file) { mCells.LoadCells(file); }

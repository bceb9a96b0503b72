#include "game/pers/PersManager.h"

#include <cmath>

#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/pers/Pers.h"
#include "game/pers/PersThiefManager.h"
#include "game/profile/SaveLoadManager.h"

PersManager::PersManager() {
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
  mThiefManager = std::make_unique<PersThiefManager>();
}

PersManager::~PersManager() = default;

Pers* PersManager::AddPers(uint8_t kind) {
  mPers.push_back(std::make_unique<Pers>(kind));
  Pers* pers = mPers.back().get();
  // Ids follow the list, so a level rebuilt from its file gives the same.
  pers->mPersId = static_cast<int32_t>(mPers.size() - 1);
  if (kind > Pers::kThief) pers->mIdBuyers = static_cast<uint16_t>(++mBuyerCount);
  if (kind == Pers::kThief) {
    mThiefManager->mThieves.push_back(pers);
  } else if (kind > Pers::kThief) {
    pers->SetActive(false);
  }
  return pers;
}

bool PersManager::IsBuyer(const Pers& pers) { return pers.mKind > Pers::kThief; }

void PersManager::RecalcBuyersObj() {
  Level* level = Level::Instance();
  auto* shop = level && level->mEntityManager ? dynamic_cast<EntityShop*>(level->mEntityManager->GetByKind(TE_SHOP))
                                              : nullptr;
  if (!shop) return;
  for (const auto& pers : mPers)
    if (IsBuyer(*pers) && pers->mActive && !pers->mServed && !pers->mServedDone)
      shop->UpdateDreamBuyers(pers.get(), pers->mIdBuyers, false);
}

bool PersManager::Update(Real eltime) {
  for (const auto& pers : mPers) pers->Update(eltime);
  mBuyerTimer += eltime;
  if (mBuyerTimer >= kBuyerPeriod) {
    mBuyerTimer = 0.0f;
    SendNextBuyer();
  }
  ServeBuyers();
  return true;
}

namespace {
EntityShop* LevelShop() {
  Level* level = Level::Instance();
  return level && level->mEntityManager ? dynamic_cast<EntityShop*>(level->mEntityManager->GetByKind(TE_SHOP))
                                        : nullptr;
}
// A buyer is in play only at the counter; one continued from a save stands
// there still, though its served bytes were not kept.
bool AtCounter(const Pers& pers) { return pers.mActive && !pers.mServedDone; }
}  // namespace

void PersManager::SendNextBuyer() {
  EntityShop* shop = LevelShop();
  if (!shop || shop->IsSoldOut()) return;
  for (const auto& pers : mPers)
    if (IsBuyer(*pers) && AtCounter(*pers)) return;
  for (const auto& pers : mPers) {
    if (!IsBuyer(*pers) || pers->mActive || pers->mServedDone) continue;
    pers->SetActive(true);
    if (!shop->UpdateDreamBuyers(pers.get(), pers->mIdBuyers, true)) {
      pers->SetActive(false);
      return;
    }
    TargetCell counter;
    shop->GetTargetCell(&counter, 0);
    pers->SetIJ(counter.i, counter.j);
    pers->mServed = 1;
    ++mBuyersOut;
    return;
  }
}

void PersManager::ServeBuyers() {
  EntityShop* shop = LevelShop();
  if (!shop) return;
  for (const auto& pers : mPers)
    if (IsBuyer(*pers) && AtCounter(*pers) && shop->mBusy == 0 && shop->mServedBuyer == nullptr)
      shop->GoVosk(pers.get(), static_cast<uint8_t>(pers->mIdBuyers));
}

void PersManager::Draw() {
  // After the entity manager's second pass, which draws the buildings.
  if (mDrawPass != 1) return;
  for (const auto& pers : mPers) pers->Draw();
}

bool PersManager::IsCellOccupied(int32_t column, int32_t row, Pers* except) const {
  for (const auto& pers : mPers) {
    if (pers.get() == except || !pers->mActive) continue;
    int i = 0;
    int j = 0;
    pers->GetIJ(i, j);
    if (i == column && j == row) return true;
  }
  return false;
}

void PersManager::Save(Orvik::BinaryWriter& file) {
  file.WriteF32(mBuyerTimer);
  file.WriteI32(mBuyersOut);
  file.WriteU8(mCounterBusy);
  file.WriteI32(static_cast<int32_t>(mQueue.size()));
  for (const BuyersQue& place : mQueue) {
    file.WriteI32(place.i);
    file.WriteI32(place.j);
    file.WriteU8(place.occupied);
  }
}

void PersManager::Load(Orvik::BinaryReader& file) {
  const float timer = file.ReadF32();
  const int32_t out = file.ReadI32();
  const uint8_t busy = file.ReadU8();
  const int32_t count = file.ReadI32();
  if (!file.Check(count >= 0 && static_cast<std::size_t>(count) == mQueue.size())) return;
  std::vector<BuyersQue> queue(mQueue.size());
  for (BuyersQue& place : queue) {
    place.i = file.ReadI32();
    place.j = file.ReadI32();
    place.occupied = file.ReadU8();
  }
  bool same = true;
  for (std::size_t k = 0; k < queue.size(); ++k)
    same = same && queue[k].i == mQueue[k].i && queue[k].j == mQueue[k].j && queue[k].occupied <= 1;
  if (!file.Check(file.Ok() && same && std::isfinite(timer) && out >= 0 && busy <= 1)) return;
  mBuyerTimer = timer;
  mBuyersOut = out;
  mCounterBusy = busy;
  mQueue = std::move(queue);
}

PersManager* _GetPersManager() {
  return Orvik::Singleton<PersManager>::Get("Game.exe", "Source\\Pers\\PersManager", 30, "PersManager");
}

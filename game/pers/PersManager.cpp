#include "game/pers/PersManager.h"

#include <cmath>

#include "engine/app/InputManager.h"
#include "engine/log/LogManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/FieldGrid.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/pers/Pers.h"
#include "game/pers/PersFairy.h"
#include "game/pers/PersStandIn.h"
#include "game/pers/PersThiefManager.h"
#include "game/profile/SaveLoadManager.h"
#include "game/util/GameFlags.h"

namespace {

// Characters made since the program started.
int32_t sCharactersMade = 0;

bool MovesUpOrDown(const Pers& pers) { return pers.mDirection == Pers::kUp || pers.mDirection == Pers::kDown; }

bool HomeInDoor(const Pers& pers) { return pers.mHome && pers.mHome->mWorkerInside; }

// Straight insertion: it keeps the order of the characters the rule does
// not tell apart, so the passes layer, and allocates nothing.
template <class Before>
void InsertionSort(std::vector<std::unique_ptr<Pers>>& list, Before before) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (!before(*list[i], *list[i - 1])) continue;
    std::unique_ptr<Pers> moving = std::move(list[i]);
    std::size_t k = i;
    for (; k > 0 && before(*moving, *list[k - 1]); --k) list[k] = std::move(list[k - 1]);
    list[k] = std::move(moving);
  }
}

}  // namespace

PersManager::PersManager() {
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
  mThiefManager = std::make_unique<PersThiefManager>();
}

PersManager::~PersManager() {
  Orvik::LogManager::LogAlways("PersManager::~PersManager()");
  mLastClicked = nullptr;
  mPers.clear();
  mQueue.clear();
  mThiefManager.reset();
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    if (mTeleportPS) particles->DeleteParticleSystem(mTeleportPS);
    particles->ClearQueue(mParticleQueue);
  }
  mParticleQueue.clear();
}

Pers* PersManager::AddPers(uint8_t kind) {
  if (PersFairy::IsFairyKind(kind))
    mPers.push_back(std::make_unique<PersFairy>(kind));
  else
    mPers.push_back(std::make_unique<PersStandIn>(kind));
  Pers* pers = mPers.back().get();
  // Indices follow the list, so a level rebuilt from its file gives the same.
  pers->mIndex = mPersCounter++;
  pers->mSerial = ++sCharactersMade;
  if (pers->mTypeCode == Pers::kBuyer) pers->mIdBuyers = static_cast<uint16_t>(++mBuyerCount);
  if (pers->mTypeCode == Pers::kThief) {
    mThiefManager->mThieves.push_back(pers);
  } else if (pers->mTypeCode == Pers::kBuyer) {
    pers->SetActive(false);
  }
  return pers;
}

void PersManager::Load() {
  for (const auto& pers : mPers) pers->Load();
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (!particles || !Orvik::SpriteManager::Instance() || mTeleportPS) return;
  mTeleportPS = particles->CreateParticleSystem("TeleportingPS.particle", "TeleportingPS");
  mTeleportPS->Stop();
}

void PersManager::Start() {
  for (const auto& pers : mPers) pers->Start();
}

bool PersManager::IsBuyer(const Pers& pers) { return pers.mTypeCode == Pers::kBuyer; }

void PersManager::RecalcBuyersObj() {
  Level* level = Level::Instance();
  auto* shop = level && level->mEntityManager ? dynamic_cast<EntityShop*>(level->mEntityManager->GetByKind(TE_SHOP))
                                              : nullptr;
  if (!shop) return;
  for (const auto& pers : mPers)
    if (IsBuyer(*pers) && pers->mIsActive && !pers->mServed && !pers->mServedDone)
      shop->UpdateDreamBuyers(pers.get(), pers->mIdBuyers, false);
}

bool PersManager::Update(Real eltime) {
  WalkLastClicked();
  for (std::size_t k = 0; k < mPers.size(); ++k)
    if (mPers[k]->mIsActive) mPers[k]->Update(eltime);
  mBuyerTimer += eltime;
  if (mBuyerTimer >= kBuyerPeriod) {
    mBuyerTimer = 0.0f;
    SendNextBuyer();
  }
  ServeBuyers();
  SortForDrawing();
  for (auto& flash : mParticleQueue)
    if (flash->IsActive()) flash->Update(eltime);
  return true;
}

void PersManager::SortForDrawing() {
  // From the top of the screen down: a climber by its root bone, which
  // moves through the cycle, anyone else by its feet.
  InsertionSort(mPers, [](const Pers& a, const Pers& b) {
    const float ka = MovesUpOrDown(a) ? a.RootPosition().y : a.mPos.y;
    const float kb = MovesUpOrDown(b) ? b.RootPosition().y : b.mPos.y;
    return ka < kb;
  });
  // Workers on the ground before the others.
  const auto grounded = [](const Pers& p) { return p.mHome && !MovesUpOrDown(p); };
  InsertionSort(mPers, [&](const Pers& a, const Pers& b) { return grounded(a) && !grounded(b); });
  // Thieves on the ground last.
  const auto thief = [](const Pers& p) { return p.mTypeCode == Pers::kThief && !MovesUpOrDown(p); };
  InsertionSort(mPers, [&](const Pers& a, const Pers& b) { return !thief(a) && thief(b); });
  // Fairies away from their door last.
  const auto fairyOut = [](const Pers& p) { return p.mTypeCode == Pers::kFairy && p.mHome && !p.mHome->mWorkerInside; };
  InsertionSort(mPers, [&](const Pers& a, const Pers& b) { return !fairyOut(a) && fairyOut(b); });
  // Whoever passes its building's door first, behind everyone.
  InsertionSort(mPers, [](const Pers& a, const Pers& b) { return HomeInDoor(a) && !HomeInDoor(b); });
}

void PersManager::WalkLastClicked() {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (!mLastClicked || !input || !input->IsKeyPressed(kKeyWalkHere) || !DeveloperKeysOn()) return;
  Orvik::Vector2 point(input->mMouseX, input->mMouseY);
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
  if (point.x < 0.0f || point.y < kFieldTop) return;
  const auto column = static_cast<int32_t>(point.x / kCellWidth);
  const auto row = static_cast<int32_t>((point.y - kFieldTop) / kCellHeight);
  if (IsInField(column, row)) mLastClicked->GoTo(TargetCell{column, row, nullptr}, 0);
}

void PersManager::PlaceTeleportPS(int32_t i1, int32_t j1, int32_t i2, int32_t j2) {
  StartTeleportFlash(i1, j1);
  StartTeleportFlash(i2, j2);
}

void PersManager::StartTeleportFlash(int32_t column, int32_t row) {
  if (!mTeleportPS) return;
  const float x = static_cast<float>(column * kCellWidth);
  const float y = static_cast<float>(row * kCellHeight + kFieldTop);
  // On the ground, at the feet, at the head.
  const Orvik::Vector2 places[] = {{x + 33.0f, y + 10.0f}, {x + 17.0f, y + 15.0f}, {x + 17.0f, y - 25.0f}};
  Orvik::ParticleSystem* flash = nullptr;
  for (auto& copy : mParticleQueue)
    if (!copy->IsActive()) {
      flash = copy.get();
      break;
    }
  if (flash) {
    flash->Reset();
  } else if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    flash = particles->AddToQueue(mParticleQueue, *mTeleportPS);
  }
  if (!flash) return;
  for (std::size_t k = 0; k < std::size(places) && k < flash->GetCount(); ++k) {
    mTeleportPS->mEmitters[k]->SetPosition(places[k]);
    flash->mEmitters[k]->SetPosition(places[k]);
  }
}

namespace {
EntityShop* LevelShop() {
  Level* level = Level::Instance();
  return level && level->mEntityManager ? dynamic_cast<EntityShop*>(level->mEntityManager->GetByKind(TE_SHOP))
                                        : nullptr;
}
// A buyer is in play only at the counter; one continued from a save stands
// there still, though its served bytes were not kept.
bool AtCounter(const Pers& pers) { return pers.mIsActive && !pers.mServedDone; }
}  // namespace

void PersManager::SendNextBuyer() {
  EntityShop* shop = LevelShop();
  if (!shop || shop->IsSoldOut()) return;
  for (const auto& pers : mPers)
    if (IsBuyer(*pers) && AtCounter(*pers)) return;
  for (const auto& pers : mPers) {
    if (!IsBuyer(*pers) || pers->mIsActive || pers->mServedDone) continue;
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
  // Gardeners first, before the production queues the level draws between
  // the two passes; everyone else after them.
  if (mDrawPass == 0) {
    for (const auto& pers : mPers)
      if (pers->mIsActive && pers->mTypeCode == Pers::kGardener) pers->Draw();
  } else if (mDrawPass == 1) {
    for (const auto& pers : mPers)
      if (pers->mIsActive && pers->mTypeCode != Pers::kGardener) pers->Draw();
    for (auto& flash : mParticleQueue)
      if (flash->IsActive()) flash->Draw(Orvik::Vector2());
  }
}

bool PersManager::IsCellOccupied(int32_t column, int32_t row, Pers* except) const {
  for (const auto& pers : mPers) {
    if (pers.get() == except || !pers->mIsActive) continue;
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

/*
 * Owns the level's characters and runs them each frame: it sends out waiting buyers, updates
 * everyone active and sorts the list for drawing. mPersList owns the characters, while
 * mBuyersPersList points to the buyers among them by id. Buyers are made inactive and wait until
 * SendNextBuyer activates one. Draw is called in two passes chosen by mDrawPass and relies on the
 * order left by the last Update. Teleport flashes come from one prototype, and their finished
 * copies are used again. Saving covers only the buyer timer, two counters and the queue; a loaded
 * queue must match the level's own.
 */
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
#include "game/game/LevelShell.h"
#include "game/game/LevelCodes.h"
#include "game/pers/Pers.h"
#include "game/pers/PersFairy.h"
#include "game/pers/PersRunBoy.h"
#include "game/pers/PersRunBuyer.h"
#include "game/pers/PersRunGardener.h"
#include "game/pers/PersRunThief.h"
#include "game/pers/PersThiefManager.h"
#include "game/records/SaveLoadManager.h"
#include "game/util/GameFlags.h"

namespace {

// Characters made since the program started.
int32_t sCharactersMade = 0;

// Every code but the gardener's, a building's and a thief's makes a buyer.
bool IsBuyerCode(uint8_t code) {
  // Building codes lie four apart, counted from TE_MILL: TE_MILL + 4 is a worker's code, while
  // TE_MILL + 5 leaves a remainder of 1 and makes a buyer.
  const bool worker = code >= TE_MILL && code <= TE_FRIEDPOTATOES && (code - TE_MILL) % 4 == 0;
  return code != TE_GARDEN && code != TE_THIEF && !worker;
}

EntityShop* LevelShop() {
  Level* level = Level::Instance();
  return level ? level->GetShop() : nullptr;
}

bool MovesUpOrDown(const Pers& pers) { return pers.mDirection == Pers::kUp || pers.mDirection == Pers::kDown; }

bool HomeInDoor(const Pers& pers) { return pers.mHome && pers.mHome->mWorkerInside; }

// Straight insertion: it keeps the order of the characters the rule does
// not tell apart, so the passes layer, and allocates nothing.
template <class Before>
void InsertionSort(std::vector<std::unique_ptr<Pers>>& list, Before before) {
  // The rule must be strict, false for two equals: equals then never pass each other, which keeps
  // the order of the earlier passes. The character being moved is held aside while the others
  // shift up by one.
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
  // Borrowed pointers are dropped before the list that owns the characters is cleared.
  mLastClicked = nullptr;
  mBuyersPersList.clear();
  mPersList.clear();
  mBuyersQue.clear();
  mThiefManager.reset();
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    // The prototype and the queued copies are handed back through the particle manager, and only
    // then is the queue itself emptied.
    if (mTeleportPS) particles->DeletePrototype(mTeleportPS);
    particles->ClearQueue(mParticleQueue);
  }
  mParticleQueue.clear();
}

Pers* PersManager::AddPers(uint8_t kind) {
  // Tested first, because it takes every code that is not a worker's, the gardener's or a thief's;
  // the branches below only see what is left.
  if (IsBuyerCode(kind)) {
    auto buyer = std::make_unique<PersRunBuyer>(kind);
    PersRunBuyer* made = buyer.get();
    mPersList.push_back(std::move(buyer));
    // Made ahead of time and kept asleep. The id is counted up before use and serves as the key in
    // the buyer map, where SendNextBuyer finds it.
    made->SetActive(false);
    made->mBuyerId = ++mBuyerCounter;
    mBuyersPersList[mBuyerCounter] = made;
  } else if (PersFairy::IsFairyKind(kind)) {
    mPersList.push_back(std::make_unique<PersFairy>(kind));
  } else if (kind == TE_THIEF) {
    auto thief = std::make_unique<PersRunThief>();
    // The thief manager gets a plain pointer; the list keeps the ownership.
    mThiefManager->AddThief(thief.get());
    mPersList.push_back(std::move(thief));
  } else if (PersRunBoy::IsBoyKind(kind)) {
    mPersList.push_back(std::make_unique<PersRunBoy>(kind));
  } else {
    // The one code left: every other building code is a boy's or a fairy's.
    mPersList.push_back(std::make_unique<PersRunGardener>());
  }
  Pers* pers = mPersList.back().get();
  // Indices follow the list, so a level rebuilt from its file gives the same.
  pers->mIndex = mPersCounter++;
  // Unlike the index, this number goes on counting across managers, so a character of a later
  // level never repeats one of an earlier level.
  pers->mSerial = ++sCharactersMade;
  return pers;
}

void PersManager::Load() {
  for (const auto& pers : mPersList) pers->Load();
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  // The characters are loaded on each call, the prototype only once.
  if (!particles || !Orvik::SpriteManager::Instance() || mTeleportPS) return;
  mTeleportPS = particles->CreatePrototype("TeleportingPS.particle", "TeleportingPS");
}

void PersManager::Start() {
  for (const auto& pers : mPersList) pers->Start();
}

bool PersManager::IsBuyer(const Pers& pers) { return pers.mTypeCode == TE_BUYER; }

void PersManager::RecalcBuyersObj() {
  Orvik::LogManager::LogAlways("PersManager::RecalcBuyersObj() mBuyersPersList.size()==%u",
                               static_cast<unsigned>(mBuyersPersList.size()));
  EntityShop* shop = LevelShop();
  if (!shop) return;
  for (const auto& [id, buyer] : mBuyersPersList) {
    // Only buyers already under way who still want something; those asleep or just activated keep
    // their dream.
    if (!buyer->mIsActive || buyer->mCarriedGood != 0 || buyer->mNewlyActive != 0) continue;
    Orvik::LogManager::LogAlways("чото там ... (*it).second->GetFrameIndexDream()==%i", buyer->GetFrameIndexDream());
    shop->UpdateDreamBuyers(buyer, id, false);
  }
}

bool PersManager::Update(Real eltime) {
  WalkLastClicked();
  mBuyerTimer += eltime;
  // The timer restarts whether or not a buyer could be sent, so a failed attempt waits a whole
  // period for the next one.
  if (mBuyerTimer > kBuyerPeriod) {
    mBuyerTimer = 0.0f;
    SendNextBuyer();
  }
  // Goes by index and reads the size each time, so the loop stays valid if the list grows during
  // an update.
  for (std::size_t k = 0; k < mPersList.size(); ++k)
    if (mPersList[k]->mIsActive) mPersList[k]->Update(eltime);
  // After the updates, so that the order matches the positions about to be drawn.
  SortForDrawing();
  for (auto& flash : mParticleQueue)
    if (flash->IsActive()) flash->Update(eltime);
  return true;
}

// Rearranges mPersList itself, so a place in the list does not identify a character from one frame
// to the next; mIndex does. Later passes outrank earlier ones. The result from back to front:
// those in a doorway, workers on the ground, everyone else, thieves on the ground, fairies out in
// the open, each group still sorted by height.
void PersManager::SortForDrawing() {
  // From the top of the screen down: a climber by its root bone, which
  // moves through the cycle, anyone else by its feet.
  InsertionSort(mPersList, [](const Pers& a, const Pers& b) {
    const float ka = MovesUpOrDown(a) ? a.RootPosition().y : a.mPos.y;
    const float kb = MovesUpOrDown(b) ? b.RootPosition().y : b.mPos.y;
    return ka < kb;
  });
  // Workers on the ground before the others.
  const auto grounded = [](const Pers& p) { return p.mHome && !MovesUpOrDown(p); };
  InsertionSort(mPersList, [&](const Pers& a, const Pers& b) { return grounded(a) && !grounded(b); });
  // Thieves on the ground last.
  const auto thief = [](const Pers& p) { return p.mTypeCode == TE_THIEF && !MovesUpOrDown(p); };
  InsertionSort(mPersList, [&](const Pers& a, const Pers& b) { return !thief(a) && thief(b); });
  // Fairies away from their door last.
  const auto fairyOut = [](const Pers& p) { return p.mTypeCode == TE_FAIRY && p.mHome && !p.mHome->mWorkerInside; };
  InsertionSort(mPersList, [&](const Pers& a, const Pers& b) { return !fairyOut(a) && fairyOut(b); });
  // Whoever passes its building's door first, behind everyone.
  InsertionSort(mPersList, [](const Pers& a, const Pers& b) { return HomeInDoor(a) && !HomeInDoor(b); });
}

void PersManager::WalkLastClicked() {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (!mLastClicked || !input || !input->IsKeyPressed(kKeyWalkHere) || !DeveloperKeysOn()) return;
  Orvik::Vector2 point(input->mMouseX, input->mMouseY);
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
  // Tested before the division, because the cast cuts towards zero and would turn a point just
  // outside the field into column or row 0.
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
  // The first finished copy is restarted, and a new one is added only when all are still playing.
  // The pool so grows to the largest number of flashes seen at once.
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
  // Placed after the restart, for a new copy and a used one alike. An effect with fewer than three
  // parts uses only the first places.
  for (std::size_t k = 0; k < std::size(places) && k < flash->GetCount(); ++k)
    flash->GetBaseParticleSystem(static_cast<unsigned>(k))->SetPosition(places[k]);
}

void PersManager::SendNextBuyer() {
  EntityShop* shop = LevelShop();
  if (!shop || shop->IsSoldOut()) return;
  // The shop's level sets the limit: at level 0 a buyer is sent while 0 or 1 are out, so at most
  // two are out at once; at level 2 at most four.
  if (mBuyersOut > static_cast<int32_t>(shop->mUpgrade) + 1) return;
  LevelShell& shell = _GetLevelShell();
  uint8_t kind = 0;
  if (!shell.GetNextBuyerKind(kind)) return;
  PersRunBuyer* chosen = nullptr;
  for (const auto& [id, buyer] : mBuyersPersList) {
    // Goes through the buyers by rising id and takes the first sleeping one of the right kind for
    // whom the shop finds a wish.
    if (buyer->mIsActive || buyer->mKind != kind) continue;
    if (shop->UpdateDreamBuyers(buyer, id, true)) {
      chosen = buyer;
      break;
    }
  }
  if (!chosen) return;
  TargetCell start{-1, -1, nullptr};
  Level* level = Level::Instance();
  Entity* entry = level && level->mEntityManager ? level->mEntityManager->GetByKind(TE_BUYERS_ENTRY) : nullptr;
  const bool hasStart = entry && entry->GetTargetCell(&start, 1);
  // The strip moves on only once a buyer is certain. Had none been found, the next attempt would
  // ask again with the strip unmoved.
  shell.SlideBuyerStrip();
  if (hasStart) chosen->SetIJ(start.i, start.j);
  // The shop has already set the wish; it is read before the activation and put back after it, so
  // that it is not lost there.
  const int32_t wish = chosen->GetFrameIndexDream();
  chosen->SetActive(true);
  chosen->SetFrameIndexDream(wish);
  chosen->DoAction(0);
  // A new buyer starts from the last place: with five places that is index 4. An empty queue gives
  // -1, which SetQueuePlaceBusy ignores.
  chosen->mQueueIndex = static_cast<int32_t>(mBuyersQue.size()) - 1;
  ++mBuyersOut;
}

IJ PersManager::GetQueuePlace(uint16_t place) const {
  if (mBuyersQue.empty()) return IJ{-1, -1};
  // Tested before the range check, since kLastPlace is a marker and not an index.
  if (place == kLastPlace) return IJ{mBuyersQue.back().i, mBuyersQue.back().j};
  if (place >= mBuyersQue.size()) return IJ{-1, -1};
  return IJ{mBuyersQue[place].i, mBuyersQue[place].j};
}

void PersManager::SetQueuePlaceBusy(int32_t place, uint8_t value) {
  if (place < 0 || static_cast<std::size_t>(place) >= mBuyersQue.size()) return;
  mBuyersQue[static_cast<std::size_t>(place)].occupied = value;
}

bool PersManager::FindSleepingBuyer(Orvik::Vector2* position, const Pers** sleeper) const {
  // The sleeper with the lowest id wins. Either output may be null, and neither is touched when
  // nobody is found.
  for (const auto& [id, buyer] : mBuyersPersList) {
    if (!buyer->mIsActive || buyer->mKind != PersRunBuyer::kSleeper || buyer->CurrentAnimation() != "walk_idle")
      continue;
    if (position) *position = buyer->mPos;
    if (sleeper) *sleeper = buyer;
    return true;
  }
  return false;
}

void PersManager::Draw() {
  // Gardeners first, before the production queues the level draws between
  // the two passes; everyone else after them.
  if (mDrawPass == 0) {
    for (const auto& pers : mPersList)
      if (pers->mIsActive && pers->mTypeCode == TE_GARDENER) pers->Draw();
  } else if (mDrawPass == 1) {
    for (const auto& pers : mPersList)
      if (pers->mIsActive && pers->mTypeCode != TE_GARDENER) pers->Draw();
    for (auto& flash : mParticleQueue)
      if (flash->IsActive()) flash->Draw(Orvik::Vector2());
  }
}

bool PersManager::IsCellOccupied(int32_t column, int32_t row, Pers* except) const {
  for (const auto& pers : mPersList) {
    // With null for except nobody is left out. Inactive characters occupy no cell.
    if (pers.get() == except || !pers->mIsActive) continue;
    int i = 0;
    int j = 0;
    pers->GetIJ(i, j);
    if (i == column && j == row) return true;
  }
  return false;
}

template <class Stream>
void PersManager::Record::ReadWrite(Stream& s) {
  s.Io(mBuyerTimer);
  s.Io(mBuyersOut);
  s.Io(mCounterBusy);
  auto count = static_cast<int32_t>(mQueue.size());
  s.Io(count);
  // The count is compared and never used to resize: Load gives the record as many places as the
  // level has, and a file with another number is refused before any place is read.
  if (!s.Check(count >= 0 && static_cast<std::size_t>(count) == mQueue.size())) return;
  for (BuyersQue& place : mQueue) {
    s.Io(place.i);
    s.Io(place.j);
    s.Io(place.occupied);
  }
}

void PersManager::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersManager::Load(Orvik::BinaryReader& file) {
  Record record;
  // Sized before reading, because ReadWrite expects the right number of places and FitsRecord
  // indexes the level's queue by the record's.
  record.mQueue.resize(mBuyersQue.size());
  LoadRecord(*this, file, std::move(record));
}

PersManager::Record PersManager::MakeRecord() const {
  // The values fill the record by position, so they must stand in the order in which its fields
  // are declared.
  return Record{mBuyerTimer, mBuyersOut, mCounterBusy, mBuyersQue};
}

bool PersManager::FitsRecord(const Record& r) const {
  for (std::size_t k = 0; k < r.mQueue.size(); ++k) {
    const BuyersQue& place = r.mQueue[k];
    // The places belong to the level, so their cells must agree with it; only the occupied flag
    // may differ.
    if (place.i != mBuyersQue[k].i || place.j != mBuyersQue[k].j || place.occupied > 1) return false;
  }
  const auto buyers = static_cast<int32_t>(mBuyersPersList.size());
  // No more buyers can be out than were made for this level, so with six made a saved count of 7
  // is refused.
  return std::isfinite(r.mBuyerTimer) && r.mBuyerTimer >= 0.0f && r.mBuyersOut >= 0 && r.mBuyersOut <= buyers &&
         r.mCounterBusy <= 1;
}

void PersManager::ApplyRecord(const Record& r) {
  mBuyerTimer = r.mBuyerTimer;
  mBuyersOut = r.mBuyersOut;
  mCounterBusy = r.mCounterBusy;
  mBuyersQue = r.mQueue;
}

PersManager* _GetPersManager() {
  return Orvik::Singleton<PersManager>::Get("Game.exe", "Source\\Pers\\PersManager", 30, "PersManager");
}

/*
 * Drives a shop customer from its arrival through the queue to the counter and out again, as a
 * state machine stepped by animation ends. DoAction sends it off, EndAnimation decides what
 * follows, and mQueueIndex tells how far it has come: a queue place counting down to 0, then the
 * walk to the counter, then the hand-over to the shop. The queue places and the counter are flags
 * in PersManager shared with other buyers, so a buyer takes and frees them as it moves. Certain
 * kinds also make a show stop on the way, and fear of climbing can make one turn back.
 */
#include "game/pers/PersRunBuyer.h"

#include <algorithm>
#include <cmath>

#include "engine/log/LogManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Random.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/FieldGrid.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameParticleManager.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersManager.h"

namespace {

constexpr std::size_t kNameCapacity = 64;
// Marks a kind without voice lines; PlaySound tests it before using the voice as an index.
constexpr uint8_t kNoVoice = 255;

// One row of kKinds. A kind finds its row by its distance from kFirstKind, so the order of the
// rows is part of the data and a new row can't be put in the middle.
struct Kind {
  const char* list;
  uint8_t voice;  // index into kVoiceNames
  uint32_t wishes;
  // 0 climbs without fear, 1 and 2 fear ropes, 3 fears ladders as well. The value also picks which
  // fear bubble is shown.
  uint8_t fear;
  // Where the pointing finger is drawn during a stop, in pixels from the corner of the cell the
  // buyer stands on. Kinds that make no stop have zeros.
  float fingerX;
  float fingerY;
};

// From kind 139 on.
constexpr Kind kKinds[] = {
    {"peasantlist.lua", 1, 2, 0, 0, 0},       {"girllist.lua", 2, 1, 1, 0, 0},
    {"princelist.lua", 1, 2, 1, 0, 0},        {"sleeperlist.lua", 0, 1, 0, 20, -124},
    {"generallist.lua", 1, 1, 1, 0, 0},       {"smellylist.lua", 0, 1, 0, 0, 0},
    {"professorlist.lua", 1, 3, 0, 20, -140}, {"musicianlist.lua", 0, 1, 1, 20, -140},
    {"fatBlist.lua", 1, 3, 2, 20, -140},      {"princesslist.lua", 2, 3, 2, 20, -140},
    {"smellylist.lua", kNoVoice, 1, 0, 0, 0}, {"fatlist.lua", 0, 2, 1, 20, -130},
    {"countesslist.lua", 3, 4, 3, 0, 0},      {"grandmalist.lua", 3, 2, 3, 0, 0},
};

// Made at start: the names are longer than a string keeps without the heap.
struct Voice {
  std::string click;
  std::string grumble;
};
const Voice kVoiceNames[] = {{"click_young_male", "grumble_young_male"},
                             {"click_old_male", "grumble_old_male"},
                             {"click_young_female", "grumble_young_female"},
                             {"click_old_female", "grumble_old_female"}};

// Pairs a dream code with its frame in the bubble sprite. The table is searched both ways, so a
// code and a frame may each appear once at most.
struct DreamFrame {
  int32_t dream;
  int32_t frame;
};
constexpr DreamFrame kDreams[] = {{84, 0},   {85, 1},   {86, 2},   {87, 15},  {88, 3},   {89, 16},  {92, 14},
                                  {95, 18},  {98, 4},   {101, 19}, {104, 5},  {107, 13}, {110, 10}, {113, 11},
                                  {114, 21}, {115, 17}, {118, 12}, {119, 20}, {122, 9},  {-1, -1},  {-2, 34},
                                  {-3, 35},  {-4, 36},  {-5, 37},  {-6, 6}};

// Null for a kind outside the table; the callers turn that into their own default instead of
// indexing past the rows.
const Kind* KindOf(uint8_t kind) {
  return PersRunBuyer::IsKind(kind) ? &kKinds[kind - PersRunBuyer::kFirstKind] : nullptr;
}

// Ropes count for whoever asks, ladders just for fear 3. Names ending in 1 are the same climbs
// with a good in hand, as GetAnimationName builds them. Fear 0 is turned away by ApplyFear before
// it gets here.
bool IsClimb(std::string_view name, uint8_t fear) {
  for (const char* rope : {"moveup_rope", "moveup_rope1", "movedown_rope", "movedown_rope1"})
    if (name == rope) return true;
  if (fear != 3) return false;
  for (const char* ladder : {"moveup_ladder", "moveup_ladder1", "movedown_ladder", "movedown_ladder1"})
    if (name == ladder) return true;
  return false;
}

bool IsFinite(float value) { return std::isfinite(value); }

EntityManager* Entities() {
  Level* level = Level::Instance();
  return level ? level->mEntityManager : nullptr;
}

EntityShop* Shop() {
  Level* level = Level::Instance();
  return level ? level->GetShop() : nullptr;
}

}  // namespace

const char* PersRunBuyer::ListFile(uint8_t kind) {
  const Kind* k = KindOf(kind);
  return k ? k->list : nullptr;
}

// An unknown code gives -2, which SetFrameIndexDream takes as "leave the bubble as it is". The
// code -1 is a known one and gives frame -1.
int32_t PersRunBuyer::DreamToFrame(int32_t dream) {
  for (const DreamFrame& entry : kDreams)
    if (entry.dream == dream) return entry.frame;
  return -2;
}

// The reverse search: frame 0 gives 84, frame 34 gives -2. A frame missing from the table comes
// back unchanged.
int32_t PersRunBuyer::FrameToDream(int32_t frame) {
  for (const DreamFrame& entry : kDreams)
    if (entry.frame == frame) return entry.dream;
  return frame;
}

uint32_t PersRunBuyer::WishCountOf(uint8_t kind) {
  const Kind* k = KindOf(kind);
  return k ? k->wishes : 1;
}

uint8_t PersRunBuyer::ClimbFearOf(uint8_t kind) {
  const Kind* k = KindOf(kind);
  return k ? k->fear : 0;
}

// The kinds that break their walk for a show; ChooseStopCell gives a stop cell to no others.
bool PersRunBuyer::Stops(uint8_t kind) {
  return kind == kSleeper || kind == kProfessor || kind == kMusician || kind == kFatB || kind == kPrincess ||
         kind == kFat;
}

// The buffers are reserved here at their largest expected size, so that naming an animation or
// choosing a stop during play need not allocate. One cell is enough for mStopCells, since a walk
// has at most one stop.
PersRunBuyer::PersRunBuyer(uint8_t kind) : PersRun(TE_BUYER) {
  mKind = kind;
  mHome = nullptr;
  if (IsKind(kind)) mSpeed = kBuyerSpeed;
  mSavedSpeed = mSpeed;
  mWishCount = WishCountOf(kind);
  mClimbFear = ClimbFearOf(kind);
  mBuyerName.reserve(kNameCapacity);
  mStopCandidates.reserve(kFieldCells);
  mStopCells.reserve(1);
}

// The three sprites were made by the sprite manager and go back to it. If the manager is already
// gone, nothing is done.
PersRunBuyer::~PersRunBuyer() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    for (Orvik::AnimatedSprite* sprite : {mDreamNum, mDreamNum1, mFinger})
      if (sprite) sprites->DeleteSprite(sprite);
  }
}

// ---- loading ----

void PersRunBuyer::Load() {
  // These sprites are made before the kind is checked, and any of them may be null later, so the
  // drawing code tests each before use.
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    mDreamNum = sprites->CreateAnimatedSpriteFromScript("CharDream.lua", "DreamNum");
    mDreamNum1 = sprites->CreateAnimatedSpriteFromScript("CharDream.lua", "DreamNum1");
    mFinger = sprites->CreateAnimatedSpriteFromScript("CharacterHint.lua", "characterFinger");
  }
  const char* file = ListFile(mKind);
  if (!file) {
    // Without a player it draws nothing and ignores its animations.
    Orvik::LogManager::LogAlways("Ошибка типа в PersRunBuyer::Load()");
    return;
  }
  mAnimatedList.push_back(new PersAnimatedManager(mKind, file, &mPos));
  mCorrection->Load(file, "ObjList");
  if (mKind == kProfessor) {
    // The monster is bound to mMonsterPos rather than to the buyer's mPos, so it can stay at the
    // stop cell by itself.
    mMonster = std::make_unique<PersAnimatedManager>(kMonsterSet, "monsterlist.lua", &mMonsterPos);
    mMonster->SetAnimation("eat_monster");
  }
  PersRun::Load();
  // Comes last because SetAnimation does nothing until there is a current player.
  SetAnimation("stand", kKeepDirection);
}

// Restarts the bubble's pulse: one second of steady display, then the fading from phase 0.
void PersRunBuyer::Start() {
  mPulseDelay = 1.0f;
  mPulsePhase = 0.0f;
}

void PersRunBuyer::SetActive(bool active) {
  // The climb behind it goes first: the stand the base class sets would
  // bring back the angry bubble of one who gave up, and a buyer keeping a
  // wish while out is never sent again (nor is anyone after it).
  mClimbCount = 0;
  mClimbCounted = 0;
  mClimbSavedDream = -1;
  PersRun::SetActive(active);
  mNewlyActive = 0;
}

// ---- dream and names ----

void PersRunBuyer::SetFrameIndexDream(int32_t dream) {
  const int32_t frame = DreamToFrame(dream);
  if (frame != -2) mDreamFrame = frame;
}

int32_t PersRunBuyer::GetFrameIndexDream() const { return FrameToDream(mDreamFrame); }

// A carried good picks the "1" variant, so "run" becomes "run1"; an angry buyer with empty hands
// runs with "run2". The view points into mBuyerName and holds only until the next call.
std::string_view PersRunBuyer::GetAnimationName(std::string_view base) {
  mBuyerName.assign(base);
  if (mCarriedGood != 0) {
    mBuyerName.push_back('1');
  } else if (base == "run" && GetFrameIndexDream() == kDreamAngry) {
    mBuyerName = "run2";
  }
  return mBuyerName;
}

// Fear is judged after the base class has set the animation, because ApplyFear looks at the name
// that is really playing.
void PersRunBuyer::SetAnimation(std::string_view name, uint8_t direction) {
  if (!mCurAnimated) return;
  PersRun::SetAnimation(name, direction);
  ApplyFear();
}

// Swaps the bubble for a fear bubble while the buyer climbs and brings the earlier one back when
// another animation starts. It runs on each animation change, so both halves have to cope with
// being repeated.
void PersRunBuyer::ApplyFear() {
  if (mClimbFear == 0) return;
  const int32_t dream = GetFrameIndexDream();
  if (IsClimb(CurrentAnimation(), mClimbFear)) {
    // mClimbCounted keeps one climb animation from being counted twice when it is set again;
    // EndAnimation clears it for the next one.
    if (mClimbCounted == 0) {
      if (mClimbCount < kMaxClimbCount) ++mClimbCount;
      mClimbCounted = 1;
      Orvik::LogManager::LogAlways("____RETURN +++");
    }
    mAnimSpeed = mSpeed;
    // Saved just while the slot is empty (-1). On a climb of several animations the later ones
    // would otherwise overwrite the wish with the fear bubble.
    if (mClimbSavedDream == -1) mClimbSavedDream = dream;
    // The fear codes run downwards from kDreamFear1: fear 1 uses that code itself, fear 2 the one
    // below, fear 3 two below.
    SetFrameIndexDream(kDreamFear1 - (std::min<uint8_t>(mClimbFear, 3) - 1));
    return;
  }
  // Angry is a code below -1, so it needs its own test next to the one for ordinary wishes.
  const bool saved = mClimbSavedDream > -1 || mClimbSavedDream == kDreamAngry;
  // A buyer carrying a good has no wish to bring back: with the slot at -1 this sets the bubble to
  // -1. One already angry stays so.
  if ((saved || mCarriedGood != 0) && dream != kDreamAngry) {
    SetFrameIndexDream(mClimbSavedDream);
    mClimbSavedDream = -1;
    mClimbCount = 0;
  }
}

// ---- sounds ----

void PersRunBuyer::PlaySound(bool click) {
  const Kind* k = KindOf(mKind);
  if (!k || k->voice == kNoVoice) {
    Orvik::LogManager::LogAlways(click ? "! Error 'No sound' in PersRunBuyer::BuyerClickSound()"
                                       : "! Error 'No sound' in PersRunBuyer::BuyerAnglySound()");
    return;
  }
  Orvik::SoundManager::PlayOnce(click ? kVoiceNames[k->voice].click : kVoiceNames[k->voice].grumble);
}

void PersRunBuyer::BuyerClickSound() { PlaySound(true); }
void PersRunBuyer::BuyerAnglySound() { PlaySound(false); }

// ---- pointer ----

bool PersRunBuyer::HitTest(const Orvik::Vector2& point) {
  // While the monster show runs, the professor can't be hit by the pointer; EndAnimation drops his
  // hover and selection when it begins.
  if (mKind == kProfessor && CurrentAnimation() == "extra") return false;
  return PersRun::HitTest(point);
}

bool PersRunBuyer::OnClick() {
  const bool accepted = PersRun::OnClick();
  if (!accepted) return false;
  BuyerClickSound();
  const std::string_view current = CurrentAnimation();
  // A click does not wake the sleeper: he plays "doesnt_awake" and EndAnimation puts him back to
  // "sleep".
  if (mKind == kSleeper && current == "sleep") {
    SetAnimation("doesnt_awake", kKeepDirection);
  } else if (current == "walk_idle") {
    // A click cuts the stop short. The saved speed is set too, since later steps copy it back into
    // mSpeed.
    mSavedSpeed = mSpeed = kBuyerSpeed;
    SetAnimation("run", kKeepDirection);
  }
  return accepted;
}

// ---- walking to the queue ----

void PersRunBuyer::DoAction(int32_t mode) {
  if (mode == 0) {
    PersManager* characters = PersManager::Instance();
    const IJ last = characters ? characters->GetQueuePlace(PersManager::kLastPlace) : IJ{-1, -1};
    mCarriedGood = 0;
    // A level without places has nowhere to queue.
    if (IsInField(last)) GoTo(TargetCell{last.i, last.j, Shop()}, 0);
    // Has to follow GoTo, as it picks from the path that GoTo has laid.
    ChooseStopCell();
    return;
  }
  if (mode == 1) {
    SetAnimation("drope", kKeepDirection);
    // Lets LeavingStep go on to its "drope" part; without it that step returns early.
    mUseEndAnimation = 1;
    return;
  }
  if (mode == 2) {
    mCarriedGood = 0;
    SetFrameIndexDream(-1);
    mObjBuyCount = 0;
    mNewlyActive = 1;
    SetAnimation("idle1", kLeft);
    BuyerAnglySound();
  }
}

// Picks a random cell for the show from the level stretches of the path. A cell qualifies if the
// cells before and after it are in the same row, so the buyer never stops at a climb. With (3,5),
// (4,5), (5,5), (5,6) only (4,5) qualifies: (5,5) has a neighbour in row 6.
void PersRunBuyer::ChooseStopCell() {
  mStopCells.clear();
  mStopCandidates.clear();
  // Keeps the loop to inner cells that have both neighbours. A path of exactly two cells passes
  // here but yields no candidates.
  if (mPath.size() < 2) {
    Orvik::LogManager::LogAlways("Path is too small!!");
    return;
  }
  for (std::size_t k = 1; k + 1 < mPath.size(); ++k) {
    if (mPath[k - 1].j != mPath[k].j || mPath[k + 1].j != mPath[k].j) continue;
    Orvik::LogManager::LogAlways("value added to queue - %i; %i", mPath[k].i, mPath[k].j);
    mStopCandidates.push_back(mPath[k]);
  }
  if (mStopCandidates.empty()) return;
  Orvik::SeedRandFromClock();
  if (!Stops(mKind)) return;
  mStopCells.push_back(mStopCandidates[static_cast<std::size_t>(Orvik::Rand()) % mStopCandidates.size()]);
}

Orvik::Vector2 PersRunBuyer::GetFingerOffset() const {
  const Kind* k = KindOf(mKind);
  return k ? Orvik::Vector2(k->fingerX, k->fingerY) : Orvik::Vector2();
}

uint32_t PersRunBuyer::FingerFrames() const { return mFinger ? static_cast<uint32_t>(mFinger->mFrames.size()) : 0; }

// Compares by cell, not by pixel, which is how the queue tells that a buyer has reached its place.
bool PersRunBuyer::StandsOn(const IJ& cell) const {
  IJ here;
  GetIJ(here.i, here.j);
  return here == cell;
}

// ---- the state machine ----

bool PersRunBuyer::BeginStop() {
  SetAnimation("walk_idle", kKeepDirection);
  if (!mPath.empty()) mPath.erase(mPath.begin());
  const IJ stop = mStopCells.front();
  mStopCells.clear();
  mSavedSpeed = mSpeed;
  mPaused = 1;
  if (mKind == kPrincess) {
    mSavedDream = GetFrameIndexDream();
    SetFrameIndexDream(kDreamPrincess);
  } else if (mKind == kProfessor) {
    // The monster appears at the stop cell, 32 pixels in from its left edge.
    mMonsterPos = Orvik::Vector2(static_cast<float>(stop.i * kCellWidth + 32),
                                 static_cast<float>(stop.j * kCellHeight + kFieldTop));
  } else if (mKind == kMusician) {
    Orvik::SoundManager::PlayOnce("musician_extra");
  }
  return false;
}

void PersRunBuyer::WalkToArrow(uint8_t kind) {
  EntityManager* entities = Entities();
  Entity* arrow = entities ? entities->GetByKind(kind) : nullptr;
  TargetCell cell;
  // Without its arrow the buyer stays where it is.
  if (arrow && arrow->GetTargetCell(&cell, 0)) GoTo(cell, 0);
}

// The buyer turns back to the entry arrow out of fear. It must free the queue place and the
// counter it holds and be released by the shop, or those behind it would wait for a place nobody
// uses.
void PersRunBuyer::GiveUp() {
  mClimbCount = 1;
  PersManager* characters = PersManager::Instance();
  if (characters) {
    // Only the buyer on its way to the counter holds it.
    if (mQueueIndex == kToCounter) characters->mCounterBusy = 0;
    characters->SetQueuePlaceBusy(mQueueIndex, 0);
  }
  if (EntityShop* shop = Shop()) shop->ReleaseBuyer(static_cast<uint16_t>(mBuyerId));
  WalkToArrow(TE_BUYERS_ENTRY);
  BuyerAnglySound();
  SetFrameIndexDream(kDreamAngry);
  // Off the climb the bubble comes back angry, not with the wish it gave up.
  mClimbSavedDream = kDreamAngry;
  mObjBuyCount = 0;
}

// The heart of the state machine. A pending stop goes first, then the decision to give up, then
// the steps of a show chosen by the name of the ended animation. Those return early; what is left
// falls through to the queue and leaving steps.
bool PersRunBuyer::EndAnimation() {
  mClimbCounted = 0;
  if (!mStopCells.empty() && mPaused == 0 && StandsOn(mStopCells.front())) return BeginStop();
  // The name of the animation that ended, kept here: the steps below start
  // others.
  char endedName[PersAnimatedManager::kNameBytes] = {};
  const std::string_view current = CurrentAnimation();
  const std::size_t length = std::min(current.size(), sizeof endedName - 1);
  std::copy_n(current.data(), length, endedName);
  const std::string_view ended(endedName, length);
  const int32_t dream = GetFrameIndexDream();
  // True when a climb has been counted and the bubble shows a negative code other than angry,
  // which is the case at the end of a feared climb.
  if (mClimbCount > 0 && dream < 0 && dream != kDreamAngry) GiveUp();
  // Ends the princess's show bubble at the first animation end after it began, before the queue
  // logic looks at the buyer.
  if (mKind == kPrincess && GetFrameIndexDream() == kDreamPrincess) SetFrameIndexDream(mSavedDream);
  if (ended == "sleep") {
    mSpeed = kBuyerSpeed;
    return true;
  }
  if (ended == "awake") {
    mSpeed = mSavedSpeed;
    SetAnimation("run", kKeepDirection);
    return true;
  }
  if (ended == "extra") {
    if (mKind == kSleeper) {
      SetAnimation("sleep", kKeepDirection);
      // Starts the sleep clock. Update counts it down and starts "awake", whose end sets him
      // running again.
      mSleepTimer = kSleepTime;
    } else if (mKind == kProfessor) {
      SetAnimation("run", kKeepDirection);
      SetFrameIndexDream(mSavedDream);
    } else {
      mSpeed = mSavedSpeed;
    }
    return true;
  }
  if (ended == "doesnt_awake") {
    mSpeed = kBuyerSpeed;
    SetAnimation("sleep", kKeepDirection);
    return true;
  }
  // The sleeper and the professor go on to "extra"; the other stopping kinds take their speed back
  // and continue through the common steps below.
  if (ended == "walk_idle") {
    if (mKind == kSleeper) {
      SetAnimation("extra", kKeepDirection);
      return true;
    }
    if (mKind == kProfessor) {
      SetAnimation("extra", kKeepDirection);
      // He stops taking clicks: let go of him, and of nothing else the
      // player has chosen.
      if (Level* level = Level::Instance(); level && level->mSelected == this) level->SetSelected(nullptr);
      ResetHover();
      ResetClick();
      if (mMonster) {
        mMonster->SetAnimation("eat_monster");
        mMonster->mState->mPlayTime = 0.0f;
        mMonster->mState->mLastIndex = 0;
      }
      Orvik::SoundManager::PlayOnce("professor_extra");
      // Saved before the bubble is set to -1; the end of "extra" puts it back.
      mSavedDream = GetFrameIndexDream();
      SetFrameIndexDream(-1);
      mSpeed = mSavedSpeed;
      return true;
    }
    mSpeed = mAnimSpeed = mSavedSpeed;
  }
  mPaused = 0;
  QueueStep();
  LeavingStep(ended);
  return true;
}

// Moves an empty-handed buyer bound for the shop one step on. At index 3, standing on place 3, it
// waits if place 2 is occupied; otherwise it walks there, frees 3, takes 2 and its index becomes
// 2.
void PersRunBuyer::QueueStep() {
  Entity* target = mTarget.entity;
  if (mCarriedGood != 0 || !target || target->mTypeCode != TE_SHOP) return;
  PersManager* characters = PersManager::Instance();
  auto* shop = dynamic_cast<EntityShop*>(target);
  if (!characters || !shop) return;
  if (mQueueIndex > 0) {
    if (!StandsOn(characters->GetQueuePlace(static_cast<uint16_t>(mQueueIndex)))) return;
    const IJ ahead = characters->GetQueuePlace(static_cast<uint16_t>(mQueueIndex - 1));
    if (characters->mBuyersQue[static_cast<std::size_t>(mQueueIndex - 1)].occupied) {
      SetAnimation("stand", kKeepDirection);
      return;
    }
    // The flags change only after GoTo has succeeded. Taking the place ahead first would block it
    // for a buyer that can't get there.
    if (!GoTo(TargetCell{ahead.i, ahead.j, shop}, 0)) {
      SetAnimation("stand", kKeepDirection);
      return;
    }
    characters->SetQueuePlaceBusy(mQueueIndex, 0);
    characters->SetQueuePlaceBusy(mQueueIndex - 1, 1);
    --mQueueIndex;
    return;
  }
  if (mQueueIndex == 0) {
    TargetCell counter;
    // The front buyer leaves for the counter only if the shop is idle, has a cell to stand on and
    // no other buyer is on the way. mCounterBusy covers the time between leaving place 0 and
    // finishing at the shop.
    if (shop->mBusy == 0 && shop->GetTargetCell(&counter, 0) && characters->mCounterBusy == 0) {
      characters->mCounterBusy = 1;
      Orvik::LogManager::LogAlways("shop->GetCommand %i,%i", counter.i, counter.j);
      GoTo(counter, 0);
      mNewlyActive = 1;
      mCarriedGood = 0;
      characters->SetQueuePlaceBusy(0, 0);
      mQueueIndex = kToCounter;
    } else {
      SetAnimation("stand", kKeepDirection);
    }
    return;
  }
  if (mQueueIndex == kToCounter) {
    SetAnimation("stand", kKeepDirection);
    TargetCell counter;
    // Reached on animation ends during the walk too, so it waits for the right cell and an idle
    // shop before handing over.
    if (!shop->GetTargetCell(&counter, 0) || !StandsOn(IJ{counter.i, counter.j}) || shop->mBusy != 0) return;
    mClimbCount = 0;
    mNewlyActive = 0;
    Orvik::LogManager::LogAlways("GOOOOOO VOSK %i,%i", counter.i, counter.j);
    // From here QueueStep has no branch for the buyer; the shop takes over through GoVosk.
    mQueueIndex = kHandedOver;
    shop->GoVosk(this, static_cast<uint8_t>(mBuyerId));
  }
}

// Sends the buyer to the exit after "idle1" (angry) or "drope" (served) and frees the counter for
// the next in the queue.
void PersRunBuyer::LeavingStep(std::string_view ended) {
  PersManager* characters = PersManager::Instance();
  if (ended == "idle1") {
    if (characters) characters->mCounterBusy = 0;
    WalkToArrow(TE_BUYERS_EXIT);
    SetFrameIndexDream(kDreamAngry);
  }
  if (!mTarget.entity) {
    SetAnimation("stand", kKeepDirection);
    return;
  }
  if (mUseEndAnimation == 0) return;
  mSpeed = kBuyerSpeed;
  if (ended == "drope") {
    if (characters) characters->mCounterBusy = 0;
    WalkToArrow(TE_BUYERS_EXIT);
    SetFrameIndexDream(-1);
    mAnimSpeed = mSpeed;
    mObjBuyCount = 0;
  }
  SetAnimation("stand", kKeepDirection);
  mUseEndAnimation = 0;
}

// The end of a path. At either arrow the buyer is taken off the field and the count of buyers out
// drops by one, stopping at 0; at the shop it just stands.
void PersRunBuyer::EndPathAnimation(int32_t, int32_t) {
  Entity* target = mTarget.entity;
  if (target && (target->mTypeCode == TE_BUYERS_ENTRY || target->mTypeCode == TE_BUYERS_EXIT)) {
    if (PersManager* characters = PersManager::Instance())
      characters->mBuyersOut = std::max(0, characters->mBuyersOut - 1);
    SetActive(false);
    SetAnimation("stand", kKeepDirection);
    return;
  }
  if (target && target->mTypeCode == TE_SHOP) {
    // "idle1" must play to its end, because that end is what starts the walk to the exit.
    if (CurrentAnimation() == "idle1") return;
    SetAnimation("stand", mQueueIndex == kHandedOver ? kLeft : kKeepDirection);
    return;
  }
  SetAnimation("stand", kKeepDirection);
}

// Waiting in the queue, the buyer looks around now and then. The turn's own end leads back through
// QueueStep, so a free place ahead is noticed then as well.
void PersRunBuyer::Idle(float dt) {
  if (mQueueIndex < 0 || CurrentAnimation() != "stand") return;
  mAnimTime += dt;
  if (mAnimTime <= kTurnWait) return;
  mAnimTime = 0.0f;
  static constexpr const char* kTurns[] = {"turn1", "turn2", "turn3"};
  SetAnimation(kTurns[static_cast<std::size_t>(Orvik::Rand()) % 3], kKeepDirection);
}

// ---- update ----

void PersRunBuyer::UpdatePulse(float dt) {
  if (!mDream) return;
  // Frames 35 to 37 are the codes -3 to -5. After one steady second their opacity follows the
  // absolute sine of the phase; at 4 radians a second a full fade in and out takes about 0.79
  // seconds.
  if (mDreamFrame >= 35 && mDreamFrame <= 37) {
    if (mPulseDelay > 0.0f) {
      mPulseDelay = std::max(0.0f, mPulseDelay - dt);
      return;
    }
    mPulsePhase += 4.0f * dt;
    mDream->SetColour(1.0f, 1.0f, 1.0f, std::fabs(std::sin(mPulsePhase)));
    return;
  }
  // Any other bubble is fully opaque and rearms the delay for the next pulse.
  mPulseDelay = 1.0f;
  mPulsePhase = 0.0f;
  mDream->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

void PersRunBuyer::UpdateProfessor(float dt) {
  if (!mMonster || CurrentAnimation() != "extra") return;
  const uint8_t mirror = mDirection == kRight ? 1 : 0;
  mMonster->mMirror = mirror;
  if (mMonster->mState) mMonster->mState->mMirror = mirror;
  // Its own cycle ends start it again; the monster stays where it eats.
  const Orvik::Vector2 at = mMonsterPos;
  mMonster->Update(dt * mAnimSpeed, kLeft);
  mMonsterPos = at;
  // The effect is added once the animation has passed its set frame; the flag set below keeps
  // later updates from adding it again.
  if (mExtraParticleShown || !mCurAnimated || !mCurAnimated->mState ||
      mCurAnimated->mState->mLastIndex <= kProfessorParticleFrame)
    return;
  const Orvik::Vector2 where = mDirection == kRight ? Orvik::Vector2(mPos.x + 15.0f, mPos.y + 30.0f)
                                                    : Orvik::Vector2(mPos.x - 25.0f, mPos.y + 30.0f);
  if (GameParticleManager* effects = GameParticleManager::Instance()) effects->AddParticleToDQ(NP_PROFESSOR, where);
  mExtraParticleShown = 1;
}

bool PersRunBuyer::Update(float dt) {
  if (mSleepTimer > 0.0f) mSleepTimer -= dt;
  // If the clock runs out during "doesnt_awake", the waking waits until he is back in "sleep". The
  // clock is no longer reduced below zero, so it rests at the small overshoot of the last step.
  if (mSleepTimer <= 0.0f && mSleepTimer != kNotSleeping && CurrentAnimation() == "sleep") {
    SetAnimation("awake", kKeepDirection);
    mSleepTimer = kNotSleeping;
  }
  UpdatePulse(dt);
  if (CurrentAnimation() == "walk_idle") {
    mFingerFrame += kFingerRate * dt;
    const uint32_t frames = FingerFrames();
    // With five frames the counter goes back to 0 on reaching 4. A missing or single-frame sprite
    // keeps it at 0.
    if (frames == 0 || mFingerFrame >= static_cast<float>(frames - 1)) mFingerFrame = 0.0f;
  }
  UpdateProfessor(dt);
  Idle(dt);
  PersRun::Update(dt);
  return false;
}

// ---- drawing ----

void PersRunBuyer::DrawDream() {
  const std::string_view current = CurrentAnimation();
  if (mKind == kProfessor && current == "extra") {
    mDreamHidden = 0;
    return;
  }
  PersRun::DrawDream();
  if (mDreamHidden) return;
  const int32_t dream = GetFrameIndexDream();
  // Numbers belong to real goods, whose codes are positive. Moods such as code -2 have a frame but
  // no count.
  if (dream > 0 && mDreamFrame >= 0) {
    const Orvik::Vector2 at = mDreamPos + Orvik::Vector2(49.0f, 36.0f);
    if (mDreamNum) mDreamNum->DrawFrameAt(at, mObjBuyCount);
    if (mDreamNum1) mDreamNum1->DrawFrameAt(at, static_cast<uint16_t>(std::min<uint32_t>(mWishCount, 0xFFFF)));
  }
  if (current == "walk_idle" && mFinger) {
    IJ here;
    GetIJ(here.i, here.j);
    const Orvik::Vector2 at =
        Orvik::Vector2(static_cast<float>(here.i * kCellWidth), static_cast<float>(here.j * kCellHeight + kFieldTop)) +
        GetFingerOffset();
    mFinger->DrawFrameAt(at, static_cast<uint16_t>(mFingerFrame));
  }
}

void PersRunBuyer::Draw() {
  const std::string_view current = CurrentAnimation();
  if (mCarriedGood != 0 && mCurAnimated && current != "extra") {
    // A negative index means the good has no picture, and the hand is left as it is. Otherwise the
    // picture is put on the bone before the base class draws the figure.
    const int index = GetGoodImageIndex(mCarriedGood);
    if (index >= 0) ApplyCorrection(static_cast<uint32_t>(index + 1), mObjRightBone, mCurAnimated->mMirror,
                                    current == "drope" ? 1 : 0);
  }
  PersRun::Draw();
  if (mMonster && current == "extra") mMonster->DrawBones();
}

// ---- record ----

template <class Stream>
void PersRunBuyer::Record::ReadWrite(Stream& s) {
  mRun.ReadWrite(s);
  if (!mRun.mBase.mPresent) return;
  if (mHasMonster) mMonster.ReadWrite(s);
  auto count = static_cast<uint32_t>(mStopCells.size());
  s.Io(count);
  // Checked before the resize, at 8 bytes a cell, so that a damaged count doesn't size the vector.
  if (!CountFits(s, count, 2 * sizeof(int32_t))) return;
  if constexpr (Stream::kReading) mStopCells.resize(count);
  for (IJ& cell : mStopCells) {
    s.Io(cell.i);
    s.Io(cell.j);
  }
  s.Io(mBuyerId);
  s.Io(mSavedDream);
  s.Io(mQueueIndex);
  s.Io(mSavedSpeed);
  s.Io(mFingerFrame);
  s.Io(mWishCount);
  s.Io(mClimbFear);
  s.Io(mClimbCount);
  s.Io(mClimbCounted);
  s.Io(mClimbSavedDream);
  s.Io(mExtraParticleShown);
  s.Io(mSleepTimer);
}

// The template's body is in this source, so both stream types are instantiated here for use
// elsewhere.
template void PersRunBuyer::Record::ReadWrite(Orvik::BinaryReader&);
template void PersRunBuyer::Record::ReadWrite(Orvik::BinaryWriter&);

void PersRunBuyer::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersRunBuyer::Load(Orvik::BinaryReader& file) {
  Record record;
  // The record has to know before reading which optional parts to expect; this is taken from the
  // live buyer, not from the file.
  record.mRun.mBase.mPresent = mCurAnimated != nullptr;
  record.mHasMonster = mMonster != nullptr;
  LoadRecord(*this, file, record);
}

PersRunBuyer::Record PersRunBuyer::MakeRecord() const {
  Record r;
  r.mRun = PersRun::MakeRecord();
  r.mHasMonster = mMonster != nullptr;
  if (mMonster) r.mMonster = mMonster->MakeRecord();
  r.mStopCells = mStopCells;
  r.mBuyerId = mBuyerId;
  r.mSavedDream = mSavedDream;
  r.mQueueIndex = mQueueIndex;
  r.mSavedSpeed = mSavedSpeed;
  r.mFingerFrame = mFingerFrame;
  r.mWishCount = mWishCount;
  r.mClimbFear = mClimbFear;
  r.mClimbCount = mClimbCount;
  r.mClimbCounted = mClimbCounted;
  r.mClimbSavedDream = mClimbSavedDream;
  r.mExtraParticleShown = mExtraParticleShown;
  r.mSleepTimer = mSleepTimer;
  return r;
}

// Checks a loaded record against this buyer before it is applied. Id, wish count and fear come
// from the buyer's setup, so they must match and ApplyRecord does not copy them.
bool PersRunBuyer::FitsRecord(const Record& r) const {
  if (!r.mRun.mBase.mPresent) return true;
  if (!PersRun::FitsRecord(r.mRun)) return false;
  if (mMonster && !mMonster->FitsRecord(r.mMonster)) return false;
  if (r.mStopCells.size() > 1) return false;
  for (const IJ& cell : r.mStopCells)
    if (!IsInField(cell)) return false;
  if (r.mBuyerId != mBuyerId || r.mWishCount != mWishCount || r.mClimbFear != mClimbFear) return false;
  if (r.mSavedDream != 0 && !IsDreamCode(r.mSavedDream)) return false;
  if (r.mClimbSavedDream != -1 && !IsDreamCode(r.mClimbSavedDream)) return false;
  const PersManager* characters = PersManager::Instance();
  const auto places = characters ? static_cast<int32_t>(characters->mBuyersQue.size()) : 0;
  // Without a manager there are no places, so just the negative states pass.
  if (r.mQueueIndex < kHandedOver || r.mQueueIndex > places - 1) return false;
  if (!IsFinite(r.mSavedSpeed) || r.mSavedSpeed <= 0.0f) return false;
  const uint32_t fingers = FingerFrames();
  const float lastFinger = fingers > 1 ? static_cast<float>(fingers - 1) : 0.0f;
  // Follows the wrap in Update: with five frames the value must stay below 4, and with one or none
  // it must be 0.
  if (!IsFinite(r.mFingerFrame) || r.mFingerFrame < 0.0f || (r.mFingerFrame > 0.0f && r.mFingerFrame >= lastFinger))
    return false;
  if (r.mClimbCount > kMaxClimbCount || r.mClimbCounted > 1 || r.mExtraParticleShown > 1) return false;
  if (!IsFinite(r.mSleepTimer)) return false;
  // Slightly negative values are valid, as the last step of the countdown can overshoot zero.
  return r.mSleepTimer == kNotSleeping || (r.mSleepTimer >= -1.0f && r.mSleepTimer <= kSleepTime);
}

void PersRunBuyer::ApplyRecord(const Record& r) {
  if (!r.mRun.mBase.mPresent) return;
  PersRun::ApplyRecord(r.mRun);
  if (mMonster) {
    mMonster->ApplyRecord(r.mMonster);
    // The monster's mirroring is worked out again from the direction, so the base record has to be
    // applied first.
    mMonster->mMirror = mDirection == kRight ? 1 : 0;
    if (mMonster->mState) mMonster->mState->mMirror = mMonster->mMirror;
  }
  mStopCells = r.mStopCells;
  mSavedDream = r.mSavedDream;
  mQueueIndex = r.mQueueIndex;
  mSavedSpeed = r.mSavedSpeed;
  mFingerFrame = r.mFingerFrame;
  mClimbCount = r.mClimbCount;
  mClimbCounted = r.mClimbCounted;
  mClimbSavedDream = r.mClimbSavedDream;
  mExtraParticleShown = r.mExtraParticleShown;
  mSleepTimer = r.mSleepTimer;
}

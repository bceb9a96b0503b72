/*
 * Runs the well, which winds up ordered buckets of water for a worker to fetch. Panel clicks add
 * paid orders to the queue, Update advances mProgress while an order waits, and Draw turns that
 * progress into frames for the well and its pail. TakeOrder moves the front order into mBucket and
 * marks the well busy; Release ends that state and resets the winding. Thieves and cancelled
 * orders go through RemoveOrder instead. The upgrade level decides which bucket sizes can be
 * ordered and how long the queue may be.
 */
#include "game/entity/EntityWaterwell.h"

#include <algorithm>
#include <cmath>

#include "engine/app/InputManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/log/LogManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/SpriteManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Array.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityTaskManager.h"
#include "game/entity/FarmPanel.h"
#include "game/entity/HintPlacement.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameParticleManager.h"
#include "game/game/HudPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"

namespace {

// The buckets' pictures on the order buttons.
constexpr uint16_t kFirstBucketIcon = 6;
constexpr int32_t kPanelIcon = 59;
constexpr int kWindingSequence = 33;
constexpr int kPailSequence = 36;
constexpr uint8_t kFirstBucketTask = 42;  // the order price index of good 126
constexpr const char* kTaskButtons[] = {"WAT_TASK1", "WAT_TASK2", "WAT_TASK3"};
// Where the well's picture stands from its cell, by level.
constexpr float kWellAt[EntityWaterwell::kLevels][2] = {{-16, -69}, {-4, -76}, {-16, -79}};

int FrameAt(int sequence, float progress) {
  Orvik::Array<uint8_t>* frames = GetFrameSequence(sequence);
  if (!frames || frames->GetUsed() == 0 || !std::isfinite(progress)) return 0;
  const int index = std::clamp(static_cast<int>(progress), 0, frames->GetUsed() - 1);
  return std::max((*frames)[index] - 1, 0);
}

void DrawGlowing(Orvik::AnimatedSprite& sprite, uint16_t frame, int x, int y, bool glow) {
  sprite.DrawFrame(frame, x, y);
  if (!glow) return;
  // The sprite's own blend mode is kept and restored, so the glow does not leak into its next
  // draw.
  const int32_t blend = sprite.mRenderData.mBlendMode;
  sprite.mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
  sprite.DrawFrame(frame, x, y);
  sprite.mRenderData.mBlendMode = blend;
}

}  // namespace

EntityWaterwell::EntityWaterwell() : mHintArrow(new AniMeshContainer()) {
  SetType(TE_WATERWELL);
  // The queue manager has to exist before the well is built, or this queue is not registered here
  // for drawing and clicks.
  if (EntityTaskManager* queues = EntityTaskManager::Instance()) queues->Register(this);
}

EntityWaterwell::~EntityWaterwell() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    // The lists are walked by reference so that the members themselves become null, not copies of
    // them.
    for (auto* list : {&mWellSprites, &mPailSprites})
      for (Orvik::AnimatedSprite*& sprite : *list) {
        if (sprite) sprites->DeleteSprite(sprite);
        sprite = nullptr;
      }
  }
  DeleteAniMeshContainer(&mHintArrow);
}

void EntityWaterwell::Load() {
  if (mHintArrow) LoadHintArrow(&mHintArrow);
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    for (int n = 0; n < kLevels; ++n) {
      // Script names count from 1: level 0 uses Waterwell1 and Pail01.
      mWellSprites[n] = sprites->CreateAnimatedSpriteFromScript("Waterwell.lua", "Waterwell" + std::to_string(n + 1));
      mPailSprites[n] = sprites->CreateAnimatedSpriteFromScript("Waterwell.lua", "Pail0" + std::to_string(n + 1));
    }
  if (Level* level = Level::Instance())
    if (level->mEntityManager) level->mEntityManager->mHintArrowList.push_back(this);
}

void EntityWaterwell::Start() {
  TakeCost(mTypeCode);
  mUpgrade = 0;
  // Set before the free buckets are ordered, since AddOrder refuses a good once the queue has
  // reached mCapacity.
  mCapacity = 3;
  // The money for the free buckets first, so that ordering them leaves the
  // level's money as it was.
  const TableCost* costs = TableCost::Instance();
  const int32_t price = costs ? costs->GetTaskCost(kFirstBucketTask) : 0;
  if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddMoney(price * kStartBuckets);
  for (uint8_t k = 0; k < kStartBuckets; ++k) AddOrder(kWater1);
  // The icon row and the click box are worked out from mPos here and do not follow it by
  // themselves. A well at (200, 300) gets its icons at (178, 318) and a box from (180, 220) to
  // (298, 345).
  mIconPos = Orvik::Vector2(mPos.x - 22.0f, mPos.y + 18.0f);
  mRect = Orvik::Rect(mPos.x - 20.0f, mPos.y - 80.0f, mPos.x + 98.0f, mPos.y + 45.0f);
}

bool EntityWaterwell::Update(Real eltime) {
  const auto dt = static_cast<float>(eltime);
  // Winding needs a waiting order. It stops at kWound and stays there until a reset, which also
  // keeps the value within the range FitsRecord accepts.
  if (mOrders.empty())
    UpdateHintArrow(&mHintArrow, dt);
  else
    mProgress = std::min(mProgress + kWindRate * dt, kWound);
  return true;
}

bool EntityWaterwell::Upgrade() {
  if (!Entity::Upgrade()) return false;
  GameParticleManager* effects = GameParticleManager::Instance();
  // A missing effect is logged and does not hold back the extra queue slot.
  if (!effects || !effects->AddParticleToDQ(NP_WATERWELL_UPGRADE, Orvik::Vector2(mPos.x - 10.0f, mPos.y + 15.0f)))
    Orvik::LogManager::LogAlways("! Error in GameParticleManager::AddParticleToDQ");
  ++mCapacity;
  return true;
}

bool EntityWaterwell::NothingToSteal(uint8_t, int32_t, int32_t) { return mOrders.empty(); }

bool EntityWaterwell::Steal(uint8_t, int32_t, int32_t) {
  // An empty queue also answers true, with nothing changed.
  if (mOrders.empty()) return true;
  Level* level = Level::Instance();
  EntityManager* manager = level ? level->mEntityManager : nullptr;
  if (manager && manager->mStealingPS)
    if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance())
      particles->AddToQueue(manager->mParticles, *manager->mStealingPS)->SetPosition(mPos);
  // Reset here because RemoveOrder clears the progress only when the queue becomes empty; with
  // more orders waiting, the next one must start from zero.
  mProgress = 0.0f;
  mBusy = 0;
  Orvik::SoundManager::PlayOnce("Stealing");
  RemoveOrder(0, false);
  return true;
}

bool EntityWaterwell::RemoveOrder(uint8_t index, bool refund) {
  if (!EntityTask::RemoveOrder(index, refund)) return false;
  // Tested after the base has erased the order. While others remain the winding is kept, so
  // cancelling the front order passes its progress on to the next.
  if (mOrders.empty()) mProgress = 0.0f;
  return true;
}

bool EntityWaterwell::TakeOrder() {
  if (mOrders.empty()) return false;
  mBusy = 1;
  // Must be read before the erase. It turns the good into a pail index, kWater1 + 1 giving 1, and
  // the clamp keeps that inside the pail arrays.
  mBucket = static_cast<uint8_t>(std::clamp<int>(mOrders[0] - kWater1, 0, kLevels - 1));
  // Taken, not cancelled: no refund, and the winding stays where it is.
  mOrders.erase(mOrders.begin());
  // From here PailIndex relies on mBusy and mBucket, as the bucket is no longer in the queue.
  return true;
}

void EntityWaterwell::Release() {
  mBusy = 0;
  mProgress = 0.0f;
}

int EntityWaterwell::PailIndex() const {
  // The taken bucket goes before the front order, so the pail does not change its size while the
  // well is busy. Without either, -1 means no pail is drawn.
  if (mBusy) return mBucket;
  if (mOrders.empty()) return -1;
  return std::clamp<int>(mOrders[0] - kWater1, 0, kLevels - 1);
}

void EntityWaterwell::Draw() {
  const int level = std::min<int>(mUpgrade, kLevels - 1);
  const int pail = PailIndex();
  // The pail is drawn first, so the well covers it where they overlap. A level 1 well winding a
  // kWater3 bucket uses sequence 33 + 1 = 34 for itself and 36 + 2 = 38 for the pail.
  if (pail >= 0 && mPailSprites[pail])
    mPailSprites[pail]->DrawFrame(static_cast<uint16_t>(FrameAt(kPailSequence + pail, mProgress)),
                                  static_cast<int>(mPos.x + 31.0f), static_cast<int>(mPos.y - 22.0f));
  if (Orvik::AnimatedSprite* well = mWellSprites[level])
    DrawGlowing(*well, static_cast<uint16_t>(FrameAt(kWindingSequence + level, mProgress)),
                static_cast<int>(mPos.x + kWellAt[level][0]), static_cast<int>(mPos.y + kWellAt[level][1]),
                mHover != -1 || mClicked != -1);
}

void EntityWaterwell::DrawHintArrow() {
  if (!mOrders.empty()) return;
  // Selected, at the first bucket button; else over the well.
  ::DrawHintArrow(&mHintArrow, mClicked >= 0 ? HintPlacement::kFirstPanelButton
                                             : HintPlacement::ArrowTipFor(mPos + Orvik::Vector2(-113.0f, -256.0f)));
}

void EntityWaterwell::ChangeGui() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  if (!panel) return;
  panel->SetCurrentByType(mTypeCode);
  panel->mTabOwner = nullptr;
  panel->mUpgradeLevel = mUpgrade;
  panel->mUpgradeCount = kLevels;
  panel->mPanelParam = kPanelIcon + mUpgrade;
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  // Without level data the money counts as 0.
  const int64_t money = task ? task->mMoney : 0;
  for (int i = 0; i < kLevels; ++i) {
    Orvik::GuiButton* button = FarmPanel::Button(kTaskButtons[i]);
    if (!button) continue;
    // Level 0 offers the first bucket size, and each further level unlocks one more.
    if (i <= mUpgrade)
      FarmPanel::ShowOrderButton(*button, static_cast<uint16_t>(kFirstBucketIcon + i),
                                 GetPrice(static_cast<uint8_t>(kWater1 + i)), money);
    else
      FarmPanel::LockOrderButton(*button);
  }
  if (Orvik::GuiButton* upgrade = FarmPanel::Button("WAT_UPGRADE"))
    SetUpgradeButton(*this, mCost.GetValue(mUpgrade), *upgrade);
}

void EntityWaterwell::OnPanelButton() {
  if (const Orvik::GuiElement* element = FarmPanel::Message()) OnPanelElement(element->mName);
}

// True means the name belongs to the well, even when the purchase was refused; the panel is
// refreshed either way.
bool EntityWaterwell::OnPanelElement(const std::string& name) {
  if (name == "WAT_UPGRADE") {
    LevelTaskInfo* task = LevelTaskInfo::Instance();
    // Priced at the current level; nothing is paid for a step not open yet.
    const bool open = mUpgrade + 1 <= mCost.mBoughtStep && mUpgrade < mCost.mLastStep && mUpgrade + 1 < kLevels;
    // Whether the step is open is tested before Spend, so a refused upgrade takes no money. From
    // level 1 it needs mBoughtStep of at least 2 and mLastStep above 1.
    if (open && task && task->Spend(mCost.GetValue(mUpgrade))) {
      Upgrade();
      // Derived from the level, so it holds whatever the count was before: level 1 allows 4 orders
      // and level 2 allows 5.
      mCapacity = static_cast<uint8_t>(mUpgrade + 3);
    }
  } else if (name == "WAT_TASK1" || name == "WAT_TASK2" || name == "WAT_TASK3") {
    // The last character selects the size: WAT_TASK3 gives '3' - '1' = 2.
    const auto size = static_cast<uint8_t>(name.back() - '1');
    // The level is checked before AddOrder can take money. The sound plays just for an order that
    // enters an empty queue.
    if (size <= mUpgrade && AddOrder(static_cast<uint8_t>(kWater1 + size)) && mOrders.size() == 1)
      Orvik::SoundManager::PlayOnce("WaterWellTask");
  } else {
    return false;
  }
  ChangeGui();
  return true;
}

bool EntityWaterwell::HitTest(const Orvik::Vector2& point) {
  if (!mRect.Contains(point.x, point.y)) return false;
  mHover = 1;
  if (HintManager* hints = _GetLevelShell().GetHintManager())
    hints->Show("WaterwellHint", 1,
                Orvik::Vector2((mRect.left + mRect.right) / 2.0f, (mRect.top + mRect.bottom) / 2.0f));
  return true;
}

bool EntityWaterwell::OnClick() {
  if (!IsClickAccepted()) return false;
  ChangeGui();
  mClicked = 1;
  Orvik::SoundManager::PlayOnce("WaterWell");
  ChangeGui();
  return true;
}

// ---- record ----

template <class Stream>
void EntityWaterwell::Record::ReadWrite(Stream& s) {
  // The same function serves reading and writing, so this order of fields is the saved layout.
  // Moving or inserting one shifts the values after it in existing saves.
  mBase.ReadWrite(s);
  s.Io(mBusy);
  s.Io(mBucket);
  s.Io(mProgress);
  s.Io(mReserved);
}

void EntityWaterwell::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void EntityWaterwell::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

EntityWaterwell::Record EntityWaterwell::MakeRecord() const {
  // Filled by position, so the values must keep the order of Record's members.
  return Record{Entity::MakeRecord(), mBusy, mBucket, mProgress, mReserved};
}

bool EntityWaterwell::FitsRecord(const Record& r) const {
  bool buckets = true;
  // One order outside the three water goods rejects the whole record.
  for (uint8_t good : r.mBase.mOrders) buckets = buckets && good >= kWater1 && good <= kWater3;
  // PailIndex returns mBucket without a clamp, so this bound is what keeps a loaded value inside
  // mPailSprites.
  return Entity::FitsRecord(r.mBase) && buckets && r.mBase.mUpgrade < kLevels && r.mBusy <= 1 &&
         r.mBucket < kLevels && std::isfinite(r.mProgress) && r.mProgress >= 0.0f && r.mProgress <= kWound;
}

// Copies without checking, so the record must have passed FitsRecord first.
void EntityWaterwell::ApplyRecord(const Record& record) {
  Entity::ApplyRecord(record.mBase);
  mBusy = record.mBusy;
  mBucket = record.mBucket;
  mProgress = record.mProgress;
  mReserved = record.mReserved;
}

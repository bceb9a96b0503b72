/*
 * Moves, draws, pays and saves the money bags in one list, where a bag's speed doubles as its
 * state: any value but kLying is flight, and kLying starts the opening frames and then the lying
 * time. Update carries a bag along that path. The mouse works through marks on the bags:
 * ResetHover clears them, HitTest sets them, and Draw and OnClick read them. FitsRecord holds a
 * loaded record to the same path, so a change to the motion must be matched there.
 */
#include "game/pers/ThiefBagList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/InputManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/SpriteManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Array.h"
#include "game/game/FieldGrid.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameField.h"
#include "game/game/GameParticleManager.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/MoneyAnimation.h"
#include "game/records/AchievementSystem.h"
#include "game/records/SaveLoadManager.h"
#include "game/util/GameFlags.h"

namespace {

constexpr uint32_t kBlastEffect = 6;  // "bagblast"
constexpr uint32_t kAirAchievement = 11;
constexpr float kTextDrop = 35.0f;
constexpr float kBonusDelay = 0.2f;
constexpr float kBonusLeft = 5.0f;
const Orvik::Colour kBonusColour{1.0f, 0.796f, 0.4f, 1.0f};
// One hovered byte and five floats, 21 bytes in all; it must follow the fields that ReadWrite
// streams.
constexpr std::size_t kBagBytes = 1 + 5 * sizeof(float);
// A saved bag lies within a screen of the field on every side.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kFieldBottom = kFieldTop + kFieldRows * kCellHeight;

GameField* LevelField() {
  Level* level = Level::Instance();
  return level ? level->mField : nullptr;
}

}  // namespace

ThiefBagList::ThiefBagList() {
  SetType(kType);
  mSelectable = 1;
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
  mField = LevelField();
}

ThiefBagList::~ThiefBagList() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    if (mBagSprite) sprites->DeleteSprite(mBagSprite);
}

void ThiefBagList::Load() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance(); sprites && !mBagSprite)
    mBagSprite = sprites->CreateAnimatedSpriteFromScript("thieflist.lua", "ThiefBag");
  if (Orvik::Array<uint8_t>* opening = GetFrameSequence(kOpening); opening && opening->GetUsed() > 0)
    mLastFrame = opening->GetUsed() - 1;
}

void ThiefBagList::AddBag(const Orvik::Vector2& position) {
  Bag bag;
  // Half of the 60-wide click box is taken off, so the position is the middle of the bag across;
  // Pay adds the 30 back to x for its effect.
  bag.x = position.x - 30.0f;
  bag.y = position.y - 30.0f;
  mBags.push_back(bag);
}

bool ThiefBagList::Update(Real eltime) {
  const float dt = static_cast<float>(eltime);
  if (!mField) mField = LevelField();
  const auto last = static_cast<float>(mLastFrame);
  for (auto it = mBags.begin(); it != mBags.end();) {
    Bag& bag = *it;
    if (bag.Lying()) {
      bag.frame += kOpeningRate * dt;
      // With a last frame of 12 the opening takes about 0.6 s at 20 frames a second. Lying time
      // grows only past that, and frame is set back to exactly last, which FitsRecord relies on.
      if (bag.frame > last) {
        bag.frame = last;
        bag.lyingTime += dt;
        if (bag.lyingTime > kLyingSeconds) {
          it = mBags.erase(it);
          continue;
        }
      }
      ++it;
      continue;
    }
    bag.speed += kGravity * dt;
    // Only falling meets the cap, as a rising step is negative. Landing is tested once an update,
    // at the cell where the foot ends up, so a longer step could jump over a floor.
    bag.y += std::min(bag.speed * dt, kLongestFall);
    // A rising bag passes up through floors: landing is looked for only once gravity has used up
    // the jump, after about 0.47 s (420 / 900).
    if (bag.speed >= 0.0f) {
      const auto column = static_cast<int>(std::trunc(bag.x / kCellWidth));
      const auto row = static_cast<int>(std::trunc((bag.y + kFoot - kFieldTop) / kCellHeight));
      const int floor = mField ? mField->GetFloorType(column, row) : 0;
      if (floor >= 1 && floor <= 3) {
        bag.y = static_cast<float>(row * kCellHeight + kFieldTop) - kFoot;
        bag.speed = kLying;
      } else if (bag.y + kFoot >= kFieldBottom) {
        // Nothing below to land on: it could never be paid or go.
        it = mBags.erase(it);
        continue;
      }
    }
    ++it;
  }
  return true;
}

uint16_t ThiefBagList::SpriteFrame(const Bag& bag) const {
  const auto index = static_cast<int>(std::max(0.0f, bag.frame));
  Orvik::Array<uint8_t>* opening = GetFrameSequence(kOpening);
  if (!opening || opening->GetUsed() == 0) return static_cast<uint16_t>(index);
  // Sequence entries count sprite frames from 1: a bag frame of 3.7 reads entry 3, and a 5 there
  // draws sprite frame 4. An entry of 0 also draws frame 0.
  const int entry = (*opening)[std::min(index, opening->GetUsed() - 1)];
  return static_cast<uint16_t>(std::max(entry - 1, 0));
}

void ThiefBagList::Draw() {
  if (!mBagSprite || mBagSprite->mFrames.empty()) return;
  const auto lastSprite = static_cast<uint16_t>(mBagSprite->mFrames.size() - 1);
  for (const Bag& bag : mBags) {
    float alpha = 1.0f;
    // The sine repeats about every 0.31 s; multiplied by 10 and clamped, it becomes a nearly hard
    // switch between opaque and invisible.
    if (bag.lyingTime > kBlinkAfter) alpha = std::clamp(10.0f * std::sin(20.0f * bag.lyingTime), 0.0f, 1.0f);
    mBagSprite->SetColour(1.0f, 1.0f, 1.0f, alpha);
    const uint16_t frame = std::min(SpriteFrame(bag), lastSprite);
    const auto x = static_cast<int>(bag.x);
    const auto y = static_cast<int>(bag.y);
    mBagSprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
    mBagSprite->DrawFrame(frame, x, y);
    if (bag.hovered) {
      mBagSprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
      mBagSprite->DrawFrame(frame, x, y);
    }
  }
  mBagSprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
  mBagSprite->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

void ThiefBagList::ResetHover() {
  Clickable::ResetHover();
  for (Bag& bag : mBags) bag.hovered = 0;
}

bool ThiefBagList::HitTest(const Orvik::Vector2& point) {
  for (Bag& bag : mBags) {
    // A rising bag cannot be marked. Lying needs its own test because kLying is negative and would
    // look like rising.
    if (!(bag.speed > 0.0f || bag.Lying())) continue;
    // A bag at (100, 200) takes points from x 100 to 160 and y 222 to 264. The loop goes on after
    // a hit, so overlapping bags are all marked.
    if (point.x >= bag.x && point.x <= bag.x + kWidth && point.y >= bag.y + kTop && point.y <= bag.y + kBottom)
      bag.hovered = 1;
  }
  return false;
}

bool ThiefBagList::OnClick() {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  // Holding the button down pays nothing more: the press counts only when the button was up just
  // before.
  const bool freshPress = input && input->mLeftButton != 0 && input->mPrevLeftButton == 0;
  if (!freshPress || gClickLocked || gGamePaused) return false;
  for (auto it = mBags.begin(); it != mBags.end();) {
    if (!it->hovered) {
      ++it;
      continue;
    }
    Pay(*it);
    it = mBags.erase(it);
    Orvik::SoundManager::PlayOnce("Money");
  }
  return false;
}

void ThiefBagList::Pay(const Bag& bag) {
  const bool inAir = !bag.Lying();
  const int32_t amount = inAir ? kAirMoney : kFloorMoney;
  if (inAir)
    if (AchievementSystem* achievements = AchievementSystem::Instance())
      achievements->AddProgress(kAirAchievement, 1);
  // A sum past the top is not kept; the rest happens all the same.
  if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddMoney(amount);
  if (GameParticleManager* effects = GameParticleManager::Instance())
    effects->AddParticleToDQ(kBlastEffect, Orvik::Vector2(bag.x + 30.0f, bag.y + kTextDrop));
  Level* level = Level::Instance();
  MoneyAnimation* coins = level ? level->mMoneyAnimation : nullptr;
  if (!coins) return;
  coins->Add(std::to_string(kFloorMoney), 0.0f, bag.x, bag.y + kTextDrop, Orvik::Colour{1.0f, 1.0f, 1.0f, 1.0f});
  // A bag paid in the air shows 50 and, after kBonusDelay, a separate "+25"; together they make
  // the 75 added above.
  if (inAir)
    coins->Add("+" + std::to_string(kAirMoney - kFloorMoney), kBonusDelay, bag.x - kBonusLeft, bag.y + kTextDrop,
               kBonusColour);
}

// ---- record ----

template <class Stream>
void ThiefBagList::Record::ReadWrite(Stream& s) {
  auto count = static_cast<uint32_t>(mBags.size());
  s.Io(count);
  // The count is tested before the resize, so a damaged one cannot ask for a huge list.
  if (!CountFits(s, count, kBagBytes)) return;
  if constexpr (Stream::kReading) mBags.resize(count);
  for (Bag& bag : mBags) {
    s.Io(bag.hovered);
    s.Io(bag.speed);
    s.Io(bag.x);
    s.Io(bag.y);
    s.Io(bag.frame);
    s.Io(bag.lyingTime);
  }
}

template void ThiefBagList::Record::ReadWrite(Orvik::BinaryReader&);
template void ThiefBagList::Record::ReadWrite(Orvik::BinaryWriter&);

void ThiefBagList::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void ThiefBagList::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

ThiefBagList::Record ThiefBagList::MakeRecord() const { return Record{mBags}; }

bool ThiefBagList::FitsRecord(const Record& r) const {
  const auto last = static_cast<float>(mLastFrame);
  for (const Bag& bag : r.mBags) {
    if (bag.hovered > 1 || !std::isfinite(bag.speed)) return false;
    // Gravity only adds to the speed, so no bag in flight has one below its starting -420; kLying
    // is far below that and is let through first.
    if (!bag.Lying() && bag.speed < kJumpSpeed) return false;
    if (!std::isfinite(bag.x) || bag.x < -kScreenWidth || bag.x > 2.0f * kScreenWidth) return false;
    if (!std::isfinite(bag.y) || bag.y < kFieldTop - kScreenHeight || bag.y > kFieldBottom + kScreenHeight)
      return false;
    if (!std::isfinite(bag.frame) || bag.frame < 0.0f || bag.frame > last) return false;
    if (bag.frame > 0.0f && !bag.Lying()) return false;
    if (!std::isfinite(bag.lyingTime) || bag.lyingTime < 0.0f || bag.lyingTime > kLyingSeconds) return false;
    // The exact comparison holds because Update sets frame to last in the same step that adds
    // lying time.
    if (bag.lyingTime > 0.0f && bag.frame != last) return false;
  }
  return true;
}

void ThiefBagList::ApplyRecord(const Record& r) { mBags = r.mBags; }

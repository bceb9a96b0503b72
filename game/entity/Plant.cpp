/*
 * Grows, draws, harvests and saves the crop of one bed. SetType starts a crop with a delay during
 * which DrawSeeds shows the sown seeds; Update runs the delay down once there are portions, and at
 * zero Draw takes over and growth begins. Growth moves float positions along the tables from
 * GetFrameSequence and stops at their last indices. Harvest takes one portion at a time, and the
 * emptied plant returns to kNone, at once or after its withering or cutting animation. Records are
 * checked against the same last indices before they are applied.
 */
#include "game/entity/Plant.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/log/LogManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/util/Array.h"
#include "engine/util/Colour.h"
#include "game/game/FrameSequences.h"

namespace {

// Draw picks sprites by fixed index, so the order matters: 0 to 2 carrots, 3 tomato, 4 to 6 potato
// tops, 7 the tuber, 8 the sunflower stem, 9 to 11 its heads, 12 to 14 wheat.
constexpr const char* kSpriteNames[Plant::kSprites] = {
    "CarrotCenter", "CarrotRight", "CarrotLeft",  "Tomato",     "PotatoesCenter",
    "PotatoesRight", "PotatoesLeft", "PotatoesD", "SunflowerM", "SunflowerF1",
    "SunflowerF3",  "SunflowerF2", "WheatCenter", "WheatRight", "WheatLeft"};

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kShakeFall = 0.3f;
// A whole number, so taking a full turn off mSway shifts the sine by 50 whole turns and the shake
// does not jump.
constexpr float kSwaySpeed = 50.0f;
constexpr float kPivotY = -49.0f;
// Potato units show their tuber once they are this far on.
constexpr float kTuberStart = 40.0f;

// Sequence and last-index list numbers of the frame tables, by crop.
constexpr int kCarrotUnits[] = {1, 3, 2};
// Entries in the last-index lists: 0 to 2 are the units, or for the tomato the portions 1 to 3.
// Entry 3 is the tomato's wither and the potato's tuber; the sunflower has its stem at 0, heads at
// 1 to 3 and wither at 4; wheat has its cuts at 3 to 5.
constexpr int kCarrotLast = 25;
constexpr int kTomatoGrowth[] = {4, 5, 6};  // by portions 1..3
constexpr int kTomatoWither = 7;
constexpr int kTomatoRipe = 8;
constexpr int kTomatoLast = 26;
constexpr int kPotatoUnits[] = {9, 10, 11};
constexpr int kPotatoTuber = 12;
constexpr int kPotatoLast = 27;
constexpr int kSunflowerStem = 13;
constexpr int kSunflowerHeads[] = {14, 15, 16};
constexpr int kSunflowerWither = 17;
constexpr int kSunflowerRipe = 18;
constexpr int kSunflowerOffsets[] = {30, 31, 32};
constexpr int kSunflowerLast = 28;
constexpr int kWheatUnits[] = {19, 20, 21};
constexpr int kWheatCuts[] = {22, 23, 24};
constexpr int kWheatLast = 29;

// Where each unit stands from the bed's position.
constexpr float kCarrotAt[3][2] = {{-5, 5}, {15, 10}, {-8, 15}};
constexpr float kPotatoAt[3][2] = {{-5, -5}, {6, 6}, {-12, 8}};
constexpr float kTuberDy[3] = {28, 28, 29};
constexpr float kWheatAt[3][2] = {{-5, -20}, {10, 4}, {-25, -4}};

// The lowest start SetType gives; a saved value below it is no plant's.
constexpr float kLowestStart = -84.0f;

// A full plant reads entry 0 and each portion taken moves one entry on, so with one of
// kMaxPortions gone it reads entry 1. The tables count frames from 1, hence the subtraction.
int RipeFrame(int table, uint8_t portions) {
  Orvik::Array<uint8_t>* frames = GetFrameSequence(table);
  const int index = Plant::kMaxPortions - std::min<int>(portions, Plant::kMaxPortions);
  if (!frames || index >= frames->GetUsed()) return 0;
  return (*frames)[index] - 1;
}

// Turns the -1 of no frame into frame 0, since a cast to unsigned would make it 65535.
uint16_t SafeFrame(int frame) { return static_cast<uint16_t>(std::max(frame, 0)); }

}  // namespace

Plant::Plant() = default;

Plant::~Plant() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!sprites) return;
  for (Orvik::AnimatedSprite*& sprite : mSprites) {
    if (sprite) sprites->DeleteSprite(sprite);
    sprite = nullptr;
  }
  if (mSeeds) sprites->DeleteSprite(mSeeds);
  mSeeds = nullptr;
}

// Progress is cut to a whole index and held at the last entry: 3.7 reads entry 3. Negative
// progress gives -1, meaning not visible yet; without that test -0.5 would be cut to 0 and show
// the first frame early.
int Plant::SequenceFrame(int sequence, float progress) {
  Orvik::Array<uint8_t>* frames = GetFrameSequence(sequence);
  if (!frames || frames->GetUsed() == 0 || !std::isfinite(progress) || progress < 0.0f) return -1;
  const int index = std::min(static_cast<int>(progress), frames->GetUsed() - 1);
  return (*frames)[index] - 1;
}

float Plant::LastIndex(int list, int entry) {
  Orvik::Array<float>* last = GetLastIndexList(list);
  if (!last || entry < 0 || entry >= last->GetUsed()) return 0.0f;
  return (*last)[entry];
}

void Plant::Load() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!sprites) return;
  for (int k = 0; k < kSprites; ++k) mSprites[k] = sprites->CreateAnimatedSpriteFromScript("Plants.lua", kSpriteNames[k]);
  mSeeds = sprites->CreateAnimatedSpriteFromScript("Seeds.lua", "Seeds");
  mProgress.fill(0.0f);
  mProgress2.fill(0.0f);
}

// Negative starts stagger the units: at -42 the second potato or wheat unit needs 42 frames of
// growth before it shows, the third 84. kNone takes the default branch too and so ends in
// kWheatGrowing, which FitsCrop accepts. mSown is cleared just for kNone.
void Plant::SetType(uint8_t kind) {
  mDelay = kStartDelay;
  Clickable::SetType(kind);
  mShake = 0.0f;
  mPortions = 0;
  mState = kGrowing;
  if (kind == kNone) mSown = 0;
  switch (kind) {
    case kCarrot:
      mProgress = {0.0f, -2.0f, -4.0f};
      break;
    case kTomato:
      mProgress[0] = 0.0f;
      break;
    case kPotatoes:
      mProgress = {0.0f, -42.0f, -84.0f};
      mProgress2 = {-1.0f, -1.0f, -1.0f};
      break;
    case kSunflower:
      mProgress[0] = 0.0f;
      mProgress2 = {-1.0f, -1.0f, -1.0f};
      break;
    default:
      mState = kWheatGrowing;
      mProgress = {0.0f, -42.0f, -84.0f};
      break;
  }
  Orvik::LogManager::LogAlways("Plant::SetType %i", static_cast<int>(kind));
}

// The exact float comparison works because the update methods cap progress to the very value
// LastIndex returns. Potatoes are judged by their tubers, not their tops. A wheat sheaf being cut
// is already outside mPortions, so it does not count.
bool Plant::IsRipe() const {
  const int units = std::min<int>(mPortions, kUnits);
  switch (Kind()) {
    case kCarrot:
      for (int i = 0; i < units; ++i)
        if (mProgress[i] != LastIndex(kCarrotLast, i)) return false;
      return true;
    case kPotatoes:
      for (int i = 0; i < units; ++i)
        if (mProgress2[i] != LastIndex(kPotatoLast, 3)) return false;
      return true;
    case kWheat:
      for (int i = 0; i < units; ++i)
        if (mProgress[i] != LastIndex(kWheatLast, i)) return false;
      return true;
    case kTomato:
    case kSunflower:
      return mState == kRipe;
    default:
      return false;
  }
}

// Takes one portion without asking whether the plant is ripe; that is for the caller to check with
// IsRipe. Carrots and potatoes vanish at once with the last portion, while tomato and sunflower
// stay to wither.
void Plant::Harvest() {
  switch (Kind()) {
    case kCarrot:
    case kPotatoes:
      if (mPortions > 0) --mPortions;
      break;
    case kTomato:
    case kSunflower:
      mShake = 0.2f;
      if (mPortions > 0) --mPortions;
      break;
    case kWheat:
      if (mPortions == 0) return;
      // mState holds the number of the sheaf being cut, one above what is left: from 3 portions,
      // mState becomes 3, slot 2 restarts at 0 for the cut frames and mPortions drops to 2.
      mState = mPortions;
      mProgress[mPortions - 1] = 0.0f;
      --mPortions;
      break;
    default:
      return;
  }
  if (mPortions != 0) return;
  if (Kind() == kCarrot || Kind() == kPotatoes) {
    SetType(kNone);
  } else if (Kind() == kTomato || Kind() == kSunflower) {
    mState = kWithering;
    mProgress[0] = 0.0f;
  }
}

bool Plant::Update(Real eltime) {
  const auto dt = static_cast<float>(eltime);
  mSway += dt;
  if (mSway > kTwoPi) mSway -= kTwoPi;
  if (mSway > kTwoPi) mSway = 0.0f;
  if (Kind() == kNone) return true;
  // The delay counts down only with portions present. The gate below tests mDelay and not
  // mPortions, because withering and the cut of the last sheaf go on with no portions left.
  if (mPortions > 0) mDelay = std::max(0.0f, mDelay - kDelayFall * dt);
  // An unwatered crop never grows.
  if (mDelay != 0.0f) return true;
  const float step = kGrowth * dt;
  switch (Kind()) {
    case kCarrot:
      for (int i = 0; i < std::min<int>(mPortions, kUnits); ++i)
        mProgress[i] = std::min(mProgress[i] + step, LastIndex(kCarrotLast, i));
      break;
    case kTomato:
      UpdateTomato(step, dt);
      break;
    case kPotatoes:
      UpdatePotatoes(step);
      break;
    case kSunflower:
      UpdateSunflower(step, dt);
      break;
    default:
      UpdateWheat(step);
      break;
  }
  return true;
}

// Withering runs in slot 0, which Harvest has set to 0. The plant is cleared once progress passes
// the last index, and SetType then resets the delay and mSown too.
bool Plant::Wither(float step, int list, int entry) {
  mProgress[0] += step;
  if (mProgress[0] <= LastIndex(list, entry)) return false;
  SetType(kNone);
  return true;
}

void Plant::UpdateTomato(float step, float dt) {
  mShake = std::max(0.0f, mShake - kShakeFall * dt);
  if (mState == kGrowing) {
    const int entry = std::clamp<int>(mPortions, 1, kUnits) - 1;
    const float last = LastIndex(kTomatoLast, entry);
    mProgress[0] += step;
    if (mProgress[0] > last) {
      mProgress[0] = last;
      mState = kRipe;
    }
  } else if (mState == kWithering) {
    Wither(step, kTomatoLast, 3);
  }
}

void Plant::UpdatePotatoes(float step) {
  for (int i = 0; i < std::min<int>(mPortions, kUnits); ++i) {
    mProgress[i] += step;
    // The tuber test comes before the cap: with a top capped at exactly 40, the added step still
    // lifts it over kTuberStart on each update, so the tuber keeps growing.
    if (mProgress[i] > kTuberStart) mProgress2[i] = std::min(mProgress2[i] + step, LastIndex(kPotatoLast, 3));
    mProgress[i] = std::min(mProgress[i], LastIndex(kPotatoLast, i));
  }
}

void Plant::UpdateSunflower(float step, float dt) {
  mShake = std::max(0.0f, mShake - kShakeFall * dt);
  if (mState == kGrowing) {
    mProgress[0] = std::min(mProgress[0] + step, LastIndex(kSunflowerLast, 0));
    // A head at its end is pushed past it by the next step and capped again, so it keeps counting
    // as finished; the plant ripens in the update where no head is still short of its end.
    bool growing = false;
    for (int i = 0; i < std::min<int>(mPortions, kUnits); ++i) {
      mProgress2[i] += step;
      const float last = LastIndex(kSunflowerLast, i + 1);
      if (mProgress2[i] > last)
        mProgress2[i] = last;
      else
        growing = true;
    }
    if (!growing) mState = kRipe;
  } else if (mState == kWithering) {
    Wither(step, kSunflowerLast, 4);
  }
}

void Plant::UpdateWheat(float step) {
  if (mState == kWheatGrowing) {
    for (int i = 0; i < std::min<int>(mPortions, kUnits); ++i)
      mProgress[i] = std::min(mProgress[i] + step, LastIndex(kWheatLast, i));
    return;
  }
  if (mState == mPortions || mState < 1 || mState > kUnits) return;
  const int sheaf = mState - 1;
  const float last = LastIndex(kWheatLast, 3 + sheaf);
  mProgress[sheaf] += step;
  if (mProgress[sheaf] <= last) return;
  mProgress[sheaf] = last;
  if (sheaf == 0) SetType(kNone);
}

int Plant::StemFrame() const {
  if (Kind() == kTomato) {
    if (mState == kGrowing) return SequenceFrame(kTomatoGrowth[std::clamp<int>(mPortions, 1, kUnits) - 1], mProgress[0]);
    if (mState == kRipe) return RipeFrame(kTomatoRipe, mPortions);
    if (mState == kWithering) return SequenceFrame(kTomatoWither, mProgress[0]);
    return 0;
  }
  if (Kind() == kSunflower) {
    if (mState == kWithering) return SequenceFrame(kSunflowerWither, mProgress[0]);
    if (mState == kRipe) return RipeFrame(kSunflowerRipe, mPortions);
    return SequenceFrame(kSunflowerStem, mProgress[0]);
  }
  return -1;
}

void Plant::DrawUnit(int sprite, int frame, float x, float y) {
  Orvik::AnimatedSprite* art = mSprites[sprite];
  if (!art || frame < 0) return;
  art->DrawFrame(SafeFrame(frame), static_cast<int>(x), static_cast<int>(y));
}

void Plant::Draw() {
  if (mDelay != 0.0f || Kind() == kNone) return;
  const float x = mPos.x;
  const float y = mPos.y;
  const int units = std::min<int>(mPortions, kUnits);
  // With mShake at 0 the angle is 0 and the plant stands still; the 0.2 set by Harvest falls by
  // 0.3 per unit of time and is gone after about 0.67.
  const float angle = mShake * std::sin(kSwaySpeed * mSway);
  switch (Kind()) {
    case kCarrot:
      for (int i = 0; i < units; ++i)
        if (mProgress[i] >= 0.0f)
          DrawUnit(i, SequenceFrame(kCarrotUnits[i], mProgress[i]), x + 15 + kCarrotAt[i][0], y - 38 + kCarrotAt[i][1]);
      break;
    case kTomato:
      if (Orvik::AnimatedSprite* art = mSprites[3])
        art->DrawFrameTransformed(SafeFrame(StemFrame()), x + 33, y + 10, 1.0f, 1.0f, angle, 0.0f, kPivotY);
      break;
    case kPotatoes:
      for (int i = 0; i < units; ++i) {
        if (mProgress[i] < 0.0f) continue;
        const float ux = x + 15 + kPotatoAt[i][0];
        DrawUnit(4 + i, SequenceFrame(kPotatoUnits[i], mProgress[i]), ux, y - 50 + kPotatoAt[i][1]);
        if (mProgress2[i] >= 0.0f) DrawUnit(7, SequenceFrame(kPotatoTuber, mProgress2[i]), ux, y - 39 + kTuberDy[i]);
      }
      break;
    case kSunflower: {
      if (Orvik::AnimatedSprite* art = mSprites[8])
        art->DrawFrameTransformed(SafeFrame(StemFrame()), x + 33, y + 8, 1.0f, 1.0f, angle, 0.0f, kPivotY);
      // Heads are drawn separately only while growing; the ripe and wither tables drive the stem
      // sprite alone. Each head hangs at the offset listed for the current stem frame, so it
      // follows the stem.
      if (mState != kGrowing) break;
      const int stem = std::max(SequenceFrame(kSunflowerStem, mProgress[0]), 0);
      for (int i = 0; i < units; ++i) {
        if (mProgress2[i] < 0.0f) continue;
        const int frame = SequenceFrame(kSunflowerHeads[i], mProgress2[i]);
        Orvik::Array<Orvik::Vector2>* offsets = GetOffsetList(kSunflowerOffsets[i]);
        if (frame < 0 || !offsets || stem >= offsets->GetUsed()) continue;
        const Orvik::Vector2 offset = (*offsets)[stem];
        DrawUnit(9 + i, frame, x + 35 + offset.x, y - 40 + offset.y);
      }
      break;
    }
    default: {
      // After the first cut mState counts the sheaf being cut as well, so it is still drawn
      // although mPortions no longer includes it.
      const int sheaves = mState < kWheatGrowing ? std::min<int>(mState, kUnits) : units;
      for (int i = 0; i < sheaves; ++i) {
        Orvik::AnimatedSprite* art = mSprites[12 + i];
        if (!art || mProgress[i] < 0.0f) continue;
        const bool cutting = i == mState - 1;
        const int frame = SequenceFrame(cutting ? kWheatCuts[i] : kWheatUnits[i], mProgress[i]);
        if (mState == kWheatGrowing) {
          // Divided, not multiplied: the tint is gone early in the growth.
          const float last = LastIndex(kWheatLast, i);
          // Red and blue start at 0.6 and are full at 12 percent of the growth: at 6 percent c is
          // 0.6 + 0.06 / 0.3 = 0.8.
          const float c = std::min(1.0f, 0.6f + (last > 0.0f ? mProgress[i] / last : 0.0f) / 0.3f);
          art->SetColour(c, 1.0f, c, 1.0f);
        } else {
          art->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        }
        DrawUnit(12 + i, frame, x + 8 + kWheatAt[i][0], y - 53 + kWheatAt[i][1]);
        art->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
      }
      break;
    }
  }
}

void Plant::DrawSeeds() {
  if (!(mDelay > 0.0f) || !IsCrop(mSown) || !mSeeds) return;
  // Seeds keep their full look until the delay falls below 1, then fade and shrink together: at
  // 0.5 the alpha is 0.5 and the scale 0.4.
  const float alpha = std::min(mDelay, 1.0f);
  mSeeds->SetColour(1.0f, 1.0f, 1.0f, alpha);
  const bool mirrored = mSown == kPotatoes;
  if (mirrored) mSeeds->mMirrorH = 1;
  mSeeds->DrawFrameTransformed(static_cast<uint16_t>(mSown - kCarrot), mPos.x + 32, mPos.y + 13, alpha * 0.8f,
                               alpha * 0.8f, 0.0f, 0.0f, 0.0f);
  if (mirrored) mSeeds->mMirrorH = 0;
  mSeeds->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

// ---- record ----

template <class Stream>
void Plant::Record::ReadWrite(Stream& s) {
  // The order of these calls is the layout in the file, for reading and writing alike; changing it
  // breaks existing saves.
  mBase.ReadWrite(s);
  s.Io(mSown);
  s.Io(mPortions);
  for (float& value : mProgress) s.Io(value);
  for (float& value : mProgress2) s.Io(value);
  s.Io(mDelay);
  s.Io(mSway);
  s.Io(mShake);
  s.Io(mState);
}

template void Plant::Record::ReadWrite(Orvik::BinaryReader&);
template void Plant::Record::ReadWrite(Orvik::BinaryWriter&);

void Plant::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

// The record is read whole and checked before the plant's state is changed. After the garden has
// supplied the state, this copy is only compared, and the flag is cleared so that a later load
// applies its record.
void Plant::Load(Orvik::BinaryReader& file) {
  Record record;
  record.ReadWrite(file);
  if (!file.Check(file.Ok() && FitsRecord(record))) return;
  if (mReadByGarden) {
    // The second copy of the state the garden's record gave.
    mReadByGarden = false;
    file.Check(record == MakeRecord());
    return;
  }
  ApplyRecord(record);
}

Plant::Record Plant::MakeRecord() const {
  return Record{Entity::MakeRecord(), mSown, mPortions, mProgress, mProgress2, mDelay, mSway, mShake, mState};
}

bool Plant::FitsRecord(const Record& r) const {
  // The base record carries the crop as its type, not the built kind.
  const auto cropOrNone = [](uint8_t kind) { return kind == kNone || IsCrop(kind); };
  return Entity::FitsRecord(r.mBase, cropOrNone) && (r.mSown == kNone || IsCrop(r.mSown)) &&
         FitsCrop(r.mBase.mType, r.mPortions, r.mState, r.mProgress, r.mProgress2) && std::isfinite(r.mDelay) &&
         r.mDelay >= 0.0f && r.mDelay <= kStartDelay && std::isfinite(r.mSway) && r.mSway >= 0.0f &&
         r.mSway <= kTwoPi && std::isfinite(r.mShake) && r.mShake >= 0.0f && r.mShake <= 1.0f;
}

void Plant::ApplyRecord(const Record& record) {
  Entity::ApplyRecord(record.mBase);
  // Plant::SetType would restart the crop and wipe its progress, so the base version sets the
  // type.
  Clickable::SetType(record.mBase.mType);
  mSown = record.mSown;
  mPortions = record.mPortions;
  mProgress = record.mProgress;
  mProgress2 = record.mProgress2;
  mDelay = record.mDelay;
  mSway = record.mSway;
  mShake = record.mShake;
  mState = record.mState;
}

bool Plant::FitsCrop(uint8_t kind, uint8_t portions, uint8_t state, const std::array<float, kUnits>& progress,
                     const std::array<float, kUnits>& progress2) const {
  if (portions > kMaxPortions) return false;
  // What each slot may reach for the crop; unused slots only need to be numbers.
  std::array<float, kUnits> top;
  std::array<float, kUnits> top2;
  top.fill(1e9f);
  top2.fill(1e9f);
  switch (kind) {
    case kNone:
      if (state != kGrowing && state != kWheatGrowing) return false;
      break;
    case kCarrot:
      if (state != kGrowing) return false;
      for (int i = 0; i < kUnits; ++i) top[i] = LastIndex(kCarrotLast, i);
      break;
    case kTomato:
      if (state > kWithering) return false;
      top[0] = state == kWithering ? LastIndex(kTomatoLast, 3)
                                   : LastIndex(kTomatoLast, std::clamp<int>(portions, 1, kUnits) - 1);
      break;
    case kPotatoes:
      if (state != kGrowing) return false;
      for (int i = 0; i < kUnits; ++i) {
        top[i] = LastIndex(kPotatoLast, i);
        top2[i] = LastIndex(kPotatoLast, 3);
      }
      break;
    case kSunflower:
      if (state > kWithering) return false;
      top[0] = LastIndex(kSunflowerLast, state == kWithering ? 4 : 0);
      for (int i = 0; i < kUnits; ++i) top2[i] = LastIndex(kSunflowerLast, i + 1);
      break;
    case kWheat:
      if (state < 1 || state > kWheatGrowing) return false;
      // A wheat slot holds either growth or cut progress, so the larger of the two ends is the
      // limit.
      for (int i = 0; i < kUnits; ++i)
        top[i] = std::max(LastIndex(kWheatLast, i), LastIndex(kWheatLast, 3 + i));
      break;
    default:
      return false;
  }
  for (int i = 0; i < kUnits; ++i) {
    // Comparisons with NaN are false, so without isfinite a NaN would pass both limits.
    if (!std::isfinite(progress[i]) || progress[i] < kLowestStart || progress[i] > top[i]) return false;
    if (!std::isfinite(progress2[i]) || progress2[i] < kLowestStart || progress2[i] > top2[i]) return false;
  }
  return true;
}

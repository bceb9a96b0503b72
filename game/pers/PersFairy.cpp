/*
 * Runs a flying worker as two alternating motions that share mFlyT: a curve parameter from 0 to 1
 * while mFlying is set, a bob's phase from 0 to 2 pi otherwise. Update advances one or the other.
 * A flight ends in Land, which calls Arrive to act on the cell reached. A passage through the door
 * waits in mState until Hover starts its animation, PassDoor follows its frames and EndAnimation
 * does its work. mBusy, which IsBusy reports, stays set across these steps and is cleared where
 * the errand ends.
 */
#include "game/pers/PersFairy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/log/LogManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "engine/render/SpriteManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Random.h"
#include "game/entity/BuildingKind.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/StoreCellManager.h"
#include "game/game/FieldGrid.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/pers/PersAnimation.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"

namespace {

// The two numbers are the frame counts PassDoor measures the way in and the way out by. For a kind
// not listed here FindKind gives null: such a fairy keeps the hired set alone, and PassDoor does
// nothing for it.
constexpr PersFairy::Kind kKinds[] = {
    {TE_ROASTER, "fairy_roaster_list.lua", "fairy_roaster_wings.lua", 13, 10},
    {TE_CONFECTIONERY, "fairy_confectionery_list.lua", "fairy_confectionery_wings.lua", 13, 15},
    {TE_SANDWICHB, "fairy_sandwich_list.lua", "fairy_sandwich_wings.lua", 13, 14},
    {TE_DOUGHB, "fairy_dough_list.lua", "fairy_dough_wings.lua", 11, 10},
    {TE_FRIEDPOTATOES, "fairy_friedpotatoes_list.lua", "fairy_friedpotatoes_wings.lua", 11, 10},
};
// The set and wings of a fairy as it is hired, before its entrance.
constexpr const char* kHiredSet = "fairy_normal_list.lua";
constexpr const char* kHiredWings = "fairy_normal_wings.lua";

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 6.2831855f;
// Where the fairy hovers over a cell: above its middle, 32 over its top;
// the cell it stands for is two rows below the one it hovers in.
constexpr float kCellMiddle = 32.0f;
constexpr float kAboveCell = 32.0f;
constexpr int32_t kRowsBelow = 2;
// The bob speeds up while the fairy waits to pass its door.
constexpr float kDoorBobRate = 4.0f;
// Three wing beats, ten frames a second; the clock wraps past 2.5.
constexpr float kWingRate = 10.0f;
// Draw cuts the clock down to frame 0, 1 or 2. Wrapping past 2.5 shows frame 2 for a twentieth of
// a second, the other two for a tenth each.
constexpr float kWingCycle = 2.5f;
constexpr float kWingAngle = 0.4f;
constexpr float kWingOffset = 30.0f;
// The entrance's burst, under the feet.
constexpr float kMagicBelow = 30.0f;
// The bubbles of a building's missing inputs.
constexpr int32_t kFirstInputDream = 22;
constexpr int32_t kLastInputDream = 32;
// What a saved fairy may hold: a rest point on the screen widened by 128,
// the curve's points as far as a bow from such a point takes them, the
// sound's clock past its period by no more than a long frame.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kRestMargin = 128.0f;
// A bow reaches at most 250 from either end, so a rest point 128 off the screen can put a curve
// point 378 off it; 512 leaves room for that.
constexpr float kCurveMargin = 512.0f;
constexpr float kLongFrame = 1.0f;

Orvik::Vector2 CellPoint(int32_t column, int32_t row) {
  return Orvik::Vector2(static_cast<float>(column * kCellWidth) + kCellMiddle,
                        static_cast<float>(row * kCellHeight + kFieldTop) - kAboveCell);
}

float Distance(const Orvik::Vector2& a, const Orvik::Vector2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Cubic curve through p[0] and p[3], pulled towards p[1] and p[2]; p must hold four points. At t =
// 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so with both inner points moved by the same bow the
// middle of the flight lies three quarters of the bow off the straight line: 112.5 for a bow of
// 150.
Orvik::Vector2 Bezier(const Orvik::SafeVector<Orvik::Vector2>& p, float t) {
  const float u = 1.0f - t;
  const float a = u * u * u;
  const float b = 3.0f * t * u * u;
  const float c = 3.0f * t * t * u;
  const float d = t * t * t;
  return Orvik::Vector2(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
                        a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y);
}

bool OnScreen(float x, float y, float margin) {
  return std::isfinite(x) && std::isfinite(y) && x >= -margin && x <= kScreenWidth + margin && y >= -margin &&
         y <= kScreenHeight + margin;
}

bool Within(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

// May give null; the caller stores it all the same, so that wings and animation sets keep matching
// indices.
Orvik::AnimatedSprite* MakeWings(const char* file) {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  return sprites ? sprites->CreateAnimatedSpriteFromScript(file, "Wings") : nullptr;
}

}  // namespace

const PersFairy::Kind* PersFairy::FindKind(uint8_t kind) {
  for (const Kind& entry : kKinds)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

PersFairy::PersFairy(uint8_t kind) : Pers(TE_FAIRY), mFairyKind(FindKind(kind)) {
  mKind = kind;
  mSpeed = kStartSpeed;
  // Four points from the start, because FitsRecord refuses any other count, even for a fairy saved
  // before its first flight.
  mCurve.assign(kCurvePoints, Orvik::Vector2());
  mName.reserve(32);
  const TableCost* costs = TableCost::Instance();
  if (!costs || !costs->GetCost(TE_FAIRY, mCost)) Orvik::LogManager::LogAlways("Don't find cost");
}

// The wings belong to the sprite manager and are deleted through it; if that is already gone, the
// pointers are merely dropped.
PersFairy::~PersFairy() {
  mMagic.reset();
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    for (Orvik::AnimatedSprite* wings : mWings)
      if (wings) sprites->DeleteSprite(wings);
  mWings.clear();
}

// Null both without a home and when the home is not a building, so callers test the result.
EntityBuilding* PersFairy::Home() const { return dynamic_cast<EntityBuilding*>(mHome); }

EntityStorehouse* PersFairy::Storehouse() {
  Level* level = Level::Instance();
  return level ? level->GetStorehouse() : nullptr;
}

// ---- loading and hiring ----

void PersFairy::Load() {
  mMagic = MakeOwnEffect("char_magic.particle", "char_magic");
  // Index 0 is the hired look, index 1 the building's own. Both lists are filled in step, since
  // Draw picks the wings by the index of the current set.
  mAnimatedList.push_back(new PersAnimatedManager(kSetId, kHiredSet, &mPos));
  mWings.push_back(MakeWings(kHiredWings));
  if (mFairyKind) {
    mAnimatedList.push_back(new PersAnimatedManager(mKind, mFairyKind->setFile, &mPos));
    mWings.push_back(MakeWings(mFairyKind->wingsFile));
  }
  Pers::Load();
  // Looked up once and then used for whichever set is current, so the skeletons of both sets need
  // "body" at the same index. Draw checks the index against the bone count before using it.
  mBodyBone = mCurAnimated ? mCurAnimated->FindBone("body") : -1;
  SetAnimation("run", kKeepDirection);
}

void PersFairy::SetActive(bool active) {
  Pers::SetActive(active);
  mBusy = 0;
  mFlyT = 0.0f;
  if (mCurAnimated) mCurAnimated->SetAnimation("run");
  mFlying = 0;
  mState = kHovering;
  // Hover and GetIJ work from the rest point, so it has to follow the position whenever that is
  // set outside a flight.
  mRestPos = mPos;
  // Nowhere: whatever it is sent to next is new.
  mTarget = TargetCell{-10, -10, nullptr};
  // Back to the hired look; Enter changes to the building's own.
  if (!mAnimatedList.empty()) SetPersAnimated(0);
  if (active) {
    mSpeed = kHiredSpeed;
    mNoTimer = 0.0f;
  }
  mWingTime = 0.0f;
  mEntrancePending = 0;
}

bool PersFairy::Upgrade() {
  if (!Pers::Upgrade()) return false;
  // A flight under way goes on at the new pace at once.
  if (mUpgrade == 1 || mUpgrade == 2) {
    // The parameter speed is a share of the curve per second: 0.329442 crosses a whole curve in
    // about 3.0 seconds, 0.530734 in about 1.9, however long the curve is. The next GoTo works it
    // out afresh from mSpeed and the length.
    mSpeed = kLevelSpeeds[mUpgrade - 1];
    mFlySpeed = kLevelFlySpeeds[mUpgrade - 1];
  }
  return true;
}

void PersFairy::SetIJ(int32_t column, int32_t row) {
  Orvik::LogManager::LogAlways("PersFairy::SetIJ %i,%i", static_cast<int>(column), static_cast<int>(row));
  mPos = CellPoint(column, row);
  mRestPos = mPos;
  Orvik::LogManager::LogAlways("PersFairy::SetIJ %f,%f", static_cast<double>(mPos.x), static_cast<double>(mPos.y));
  // Recording the cell as the current target makes a later GoTo to the same cell and home start no
  // flight.
  mTarget = TargetCell{column, row, mHome};
  mFlying = 0;
  Arrive();
}

void PersFairy::GetIJ(int32_t& column, int32_t& row) const {
  // Taken from the rest point and not from mPos, so the bob of 10 up and down cannot move the
  // fairy to another row.
  column = static_cast<int32_t>(mRestPos.x / kCellWidth);
  row = static_cast<int32_t>((mRestPos.y - kFieldTop) / kCellHeight) + kRowsBelow;
}

std::string_view PersFairy::GetAnimationName(std::string_view base) {
  mName.assign(base);
  // One good stands for both inputs, so mTwoInputs alone tells "2" from "1". The view points into
  // mName and holds only until the next call.
  if (mCarriedGood != 0) mName.push_back(mTwoInputs ? '2' : '1');
  return mName;
}

// ---- flights ----

bool PersFairy::GoTo(const TargetCell& target, int32_t mode) {
  // True here does not mean that a flight has begun; FlyToStorehouse compares the targets itself
  // for that reason.
  if (target.i == mTarget.i && target.j == mTarget.j && target.entity == mTarget.entity) return mode != 2;
  mTarget = target;
  const Orvik::Vector2 from = mPos;
  const Orvik::Vector2 dest = CellPoint(target.i, target.j);
  // Which way the flight leads decides how far it bows: further when it
  // goes mostly down the screen.
  Orvik::Vector2 way;
  // Mode 1 measures the direction backwards, so there the wider bow goes to flights that lead
  // mostly up.
  if (mode == 0 || mode == 2) way = dest - from;
  if (mode == 1) way = from - dest;
  way.Normalise();
  // Rounding can leave a unit vector's x slightly above 1, for which acos would give no number.
  float angle = std::acos(std::clamp(way.x, -1.0f, 1.0f));
  // Screen y grows downwards. Straight down gives 90 degrees, inside the 45 to 135 that earn the
  // bow of 250; straight up gives 270 and the bow of 150. Adding pi keeps every upward direction
  // out of that window.
  if (way.y < 0.0f) angle += kPi;
  const float side = angle >= kPi / 4.0f && angle <= 3.0f * kPi / 4.0f ? kSideDown : kSide;
  // The bow: upwards, and to the right for a flight straight up or down.
  Orvik::Vector2 n = dest - from;
  // Unit vector along the flight. The bow is this vector turned by a right angle, with the turn
  // chosen so that its y comes out negative, which is up.
  n.Normalise();
  const float c = n.x;
  const float s = n.y;
  Orvik::Vector2 bow;
  if (c == 0.0f && s == 0.0f) {
    Orvik::LogManager::LogAlways("! Error vector c=0 && s=0");
  } else if (c == 0.0f) {
    Orvik::LogManager::LogAlways("$c==0");
    bow = Orvik::Vector2(side, 0.0f);
  } else if (s == 0.0f) {
    Orvik::LogManager::LogAlways("$s==0");
    bow = Orvik::Vector2(0.0f, -side);
  } else if (c > 0.0f) {
    // Down to the right along (0.8, 0.6) the angle is about 37 degrees, so side is 150 and the bow
    // is (90, -120).
    bow = Orvik::Vector2(s * side, -c * side);
  } else {
    // The turn the other way: c is negative here, so c * side again points up.
    bow = Orvik::Vector2(-s * side, c * side);
  }
  // Both inner points are shifted by the same bow, so the flight leaves and arrives at a right
  // angle to the straight line.
  mCurve.assign({from, from + bow, dest + bow, dest});
  mFlyT = 0.0f;
  const float legs = Distance(mCurve[0], mCurve[1]) + Distance(mCurve[1], mCurve[2]) + Distance(mCurve[2], mCurve[3]);
  // An estimate of the curve's length, between the straight line and the three legs. For 400 to
  // the right the legs are 150, 400 and 150, which gives 350 + 75 = 425; at speed 90 the flight
  // then takes about 4.7 seconds.
  const float length = legs / 2.0f + Distance(mCurve[2], mCurve[3]) / 2.0f;
  if (length >= kShortestFlight) {
    mFlySpeed = mSpeed / length;
  } else {
    // Already there: it lands at its next update, whatever the step (a
    // paused frame's too), rather than dividing by nothing.
    mFlySpeed = 0.0f;
    mFlyT = 1.0f;
  }
  Orvik::LogManager::LogAlways("mFlySpeed %f", static_cast<double>(mFlySpeed));
  mFlying = 1;
  return true;
}

void PersFairy::Land() {
  // Cleared before Arrive, so that afterwards IsBusy depends only on what the arrival leaves in
  // mBusy.
  mFlying = 0;
  Arrive();
  // The building sends it on at once.
  if (EntityBuilding* home = Home()) home->mTickTime = kDecideNow;
}

void PersFairy::FlyToStorehouse() {
  EntityStorehouse* storehouse = Storehouse();
  TargetCell cell;
  if (!storehouse || !storehouse->GetTargetCell(&cell, 0)) {
    mBusy = 0;
    return;
  }
  SetFrameIndexDream(kNoDream);
  // Must be set before the flight or the landing: Arrive ignores a fairy that is not busy, and the
  // goods would never be handed over.
  mBusy = 1;
  if (cell.i != mTarget.i || cell.j != mTarget.j || cell.entity != mTarget.entity) {
    GoTo(cell, 0);
    return;
  }
  // Already there: no flight would start, and nothing else would ever end
  // the errand; the delivery is tried again here and now.
  Land();
}

// ---- arrival ----

void PersFairy::Arrive() {
  if (mNewlyActive) {
    mNewlyActive = 0;
    // Stays busy through the entrance; the end of "magic" frees it.
    mBusy = 1;
    // The level places its workers before their sets are loaded: the
    // entrance is then seen at the first update.
    mEntrancePending = 1;
    if (mCurAnimated) Enter();
    return;
  }
  if (!mBusy || !mTarget.entity) return;
  EntityBuilding* home = Home();
  if (mTarget.entity->mTypeCode == mKind) {
    const BuildingKind* kind = BuildingKind::Find(mKind);
    // ArriveAtStorehouse records a pair of inputs as the first one, so testing for that one is
    // enough.
    if (kind && mCarriedGood != 0 && mCarriedGood == kind->fairyInputs[0]) {
      // In through the door at the end of this bob.
      mState = kGoingIn;
      mFlying = 0;
      mBusy = 1;
    }
    return;
  }
  if (mTarget.entity->mTypeCode != TE_STOREHOUSE) return;
  if (EntityStorehouse* storehouse = Storehouse()) ArriveAtStorehouse(home, *storehouse);
}

void PersFairy::ArriveAtStorehouse(EntityBuilding* home, EntityStorehouse& storehouse) {
  StoreCellManager& cells = storehouse.mCells;
  // Delivery comes first, because the next inputs are taken only with empty hands. If no cell
  // takes the product, the fairy keeps it and shows the dream that makes EndAnimation try again.
  if (mCarriedGood != 0) {
    if (cells.AddItem(mCarriedGood)) {
      Orvik::SoundManager::PlayOnce("adding_goods_to_storehouse");
      mCarriedGood = 0;
      SetFrameIndexDream(kNoDream);
    } else {
      SetFrameIndexDream(kFullDream);
    }
  }
  const BuildingKind* kind = home ? home->GetKind() : nullptr;
  // A batch of -1 means that no order is in hand; otherwise a second order would be taken from the
  // list before the first is worked.
  if (mCarriedGood == 0 && kind && home->mBatchLeft == -1) {
    const uint8_t first = kind->fairyInputs[0];
    const uint8_t second = kind->fairyInputs[1];
    // Both inputs are checked before either is picked, so one is never taken without the other.
    if (cells.HasItem(first) && cells.HasItem(second) && !home->mOrders.empty()) {
      cells.PickItemAnimatedById(first);
      cells.PickItemAnimatedById(second);
      mTwoInputs = 1;
      home->RemoveOrder(0, false);
      // Set after the picking; with mTwoInputs it also selects the animations for a fairy carrying
      // both.
      mCarriedGood = first;
    } else {
      // The same dream serves when an input or an order is lacking: it brings the fairy back here
      // after its next animation, provided the storehouse is not full.
      SetFrameIndexDream(kFullDream);
    }
  }
  SetAnimation("run", kKeepDirection);
  mBusy = 0;
}

void PersFairy::Enter() {
  // Cleared first, so that Update plays the entrance once. The set is changed before "magic" is
  // started, as the animation goes to the set in use.
  mEntrancePending = 0;
  // Its building's own looks, in a burst.
  if (mAnimatedList.size() > 1) SetPersAnimated(1);
  SetAnimation("magic", kKeepDirection);
  if (mMagic) {
    mMagic->SetPosition(RootPosition() + Orvik::Vector2(0.0f, kMagicBelow));
    mMagic->Reset();
  }
  Orvik::SoundManager::PlayOnce("pers_magic");
}

// ---- actions ----

void PersFairy::DoAction(int32_t mode) {
  if (mode != 0) return;
  // Only a request: Hover starts "out_fairy" when the bob returns to phase 0. Until that animation
  // ends the fairy counts as busy.
  mState = kComingOut;
  mFlying = 0;
  mBusy = 1;
}

void PersFairy::Idle(float dt) {
  mAnimTime += dt;
  if (!(mAnimTime > kIdlePeriod)) return;
  mAnimTime = 0.0f;
  char name[] = "idle_fairy11";
  // Character 10 picks the mood and character 11 one of three variants: with the full dream and a
  // remainder of 2 the name is "idle_fairy23".
  name[10] = GetFrameIndexDream() == kFullDream ? '2' : '1';
  name[11] = static_cast<char>('1' + Orvik::Rand() % 3);
  SetAnimation(name, kKeepDirection);
  // Tells EndAnimation that mBusy was set only for this wait and may be cleared with it.
  mIdling = 1;
  mBusy = 1;
}

bool PersFairy::EndAnimation() {
  const std::string_view ended = CurrentAnimation();
  EntityBuilding* home = Home();
  if (ended == "in_fairy1") {
    // The inputs are inside: the order in hand starts.
    mCarriedGood = 0;
    // Without a batch in hand the building's start values are left alone.
    if (home && home->mBatchLeft != -1) {
      home->mProgress = 100.0f;
      home->mFadeRate = 1.0f;
      home->mFade = 0.0f;
      home->mDoorRate = -EntityBuilding::kDoorSpeed;
    }
    // PassDoor clears the flag in the last frames too, but a long frame may skip those; here it is
    // cleared in any case.
    if (mHome) mHome->mWorkerInside = 0;
    mBusy = 0;
  } else if (ended == "out_fairy") {
    if (mHome) mHome->mWorkerInside = 0;
    // Set before FlyToStorehouse, which may land on the spot and deliver whatever is carried.
    mCarriedGood = GetBuildingFirstGood(mKind);
    FlyToStorehouse();
    SetFrameIndexDream(kNoDream);
    FaceDoor();
  } else if (ended == "magic") {
    mBusy = 0;
  }
  if (GetFrameIndexDream() == kFullDream) {
    EntityStorehouse* storehouse = Storehouse();
    // There is room again, so the errand is repeated. If the storehouse is still full, the fairy
    // is freed and can go on waiting.
    if (storehouse && !storehouse->mCells.IsFull()) {
      FlyToStorehouse();
      SetAnimation("run", kKeepDirection);
      // Cleared here so that the test below does not undo the mBusy that FlyToStorehouse has just
      // set.
      mIdling = 0;
    } else {
      SetAnimation("run", kKeepDirection);
      mBusy = 0;
    }
  } else {
    SetAnimation("run", kKeepDirection);
  }
  if (mIdling) {
    mIdling = 0;
    mBusy = 0;
  }
  return true;
}

void PersFairy::FaceDoor() {
  // A door side beyond kRight leaves the direction as it is.
  if (mHome && mHome->mDoorSide <= kRight) SetDirection(mHome->mDoorSide);
}

// ---- update ----

bool PersFairy::Update(float dt) {
  // For a fairy placed before its set was loaded; Enter needs a player to show "magic" on.
  if (mEntrancePending && mCurAnimated) Enter();
  mNoTimer += dt;
  if (mNoTimer > kNoSoundPeriod) {
    mNoTimer = 0.0f;
    const int32_t dream = GetFrameIndexDream();
    // The dream is looked at only when the period runs out, so a new dream may wait up to ten
    // seconds for its first sound.
    if (dream == kFullDream || (dream >= kFirstInputDream && dream <= kLastInputDream))
      Orvik::SoundManager::PlayOnce("fairy_no");
  }
  mWingTime += dt * kWingRate;
  if (mWingTime > kWingCycle) mWingTime = 0.0f;
  if (mMagic) mMagic->Update(dt);

  if (mFlying) {
    mFlyT += mFlySpeed * dt;
    // A flight with no pace was there when it began.
    const bool arrived = mFlyT > 1.0f || !(mFlySpeed > 0.0f);
    if (arrived) mFlyT = 1.0f;
    mPos = Bezier(mCurve, mFlyT);
    // Compared with the last point and not with the target, so the fairy turns along a bending
    // curve. A frame without movement keeps the direction, and a straight vertical step faces
    // right.
    if (!(mPos == mRestPos)) {
      SetDirection(mPos.x >= mRestPos.x ? kRight : kLeft);
      mRestPos = mPos;
    }
    if (arrived) {
      Land();
      // From here the value is the bob's phase. Left at 1 it would lift or drop the fairy by about
      // 8.4 at once, and one due at its door would wait out the rest of a bob.
      mFlyT = 0.0f;
    }
  } else {
    Hover(dt);
  }

  Pers::Update(dt);
  // After the base's update and only once Hover has started the door animation, which sets the
  // state back to hovering.
  if (mState == kHovering) PassDoor();
  return true;
}

void PersFairy::Hover(float dt) {
  const float rate = mState != kHovering ? kDoorBobRate : 1.0f;
  // A fairy waiting at its door with no bob begun goes through at once.
  if (!(mFlyT == 0.0f && mState != kHovering)) {
    mFlyT += rate * dt;
    // Wraps to exactly 0, which the test below relies on. A calm bob takes about 6.3 seconds, one
    // at the door about 1.6.
    if (mFlyT > kTwoPi) mFlyT = 0.0f;
  }
  mPos.y = mRestPos.y + std::sin(mFlyT) * kBobHeight;
  if (mFlyT != 0.0f) return;
  if (mState == kGoingIn) {
    // Cleared so that the name becomes "in_fairy1", the one PassDoor and EndAnimation look for.
    mTwoInputs = 0;
    FaceDoor();
    SetAnimation("in_fairy", kKeepDirection);
    mState = kHovering;
  } else if (mState == kComingOut) {
    // Empty hands give the plain name "out_fairy"; the product is put in its hands when that
    // animation ends.
    mCarriedGood = 0;
    FaceDoor();
    SetAnimation("out_fairy", kKeepDirection);
    mState = kHovering;
  }
}

void PersFairy::PassDoor() {
  if (!mHome || !mFairyKind || !mCurAnimated) return;
  const std::string_view name = CurrentAnimation();
  int frames = 0;
  if (name == "in_fairy1") frames = mFairyKind->inFrames;
  if (name == "out_fairy") frames = mFairyKind->outFrames;
  if (frames == 0) return;
  const int frame = mCurAnimated->mState->mLastIndex;
  // The flag spans the middle of the passage. With 13 frames it is set from frame 2 to 11 and
  // cleared from 12 on; with 10 it is set from 2 to 8 and cleared from 9.
  if (frame >= 2 && frame <= frames - 2) mHome->mWorkerInside = 1;
  if (frame > frames - 2) mHome->mWorkerInside = 0;
}

// ---- drawing ----

void PersFairy::Draw() {
  if (!mCurAnimated || !mCurAnimated->mSkeleton) return;
  Orvik::Skeleton& skeleton = *mCurAnimated->mSkeleton;
  float angle = 0.0f;
  Orvik::Vector2 at;
  uint8_t flipped = 0;
  if (mBodyBone >= 0 && static_cast<std::size_t>(mBodyBone) < skeleton.GetBoneCount()) {
    const Orvik::Bone& body = *skeleton.mBones[static_cast<std::size_t>(mBodyBone)];
    angle = body.mAngle;
    at = body.mWorldPos;
    flipped = body.mFlipH;
  }
  // The wings behind the body, spread up and back from it.
  if (mCurAnimatedIndex < mWings.size())
    if (Orvik::AnimatedSprite* wings = mWings[mCurAnimatedIndex]) {
      const auto frame = static_cast<uint16_t>(mWingTime);
      // A flipped body gets mirrored wings: scale, lean and offset all change sign, so they still
      // spread backwards.
      if (flipped)
        wings->DrawFrameTransformed(frame, at.x, at.y, -1.0f, 1.0f, angle + kWingAngle, -kWingOffset, 0.0f);
      else
        wings->DrawFrameTransformed(frame, at.x, at.y, 1.0f, 1.0f, angle - kWingAngle, kWingOffset, 0.0f);
    }
  Pers::Draw();
  // Drawn over the fairy, so that it disappears behind the building's front while in the doorway;
  // the sparks come on top of both.
  if (mHome && mHome->mWorkerInside) mHome->DrawFront();
  if (mMagic) mMagic->Draw(Orvik::Vector2());
}

// ---- record ----

template <class Stream>
void PersFairy::Record::ReadWrite(Stream& s) {
  // One routine reads and writes, so the order of these lines is the file's layout. A record whose
  // base is not present ends right after it.
  mBase.ReadWrite(s);
  if (!mBase.mPresent) return;
  s.Io(mFlyT);
  s.Io(mFlySpeed);
  s.Io(mFlying);
  s.Io(mRestX);
  s.Io(mRestY);
  s.Io(mState);
  s.Io(mTwoInputs);
  s.Io(mIdling);
  s.Io(mNoTimer);
  auto count = static_cast<int32_t>(mCurve.size());
  s.Io(count);
  // Checked before the resize, so that a damaged count is refused and not allocated.
  if (!CountFits(s, count, 2 * sizeof(float))) return;
  if constexpr (Stream::kReading) mCurve.resize(static_cast<std::size_t>(count));
  for (Orvik::Vector2& point : mCurve) {
    s.Io(point.x);
    s.Io(point.y);
  }
}

// The template's body is in this file alone, so both stream types are instantiated here.
template void PersFairy::Record::ReadWrite(Orvik::BinaryReader&);
template void PersFairy::Record::ReadWrite(Orvik::BinaryWriter&);

void PersFairy::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersFairy::Load(Orvik::BinaryReader& file) {
  Record record;
  // Set before reading, so the record starts out knowing whether this fairy has a player.
  record.mBase.mPresent = mCurAnimated != nullptr;
  LoadRecord(*this, file, record);
}

PersFairy::Record PersFairy::MakeRecord() const {
  Record r;
  r.mBase = Pers::MakeRecord();
  r.mFlyT = mFlyT;
  r.mFlySpeed = mFlySpeed;
  r.mFlying = mFlying;
  r.mRestX = mRestPos.x;
  r.mRestY = mRestPos.y;
  r.mState = mState;
  r.mTwoInputs = mTwoInputs;
  r.mIdling = mIdling;
  r.mNoTimer = mNoTimer;
  r.mCurve.assign(mCurve.begin(), mCurve.end());
  return r;
}

bool PersFairy::FitsRecord(const Record& r) const {
  if (!r.mBase.mPresent) return true;
  if (!Pers::FitsRecord(r.mBase)) return false;
  if (r.mFlying > 1 || r.mTwoInputs > 1 || r.mIdling > 1) return false;
  // Any other state would match neither branch in Hover and would also keep PassDoor from running.
  if (r.mState < kHovering || r.mState > kComingOut) return false;
  // A flight's parameter runs over the curve, a bob's phase over a turn.
  if (!Within(r.mFlyT, 0.0f, r.mFlying ? 1.0f : kTwoPi)) return false;
  // Zero is allowed, since a flight that starts at its own target has no pace.
  if (!Within(r.mFlySpeed, 0.0f, std::numeric_limits<float>::max())) return false;
  if (!OnScreen(r.mRestX, r.mRestY, kRestMargin)) return false;
  if (!Within(r.mNoTimer, 0.0f, kNoSoundPeriod + kLongFrame)) return false;
  // Bezier reads four points without checking the count.
  if (r.mCurve.size() != kCurvePoints) return false;
  return std::all_of(r.mCurve.begin(), r.mCurve.end(),
                     [](const Orvik::Vector2& p) { return OnScreen(p.x, p.y, kCurveMargin); });
}

void PersFairy::ApplyRecord(const Record& r) {
  // A record without a player changes nothing, not even the pending entrance.
  if (!r.mBase.mPresent) return;
  Pers::ApplyRecord(r.mBase);
  mFlyT = r.mFlyT;
  mFlySpeed = r.mFlySpeed;
  mFlying = r.mFlying;
  mRestPos = Orvik::Vector2(r.mRestX, r.mRestY);
  mState = r.mState;
  mTwoInputs = r.mTwoInputs;
  mIdling = r.mIdling;
  mNoTimer = r.mNoTimer;
  mCurve.assign(r.mCurve.begin(), r.mCurve.end());
  // The saved fairy had made its entrance, or was still to be placed.
  mEntrancePending = 0;
}

/*
 * Runs a gardener's errands as a small state machine fed by three callbacks. EndPathAnimation
 * picks the job from what he has walked to and starts an animation with a matching mWorkState.
 * Update then lets Progress change the garden once the animation passes its key frame, and
 * EndAnimation does what was missed, frees him or sends him on. mTaskGood holds the good being
 * worked on and mCarriedGood the one in his hand, and Draw reads both. The last part saves this
 * state, and checks a loaded record in FitsRecord apart from taking it over in ApplyRecord.
 */
#include "game/pers/PersRunGardener.h"

#include <algorithm>
#include <cmath>

#include "engine/log/LogManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Random.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/Plant.h"
#include "game/entity/StoreCellManager.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersAnimation.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"

namespace {

constexpr float kMagicBelow = 30.0f;
// Key frames past which the work changes the garden.
constexpr int kSowFrame = 8;
constexpr int kDrawFrame = 3;
constexpr int kPourFrame = 2;
// The seed is seen in his hand in frames 6 to 8: past this frame Draw shows it, and at frame 9 Sow
// clears the state that Draw asks for.
constexpr int kSeedShownFrame = 5;
// Watering speed per unit of walking speed.
constexpr float kPourRate = 10.0f;
// The bucket's first picture of each size, then one a unit of water.
constexpr uint16_t kBucketPictures[] = {21, 30, 39};
// The crop stands in front of him until these key frames.
constexpr int kCarrotInFront = 6;
constexpr int kTallInFront = 10;
// Crop codes run from 84 to 88 in the order of the rows below, so code minus 84 is the row: carrot
// 0, potatoes 2, wheat 4.
constexpr uint8_t kCarrot = 84;
constexpr uint8_t kPotatoes = 86;
constexpr uint8_t kWheat = 88;
// The lowest and highest picture in the picking table; FitsRecord refuses others except 0, which
// stands for no picture. Widen the range when the table grows.
constexpr uint16_t kFirstCropPicture = 6;
constexpr uint16_t kLastCropPicture = 20;
// The largest frame in the picking table, used as the limit for a loaded pick frame.
constexpr uint32_t kLastPickFrame = 3;

// The picking table by crop, for 3, 2 and 1 portions left.
constexpr PersRunGardener::Pick kPicks[5][3] = {
    {{"carrot03", 8, 2}, {"carrot02", 7, 2}, {"carrot01", 6, 2}},
    {{"tomato03", 11, 3}, {"tomato02", 10, 3}, {"tomato01", 9, 3}},
    {{"potatoes03", 17, 3}, {"potatoes02", 16, 3}, {"potatoes01", 15, 3}},
    {{"sunflower03", 14, 1}, {"sunflower02", 13, 3}, {"sunflower01", 12, 3}},
    {{"wheat03", 20, 3}, {"wheat02", 19, 3}, {"wheat01", 18, 3}},
};
// Stems only: Idle adds a 1 or a 2, giving for instance idle_carrot02. The order must follow the
// crop codes.
constexpr const char* kCropIdles[5] = {"idle_carrot0", "idle_tomato0", "idle_potatoes0", "idle_sunflower0",
                                       "idle_wheat0"};

// Both bounds are allowed; NaN and infinity read from a save fail.
bool Within(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

// Any count other than 3 or 2 takes the last column, 0 included. Crop 86 with 2 portions gives row
// 2, column 1: potatoes02, picture 16, frame 3. A null animation marks a code that is no crop, and
// ArriveAtGarden tests for it.
PersRunGardener::Pick PersRunGardener::PickOf(uint8_t crop, uint8_t portions) {
  if (!IsCrop(crop)) return Pick{nullptr, 0, 0};
  const int row = portions == 3 ? 0 : portions == 2 ? 1 : 2;
  return kPicks[crop - kFirstCrop][row];
}

PersRunGardener::PersRunGardener() : PersRun(TE_GARDENER) {
  // The garden's code in the level file.
  mKind = TE_GARDEN;
  const TableCost* costs = TableCost::Instance();
  // A missing cost is only logged; he is still built.
  if (!costs || !costs->GetCost(TE_GARDENER, mCost)) Orvik::LogManager::LogAlways("Don't find cost");
  mField = Field();
}

PersRunGardener::~PersRunGardener() {
  Orvik::LogManager::LogAlways("PersRunGardener::~PersRunGardener()");
  mMagicPS.reset();
}

// Null when his home is not set or is no garden, so callers test the result.
EntityGarden* PersRunGardener::Garden() const { return dynamic_cast<EntityGarden*>(mHome); }

EntityStorehouse* PersRunGardener::Storehouse() {
  Level* level = Level::Instance();
  return level ? level->GetStorehouse() : nullptr;
}

// Without a current animation this is 0, which passes none of the key frames, as they are all
// compared with "greater than".
int PersRunGardener::FrameIndex() const {
  return mCurAnimated && mCurAnimated->mState ? mCurAnimated->mState->mLastIndex : 0;
}

// ---- loading and hiring ----

bool PersRunGardener::OnClick() {
  mClickedOnce = 1;
  return PersRun::OnClick();
}

void PersRunGardener::Load() {
  mMagicPS = MakeOwnEffect("char_magic.particle", "char_magic");
  // His set has to be in the list before the base class loads, and the bones are looked up after
  // that, through the current player.
  mAnimatedList.push_back(new PersAnimatedManager(kSet, kList, &mPos));
  PersRun::Load();
  // A second try, for a gardener built before there was a field.
  if (!mField) mField = Field();
  mHat01Bone = mCurAnimated ? mCurAnimated->FindBone("hat01") : -1;
  mHat02Bone = mCurAnimated ? mCurAnimated->FindBone("hat02") : -1;
  SetAnimation("stand", kKeepDirection);
  mCorrection->Load(kList, "ObjList");
}

// The work fields start afresh whether he is switched on or off, after the base class has done its
// part.
void PersRunGardener::SetActive(bool active) {
  PersRun::SetActive(active);
  mNoTimer = 0.0f;
  mWaterLevel = 0.0f;
  mWorkState = kNone;
  mSpeed = kSpeeds[0];
  mPickFrame = 0;
  mCropPicture = 0;
  mTaskGood = 0;
  mPlantInFront = 0;
  mPlantDrawn = 0;
}

bool PersRunGardener::Upgrade() {
  if (!PersRun::Upgrade()) return false;
  // The speed must stay the table's value for the upgrade level, 3.5 at level 1 and 4.0 at level
  // 2: FitsRecord rejects a save where the two differ.
  if (mUpgrade == 1 || mUpgrade == 2) mSpeed = kSpeeds[mUpgrade];
  return true;
}

bool PersRunGardener::GoTo(const TargetCell& target, int32_t mode) {
  // Any walk in another mode cancels an earlier sowing trip. The mark makes ArriveAtGarden pass
  // over a ripe crop and go straight to sowing.
  mSowTrip = mode == 1 ? 1 : 0;
  return PersRun::GoTo(target, 0);
}

// ---- arrival ----

void PersRunGardener::EndPathAnimation(int32_t, int32_t) {
  // The garden's errand ends here, whatever comes of it.
  const bool onErrand = mBusy != 0 || mWorking != 0;
  // Cleared only after onErrand has read it. A branch that sends him on to further work sets it
  // again.
  mWorking = 0;
  Entity* target = mTarget.entity;
  if (!target) {
    Orvik::LogManager::LogAlways("EndPathAnimation");
    SetAnimation("stand", kKeepDirection);
    return;
  }
  // The first arrival after he appears plays the magic burst instead of any work. mBusy holds
  // until EndAnimation sees "magic" end.
  if (mNewlyActive) {
    if (mMagicPS) {
      mMagicPS->SetPosition(RootPosition() + Orvik::Vector2(0.0f, kMagicBelow));
      mMagicPS->Reset();
    }
    mNewlyActive = 0;
    SetAnimation("magic", kKeepDirection);
    mUseEndAnimation = 1;
    Orvik::SoundManager::PlayOnce("pers_magic");
    mBusy = 1;
    return;
  }
  Orvik::LogManager::LogAlways("PersRunGardener::EndPathAnimation");
  // He came on a plain walk, so he just stands, even when the target is a well or the garden.
  if (!onErrand) {
    SetAnimation("stand", kLeft);
    return;
  }
  if (target->mTypeCode == TE_WATERWELL) {
    ArriveAtWell(*target);
  } else if (target->mTypeCode == TE_STOREHOUSE) {
    Orvik::LogManager::LogAlways("TE_STOREHOUSE");
    ArriveAtStorehouse();
  } else if (EntityGarden* garden = dynamic_cast<EntityGarden*>(target); garden && target->mTypeCode == TE_GARDEN) {
    ArriveAtGarden(*garden);
  } else {
    SetAnimation("stand", kLeft);
    Orvik::LogManager::LogAlways("STT11");
  }
}

void PersRunGardener::ArriveAtWell(Entity& well) {
  // The bucket's picture is chosen by this level, so it has to start from empty before a new
  // bucket is drawn.
  mWaterLevel = 0.0f;
  auto* waterwell = dynamic_cast<EntityWaterwell*>(&well);
  if (waterwell && !waterwell->mOrders.empty()) {
    // The order is read before it is taken off the well. The bucket waits in mTaskGood until
    // FillBucket puts it in his hand, and DropBucket can still get it back from there.
    mTaskGood = waterwell->GetOrder(0);
    waterwell->TakeOrder();
    mWorkState = kTakingWater;
    SetAnimation("getwater", kRight);
    mUseEndAnimation = 1;
    mBusy = 1;
    return;
  }
  // Someone else's bucket, or none: on to another well with water ordered,
  // else back to the garden.
  mBusy = 0;
  EntityGarden* garden = Garden();
  if (!garden) {
    SetAnimation("stand", kKeepDirection);
    return;
  }
  int32_t column = 0;
  int32_t row = 0;
  GetIJ(column, row);
  TargetCell next;
  // The well he stands at is ruled out, or he would be sent to where he already is.
  if (garden->FindWell(column, row, next) && next.entity && next.entity != &well) {
    if (GoTo(next, 0)) mWorking = 1;
    return;
  }
  // Unlike the walk to another well, this one does not set mWorking: it brings him home without a
  // job to do there.
  if (garden->GetTargetCell(&next, 0) && !GoTo(next, 0)) SetAnimation("stand", kKeepDirection);
}

// A refused crop stays in his hand and the full dream goes up. When his next idle ends,
// EndAnimation sees that dream and sends him here again once there is room.
void PersRunGardener::ArriveAtStorehouse() {
  EntityStorehouse* storehouse = dynamic_cast<EntityStorehouse*>(mTarget.entity);
  if (storehouse && mCarriedGood != 0) {
    if (storehouse->mCells.AddItem(mCarriedGood)) {
      Orvik::SoundManager::PlayOnce("adding_goods_to_storehouse");
      mCarriedGood = 0;
    } else {
      SetFrameIndexDream(kFullDream);
    }
  }
  SetAnimation("stand", kKeepDirection);
  mBusy = 0;
}

// The order of the tests is the order of the jobs: pour a carried bucket, do nothing with another
// good in hand, pick a ripe crop unless he came to sow, and sow last. Picking and sowing thus
// begin with an empty hand.
void PersRunGardener::ArriveAtGarden(EntityGarden& garden) {
  if (IsBucket(mCarriedGood)) {
    // Bucket codes become sizes 1 to 3: 126 - 125 = 1 and 128 - 125 = 3.
    if (!garden.WaterBed(static_cast<uint8_t>(mCarriedGood - (kFirstBucket - 1)))) {
      // The crop went while he walked: nothing to pour on.
      garden.RefundBucket(mCarriedGood, mPos);
      mCarriedGood = 0;
      SetAnimation("stand", kKeepDirection);
      mBusy = 0;
      return;
    }
    SetAnimation("setwater", kKeepDirection);
    mUseEndAnimation = 1;
    mWorkState = kWatering;
    mBusy = 1;
    return;
  }
  if (mCarriedGood != 0) {
    SetAnimation("stand", kKeepDirection);
    mBusy = 0;
    return;
  }
  uint8_t portions = 0;
  const uint8_t crop = garden.GetRipeCrop(portions);
  if (crop != 0 && !mSowTrip) {
    const Pick pick = PickOf(crop, portions);
    if (pick.animation) {
      SetFrameIndexDream(kNoDream);
      SetAnimation(pick.animation, kLeft);
      mCropPicture = pick.picture;
      mPickFrame = pick.frame;
      // Remembered so that TakeCrop can tell whether the bed still holds the same crop when the
      // key frame comes.
      mTaskGood = crop;
      mUseEndAnimation = 1;
      mWorkState = kPicking;
      mBusy = 1;
      return;
    }
  }
  mSowTrip = 0;
  Plant* free = nullptr;
  // The first empty bed wins; the loop ends as soon as one is found.
  for (int k = 0; k < EntityGarden::kBeds && !free; ++k)
    if (garden.Bed(k).Kind() == Plant::kNone) free = &garden.Bed(k);
  const uint8_t seed = garden.mOrders.empty() ? 0 : garden.GetOrder(0);
  if (seed == 0 || !free) {
    // No seed ordered, or both beds taken: the order waits for a free bed.
    SetAnimation("stand", kKeepDirection);
    mUseEndAnimation = 0;
    mBusy = 0;
    Orvik::LogManager::LogAlways("STT");
    return;
  }
  mTaskGood = seed;
  // The bed gets its type and the order is removed already on arrival, while SowBed waits for the
  // key frame. The bed therefore no longer counts as empty during the animation.
  free->SetType(seed);
  garden.RemoveOrder(0, false);
  mWorkState = kSowing;
  SetAnimation("drip", kKeepDirection);
  mUseEndAnimation = 1;
  mBusy = 1;
  Orvik::LogManager::LogAlways("SET DRIP");
}

// Clearing the state makes this happen once per sowing, since both Progress and EndAnimation call
// it only in kSowing. mTaskGood keeps the seed's code, which FitsRecord allows for.
void PersRunGardener::Sow() {
  if (EntityGarden* garden = Garden()) garden->SowBed();
  mWorkState = kNone;
}

// Moves the bucket from task to hand and lets go of the well. The state is cleared in either case,
// so the call at the animation's end does not repeat it.
void PersRunGardener::FillBucket() {
  if (IsBucket(mTaskGood)) {
    mCarriedGood = mTaskGood;
    if (auto* well = dynamic_cast<EntityWaterwell*>(mTarget.entity)) well->Release();
  }
  mTaskGood = 0;
  mWorkState = kNone;
}

// Until the key frame the bucket is in mTaskGood and he still holds the well, so that case
// releases it. Later it is in mCarriedGood and FillBucket has already released the well.
uint8_t PersRunGardener::DropBucket() {
  uint8_t bucket = 0;
  if (mWorkState == kTakingWater && IsBucket(mTaskGood)) {
    bucket = mTaskGood;
    mTaskGood = 0;
    mWorkState = kNone;
    if (auto* well = dynamic_cast<EntityWaterwell*>(mTarget.entity)) well->Release();
  } else if (IsBucket(mCarriedGood) && !CurrentAnimation().starts_with("setwater")) {
    // While he pours, the water is already the bed's.
    bucket = mCarriedGood;
    mCarriedGood = 0;
  }
  return bucket;
}

void PersRunGardener::TakeCrop() {
  EntityGarden* garden = Garden();
  // A full hand makes a second call harmless: Progress tries in each update past the pick frame,
  // and EndAnimation once more.
  if (!garden || mCarriedGood != 0) return;
  uint8_t portions = 0;
  // A bed a thief emptied gives nothing.
  if (garden->GetRipeCrop(portions) != mTaskGood) return;
  mCarriedGood = mTaskGood;
  garden->HarvestCurrentBed();
}

// ---- animations ----

void PersRunGardener::Idle(float dt) {
  // The wait is very short: with steps of 0.016 the second call reaches 0.032, passes 0.025 and
  // starts an idle.
  mAnimTime += dt;
  if (!(mAnimTime > kIdlePeriod)) return;
  mAnimTime = 0.0f;
  const int32_t dream = GetFrameIndexDream();
  if (dream == kFullDream || dream == kNoWayDream) {
    if (IsCrop(mCarriedGood)) {
      char name[24];
      // The longest result, idle_sunflower02, takes 16 characters and the terminator, well within
      // the buffer.
      std::snprintf(name, sizeof name, "%s%d", kCropIdles[mCarriedGood - kFirstCrop], 1 + Orvik::Rand() % 2);
      SetAnimation(name, kKeepDirection);
      mIdlePlaying = 1;
    } else {
      SetAnimation("idle_wat", kKeepDirection);
    }
    // While this state lasts Draw leaves the hand's correction table alone; the last branch of
    // EndAnimation sets it back to kNone.
    mWorkState = kIdling;
  } else if (dream == kWaterDream) {
    SetAnimation("idle_wat", kKeepDirection);
    mIdlePlaying = 1;
  } else {
    char name[] = "idle_st01";
    // Index 8 is the last digit, so the names run from idle_st01 to idle_st04.
    name[8] = static_cast<char>('1' + Orvik::Rand() % 4);
    SetAnimation(name, kKeepDirection);
    mIdlePlaying = 1;
  }
  // Without this flag EndAnimation returns early and mBusy would not be cleared there.
  mUseEndAnimation = 1;
  mBusy = 1;
}

// Acts only on animations started with mUseEndAnimation. Most jobs are told apart by the
// animation's name, but picking by its state, because its names differ by crop and portions. What
// remains is treated as an idle.
bool PersRunGardener::EndAnimation() {
  mIdlePlaying = 0;
  if (!mUseEndAnimation) return true;
  Orvik::LogManager::LogAlways("PersRunGardener::EndAnimation !mUseEndAnimation");
  const std::string_view ended = CurrentAnimation();
  if (ended == "drip") {
    // A long step can pass the sowing frame and end the animation at once.
    if (mWorkState == kSowing) Sow();
    SetAnimation("stand", kKeepDirection);
    mBusy = 0;
  } else if (ended == "getwater") {
    // Covers a step that jumped over the drawing frame; he must have the bucket before he sets out
    // for the bed.
    if (mWorkState == kTakingWater) FillBucket();
    TargetCell bed;
    EntityGarden* garden = Garden();
    if (garden && garden->GetTargetCell(&bed, 2) && GoTo(bed, 0)) {
      mWorking = 1;
    } else {
      SetAnimation("stand", kKeepDirection);
      mBusy = 0;
    }
  } else if (ended == "setwater1") {
    // The bucket is given up only here, not when the water has run, because Draw needs it to show
    // its picture until the animation ends.
    mCarriedGood = 0;
    SetAnimation("stand", kKeepDirection);
    mBusy = 0;
  } else if (ended == "magic") {
    SetAnimation("stand", kKeepDirection);
    mBusy = 0;
  } else if (mWorkState == kPicking) {
    Orvik::LogManager::LogAlways("ANI_GETPLANT");
    // The pick's frame may never have come (a short step): the crop comes
    // off now, if its bed still holds it.
    TakeCrop();
    mWorkState = kNone;
    mPlantInFront = 0;
    mPlantDrawn = 0;
    mBusy = 0;
    SetAnimation("stand", kKeepDirection);
  } else {
    EntityStorehouse* storehouse = Storehouse();
    TargetCell cell;
    // The way out of a full storehouse: once it has room and a path is found, he carries the crop
    // there and drops the dream. Otherwise he stands and may idle again.
    if (GetFrameIndexDream() == kFullDream && storehouse && !storehouse->mCells.IsFull() &&
        storehouse->GetTargetCell(&cell, 0) && GoTo(cell, 0)) {
      mBusy = 1;
      mWorking = 1;
      SetFrameIndexDream(kNoDream);
    } else {
      SetAnimation("stand", kKeepDirection);
      mBusy = 0;
    }
    mWorkState = kNone;
  }
  // Also cleared when a walk has just begun, so that the ends of the walking animation are not
  // taken for the end of a job.
  mUseEndAnimation = 0;
  return true;
}

// ---- update ----

bool PersRunGardener::Update(float dt) {
  mNoTimer += dt;
  // The clock runs whether or not he has a complaint, so the first grumble can come at any time up
  // to 11 after the dream appears. Resetting it here keeps it within what FitsRecord accepts.
  if (mNoTimer > kNoPeriod) {
    mNoTimer = 0.0f;
    const int32_t dream = GetFrameIndexDream();
    if (dream == kFullDream || dream == kNoWayDream || dream == kWaterDream)
      Orvik::SoundManager::PlayOnce("gardener_no");
  }
  if (mMagicPS) mMagicPS->Update(dt);
  // The base class moves the animation first, so Progress sees the frame reached in this same
  // step.
  PersRun::Update(dt);
  if (mTarget.entity) Progress(dt);
  return true;
}

void PersRunGardener::Progress(float dt) {
  const int frame = FrameIndex();
  switch (mWorkState) {
    case kSowing:
      if (frame > kSowFrame) Sow();
      break;
    case kTakingWater:
      if (frame > kDrawFrame) FillBucket();
      break;
    case kWatering:
      if (frame > kPourFrame) {
        // At speed 2.4 the level climbs by 24 per unit of time and is full after about 0.29; at
        // 4.0 it climbs by 40 and takes 0.175.
        mWaterLevel += kPourRate * mSpeed * dt;
        if (mWaterLevel > kFullWater) {
          // Held at the limit, since Draw adds the level to a picture number. Leaving kWatering
          // lets the ground be wetted only once.
          mWaterLevel = kFullWater;
          int32_t column = 0;
          int32_t row = 0;
          GetIJ(column, row);
          if (mField) mField->AddWaterGround(column, row);
          mWorkState = kNone;
        }
      }
      break;
    case kPicking:
      // The plant flags are worked out only past the pick frame. A carrot, pick frame 2, is in
      // front in frames 3 to 5; potatoes and wheat, pick frame 3, in frames 4 to 9. Tomatoes and
      // sunflowers leave the flags as they are.
      if (frame > static_cast<int>(mPickFrame)) {
        if (mTaskGood == kCarrot) {
          mPlantInFront = frame < kCarrotInFront ? 1 : 0;
        } else if (mTaskGood == kPotatoes) {
          mPlantInFront = frame < kTallInFront ? 1 : 0;
        } else if (mTaskGood == kWheat) {
          // Wheat alone sets both flags, so Draw also paints the plant itself in between his
          // bones.
          mPlantInFront = mPlantDrawn = frame < kTallInFront ? 1 : 0;
        }
        if (mCarriedGood == 0) {
          Orvik::LogManager::LogAlways("Update ANI_GETPLANT");
          TakeCrop();
        }
      }
      break;
    default:
      break;
  }
}

// ---- drawing ----

void PersRunGardener::Draw() {
  if (!mCurAnimated || !mCurAnimated->mSkeleton) return;
  Orvik::Skeleton& skeleton = *mCurAnimated->mSkeleton;
  const auto bones = static_cast<int32_t>(skeleton.GetBoneCount());
  // The hand's bone is used without further checks below, so nothing at all is drawn when it is
  // missing.
  if (mObjRightBone < 0 || mObjRightBone >= bones) return;
  if (mNewlyActive) {
    if (mHat01Bone > 0 && mHat01Bone < bones) skeleton.mBones[static_cast<std::size_t>(mHat01Bone)]->mFrame = 2.0f;
    if (mHat02Bone > 0 && mHat02Bone < bones) skeleton.mBones[static_cast<std::size_t>(mHat02Bone)]->mFrame = 1.0f;
  }
  Orvik::Bone* hand = skeleton.mBones[static_cast<std::size_t>(mObjRightBone)];
  if (mWorkState == kSowing && FrameIndex() > kSeedShownFrame && IsCrop(mTaskGood)) {
    // Seed pictures are 1 to 5: crop 84 gives 1 and crop 88 gives 5.
    hand->mFrame = static_cast<float>(mTaskGood - (kFirstCrop - 1));
  } else if (IsBucket(mCarriedGood)) {
    // Bucket 126 goes from picture 21 to 28 as the level rises from 0 to 7, short of 30, where
    // bucket 127 begins.
    hand->mFrame = mWaterLevel + static_cast<float>(kBucketPictures[mCarriedGood - kFirstBucket]);
  } else if (mWorkState == kNone) {
    ApplyCorrection(mCropPicture, mObjRightBone, mDirection, 0);
  }
  if (mPlantInFront) {
    // The bones are drawn one at a time so that the plant can go in right after the hand: earlier
    // bones end up behind it and later ones over it.
    for (std::size_t k = 0; k < skeleton.mDrawList.size(); ++k) {
      Orvik::Bone* bone = skeleton.GetDrawBone(static_cast<uint16_t>(k));
      if (!bone) continue;
      bone->Draw();
      if (bone == hand && mPlantDrawn) DrawPlantOnCell();
    }
  } else {
    DrawBones();
  }
  DrawMark();
  if (mMagicPS) mMagicPS->Draw(Orvik::Vector2());
  if (mUpgradePS) mUpgradePS->Draw(Orvik::Vector2());
}

void PersRunGardener::DrawPlantOnCell() {
  EntityGarden* garden = Garden();
  if (!garden) return;
  int32_t column = 0;
  int32_t row = 0;
  GetIJ(column, row);
  for (int k = 0; k < EntityGarden::kBeds; ++k) {
    Plant& bed = garden->Bed(k);
    // Only a bed on his own cell is drawn again; the field's front tiles follow, so they still
    // cover it.
    if (bed.mCol == column && bed.mRow == row) bed.Draw();
  }
  if (mField) mField->DrawFrontTiles(column, row);
}

// ---- record ----

template <class Stream>
void PersRunGardener::Record::ReadWrite(Stream& s) {
  // One routine both reads and writes, so the order of these lines is the save format. Without a
  // base record nothing more is stored.
  mRun.ReadWrite(s);
  if (!mRun.mBase.mPresent) return;
  s.Io(mWorkState);
  s.Io(mPickFrame);
  s.Io(mCropPicture);
  s.Io(mTaskGood);
  s.Io(mWaterLevel);
  s.Io(mPlantInFront);
  s.Io(mPlantDrawn);
  s.Io(mIdlePlaying);
  s.Io(mSowTrip);
  s.Io(mNoTimer);
  // Kept last because older saves end before it; reading it from them would take bytes that belong
  // to what follows.
  if (mHasErrand) s.Io(mWorking);
}

// The template's body is in this source file, so both stream types are instantiated here for use
// elsewhere.
template void PersRunGardener::Record::ReadWrite(Orvik::BinaryReader&);
template void PersRunGardener::Record::ReadWrite(Orvik::BinaryWriter&);

void PersRunGardener::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersRunGardener::Load(Orvik::BinaryReader& file) {
  Record record;
  // Set before reading, because ReadWrite decides by it whether his own fields follow.
  record.mRun.mBase.mPresent = mCurAnimated != nullptr;
  const SaveLoadManager* registry = SaveLoadManager::Instance();
  // With no registry to ask, the newer layout is assumed.
  record.mHasErrand = !registry || registry->GetLayout() >= SaveLoadManager::kGardenerErrandLayout;
  LoadRecord(*this, file, record);
}

// mHasErrand keeps its default of true, so new saves include the errand.
PersRunGardener::Record PersRunGardener::MakeRecord() const {
  Record r;
  r.mRun = PersRun::MakeRecord();
  r.mWorkState = mWorkState;
  r.mPickFrame = mPickFrame;
  r.mCropPicture = mCropPicture;
  r.mTaskGood = mTaskGood;
  r.mWaterLevel = mWaterLevel;
  r.mPlantInFront = mPlantInFront;
  r.mPlantDrawn = mPlantDrawn;
  r.mIdlePlaying = mIdlePlaying;
  r.mSowTrip = mSowTrip;
  r.mNoTimer = mNoTimer;
  r.mWorking = mWorking;
  return r;
}

bool PersRunGardener::FitsRecord(const Record& r) const {
  if (!r.mRun.mBase.mPresent) return true;
  if (!PersRun::FitsRecord(r.mRun)) return false;
  const Pers::Record& b = r.mRun.mBase;
  if (b.mType != TE_GARDENER || b.mCurAnimatedIndex != 0) return false;
  if (b.mCarriedGood != 0 && !IsCrop(b.mCarriedGood) && !IsBucket(b.mCarriedGood)) return false;
  const int32_t dream = b.mDreamFrame;
  if (dream != kNoDream && dream != kStoreDream && dream != kFullDream && dream != kWaterDream &&
      dream != kNoWayDream)
    return false;
  // The level is tested first, which keeps the table index in range. Exact comparison works
  // because his speed is copied from this table.
  if (b.mUpgrade > 2 || b.mSpeed != kSpeeds[b.mUpgrade]) return false;
  bool goodFits = false;
  // A finished sowing or picking leaves its crop in mTaskGood, so the quiet states accept one. A
  // bucket is accepted only while it is being drawn, as FillBucket and DropBucket clear it.
  switch (r.mWorkState) {
    case kNone:
    case kWatering:
    case kIdling:
      goodFits = r.mTaskGood == 0 || IsCrop(r.mTaskGood);
      break;
    case kSowing:
    case kPicking:
      goodFits = IsCrop(r.mTaskGood);
      break;
    case kTakingWater:
      goodFits = IsBucket(r.mTaskGood);
      break;
    default:
      return false;
  }
  if (!goodFits) return false;
  if (r.mPickFrame > kLastPickFrame) return false;
  if (r.mCropPicture != 0 && (r.mCropPicture < kFirstCropPicture || r.mCropPicture > kLastCropPicture)) return false;
  if (!Within(r.mWaterLevel, 0.0f, kFullWater) || !Within(r.mNoTimer, 0.0f, kNoPeriod)) return false;
  for (uint8_t flag : {r.mPlantInFront, r.mPlantDrawn, r.mIdlePlaying, r.mSowTrip, r.mWorking})
    if (flag > 1) return false;
  // An id of -1 means no target. Any other must be found among the level's entities and be his own
  // garden, a well or a storehouse.
  if (b.mTargetId == -1) return true;
  const EntityManager* entities = Level::Instance() ? Level::Instance()->mEntityManager : nullptr;
  const Entity* target = entities ? entities->GetById(b.mTargetId) : nullptr;
  if (!target) return false;
  return target == mHome || target->mTypeCode == TE_WATERWELL || target->mTypeCode == TE_STOREHOUSE;
}

// Takes the values over unchecked, so FitsRecord has to pass first.
void PersRunGardener::ApplyRecord(const Record& r) {
  if (!r.mRun.mBase.mPresent) return;
  PersRun::ApplyRecord(r.mRun);
  mWorkState = r.mWorkState;
  mPickFrame = r.mPickFrame;
  mCropPicture = r.mCropPicture;
  mTaskGood = r.mTaskGood;
  mWaterLevel = r.mWaterLevel;
  mPlantInFront = r.mPlantInFront;
  mPlantDrawn = r.mPlantDrawn;
  mIdlePlaying = r.mIdlePlaying;
  mSowTrip = r.mSowTrip;
  mNoTimer = r.mNoTimer;
  // For a save without the errand the current mWorking is left alone.
  if (r.mHasErrand) mWorking = r.mWorking;
}

/*
 * Runs one character: its animation players, the ring and path effects around it, the dream
 * bubble, pointer handling and its part of a saved game. The players sit in a list of which one is
 * current, and most drawing and placing goes by the root bone of that player's skeleton. Load
 * needs the list filled first; after that Update moves effects and pose, and Draw paints them,
 * while the bubble has its own call. A saved record is checked as a whole by FitsRecord before
 * ApplyRecord copies it in, and ApplyRecord relies on that check.
 */
#include "game/pers/Pers.h"

#include <cmath>
#include <numbers>

#include "engine/app/TimerManager.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/FieldGrid.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersManager.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TypeEntity.h"

namespace {

constexpr const char* kSource = "Source\\Pers\\Pers";
constexpr std::size_t kNameCapacity = 64;

// The ring "mark.png" shows: its whole picture.
constexpr int kMarkWidth = 78;
constexpr int kMarkHeight = 45;

// The hit box around the root bone.
constexpr float kHitHalfWidth = 32.0f;
constexpr float kHitAbove = 64.0f;
constexpr float kHitBelow = 32.0f;

// The bubble keeps clear of the storehouse by this much on either side.
constexpr float kStorehouseMargin = 50.0f;
constexpr float kScreenWidth = 1024.0f;

// A target no cell of the field: where a character aims before it is sent.
constexpr int32_t kNowhere = -10;

bool IsFlag(uint8_t value) { return value <= 1; }
// Zero passes, while NaN, infinities and negative values are refused.
bool IsRate(float value) { return std::isfinite(value) && value >= 0.0f; }

bool AnyActive(const Orvik::ParticleSystem& effect) { return effect.IsActive(); }

EntityManager* LevelEntities() {
  Level* level = Level::Instance();
  return level ? level->mEntityManager : nullptr;
}

}  // namespace

// The effect comes back stopped and stays so until someone calls Reset on it. The result is null
// when either manager is absent, so callers have to test it.
std::unique_ptr<Orvik::ParticleSystem> Pers::MakeOwnEffect(const char* file, const char* table) {
  if (!Orvik::ParticleManager::Instance() || !Orvik::SpriteManager::Instance()) return nullptr;
  std::unique_ptr<Orvik::ParticleSystem> effect = Orvik::ParticleManager::CreateRunning(file, table);
  effect->Stop();
  return effect;
}

// The name buffer gets its room up front, so GetAnimationName, asked on each frame of a walk,
// needn't allocate for ordinary names.
Pers::Pers(uint8_t type) : mCorrection(std::make_unique<CorrectionDataTable>()) {
  SetType(type);
  mNameBuffer.reserve(kNameCapacity);
  if (SaveLoadManager* registry = SaveLoadManager::Instance()) registry->Register(this);
}

Pers::~Pers() {
  Orvik::LogManager::LogAlways("Pers::~Pers()");
  // The list owns its players. mCurAnimated is just one of them, so it is cleared and not deleted
  // again.
  for (PersAnimatedManager* player : mAnimatedList) delete player;
  mAnimatedList.clear();
  mCurAnimated = nullptr;
  // The ring and the bubble belong to the sprite manager; they are handed back if it still exists.
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    if (mMark) sprites->DeleteSprite(mMark);
    if (mDream) sprites->DeleteSprite(mDream);
  }
  mParticles.clear();
  mUpgradePS.reset();
}

// ---- loading ----

void Pers::Load() {
  // The bone look-up and the head offset further down read the current player, so it is chosen
  // first.
  SetPersAnimated(0);
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    mMark = sprites->CreateSprite("mark.png");
    if (mMark) mMark->SetSrcRect(0, 0, kMarkWidth, kMarkHeight);
    mDream = sprites->CreateAnimatedSpriteFromScript("CharDream.lua", "CharDream");
  }
  // The order counts: Update takes the first effect as the trail and the second as its end marker.
  // If one couldn't be made the list is shorter than two and Update skips the hand-over between
  // them.
  for (const char* name : {"char_path", "char_endpath"}) {
    const std::string file = std::string(name) + ".particle";
    if (auto effect = MakeOwnEffect(file.c_str(), name)) mParticles.push_back(std::move(effect));
  }
  // Without a player the index is -1, which ApplyCorrection turns away.
  mObjRightBone = mCurAnimated ? mCurAnimated->FindBone("obj_right") : -1;
  if (mCurAnimated && mCurAnimated->mSkeleton) {
    // The skeleton's file, run once for every character of a load.
    Orvik::ScriptFileCache::Read(mCurAnimated->mSkeleton->mFile, false, [this](Orvik::LuaScript& script) {
      // Each offset is taken by itself; one the file lacks leaves that half of mHeadOffset as it
      // was.
      const Orvik::LuaObject x = script.GetGlobal("OffsetCenterHeadX");
      const Orvik::LuaObject y = script.GetGlobal("OffsetCenterHeadY");
      if (x.IsNumber()) mHeadOffset.x = x.ToNumber();
      if (y.IsNumber()) mHeadOffset.y = y.ToNumber();
    });
  }
  // For the other types mUpgradePS stays null, hence the tests wherever it is used.
  if (mTypeCode == TE_GARDENER || mTypeCode == TE_WORKER_BOY || mTypeCode == TE_FAIRY)
    mUpgradePS = MakeOwnEffect("UpgradeUpPersPS.particle", "UpgradeUpPersPS");
}

void Pers::SetPersAnimated(uint16_t index) {
  // A wrong index is reported and the current player stays, so the pointer and the saved index
  // keep matching.
  if (index >= mAnimatedList.size()) {
    Orvik::Verify(false, "Game.exe", kSource,
                  "Error Pers::SetPersAnimated s=" + std::to_string(mAnimatedList.size()) + "i=" + std::to_string(index),
                  0);
    return;
  }
  mCurAnimated = mAnimatedList[index];
  mCurAnimatedIndex = index;
}

// ---- state ----

void Pers::SetActive(bool active) {
  mSelectable = active ? 1 : 0;
  mNewlyActive = active ? 1 : 0;
  mIsActive = active ? 1 : 0;
  // The load and the dream are dropped on switching off as well as on.
  mCarriedGood = 0;
  SetFrameIndexDream(kNoDream);
  // A character switched off keeps its player and upgrade step; switching on goes back to player 0
  // and step 0.
  if (!active) return;
  if (!mAnimatedList.empty()) SetPersAnimated(0);
  mUpgrade = 0;
}

// The step is raised first and put back if it passes the last bought one. With mBoughtStep 3, step
// 2 becomes 3 and returns true; another call reaches 4, falls back to 3 and returns false with no
// sound or effect.
bool Pers::Upgrade() {
  ++mUpgrade;
  if (mUpgrade > mCost.mBoughtStep) {
    mUpgrade = mCost.mBoughtStep;
    return false;
  }
  Orvik::SoundManager::PlayOnce("upgrade");
  if (mUpgradePS) {
    mUpgradePS->SetPosition(mPos);
    mUpgradePS->Reset();
  }
  return true;
}

uint16_t Pers::GetNextUpgradePrice() const {
  if (mCost.mSteps.empty()) return 0;
  const std::size_t last = mCost.mSteps.size() - 1;
  // The price is that of the following step, held at the last entry. With four entries, step 1
  // reads entry 2, and step 3 reads entry 3 again instead of running past the end.
  const std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(mUpgrade) + 1, last);
  return static_cast<uint16_t>(mCost.mSteps[step].mLevelValue);
}

void Pers::SetIJ(int32_t column, int32_t row) {
  // The position is the cell's origin, not its middle, and kFieldTop shifts the rows down the
  // screen. GetIJ undoes both.
  mPos = Orvik::Vector2(static_cast<float>(column * kCellWidth), static_cast<float>(row * kCellHeight + kFieldTop));
}

void Pers::GetIJ(int32_t& column, int32_t& row) const {
  // The casts cut toward zero, so a point inside a cell gives that cell; a point less than one
  // cell before the field's edge also gives 0.
  column = static_cast<int32_t>(mPos.x / kCellWidth);
  row = static_cast<int32_t>((mPos.y - kFieldTop) / kCellHeight);
}

bool Pers::GoTo(const TargetCell&, int32_t) { return true; }

// ---- animation ----

std::string_view Pers::GetAnimationName(std::string_view base) {
  // The result is a view of mNameBuffer and holds until the next call. A loaded character turns
  // "walk" into "walk1".
  mNameBuffer.assign(base);
  if (mCarriedGood != 0) mNameBuffer.push_back('1');
  return mNameBuffer;
}

void Pers::SetDirection(uint8_t direction) {
  mDirection = direction;
  // A direction above kRight is remembered but leaves the mirroring as it was. The others serve
  // directly as the mirror value, set on both the player and its state.
  if (direction > kRight || !mCurAnimated) return;
  mCurAnimated->mMirror = direction;
  mCurAnimated->mState->mMirror = direction;
}

void Pers::SetAnimation(std::string_view name, uint8_t direction) {
  if (!mCurAnimated) return;
  // The turn comes before the early return below, so a character can face about while the same
  // animation plays on.
  if (direction != kKeepDirection) SetDirection(direction);
  // The comparison uses the name with its load suffix, so picking up or dropping a good changes
  // the animation even when the caller asks for the same base name.
  const std::string_view wanted = GetAnimationName(name);
  // Asked again every frame of a walk: the one playing goes on.
  if (wanted == mCurAnimated->CurrentName()) return;
  if (mCurAnimated->SetAnimation(wanted)) mAnimTime = 0.0f;
}

std::string_view Pers::CurrentAnimation() const { return mCurAnimated ? mCurAnimated->CurrentName() : std::string_view(); }

// Falls back to mPos while there is no skeleton with a root bone.
Orvik::Vector2 Pers::RootPosition() const {
  if (mCurAnimated && mCurAnimated->mSkeleton && mCurAnimated->mSkeleton->mRoot)
    return mCurAnimated->mSkeleton->mRoot->mWorldPos;
  return mPos;
}

bool Pers::Update(float dt) {
  if (!mCurAnimated) return true;
  for (const auto& effect : mParticles) effect->Update(dt);
  if (mParticles.size() >= 2) {
    // The end marker shows up when the trail reaches the end of its way.
    Orvik::ParticleSystem& trail = *mParticles[0];
    Orvik::ParticleSystem& end = *mParticles[1];
    if (trail.GetCount() > 0) {
      const Orvik::Moveable& path = trail.GetBaseParticleSystem(0)->mPath;
      // The end marker must be idle, or it would be restarted on each frame the trail rests at its
      // end. The times are compared exactly, so the path's clock has to stand right on its last
      // key.
      if (path.GetCount() > 0 && AnyActive(trail) && !AnyActive(end) &&
          path.mTime == path.mKeys.data()[path.GetCount() - 1].key)
        end.Reset();
    }
  }
  if (mUpgradePS) mUpgradePS->Update(dt);
  // mAnimSpeed scales the figure but not the effects above; at 0 the player gets no time. When the
  // player reports an end, EndAnimation decides what the caller gets back.
  if (mCurAnimated->Update(dt * mAnimSpeed, mDirection)) return EndAnimation();
  return true;
}

// Puts the bone into the pose recorded for the current animation and the given object frame.
// Without a record the bone is left alone, its frame included. With scaleOnly set, just scale and
// frame change.
void Pers::ApplyCorrection(uint32_t frame, int32_t bone, uint8_t mirrored, uint8_t scaleOnly) {
  if (!mCurAnimated || !mCurAnimated->mSkeleton || bone < 0 ||
      static_cast<std::size_t>(bone) >= mCurAnimated->mSkeleton->GetBoneCount())
    return;
  const CorrectionDataTable::CorrectionData* record =
      mCorrection->Get(mCurAnimated->CurrentName(), static_cast<int32_t>(frame));
  if (!record) return;
  Orvik::Bone& target = *mCurAnimated->mSkeleton->mBones.data()[bone];
  target.mScale = Orvik::Vector2(record->sX, record->sY);
  if (!scaleOnly) {
    const float angle = mirrored == 1 ? -record->angle : record->angle;
    target.mAngle = angle;
    target.mLocalPos = Orvik::Vector2(record->pX, record->pY);
    // The offset is scaled, flipped, then turned by the angle and added to the parent's position.
    // With scale 2 by 1, offset (10, 0) and a quarter turn, (20, 0) becomes (0, 20) from the
    // parent.
    float ox = record->sX * record->pX;
    float oy = record->sY * record->pY;
    if (target.mFlipH) ox = -ox;
    if (target.mFlipV) oy = -oy;
    const Orvik::Vector2 parent = target.mParent ? target.mParent->mWorldPos : target.mWorldPos;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    target.mWorldPos = parent + Orvik::Vector2(c * ox - s * oy, c * oy + s * ox);
  }
  target.mFrame = static_cast<float>(frame);
}

// ---- drawing ----

void Pers::DrawBones() {
  if (mCurAnimated) mCurAnimated->DrawBones();
}

void Pers::Draw() {
  // Later calls paint over earlier ones: figure, then ring and path effects, then the upgrade
  // effect.
  DrawBones();
  DrawMark();
  if (mUpgradePS) mUpgradePS->Draw(Orvik::Vector2());
}

void Pers::DrawMark() {
  const Orvik::TimerManager* timer = Orvik::TimerManager::Instance();
  const float t = (timer ? timer->mElapsed : 0.0f) * 7.0f;
  if ((mClicked > -1 || mHover > -1) && mMark) {
    const Orvik::Vector2 root = RootPosition();
    // Width and height swing between 0.9 and 1.1 a quarter period apart, so the ring wobbles
    // instead of just growing: 1.0 by 1.1 at t = 0, 1.1 by 1.0 at t = pi / 2. Without a timer it
    // keeps the first shape.
    mMark->DrawTransformed(root.x, root.y, 1.0f + 0.1f * std::sin(t), 1.0f + 0.1f * std::cos(t), 0.0f, 0.0f, 0.0f);
  }
  for (const auto& effect : mParticles) effect->Draw(Orvik::Vector2());
}

void Pers::DrawDream() {
  // Cleared on each call, so the flag tells just whether the storehouse hid the bubble this time.
  mDreamHidden = 0;
  if (mDreamFrame <= kNoDream) return;
  const Orvik::Vector2 root = RootPosition();
  // A copy: the storehouse's own box stays as it is.
  Level* level = Level::Instance();
  if (const Entity* storehouse = level ? level->GetStorehouse() : nullptr) {
    Orvik::Rect box = storehouse->mRect;
    box.left -= kStorehouseMargin;
    box.right += kStorehouseMargin;
    if (box.Contains(root.x, root.y)) {
      mDreamHidden = 1;
      return;
    }
  }
  // A quarter turn across the screen: the bubble leans inwards at the edges.
  const float a = root.x / kScreenWidth * std::numbers::pi_v<float> / 2.0f + std::numbers::pi_v<float> / 4.0f;
  // The angle runs from pi / 4 at x = 0 to 3 pi / 4 at x = 1024. Before the head offset, the
  // bubble lies about (-4, -46) from the root at the left edge, (-50, -75) in the middle and (-96,
  // -46) at the right edge.
  mDreamPos = Orvik::Vector2(std::cos(a) * 65.0f - 50.0f + root.x, std::sin(a) * -100.0f + 25.0f + root.y) + mHeadOffset;
  if (mDream) mDream->DrawFrameAt(mDreamPos, static_cast<uint16_t>(mDreamFrame));
}

// ---- pointer ----

Orvik::Rect Pers::BodyRect() const {
  const Orvik::Vector2 root = RootPosition();
  // A root at (100, 200) gives a box from (68, 136) to (132, 232).
  return Orvik::Rect(root.x - kHitHalfWidth, root.y - kHitAbove, root.x + kHitHalfWidth, root.y + kHitBelow);
}

// A hit sets the hover mark; a miss leaves it as it is, so clearing it is up to others.
bool Pers::HitTest(const Orvik::Vector2& point) {
  mRect = BodyRect();
  if (!mRect.Contains(point.x, point.y)) return false;
  mHover = 1;
  return true;
}

bool Pers::OnClick() {
  if (!IsClickAccepted()) return false;
  ChangeGui();
  mClicked = 1;
  ShowPath();
  if (PersManager* characters = PersManager::Instance()) characters->mLastClicked = this;
  if (mHome) {
    // Hover and tab are set before the home's OnClick, which opens the page by them.
    mHome->mHover = 1;
    // The home object opens its worker's page.
    mHome->mPanelTab = 3;
    mHome->OnClick();
  }
  // The home becomes the level's selection, not the character; without a home that is null.
  if (Level* level = Level::Instance()) level->SetSelected(mHome);
  return true;
}

void Pers::ChangeGui() {
  if (mHome) mHome->ChangeGui();
}

void Pers::OnPanelButton() {
  if (mHome) mHome->OnPanelButton();
}

// ---- record ----

template <class Stream>
void Pers::Record::ReadWrite(Stream& s) {
  // Reading and writing share this list, so its order is the file layout and a change to it shifts
  // what older saves mean. mPresent itself isn't stored here.
  if (!mPresent) return;
  s.Io(mCurAnimatedIndex);
  s.Io(mDirection);
  s.Io(mUpgrade);
  s.Io(mIsActive);
  s.Io(mDreamFrame);
  s.Io(mBusy);
  s.Io(mObjRightBone);
  s.Io(mCarriedGood);
  s.Io(mAnimSpeed);
  s.Io(mSpeed);
  s.Io(mNewlyActive);
  s.Io(mAnimTime);
  s.Io(mObjBuyCount);
  s.Io(mKind);
  s.Io(mClickedOnce);
  s.Io(mSelectable);
  s.Io(mType);
  mPlayer.ReadWrite(s);
  s.Io(mTargetI);
  s.Io(mTargetJ);
  s.Io(mTargetId);
}

// The template's body lives in this source file, so both stream versions are made here for other
// files to link with.
template void Pers::Record::ReadWrite(Orvik::BinaryReader&);
template void Pers::Record::ReadWrite(Orvik::BinaryWriter&);

void Pers::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void Pers::Load(Orvik::BinaryReader& file) {
  Record record;
  // Set from the live character before reading, since ReadWrite takes nothing from the stream when
  // it is false.
  record.mPresent = mCurAnimated != nullptr;
  LoadRecord(*this, file, record);
}

Pers::Record Pers::MakeRecord() const {
  Record r;
  r.mPresent = mCurAnimated != nullptr;
  if (!r.mPresent) return r;
  r.mCurAnimatedIndex = mCurAnimatedIndex;
  r.mDirection = mDirection;
  r.mUpgrade = mUpgrade;
  r.mIsActive = mIsActive;
  r.mDreamFrame = mDreamFrame;
  r.mBusy = mBusy;
  r.mObjRightBone = mObjRightBone;
  r.mCarriedGood = mCarriedGood;
  r.mAnimSpeed = mAnimSpeed;
  r.mSpeed = mSpeed;
  r.mNewlyActive = mNewlyActive;
  r.mAnimTime = mAnimTime;
  r.mObjBuyCount = mObjBuyCount;
  r.mKind = mKind;
  r.mClickedOnce = mClickedOnce;
  r.mSelectable = mSelectable;
  r.mType = mTypeCode;
  r.mPlayer = mCurAnimated->MakeRecord();
  r.mTargetI = mTarget.i;
  r.mTargetJ = mTarget.j;
  // The target is kept by id, as a pointer would mean nothing in a later run; -1 stands for no
  // entity.
  r.mTargetId = mTarget.entity ? mTarget.entity->mId : -1;
  return r;
}

bool Pers::FitsRecord(const Record& r) const {
  if (!r.mPresent) return true;
  // The index test has to come before the list is indexed with it further down.
  if (r.mCurAnimatedIndex >= mAnimatedList.size() || r.mDirection > kDown || r.mUpgrade > mCost.mBoughtStep) return false;
  for (uint8_t flag : {r.mIsActive, r.mBusy, r.mNewlyActive, r.mClickedOnce, r.mSelectable})
    if (!IsFlag(flag)) return false;
  if (r.mDreamFrame < kNoDream || r.mDreamFrame > kLastDreamFrame) return false;
  // Taken from the character's own data at load: another value is another
  // character's record.
  if (r.mObjRightBone != mObjRightBone || r.mKind != mKind || r.mType != mTypeCode) return false;
  if (r.mCarriedGood != 0 && GetGoodImageIndex(r.mCarriedGood) < 0) return false;
  if (!IsRate(r.mAnimSpeed) || !IsRate(r.mSpeed) || !IsRate(r.mAnimTime)) return false;
  if (!mAnimatedList[r.mCurAnimatedIndex]->FitsRecord(r.mPlayer)) return false;
  // The target is either the pair (-10, -10) of a character not yet sent, or a cell of the field;
  // one -10 alone doesn't count as nowhere.
  const bool nowhere = r.mTargetI == kNowhere && r.mTargetJ == kNowhere;
  if (!nowhere && !IsInField(r.mTargetI, r.mTargetJ)) return false;
  if (r.mTargetId == -1) return true;
  // The target entity must already be in the level when this runs, so the entities have to be
  // restored before the characters that aim at them.
  const EntityManager* entities = LevelEntities();
  return entities && entities->GetById(r.mTargetId) != nullptr;
}

void Pers::ApplyRecord(const Record& r) {
  if (!r.mPresent) return;
  mCurAnimatedIndex = r.mCurAnimatedIndex;
  mDirection = r.mDirection;
  mUpgrade = r.mUpgrade;
  mIsActive = r.mIsActive;
  mDreamFrame = r.mDreamFrame;
  mBusy = r.mBusy;
  // Bone, kind and type aren't copied, because FitsRecord has already required them to equal the
  // character's own.
  mCarriedGood = r.mCarriedGood;
  mAnimSpeed = r.mAnimSpeed;
  mSpeed = r.mSpeed;
  mNewlyActive = r.mNewlyActive;
  mAnimTime = r.mAnimTime;
  mObjBuyCount = r.mObjBuyCount;
  mClickedOnce = r.mClickedOnce;
  mSelectable = r.mSelectable;
  // The player is switched first, since the stored player state on the next line goes to whichever
  // one is current.
  SetPersAnimated(r.mCurAnimatedIndex);
  mCurAnimated->ApplyRecord(r.mPlayer);
  // The mirror follows the direction, and the skeleton takes the pose of
  // the restored animation's start.
  SetDirection(mDirection);
  // The play time is passed as the step. The result is dropped, so a finished animation doesn't
  // call EndAnimation during loading.
  mCurAnimated->Update(mCurAnimated->mState->mPlayTime, mDirection);
  EntityManager* entities = LevelEntities();
  mTarget = TargetCell{r.mTargetI, r.mTargetJ,
                       r.mTargetId != -1 && entities ? entities->GetById(r.mTargetId) : nullptr};
}

/*
 * Runs a production building: it loads art by kind, sets it up for the door side, then advances
 * firing, door, batch and animation before deciding the worker's next walk. The stages meet in
 * shared fields: mBatchLeft counts the units to come, mFade marks the working state, mProgress
 * runs down to 0, and mDoor must be fully open before the worker fetches inputs or goes in. Load
 * has to precede Start, which mirrors the art and uses the rectangles that Load filled.
 */
#include "game/entity/EntityBuilding.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiImage.h"
#include "engine/log/LogManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/BuildingPainter.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityTaskManager.h"
#include "game/entity/FarmPanel.h"
#include "game/entity/HintPlacement.h"
#include "game/entity/PlotPage.h"
#include "game/entity/StoreCellManager.h"
#include "game/entity/WorkerPage.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/GameParticleManager.h"
#include "game/game/HudPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/RotateMesh.h"
#include "game/pers/Pers.h"
#include "game/records/TypeEntity.h"

namespace {

// The mirrored rectangle is shifted left by half a plot.
constexpr float kMirrorShift = 128.0f;
constexpr float kScreenRight = 1014.0f;
constexpr float kArtEnd = 1200.0f;
// A firing that starts at 0 passes 1 after a little more than 3 units of dt.
constexpr float kFireRate = 0.33f;
constexpr uint16_t kWorkerPage = 9;
// Production speed and art speed by upgrade level.
constexpr float kWorkRate[] = {4.0f, 8.0f, 16.0f};
constexpr float kArtSpeed[] = {0.8f, 1.0f, 1.2f};

void PlayOnce(const char* name) { Orvik::SoundManager::PlayOnce(name); }

Orvik::AnimatedSprite* MakeAnimated(const std::string& file, const std::string& table) {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  return sprites ? sprites->CreateAnimatedSpriteFromScript(file, table) : nullptr;
}

// Takes the pointer by reference and clears it, so a second call on the same pointer does nothing.
void DeleteSprite(Orvik::NullSprite*& sprite) {
  if (sprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(sprite);
  sprite = nullptr;
}

// A reference to a derived sprite pointer cannot bind to a NullSprite pointer reference, so a
// local base pointer is passed on and the caller's own pointer is cleared here.
template <class T>
void DeleteSpriteOf(T*& sprite) {
  Orvik::NullSprite* base = sprite;
  DeleteSprite(base);
  sprite = nullptr;
}

// An art file's meshes and the container start at time 0.
void LoadArt(AniMeshContainer& art, const std::string& file) {
  art.Load(true, file);
  art.SetTime(0.0f);
}

// A working sprite shows frame 0 when it has fewer than two frames.
uint16_t WorkFrame(float workTime, std::size_t frames, bool firstIsZero) {
  if (frames < 2) return 0;
  const auto step = static_cast<std::size_t>(std::max(0.0f, workTime));
  // With 5 frames and a work time of 6.2 the step is 6 % 4 = 2, giving frame 3: the cycle runs
  // over 1 to 4 and leaves frame 0 for rest. With firstIsZero it runs over 0 to 3.
  return static_cast<uint16_t>(step % (frames - 1) + (firstIsZero ? 0 : 1));
}

bool InRange(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

const EntityBuilding::Kind* EntityBuilding::FindKind(uint8_t type) { return BuildingKind::Find(type); }

EntityBuilding::BuildingStruct::BuildingStruct() : mArt(std::make_unique<AniMeshContainer>()) {}

EntityBuilding::BuildingStruct::~BuildingStruct() { DeleteSpriteOf(mDoor); }

EntityBuilding::EntityBuilding() : mHintArrow(new AniMeshContainer()) {}

EntityBuilding::~EntityBuilding() {
  mLevels.clear();
  mUpArt.reset();
  // Sprites come from the SpriteManager and go back through it, unlike the containers, which the
  // building frees itself. Null entries are passed over.
  for (Orvik::Sprite*& sprite : mProgressSprites) DeleteSpriteOf(sprite);
  DeleteSpriteOf(mIconsSprite);
  DeleteSpriteOf(mBoard);
  mCompletedPS.reset();
  mTableArt.reset();
  for (Orvik::AnimatedSprite*& sprite : mWorkSprites) DeleteSpriteOf(sprite);
  mWorkSprites.clear();
  DeleteAniMeshContainer(&mHintArrow);
}

// Level 0 leaves the capacity alone; Start sets it to 1.
void EntityBuilding::SetCurrentUpgrade(uint16_t level) {
  mUpgrade = level;
  if (level == 1) mCapacity = 3;
  if (level == 2) mCapacity = 5;
  Orvik::LogManager::LogAlways("SetCurrentUpgrade %i", static_cast<int>(level));
}

// Firing switches the worker off but keeps mWorker set, so the pointer alone does not mean that
// someone is hired.
bool EntityBuilding::HasWorker() const { return mWorker && mWorker->mIsActive; }

bool EntityBuilding::WorkerIsFairy() const { return mWorker && mWorker->mTypeCode == TE_FAIRY; }

// Null when no art was loaded for the level, as for an unknown kind; callers have to test it.
EntityBuilding::BuildingStruct* EntityBuilding::CurrentLevel() {
  if (mUpgrade >= mLevels.size()) return nullptr;
  return mLevels[mUpgrade].get();
}

void EntityBuilding::Load() {
  if (mHintArrow) LoadHintArrow(&mHintArrow);
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (Orvik::ParticleManager::Instance())
    mCompletedPS = Orvik::ParticleManager::CreateRunning("BuildingCompleted.particle", "BuildingCompleted");
  if (sprites) {
    mProgressSprites[0] = sprites->CreateSpriteFromScript("GuiBuilding.lua", "Progressbar");
    mProgressSprites[1] = sprites->CreateSpriteFromScript("GuiBuilding.lua", "Progressbar1");
  }
  // Remembers the full source rectangle, because drawing the panel sets a cropped one on the
  // sprite.
  if (mProgressSprites[1]) mProgressRect = mProgressSprites[1]->mSrcRect;
  mIconsSprite = MakeAnimated("GuiBuilding.lua", "IconsProgressList");
  mBoard = MakeAnimated("BuyBuilding.lua", "BuyBuilding");
  if (mBoard) mBoardPos = mBoard->mPos;
  if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mFont = fonts->GetFont("font01.fnt");

  const Kind* kind = GetKind();
  if (!kind) {
    Orvik::LogManager::LogAlways("Неучтенный параметр в EntityBuilding::Load()");
  } else {
    mProductCode = kind->ProductCode();
    Load(kind->name);
    // A failed sprite is stored as null rather than left out, so that the index in mWorkSprites
    // stays equal to the upgrade level.
    if (mTypeCode == TE_ROASTER || mTypeCode == TE_BAKERY || mTypeCode == TE_OILB)
      for (int i = 1; i <= kLevels; ++i)
        mWorkSprites.push_back(MakeAnimated(std::string(kind->name) + ".lua", "Working" + std::to_string(i)));
    mTableArt = std::make_unique<AniMeshContainer>();
    mTableArt->Load(true, kind->table == 1 ? "s_table01.mesh" : "s_table02.mesh");
  }

  if (Level* level = Level::Instance())
    if (auto* manager = level->mEntityManager)
      manager->mHintArrowList.push_back(this);
}

void EntityBuilding::Load(const std::string& name) {
  mUpArt = std::make_unique<AniMeshContainer>();
  LoadArt(*mUpArt, name + "_up.building");

  const std::string scriptName = name + ".lua";
  Orvik::LuaScript script;
  script.DoFile(scriptName);
  Orvik::LuaStackGuard guard(script);
  for (int i = 1; i <= kLevels; ++i) {
    auto level = std::make_unique<BuildingStruct>();
    LoadArt(*level->mArt, name + std::to_string(i) + ".building");

    // The name has no level number: all levels share one hit rectangle.
    const Orvik::LuaObject rect = script.GetGlobal("OffHRect");
    if (rect.IsTable() && !rect.GetFloats(mOffHRect, 4))
      Orvik::LogManager::LogAlways("Error %s OffHRect", scriptName.c_str());

    // Script names count from 1 and mLevels from 0, so Door1, DoorOff1 and BackIndex1 describe
    // upgrade 0.
    const std::string suffix = std::to_string(i);
    const Orvik::LuaObject back = script.GetGlobal("BackIndex" + suffix);
    if (back.IsNumber()) {
      // Never past the art's own meshes.
      const float value = back.ToNumber();
      const auto meshes = static_cast<float>(level->mArt->mEntities.size());
      // With 12 meshes a value of 300 becomes 12, while NaN or an infinity gives 0. The cap of 255
      // keeps the cast within a byte.
      level->mBackIndex = static_cast<uint8_t>(std::isfinite(value) ? std::clamp(value, 0.0f, std::min(meshes, 255.0f)) : 0.0f);
    }
    const Orvik::LuaObject offsets = script.GetGlobal("DoorOff" + suffix);
    if (offsets.IsTable()) {
      // Read into a local array first, so a bad table leaves mDoorOff empty and the painter, which
      // tests its size, applies no offset.
      float values[kDoorOffsets] = {};
      if (offsets.GetFloats(values, kDoorOffsets))
        level->mDoorOff.assign(values, values + kDoorOffsets);
      else
        Orvik::LogManager::LogAlways("Error %s DoorOff%d", scriptName.c_str(), i);
    }
    const Orvik::LuaObject door = script.GetGlobal("Door" + suffix);
    if (door.IsTable())
      if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
        level->mDoor = sprites->CreateAnimatedSpriteFromTable(door);
    // Art without a door mesh hides none while the door is open.
    level->mDoorMesh = -1;
    for (std::size_t k = 0; k < level->mArt->mEntities.size(); ++k)
      if (level->mArt->mEntities[k]->mName == "Door") {
        level->mDoorMesh = static_cast<int>(k);
        break;
      }
    mLevels.push_back(std::move(level));
  }
}

void EntityBuilding::Start() {
  if (mUpgrade == 0) mCapacity = 1;
  mIconPos = Orvik::Vector2(mPos.x - 120.0f, mPos.y + 18.0f);
  TakeCost(mTypeCode);
  if (EntityTaskManager* queues = EntityTaskManager::Instance()) queues->Register(this);
  // A side above 1 means that the level gave none: columns past 8 get the door on the left, the
  // others on the right. This must be settled before the mirroring below.
  if (mDoorSide > 1) mDoorSide = mCol > 8 ? 1 : 0;

  const float left = mOffHRect[0];
  const float top = mOffHRect[1];
  const float right = mOffHRect[2];
  const float bottom = mOffHRect[3];
  // The panel's top is 90 pixels plus half the hit rectangle's height above the building's
  // position.
  const float panelY = mPos.y - std::fabs(bottom - top) / 2.0f - 90.0f;
  if (mDoorSide == 1) {
    for (auto& level : mLevels) {
      level->mArt->MirrorX();
      if (level->mDoor) level->mDoor->mMirrorH = 1;
    }
    if (mUpArt) mUpArt->MirrorX();
    // The four numbers are distances outwards from mPos, and mirroring swaps left with right. With
    // x 500, left 100 and right 50 the plain rectangle spans 400 to 550, the mirrored one 322 to
    // 472.
    mRect = Orvik::Rect(mPos.x - right - kMirrorShift, mPos.y - top, mPos.x + left - kMirrorShift, mPos.y + bottom);
    mPanelPos = Orvik::Vector2(mRect.right - 40.0f, panelY);
  } else {
    mRect = Orvik::Rect(mPos.x - left, mPos.y - top, mPos.x + right, mPos.y + bottom);
    mPanelPos = Orvik::Vector2(mRect.left, panelY);
  }
  // Art waits at its end without looping; UpdateWorking turns the loop on when a batch begins.
  for (auto& level : mLevels) {
    level->mArt->SetTime(kArtEnd);
    level->mArt->SetLoop(false);
  }
  if (mUpArt) {
    mUpArt->SetTime(kArtEnd);
    mUpArt->SetLoop(false);
  }
  mBuyRect = Orvik::Rect(mPos.x - 160.0f, mPos.y - 103.0f, mPos.x + 40.0f, mPos.y + 45.0f);
  const float width = mProgressRect.right - mProgressRect.left;
  if (mPanelPos.x < 0.0f) mPanelPos.x = 10.0f;
  // Pulls the panel back by its own width: 60 wide at x 980 would end at 1040, so it moves to 954.
  if (mPanelPos.x + width > kScreenRight) mPanelPos.x = kScreenRight - width;
  if (mCompletedPS) {
    // Placed after the panel's limits are applied, so the sparkle stays on the product icon's
    // corner of the panel.
    mCompletedPS->SetPosition(mPanelPos + Orvik::Vector2(23.0f, 21.0f));
    SetCompletedActive(false);
  }
  // A negative rate means closing. UpdateArt later turns it round once there is a worker and
  // nothing in progress.
  mDoorRate = -kDoorSpeed;
  if (HasWorker()) mWorker->SetIJ(mDoorSide == 1 ? mCol - 3 : mCol, mRow);
  mWorkTime = 0.0f;
}

void EntityBuilding::SetCompletedActive(bool on) {
  if (!mCompletedPS) return;
  if (on) {
    mCompletedPS->Reset();
  } else {
    mCompletedPS->Stop();
  }
}

// ---- production cycle ----

bool EntityBuilding::GetTargetCell(TargetCell* out, uint8_t mode) {
  // Mode 0 asks for the cell at the door: with mCol 10 that is column 7 for a door on the left and
  // 10 for one on the right. It needs no worker.
  if (mode == 0) {
    if (mDoorSide > 1) return false;
    if (out) *out = TargetCell{mDoorSide == 1 ? mCol - 3 : mCol, mRow, this};
    return true;
  }
  // Mode 1 asks whether the worker should walk to the storehouse now, and its answer also changes
  // the thought shown over the worker.
  if (mode != 1) return false;
  const Kind* kind = GetKind();
  // A fetch needs a waiting order, a fully open door, no batch in hand and a worker with empty
  // hands.
  if (!mOrders.empty() && mDoor == kDoorOpen && mBatchLeft == -1 && mWorker && mWorker->mCarriedGood == 0 && kind) {
    Level* level = Level::Instance();
    EntityStorehouse* storehouse = level ? level->GetStorehouse() : nullptr;
    if (!storehouse) return false;
    const StoreCellManager& cells = storehouse->mCells;
    // A fairy needs both of her inputs in store, the boy just one: at the Roaster she needs goods
    // 114 and 95, he needs 114.
    const bool ready = WorkerIsFairy() ? cells.HasItem(kind->fairyInputs[0]) && cells.HasItem(kind->fairyInputs[1])
                                       : cells.HasItem(kind->boyInput);
    if (!ready) {
      mWorker->SetFrameIndexDream(kind->dreamIcon);
      return false;
    }
    storehouse->GetTargetCell(out, 0);
    mWorker->SetFrameIndexDream(-1);
    return true;
  }
  // With no orders left there is no input to wait for, so the thought is taken away.
  if (mOrders.empty() && mWorker && mWorker->mCarriedGood == 0) mWorker->SetFrameIndexDream(-1);
  return false;
}

bool EntityBuilding::RemoveOrder(uint8_t index, bool refund) {
  // Read before the base removes the order, after which the index would name another one.
  const uint8_t good = GetOrder(index);
  // Idle means that no panel is faded in and the worker carries nothing, so this order can start a
  // new batch.
  const bool idle = mFade == 0.0f && (!mWorker || mWorker->mCarriedGood == 0);
  const Kind* kind = GetKind();
  // Turns the order into a count that ends at 0: for a Mill, good 98 gives 0 (one unit) and good
  // 100 gives 2 (three units). Another order's removal cannot replace a batch already counted.
  if (mBatchLeft == -1 && idle && kind && good >= kind->firstProduct && good < kind->firstProduct + 3)
    mBatchLeft = good - kind->firstProduct;
  // A refunded order is not going to be made, so the batch just set is dropped. If work is under
  // way, the running count stays.
  if (refund && idle) mBatchLeft = -1;
  Orvik::LogManager::LogAlways(" GGG %i", static_cast<int>(mBatchLeft));
  return EntityTask::RemoveOrder(index, refund);
}

bool EntityBuilding::Update(Real dt) {
  const bool selected = mClicked >= 0;
  if (!mForSale && !HasWorker() && selected) UpdateHintArrow(&mHintArrow, dt);
  UpdateFiring(dt);
  // The clamp yields exactly kDoorOpen at the end of the movement, which lets the other methods
  // compare mDoor with it by equality.
  mDoor = std::clamp(mDoor + mDoorRate * dt, 0.0f, kDoorOpen);
  UpdateWorking(dt);
  if (mCompletedPS) mCompletedPS->Update(dt);
  UpdateArt(dt);
  if (!HasWorker() && mTableArt) mTableArt->Update(dt);
  // Decides after the door and the batch have moved, so it sees this frame's values.
  GetFirstBuy(dt);
  AnimateWork(dt);
  return true;
}

void EntityBuilding::UpdateFiring(float dt) {
  // A value of -1 means that no firing is running.
  if (mFireProgress <= -1.0f) return;
  mFireProgress += kFireRate * dt;
  bool ended = false;
  if (mFireProgress > 1.0f) {
    ended = true;
    if (mWorker) mWorker->SetActive(false);
    mWorkerInside = 0;
    if (mTableArt) mTableArt->SetTime(0.0f);
    mDoorRate = -kDoorSpeed;
    // Half of the hiring price comes back, rounded down: 25 returns 12.
    const uint16_t price = mWorker ? mWorker->mCost.GetValue(0) : 0;
    if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddMoney(price / 2u);
    // Reset before the page is filled again below, so that ChangeGui no longer sees a firing under
    // way.
    mFireProgress = -1.0f;
    if (GameParticleManager* effects = GameParticleManager::Instance())
      effects->AddParticleToDQ(NP_SALE_PERS, mWorker ? mWorker->mPos : mPos);
    PlayOnce("sale_character");
  }
  HudPanel* panel = _GetLevelShell().GetPanel();
  Level* level = Level::Instance();
  const bool shown = level && level->mSelected == this;
  // Only the building whose page is shown moves the bar; an ended firing
  // stays ended.
  auto* bar = panel && shown && panel->mCurrentPanel == kWorkerPage
                  ? dynamic_cast<Orvik::GuiImage*>(panel->GetElement("CHAR_CANCEL_PROGRESS"))
                  : nullptr;
  if (bar && bar->mVisible) {
    if (ended)
      ChangeGui();
    else
      WorkerPage::ShowFiring(*bar, mFireProgress);
  }
  // The panel and the selection are cleared only if this building is the selected one; otherwise
  // they belong to another object.
  if (ended && shown) {
    if (panel) {
      panel->mTabOwner = nullptr;
      panel->mPanelParam = -1;
      panel->SetCurrent(0);
    }
    level->SetSelected(nullptr);
    mClicked = -1;
  }
}

void EntityBuilding::UpdateWorking(float dt) {
  mFade += mFadeRate * dt;
  // The end of fading out also clears the rate, so the panel rests at 0 until a new batch fades it
  // in.
  if (mFade < 0.0f) {
    mFade = 0.0f;
    mFadeRate = 0.0f;
  }
  // Work needs the sum to go past 1. While mFadeRate is positive each frame pushes it over and the
  // next line sets it back to exactly 1, the value GetFirstBuy compares with.
  if (mFade <= 1.0f) return;
  mFade = 1.0f;
  BuildingStruct* level = CurrentLevel();
  AniMeshContainer* art = level ? level->mArt.get() : nullptr;
  // Progress is exactly 100 only before the first subtraction, which makes this the start of a
  // unit's work.
  if (art && !art->mLoop && mProgress == 100.0f) {
    Orvik::LogManager::LogAlways("SetLOOP");
    art->SetLoop(true);
  }
  // From 100 a unit takes 25, 12.5 or 6.25 units of dt at levels 0, 1 and 2.
  mProgress -= kWorkRate[std::min<uint16_t>(mUpgrade, 2)] * dt;
  if (mProgress < 0.0f) {
    mProgress = 0.0f;
    // The loop flag makes the finish happen once: progress drops below 0 again on later frames,
    // but by then the loop is off and neither the sound nor the sparkle repeats.
    if (art && art->mLoop) {
      Orvik::LogManager::LogAlways("LOOP");
      art->SetLoop(false);
      PlayOnce("building_finish_work");
      SetCompletedActive(true);
    }
  }
}

void EntityBuilding::UpdateArt(float dt) {
  if (mUpArtPlaying) {
    // The door is held shut while the building goes up.
    mDoor = 0.0f;
    if (!mUpArt || mUpArt->IsFinished(dt)) mUpArtPlaying = 0;
    return;
  }
  BuildingStruct* level = CurrentLevel();
  if (!level) return;
  // Called ahead of the other conditions, so the art gets its time each frame even while progress
  // is not 0.
  const bool stopped = level->mArt->IsFinished(dt * kArtSpeed[std::min<uint16_t>(mUpgrade, 2)]);
  // Opens the door once the unit is done and its art has stopped. The exact comparison holds
  // because closing sets the rate from the same constant.
  if (stopped && mProgress == 0.0f && HasWorker() && mDoorRate == -kDoorSpeed) mDoorRate = kDoorSpeed;
}

void EntityBuilding::GetFirstBuy(float dt) {
  mTickTime += dt;
  if (!(mTickTime > kDecisionPeriod)) return;
  mTickTime = 0.0f;
  // A busy worker is left to finish the present walk before the next decision.
  if (!HasWorker() || mWorker->IsBusy()) return;
  Pers& worker = *mWorker;
  TargetCell door;
  const bool hasDoor = GetTargetCell(&door, 0);
  // A newly hired worker first has to reach the door. If no path is found, the worker idles with
  // the no-path thought and tries again at the next decision.
  if (worker.mNewlyActive) {
    Orvik::LogManager::LogAlways("EntityBuilding:: GetFirstBuy (бежим к зданию)");
    if (hasDoor) {
      Orvik::LogManager::LogAlways("EntityBuilding:: Нечего  GetFirstBuy");
      if (worker.GoTo(door, 0)) {
        Orvik::LogManager::LogAlways("EntityBuilding:: GOOO");
        worker.SetFrameIndexDream(-1);
        worker.mBusy = 1;
        return;
      }
      Orvik::LogManager::LogAlways("EntityBuilding:: DREAM");
      worker.SetFrameIndexDream(kNoPathDream);
      worker.Idle(dt);
      return;
    }
  }
  int column = 0;
  int row = 0;
  worker.GetIJ(column, row);
  // A unit is ready and the worker stands at the door with empty hands, so the worker goes in for
  // it.
  if (mFade == 1.0f && mDoor == kDoorOpen && worker.mCarriedGood == 0 && hasDoor && column == door.i && row == door.j) {
    Orvik::LogManager::LogAlways("EntityBuilding:: бежим в дом");
    worker.DoAction(0);
    // A count of 2 goes to 1, then 0, and falls below 0 on the third unit. Only then does the
    // panel fade out and the batch end.
    if (--mBatchLeft < 0) {
      mFadeRate = -1.0f;
      SetCompletedActive(false);
      mBatchLeft = -1;
    }
    return;
  }
  TargetCell store;
  // Reached when no unit is waiting at the door; the test inside refuses while a batch is still
  // counted.
  if (GetTargetCell(&store, 1)) {
    Orvik::LogManager::LogAlways("EntityBuilding:: проверяем ест ли задание и че нить на склад");
    if (worker.GoTo(store, WorkerIsFairy() ? 1 : 0)) {
      worker.mBusy = 1;
      return;
    }
    worker.SetFrameIndexDream(kNoPathDream);
    worker.Idle(dt);
    return;
  }
  // With goods in hand the way leads back to the door. If no path is found, control falls through
  // to the plain walk below.
  if (worker.mCarriedGood != 0 && hasDoor) {
    Orvik::LogManager::LogAlways("EntityBuilding:: со склада бежим к зданию");
    if (worker.GoTo(door, 2)) {
      const Kind* kind = GetKind();
      // Carrying anything but the kind's own product makes the worker busy; with the product the
      // worker stays open to the next decision.
      worker.mBusy = kind && worker.mCarriedGood != kind->firstProduct ? 1 : 0;
      return;
    }
  }
  if (!hasDoor) return;
  Orvik::LogManager::LogAlways("EntityBuilding:: Нечего не далаем (бежим к зданию)");
  // Without work the worker waits at the door and is not marked busy, so a new order can send the
  // worker off at the next decision.
  if (worker.GoTo(door, 0)) worker.mBusy = 0;
  worker.Idle(dt);
}

void EntityBuilding::AnimateWork(float dt) {
  BuildingStruct* level = CurrentLevel();
  if (!level) return;
  AniMeshContainer& art = *level->mArt;
  // Limits the level to the last one that the mesh and sprite choices below know.
  const uint16_t upgrade = std::min<uint16_t>(mUpgrade, 2);
  // The wings are mesh 8, 7 and 6 at levels 0, 1 and 2.
  if (mTypeCode == TE_MILL) {
    if (mProgress <= 0.0f) return;
    // The wings; art without them turns nothing.
    if (AniMeshContainer::Entity* wings = art.GetEntity(8 - upgrade))
      if (wings->mMesh) RotateMesh(*wings->mMesh, 1.5f, dt, 0.5f, 0.5f);
  } else if (mTypeCode == TE_JUICER) {
    if (mProgress <= 0.0f || art.mEntities.size() <= 4) return;
    if (AniMeshContainer::Entity* press = art.GetEntity(4))
      if (press->mMesh) {
        // Moving all four corners by the same step slides the texture sideways without stretching
        // it.
        const float step = 0.5f * dt;
        press->mMesh->OffsetVertexUV(0, 0, step, 0.0f);
        press->mMesh->OffsetVertexUV(0, 1, step, 0.0f);
        press->mMesh->OffsetVertexUV(1, 0, step, 0.0f);
        press->mMesh->OffsetVertexUV(1, 1, step, 0.0f);
      }
  } else if (mTypeCode == TE_ROASTER || mTypeCode == TE_BAKERY || mTypeCode == TE_OILB) {
    if (upgrade >= mWorkSprites.size() || !mWorkSprites[upgrade]) return;
    Orvik::AnimatedSprite& sprite = *mWorkSprites[upgrade];
    int mesh = 0;
    if (mTypeCode == TE_ROASTER) mesh = 3;
    if (mTypeCode == TE_BAKERY) mesh = upgrade == 2 ? 0 : 2;
    // The picture goes on mesh 7 at levels 0 and 2, and on mesh 6 at level 1.
    if (mTypeCode == TE_OILB) mesh = upgrade == 1 ? 6 : 7;
    uint16_t frame = 0;
    if (mProgress > 0.0f) {
      // Runs at 7 frames per unit of dt and is not reset between units, so the next one continues
      // the cycle.
      mWorkTime += 7.0f * dt;
      frame = WorkFrame(mWorkTime, sprite.mFrames.size(), mTypeCode == TE_OILB && upgrade == 2);
      if (mTypeCode == TE_ROASTER)
        Orvik::LogManager::LogAlways("time=%f size=%u current=%u", mWorkTime,
                                     static_cast<unsigned>(sprite.mFrames.size()), static_cast<unsigned>(frame));
    }
    // Also covers a sprite without frames, where even frame 0 does not exist.
    if (frame < sprite.mFrames.size()) art.SetEntitySrcRect(mesh, sprite.GetFrameRect(frame));
  }
}

// ---- drawing ----

void EntityBuilding::Draw() { BuildingPainter(*this).Draw(); }

void EntityBuilding::DrawFront() { BuildingPainter(*this).DrawFront(); }

void EntityBuilding::DrawHintArrow() {
  // The arrow points at hiring, so it shows only for a bought, selected building without an active
  // worker.
  if (mForSale || HasWorker() || mClicked < 0) return;
  ::DrawHintArrow(&mHintArrow, HintPlacement::HireArrowTip(mPanelTab));
}

// ---- panel ----

void EntityBuilding::ChangeGui() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  const Kind* kind = GetKind();
  if (!panel || !kind) return;
  if (mPanelTab == 0) {
    panel->SetCurrentByType(mTypeCode);
    // The icon follows the level: a Mill at level 2 uses 16 + 2 = 18.
    panel->mPanelParam = kind->panelIconBase + mUpgrade;
    panel->mUpgradeLevel = mUpgrade;
  } else if (mPanelTab == 1) {
    panel->SetCurrent(kWorkerPage);
    const uint8_t worker = mWorker ? mWorker->mTypeCode : 0;
    // Blocks of three icons: a boy at level 1 gives 3 + 1 = 4, a fairy at level 2 gives 8, no
    // worker gives 0.
    const int32_t base = worker == TE_FAIRY ? 6 : worker == TE_WORKER_BOY ? 3 : 0;
    const int32_t level = mWorker ? mWorker->mUpgrade : 0;
    panel->mPanelParam = base + level;
    panel->mUpgradeLevel = level;
  } else {
    return;
  }
  panel->mUpgradeCount = kLevels;
  panel->mTabOwner = this;
  if (!panel->CurrentPanel()) return;
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  // Raised to 0 before the unsigned cast, since a debt of 5 would otherwise turn into over four
  // billion.
  const auto money = static_cast<uint32_t>(task ? std::max(task->mMoney, 0) : 0);
  if (mPanelTab == 0)
    PlotPage::Fill(*this, mForSale != 0, HasWorker(), money, PlotLayout(*kind));
  else
    WorkerPage::Fill(mWorker, mFireProgress, money, WorkerLook());
}

PlotPage::Layout EntityBuilding::PlotLayout(const Kind& kind) {
  static constexpr const char* kOrders[] = {"BUILDING_TASK1", "BUILDING_TASK2", "BUILDING_TASK3"};
  return PlotPage::Layout{.upgrade = "BUILDING_UPGRADE", .buy = "TABBUILDING_BUY", .orders = kOrders,
                          .firstIcon = kind.orderIconBase, .firstGood = kind.firstProduct,
                          .lockedAtFullColour = true};
}

WorkerPage::Look EntityBuilding::WorkerLook() const {
  // The hire button shows the boy or the fairy; at the last step the
  // upgrade button keeps the picture it shows.
  return WorkerPage::Look{.hirePicture = static_cast<uint16_t>(WorkerIsFairy() ? 2 : 1), .firstFireLevel = 0,
                          .topKeepsFrame = true};
}

bool EntityBuilding::OnClick() { return PlotPage::Open(*this, mForSale ? "Board" : "Building"); }

void EntityBuilding::OnPanelButton() {
  if (const Orvik::GuiElement* element = FarmPanel::Message()) OnPanelElement(element->mName);
}

bool EntityBuilding::OnPanelElement(const std::string& name) {
  const Kind* kind = GetKind();
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!kind || !task) return false;
  // The worker's buttons are tried first. A refusal ends the click, None passes the name on to the
  // building's own buttons, and other answers need just a refreshed panel.
  switch (WorkerPage::OnElement(name, mWorker, mFireProgress)) {
    case WorkerPage::Click::Refused:
      return false;
    case WorkerPage::Click::None:
      break;
    default:
      ChangeGui();
      return true;
  }
  Level* level = Level::Instance();
  EntityManager* manager = level ? level->mEntityManager : nullptr;
  if (name == "BUILDING_UPGRADE") {
    if (!PlotPage::PayUpgrade(*this, kLevels)) return false;
    // Read before Upgrade changes which art is current. Handing the flag to the new art lets a
    // batch in progress still reach its finish in UpdateWorking, which waits for a looping art.
    const bool looping = CurrentLevel() && CurrentLevel()->mArt->mLoop;
    Upgrade();
    if (mUpgrade == 1) mCapacity = 3;
    if (mUpgrade == 2) mCapacity = 5;
    if (manager) {
      // Taken after the upgrade, because OilB's offset depends on the new level.
      const Orvik::Vector2 at = mPos + GetOffseForUpgradePS();
      manager->AddUpgradePS(at.x, at.y);
    }
    if (BuildingStruct* now = CurrentLevel()) {
      now->mArt->SetLoop(looping);
      now->mArt->SetTime(0.0f);
    }
  } else if (const int variant = PlotPage::OrderIndex(name, PlotLayout(*kind)); variant >= 0) {
    // Variant 2 at a Mill orders good 98 + 2 = 100, the batch of three units.
    PlotPage::Order(*this, static_cast<uint8_t>(kind->firstProduct + variant), WorkerIsFairy() ? "fairy_ok" : "boy_ok");
  } else if (name == "TABBUILDING_BUY") {
    // The sale flag is tested before paying, so a plot already bought is not charged again.
    if (!mForSale || !PlotPage::PayPlot(*this)) return false;
    mForSale = 0;
    // UpdateArt clears this flag when the going-up art has ended; until then the door stays shut.
    mUpArtPlaying = 1;
    if (mUpArt) mUpArt->SetTime(0.0f);
    if (mTableArt) mTableArt->SetTime(0.0f);
    if (manager) manager->AddBuildingUpPS(mPos.x, mPos.y);
    if (HudPanel* panel = _GetLevelShell().GetPanel()) panel->SetCurrentByType(mTypeCode);
  } else {
    return false;
  }
  ChangeGui();
  return true;
}

std::string EntityBuilding::GetHintName() const {
  const Kind* kind = GetKind();
  const std::string name = kind ? kind->hintName : "";
  // Gives names such as "HintMillBuyTable" for a plot on sale and "HintFriedPotatoes1" for a
  // building at level 1.
  return "Hint" + name + (mForSale ? std::string("BuyTable") : std::to_string(mUpgrade));
}

bool EntityBuilding::HitTest(const Orvik::Vector2& point) {
  // On sale the board's own rectangle counts, not the hit rectangle of the building that is still
  // to come.
  if (mForSale) {
    if (!mBuyRect.Contains(point.x, point.y)) return false;
    mHover = 1;
    // Above the board's middle, clear of its price.
    HintPlacement::ShowAt(GetHintName(), HintPlacement::Centre(mBuyRect) - Orvik::Vector2(0.0f, 30.0f));
    return true;
  }
  if (!Clickable::HitTest(point)) return false;
  HintPlacement::ShowBeside(GetHintName(), mRect);
  return true;
}

Orvik::Vector2 EntityBuilding::GetOffseForUpgradePS() const {
  const Kind* kind = GetKind();
  const std::optional<float> x = kind ? kind->UpgradeEffectX(mDoorSide, mUpgrade) : std::nullopt;
  // Without an offset the error is logged and the effect plays at the building's own position.
  if (!x) {
    Orvik::LogManager::LogAlways("! Error in EntityBuilding::GetOffseForUpgradePS()");
    return Orvik::Vector2();
  }
  return Orvik::Vector2(*x, 0.0f);
}

// ---- record ----

template <class Stream>
void EntityBuilding::Record::ReadWrite(Stream& s) {
  // The order of these calls is the layout of the save, shared by reading and writing; moving one
  // would misread existing records.
  mBase.ReadWrite(s);
  s.Io(mFade);
  s.Io(mFadeRate);
  s.Io(mProgress);
  s.Io(mForSale);
  s.Io(mDoor);
  s.Io(mDoorRate);
  s.Io(mTickTime);
  s.Io(mUpArtPlaying);
  s.Io(mFireProgress);
  s.Io(mWorkTime);
  s.Io(mBatchLeft);
  s.Io(mUpArtTime);
  s.Io(mArtTime);
  s.Io(mArtLoop);
}

void EntityBuilding::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void EntityBuilding::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

EntityBuilding::Record EntityBuilding::MakeRecord() {
  BuildingStruct* level = CurrentLevel();
  // Art that was not loaded is recorded as time 0 and not looping.
  return Record{.mBase = Entity::MakeRecord(), .mFade = mFade, .mFadeRate = mFadeRate, .mProgress = mProgress,
                .mForSale = mForSale, .mDoor = mDoor, .mDoorRate = mDoorRate, .mTickTime = mTickTime,
                .mUpArtPlaying = mUpArtPlaying, .mFireProgress = mFireProgress, .mWorkTime = mWorkTime,
                .mBatchLeft = mBatchLeft, .mUpArtTime = mUpArt ? mUpArt->mTime : 0.0f,
                .mArtTime = level ? level->mArt->mTime : 0.0f,
                .mArtLoop = static_cast<uint8_t>(level ? level->mArt->mLoop : 0)};
}

bool EntityBuilding::FitsRecord(const Record& r) const {
  // The base compares door sides and upgrade steps, both settled in Start, so Start has to run
  // before a record is checked. Firing allows -1 apart from 0 to 1, and the batch count runs from
  // -1 to 2, as an order holds at most three units.
  return Entity::FitsRecord(r.mBase) && r.mBase.mUpgrade < kLevels && InRange(r.mFade, 0.0f, 1.0f) &&
         std::isfinite(r.mFadeRate) && InRange(r.mProgress, 0.0f, 100.0f) && r.mForSale <= 1 &&
         InRange(r.mDoor, 0.0f, kDoorOpen) && std::isfinite(r.mDoorRate) && std::isfinite(r.mTickTime) &&
         r.mUpArtPlaying <= 1 && (r.mFireProgress == -1.0f || InRange(r.mFireProgress, 0.0f, 1.0f)) &&
         std::isfinite(r.mWorkTime) && r.mBatchLeft >= -1 && r.mBatchLeft <= 2 && std::isfinite(r.mUpArtTime) &&
         std::isfinite(r.mArtTime) && r.mArtLoop <= 1;
}

void EntityBuilding::ApplyRecord(const Record& record) {
  // Runs first because it restores mUpgrade, by which CurrentLevel picks the art below. The
  // capacity also comes from the record, not from the level.
  Entity::ApplyRecord(record.mBase);
  mFade = record.mFade;
  mFadeRate = record.mFadeRate;
  mProgress = record.mProgress;
  mForSale = record.mForSale;
  mDoor = record.mDoor;
  mDoorRate = record.mDoorRate;
  mTickTime = record.mTickTime;
  mUpArtPlaying = record.mUpArtPlaying;
  mFireProgress = record.mFireProgress;
  mWorkTime = record.mWorkTime;
  mBatchLeft = record.mBatchLeft;
  if (mUpArt) mUpArt->SetTime(record.mUpArtTime);
  // The art of the level just applied.
  if (BuildingStruct* level = CurrentLevel()) {
    level->mArt->SetTime(record.mArtTime);
    level->mArt->SetLoop(record.mArtLoop != 0);
  }
}

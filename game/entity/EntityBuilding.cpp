#include "game/entity/EntityBuilding.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/InputManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/TextAlign.h"
#include "engine/log/LogManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityTaskManager.h"
#include "game/entity/StoreCellManager.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/GameParticleManager.h"
#include "game/game/HudPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/RotateMesh.h"
#include "game/pers/Pers.h"
#include "game/util/GameFlags.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"

namespace {

constexpr EntityBuilding::Kind kKinds[] = {
    {26, "Mill", "Mill", 98, 88, {88, 88}, 16, 1, 1, 14, 4, 25, 1},
    {30, "Juicer", "Juicer", 89, 84, {84, 84}, 25, 2, 4, 5, 0, 24, 1},
    {34, "TomatoB", "TomatoB", 92, 85, {85, 85}, 31, 3, 7, 8, 1, 23, 1},
    {38, "Roaster", "Roaster", 115, 114, {114, 95}, 37, 4, 10, 29, 40, 30, 2},
    {42, "Confectionery", "Confectionery", 122, 110, {110, 118}, 28, 5, 13, 35, 42, 31, 2},
    {46, "Bakery", "Bakery", 104, 110, {110, 110}, 34, 6, 16, 20, 26, 26, 1},
    {50, "OilB", "OilB", 95, 87, {87, 87}, 19, 7, 19, 11, 2, 22, 1},
    {54, "SandwichB", "SandwichB", 119, 115, {115, 104}, 40, 8, 22, 32, 38, 28, 2},
    {58, "DoughB", "DoughB", 110, 98, {98, 113}, 46, 9, 25, 26, 41, 32, 2},
    {62, "Packing", "Packing", 101, 86, {86, 86}, 22, 10, 28, 17, 3, 27, 1},
    {66, "FriedPotatoesB", "FriedPotatoes", 107, 101, {101, 95}, 43, 11, 31, 23, 39, 29, 2},
};

constexpr uint8_t kMill = 26;
constexpr uint8_t kJuicer = 30;
constexpr uint8_t kRoaster = 38;
constexpr uint8_t kBakery = 46;
constexpr uint8_t kOilB = 50;

// Where the art stands from mPos, by door side.
constexpr float kArtDxRight = -249.0f;
constexpr float kArtDxLeft = 121.0f;
constexpr float kArtDy = -174.0f;
// The mirrored rectangle is shifted left by half a plot.
constexpr float kMirrorShift = 128.0f;
constexpr float kScreenRight = 1014.0f;
constexpr float kArtEnd = 1200.0f;
constexpr float kFireRate = 0.33f;
constexpr float kFireBarMin = 0.13f;
constexpr uint16_t kWorkerPage = 9;
// Production speed and art speed by upgrade level.
constexpr float kWorkRate[] = {4.0f, 8.0f, 16.0f};
constexpr float kArtSpeed[] = {0.8f, 1.0f, 1.2f};

void PlayOnce(const char* name) {
  if (Orvik::SoundManager* sounds = Orvik::SoundManager::Instance())
    if (Orvik::Sound* sound = sounds->GetSound(name)) sound->Play(false);
}

// A button of the HUD's shown sub-panel, or null.
Orvik::GuiButton* PanelButton(const char* name) {
  HudPanel* panel = _GetLevelShell().GetPanel();
  return panel ? dynamic_cast<Orvik::GuiButton*>(panel->GetElement(name)) : nullptr;
}

std::u16string PriceText(uint32_t price) { return Orvik::AnsiToUtf16(std::to_string(price)); }

Orvik::AnimatedSprite* MakeAnimated(const std::string& file, const std::string& table) {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  return sprites ? sprites->CreateAnimatedSpriteFromScript(file, table) : nullptr;
}

void DeleteSprite(Orvik::NullSprite*& sprite) {
  if (sprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(sprite);
  sprite = nullptr;
}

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
  return static_cast<uint16_t>(step % (frames - 1) + (firstIsZero ? 0 : 1));
}

bool InRange(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

const EntityBuilding::Kind* EntityBuilding::FindKind(uint8_t type) {
  for (const Kind& kind : kKinds)
    if (kind.type == type) return &kind;
  return nullptr;
}

EntityBuilding::BuildingStruct::BuildingStruct() : mArt(std::make_unique<AniMeshContainer>()) {}

EntityBuilding::BuildingStruct::~BuildingStruct() { DeleteSpriteOf(mDoor); }

EntityBuilding::EntityBuilding() : mHintArrow(new AniMeshContainer()) {}

EntityBuilding::~EntityBuilding() {
  mLevels.clear();
  mUpArt.reset();
  for (Orvik::Sprite*& sprite : mProgressSprites) DeleteSpriteOf(sprite);
  DeleteSpriteOf(mIconsSprite);
  DeleteSpriteOf(mBoard);
  if (mCompletedPS)
    if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance())
      particles->DeleteParticleSystem(mCompletedPS);
  mCompletedPS = nullptr;
  mTableArt.reset();
  for (Orvik::AnimatedSprite*& sprite : mWorkSprites) DeleteSpriteOf(sprite);
  mWorkSprites.clear();
  DeleteAniMeshContainer(&mHintArrow);
}

void EntityBuilding::SetCurrentUpgrade(uint16_t level) {
  mUpgrade = level;
  if (level == 1) mCapacity = 3;
  if (level == 2) mCapacity = 5;
  Orvik::LogManager::LogAlways("SetCurrentUpgrade %i", static_cast<int>(level));
}

bool EntityBuilding::HasWorker() const { return mWorker && mWorker->mActive; }

bool EntityBuilding::WorkerIsFairy() const { return mWorker && mWorker->mTypeCode == kFairy; }

EntityBuilding::BuildingStruct* EntityBuilding::CurrentLevel() {
  if (mUpgrade >= mLevels.size()) return nullptr;
  return mLevels[mUpgrade].get();
}

void EntityBuilding::Load() {
  if (mHintArrow) LoadHintArrow(&mHintArrow);
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance())
    mCompletedPS = particles->CreateParticleSystem("BuildingCompleted.particle", "BuildingCompleted");
  if (sprites) {
    mProgressSprites[0] = sprites->CreateSpriteFromScript("GuiBuilding.lua", "Progressbar");
    mProgressSprites[1] = sprites->CreateSpriteFromScript("GuiBuilding.lua", "Progressbar1");
  }
  if (mProgressSprites[1]) mProgressRect = mProgressSprites[1]->mSrcRect;
  mIconsSprite = MakeAnimated("GuiBuilding.lua", "IconsProgressList");
  mBoard = MakeAnimated("BuyBuilding.lua", "BuyBuilding");
  if (mBoard) mBoardPos = mBoard->mPos;
  if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mFont = fonts->GetFont("font01.fnt");

  const Kind* kind = GetKind();
  if (!kind) {
    Orvik::LogManager::LogAlways("Неучтенный параметр в EntityBuilding::Load()");
  } else {
    mProductCode = static_cast<uint16_t>(kind - kKinds + 1);
    Load(kind->name);
    if (mTypeCode == kRoaster || mTypeCode == kBakery || mTypeCode == kOilB)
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

    const Orvik::LuaObject rect = script.GetGlobal("OffHRect");
    if (rect.IsTable() && !rect.GetFloats(mOffHRect, 4))
      Orvik::LogManager::LogAlways("Error %s OffHRect", scriptName.c_str());

    const std::string suffix = std::to_string(i);
    const Orvik::LuaObject back = script.GetGlobal("BackIndex" + suffix);
    if (back.IsNumber()) {
      // Never past the art's own meshes.
      const float value = back.ToNumber();
      const auto meshes = static_cast<float>(level->mArt->mEntities.size());
      level->mBackIndex = static_cast<uint8_t>(std::isfinite(value) ? std::clamp(value, 0.0f, std::min(meshes, 255.0f)) : 0.0f);
    }
    const Orvik::LuaObject offsets = script.GetGlobal("DoorOff" + suffix);
    if (offsets.IsTable()) {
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
  if (mDoorSide > 1) mDoorSide = mCol > 8 ? 1 : 0;

  const float left = mOffHRect[0];
  const float top = mOffHRect[1];
  const float right = mOffHRect[2];
  const float bottom = mOffHRect[3];
  const float panelY = mPos.y - std::fabs(bottom - top) / 2.0f - 90.0f;
  if (mDoorSide == 1) {
    for (auto& level : mLevels) {
      level->mArt->MirrorX();
      if (level->mDoor) level->mDoor->mMirrorH = 1;
    }
    if (mUpArt) mUpArt->MirrorX();
    mRect = Orvik::Rect(mPos.x - right - kMirrorShift, mPos.y - top, mPos.x + left - kMirrorShift, mPos.y + bottom);
    mPanelPos = Orvik::Vector2(mRect.right - 40.0f, panelY);
  } else {
    mRect = Orvik::Rect(mPos.x - left, mPos.y - top, mPos.x + right, mPos.y + bottom);
    mPanelPos = Orvik::Vector2(mRect.left, panelY);
  }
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
  if (mPanelPos.x + width > kScreenRight) mPanelPos.x = kScreenRight - width;
  if (mCompletedPS) {
    mCompletedPS->SetPosition(mPanelPos + Orvik::Vector2(23.0f, 21.0f));
    SetCompletedActive(false);
  }
  mDoorRate = -kDoorSpeed;
  if (HasWorker()) mWorker->SetIJ(mDoorSide == 1 ? mCol - 3 : mCol, mRow);
  mWorkTime = 0.0f;
}

void EntityBuilding::SetCompletedActive(bool on) {
  if (!mCompletedPS) return;
  for (auto& emitter : mCompletedPS->mEmitters) emitter->mActive = on ? 1 : 0;
}

Orvik::Vector2 EntityBuilding::ArtOrigin() const {
  return Orvik::Vector2(mPos.x + (mDoorSide == 1 ? kArtDxLeft : kArtDxRight), mPos.y + kArtDy);
}

// ---- production cycle ----

bool EntityBuilding::GetTargetCell(TargetCell* out, uint8_t mode) {
  if (mode == 0) {
    if (mDoorSide > 1) return false;
    if (out) *out = TargetCell{mDoorSide == 1 ? mCol - 3 : mCol, mRow, this};
    return true;
  }
  if (mode != 1) return false;
  const Kind* kind = GetKind();
  if (!mOrders.empty() && mDoor == kDoorOpen && mBatchLeft == -1 && mWorker && mWorker->mCarried == 0 && kind) {
    Level* level = Level::Instance();
    EntityManager* manager = level ? level->mEntityManager : nullptr;
    auto* storehouse = manager ? dynamic_cast<EntityStorehouse*>(manager->GetByKind(EntityManager::kStorehouse)) : nullptr;
    if (!storehouse) return false;
    const StoreCellManager& cells = storehouse->mCells;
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
  if (mOrders.empty() && mWorker && mWorker->mCarried == 0) mWorker->SetFrameIndexDream(-1);
  return false;
}

bool EntityBuilding::RemoveOrder(uint8_t index, bool refund) {
  const uint8_t good = GetOrder(index);
  const bool idle = mFade == 0.0f && (!mWorker || mWorker->mCarried == 0);
  const Kind* kind = GetKind();
  if (mBatchLeft == -1 && idle && kind && good >= kind->firstProduct && good < kind->firstProduct + 3)
    mBatchLeft = good - kind->firstProduct;
  if (refund && idle) mBatchLeft = -1;
  Orvik::LogManager::LogAlways(" GGG %i", static_cast<int>(mBatchLeft));
  return EntityTask::RemoveOrder(index, refund);
}

bool EntityBuilding::Update(Real dt) {
  const bool selected = mClicked >= 0;
  if (!mForSale && !HasWorker() && selected) UpdateHintArrow(&mHintArrow, dt);
  UpdateFiring(dt);
  mDoor = std::clamp(mDoor + mDoorRate * dt, 0.0f, kDoorOpen);
  UpdateWorking(dt);
  if (mCompletedPS) mCompletedPS->Update(dt);
  UpdateArt(dt);
  if (!HasWorker() && mTableArt) mTableArt->Update(dt);
  GetFirstBuy(dt);
  AnimateWork(dt);
  return true;
}

void EntityBuilding::UpdateFiring(float dt) {
  if (mFireProgress <= -1.0f) return;
  mFireProgress += kFireRate * dt;
  bool ended = false;
  if (mFireProgress > 1.0f) {
    ended = true;
    if (mWorker) mWorker->SetActive(false);
    mWorkerInside = 0;
    if (mTableArt) mTableArt->SetTime(0.0f);
    mDoorRate = -kDoorSpeed;
    const uint16_t price = mWorker ? mWorker->mCost.GetValue(0) : 0;
    if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddMoney(price / 2u);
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
    if (ended) {
      ChangeGui();
    } else {
      mFireProgress = std::max(mFireProgress, kFireBarMin);
      // The bar fills leftwards as the firing runs.
      bar->mLocalPos = Orvik::Vector2(470.0f, 53.0f);
      bar->SetSrcRect(Orvik::Rect(std::trunc(310.0f - 295.0f * mFireProgress), 465.0f, 310.0f, 504.0f));
    }
  }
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
  if (mFade < 0.0f) {
    mFade = 0.0f;
    mFadeRate = 0.0f;
  }
  if (mFade <= 1.0f) return;
  mFade = 1.0f;
  BuildingStruct* level = CurrentLevel();
  AniMeshContainer* art = level ? level->mArt.get() : nullptr;
  if (art && !art->mLoop && mProgress == 100.0f) {
    Orvik::LogManager::LogAlways("SetLOOP");
    art->SetLoop(true);
  }
  mProgress -= kWorkRate[std::min<uint16_t>(mUpgrade, 2)] * dt;
  if (mProgress < 0.0f) {
    mProgress = 0.0f;
    if (art && art->mLoop) {
      Orvik::LogManager::LogAlways("LOOP");
      art->SetLoop(false);
      PlayOnce("building_finish_work");
      if (mCompletedPS) {
        mCompletedPS->Reset();
        SetCompletedActive(true);
      }
    }
  }
}

void EntityBuilding::UpdateArt(float dt) {
  if (mUpArtPlaying) {
    mDoor = 0.0f;
    if (!mUpArt || mUpArt->IsFinished(dt)) mUpArtPlaying = 0;
    return;
  }
  BuildingStruct* level = CurrentLevel();
  if (!level) return;
  const bool stopped = level->mArt->IsFinished(dt * kArtSpeed[std::min<uint16_t>(mUpgrade, 2)]);
  if (stopped && mProgress == 0.0f && HasWorker() && mDoorRate == -kDoorSpeed) mDoorRate = kDoorSpeed;
}

void EntityBuilding::GetFirstBuy(float dt) {
  mTickTime += dt;
  if (!(mTickTime > kDecisionPeriod)) return;
  mTickTime = 0.0f;
  if (!HasWorker() || mWorker->IsMoving()) return;
  Pers& worker = *mWorker;
  TargetCell door;
  const bool hasDoor = GetTargetCell(&door, 0);
  if (worker.mFirstVisit) {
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
  if (mFade == 1.0f && mDoor == kDoorOpen && worker.mCarried == 0 && hasDoor && column == door.i && row == door.j) {
    Orvik::LogManager::LogAlways("EntityBuilding:: бежим в дом");
    worker.DoAction(0);
    if (--mBatchLeft < 0) {
      mFadeRate = -1.0f;
      SetCompletedActive(false);
      mBatchLeft = -1;
    }
    return;
  }
  TargetCell store;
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
  if (worker.mCarried != 0 && hasDoor) {
    Orvik::LogManager::LogAlways("EntityBuilding:: со склада бежим к зданию");
    if (worker.GoTo(door, 2)) {
      const Kind* kind = GetKind();
      worker.mBusy = kind && worker.mCarried != kind->firstProduct ? 1 : 0;
      return;
    }
  }
  if (!hasDoor) return;
  Orvik::LogManager::LogAlways("EntityBuilding:: Нечего не далаем (бежим к зданию)");
  if (worker.GoTo(door, 0)) worker.mBusy = 0;
  worker.Idle(dt);
}

void EntityBuilding::AnimateWork(float dt) {
  BuildingStruct* level = CurrentLevel();
  if (!level) return;
  AniMeshContainer& art = *level->mArt;
  const uint16_t upgrade = std::min<uint16_t>(mUpgrade, 2);
  if (mTypeCode == kMill) {
    if (mProgress <= 0.0f) return;
    // The wings; art without them turns nothing.
    if (AniMeshContainer::Entity* wings = art.GetEntity(8 - upgrade))
      if (wings->mMesh) RotateMesh(*wings->mMesh, 1.5f, dt, 0.5f, 0.5f);
  } else if (mTypeCode == kJuicer) {
    if (mProgress <= 0.0f || art.mEntities.size() <= 4) return;
    if (AniMeshContainer::Entity* press = art.GetEntity(4))
      if (press->mMesh) {
        const float step = 0.5f * dt;
        press->mMesh->OffsetVertexUV(0, 0, step, 0.0f);
        press->mMesh->OffsetVertexUV(0, 1, step, 0.0f);
        press->mMesh->OffsetVertexUV(1, 0, step, 0.0f);
        press->mMesh->OffsetVertexUV(1, 1, step, 0.0f);
      }
  } else if (mTypeCode == kRoaster || mTypeCode == kBakery || mTypeCode == kOilB) {
    if (upgrade >= mWorkSprites.size() || !mWorkSprites[upgrade]) return;
    Orvik::AnimatedSprite& sprite = *mWorkSprites[upgrade];
    int mesh = 0;
    if (mTypeCode == kRoaster) mesh = 3;
    if (mTypeCode == kBakery) mesh = upgrade == 2 ? 0 : 2;
    if (mTypeCode == kOilB) mesh = upgrade == 1 ? 6 : 7;
    uint16_t frame = 0;
    if (mProgress > 0.0f) {
      mWorkTime += 7.0f * dt;
      frame = WorkFrame(mWorkTime, sprite.mFrames.size(), mTypeCode == kOilB && upgrade == 2);
      if (mTypeCode == kRoaster)
        Orvik::LogManager::LogAlways("time=%f size=%u current=%u", mWorkTime,
                                     static_cast<unsigned>(sprite.mFrames.size()), static_cast<unsigned>(frame));
    }
    if (frame < sprite.mFrames.size()) art.SetEntitySrcRect(mesh, sprite.GetFrameRect(frame));
  }
}

// ---- drawing ----

void EntityBuilding::DrawBoard(bool highlighted) {
  if (!mBoard || mBoard->mFrames.empty()) return;
  const Orvik::Vector2 at = mPos + mBoardPos;
  mBoard->DrawFrame(0, static_cast<int>(at.x), static_cast<int>(at.y));
  if (highlighted) {
    const int32_t blend = mBoard->mRenderData.mBlendMode;
    mBoard->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
    mBoard->DrawFrame(0, static_cast<int>(at.x), static_cast<int>(at.y));
    mBoard->mRenderData.mBlendMode = blend;
  }
  const Kind* kind = GetKind();
  const auto last = static_cast<uint16_t>(mBoard->mFrames.size() - 1);
  const uint16_t picture = std::min<uint16_t>(kind ? kind->boardPicture : 0, last);
  mBoard->DrawFrame(picture, static_cast<int>(at.x + 60.0f), static_cast<int>(at.y + 20.0f));
  if (mFont) {
    const std::u16string price = Orvik::AnsiToUtf16(Orvik::ToString(static_cast<int>(mCost.GetValue(0))));
    const float shade = highlighted ? 0.5f : 1.0f;
    mFont->DrawTextAligned(Orvik::Rect(at.x + 69.0f, at.y + 61.0f, at.x + 125.0f, at.y + 83.0f), price,
                           Orvik::TA_HCENTER | Orvik::TA_VCENTER, Orvik::Colour(shade, shade, shade, 1.0f), 1.0f);
  }
}

void EntityBuilding::DrawDoor(BuildingStruct& level, bool highlighted) {
  if (!(mDoor > 0.0f) || !level.mDoor || level.mDoor->mFrames.empty()) return;
  Orvik::Vector2 at = ArtOrigin();
  if (AniMeshContainer::Entity* door = level.mArt->GetEntity(level.mDoorMesh))
    if (door->mMesh && !door->mMesh->mGrid.empty()) {
      float left = door->mMesh->mGrid[0].x;
      float top = door->mMesh->mGrid[0].y;
      for (const auto& point : door->mMesh->mGrid) {
        left = std::min(left, point.x);
        top = std::min(top, point.y);
      }
      at = at + Orvik::Vector2(left, top);
    }
  if (level.mDoorOff.size() == kDoorOffsets)
    at = at + Orvik::Vector2(mDoorSide == 1 ? level.mDoorOff[2] : level.mDoorOff[0], level.mDoorOff[1]);
  const auto frame = static_cast<uint16_t>(std::min<std::size_t>(static_cast<std::size_t>(mDoor), level.mDoor->mFrames.size() - 1));
  level.mDoor->DrawFrame(frame, static_cast<int>(at.x), static_cast<int>(at.y));
  if (highlighted) {
    const int32_t blend = level.mDoor->mRenderData.mBlendMode;
    level.mDoor->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
    level.mDoor->DrawFrame(frame, static_cast<int>(at.x), static_cast<int>(at.y));
    level.mDoor->mRenderData.mBlendMode = blend;
  }
}

void EntityBuilding::Draw() {
  const bool highlighted = mHover == 1 || mClicked == 1;
  if (mForSale) {
    DrawBoard(highlighted);
    return;
  }
  BuildingStruct* level = CurrentLevel();
  if (!level) return;
  const uint16_t image = HasWorker() ? 0 : 1;
  const Orvik::Vector2 at = ArtOrigin();
  const int x = static_cast<int>(at.x);
  const int y = static_cast<int>(at.y);
  if (AniMeshContainer::Entity* door = level->mArt->GetEntity(level->mDoorMesh)) door->mVisible = mDoor > 0.0f ? 0 : 1;
  if (mUpArtPlaying && mUpArt) {
    mUpArt->Draw(image, x, y, highlighted);
  } else {
    level->mArt->DrawFirst(image, x, y, level->mBackIndex, highlighted);
    if (mWorkerInside == 0) DrawFront();
  }
  DrawDoor(*level, highlighted);
  if (!HasWorker() && mTableArt)
    mTableArt->Draw(0, static_cast<int>(mPos.x - 99.0f), static_cast<int>(mPos.y - 70.0f), false);
}

void EntityBuilding::DrawFront() {
  BuildingStruct* level = CurrentLevel();
  if (!level || mForSale) return;
  const bool highlighted = mHover == 1 || mClicked == 1;
  const Orvik::Vector2 at = ArtOrigin();
  level->mArt->DrawFrom(HasWorker() ? 0 : 1, static_cast<int>(at.x), static_cast<int>(at.y), level->mBackIndex,
                        highlighted);
  if (mFade == 0.0f || mBatchLeft == -1) return;
  const Orvik::Colour colour(1.0f, 1.0f, 1.0f, mFade);
  if (Orvik::Sprite* frame = mProgressSprites[0]) {
    frame->SetColour(colour);
    frame->Draw(static_cast<int>(mPanelPos.x), static_cast<int>(mPanelPos.y));
  }
  if (Orvik::Sprite* filling = mProgressSprites[1]) {
    Orvik::Rect source = mProgressRect;
    source.top = std::min(source.top + mProgress, source.bottom);
    filling->SetSrcRect(source);
    filling->SetColour(colour);
    filling->Draw(static_cast<int>(mPanelPos.x + 9.0f), static_cast<int>(mPanelPos.y + 31.0f + mProgress));
  }
  if (mCompletedPS) mCompletedPS->Draw(Orvik::Vector2());
  const Kind* kind = GetKind();
  if (mIconsSprite && !mIconsSprite->mFrames.empty() && kind) {
    const auto last = static_cast<int>(mIconsSprite->mFrames.size() - 1);
    mIconsSprite->SetColour(colour);
    const auto product = static_cast<uint16_t>(std::clamp(kind->progressIconBase + mBatchLeft, 0, last));
    mIconsSprite->DrawFrame(product, static_cast<int>(mPanelPos.x + 8.0f), static_cast<int>(mPanelPos.y + 7.0f));
    const auto input = static_cast<uint16_t>(std::min<int>(kind->inputIcon, last));
    mIconsSprite->DrawFrame(input, static_cast<int>(mPanelPos.x + 8.0f), static_cast<int>(mPanelPos.y + 129.0f));
  }
}

void EntityBuilding::DrawHintArrow() {
  if (mForSale || HasWorker() || mClicked < 0) return;
  ::DrawHintArrow(&mHintArrow, mPanelTab != 0 ? Orvik::Vector2(580.0f, 662.0f) : Orvik::Vector2(239.0f, 624.0f));
}

// ---- the worker's errands ----

bool EntityBuilding::RunErrand(Pers& worker, PersErrand errand) {
  switch (errand) {
    case PersErrand::Store:
      FetchInputs(worker);
      return true;
    case PersErrand::Door:
      EnterDoor(worker);
      return true;
    case PersErrand::Product:
      return StoreProduct(worker);
    default:
      return true;
  }
}

void EntityBuilding::FetchInputs(Pers& worker) {
  Level* level = Level::Instance();
  EntityStorehouse* storehouse = level ? level->GetStorehouse() : nullptr;
  const Kind* kind = GetKind();
  if (!kind || !storehouse) return;
  StoreCellManager& shelf = storehouse->mCells;
  const bool fairy = worker.mTypeCode == Pers::kFairy;
  const uint8_t first = fairy ? kind->fairyInputs[0] : kind->boyInput;
  if (!shelf.HasItem(first) || (fairy && !shelf.HasItem(kind->fairyInputs[1]))) return;
  shelf.PickItemAnimatedById(first);
  if (fairy) shelf.PickItemAnimatedById(kind->fairyInputs[1]);
  EntityTask& queue = *this;
  queue.RemoveOrder(0, false);
  worker.mCarried = first;
}

void EntityBuilding::EnterDoor(Pers& worker) {
  worker.mFirstVisit = 0;
  mWorkerInside = 1;
  if (worker.mCarried == 0) return;
  worker.mCarried = 0;
  if (mBatchLeft == -1) return;
  mProgress = 100.0f;
  mFadeRate = 1.0f;
  mFade = 0.0f;
  mDoorRate = -kDoorSpeed;
  mWorkerInside = 0;
}

bool EntityBuilding::StoreProduct(Pers& worker) {
  const Kind* kind = GetKind();
  if (!kind) return true;
  if (worker.mCarried == 0) {
    // Out of the door with the unit, off to the storehouse.
    worker.mCarried = kind->firstProduct;
    mWorkerInside = 0;
    if (worker.WalkOn()) return false;
  }
  Level* level = Level::Instance();
  EntityStorehouse* storehouse = level ? level->GetStorehouse() : nullptr;
  if (!storehouse || !storehouse->mCells.AddItem(worker.mCarried)) return false;
  worker.mCarried = 0;
  TargetCell cell;
  if (storehouse->GetTargetCell(&cell, 0)) worker.SetIJ(cell.i, cell.j);
  return true;
}

// ---- panel ----

void EntityBuilding::ChangeGui() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  const Kind* kind = GetKind();
  if (!panel || !kind) return;
  if (mPanelTab == 0) {
    panel->SetCurrentByType(mTypeCode);
    panel->mPanelParam = kind->panelIconBase + mUpgrade;
    panel->mUpgradeLevel = mUpgrade;
  } else if (mPanelTab == 1) {
    panel->SetCurrent(kWorkerPage);
    const int32_t base = !mWorker ? 0 : mWorker->mTypeCode == kFairy ? 6 : mWorker->mTypeCode == kWorkerBoy ? 3 : 0;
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
  const auto money = static_cast<uint32_t>(task ? std::max(task->mMoney, 0) : 0);
  if (mPanelTab == 0)
    FillBuildingPage(*kind, money);
  else
    FillWorkerPage(money);
}

void EntityBuilding::FillBuildingPage(const Kind& kind, uint32_t money) {
  HudPanel::ShowElement(PanelButton("BUILDING_UPGRADE"), !mForSale);
  HudPanel::ShowElement(PanelButton("TABBUILDING_BUY"), mForSale != 0);
  static constexpr const char* kTasks[] = {"BUILDING_TASK1", "BUILDING_TASK2", "BUILDING_TASK3"};
  for (const char* name : kTasks) HudPanel::ShowElement(PanelButton(name), !mForSale);
  if (mForSale) {
    if (Orvik::GuiButton* buy = PanelButton("TABBUILDING_BUY")) {
      const uint16_t price = mCost.GetValue(0);
      buy->SetText(PriceText(price));
      buy->mDisabled = money < price ? 1 : 0;
    }
    return;
  }
  if (Orvik::GuiButton* upgrade = PanelButton("BUILDING_UPGRADE")) {
    const uint16_t next = mUpgrade + 1u <= mCost.mLastStep ? static_cast<uint16_t>(mUpgrade + 1u) : mCost.mLastStep;
    SetUpgradeButton(*this, mCost.GetValue(next), *upgrade);
  }
  const bool hired = HasWorker();
  for (uint16_t i = 0; i < 3; ++i) {
    Orvik::GuiButton* order = PanelButton(kTasks[i]);
    if (!order) continue;
    const uint16_t price = GetPrice(static_cast<uint8_t>(kind.firstProduct + i));
    order->mDisabled = 0;
    order->SetAlpha(1.0f);
    Orvik::GuiButton::StateAnimation& locked = order->mStateAnimations[Orvik::GuiButton::kDisabled];
    if (i <= mUpgrade) {
      order->SetFrame(static_cast<uint16_t>(kind.orderIconBase + i));
      locked.mOffset = Orvik::Vector2(15.0f, 5.0f);
      order->SetText(PriceText(price));
      if (hired) {
        order->mDisabled = price > money ? 1 : 0;
      } else {
        // Greyed until the worker is hired.
        order->mDisabled = 1;
        order->SetAlpha(0.7f);
      }
    } else {
      order->mDisabled = 1;
      order->SetFrame(0);
      locked.mOffset = Orvik::Vector2(1.0f, 0.0f);
      order->SetCaption("");
      order->SetText(u"");
    }
  }
}

void EntityBuilding::FillWorkerPage(uint32_t money) {
  HudPanel* panel = _GetLevelShell().GetPanel();
  static constexpr const char* kCancel[] = {"CHAR_CANCEL_CHARACTER", "CHAR_CANCEL_PROGRESS", "CHAR_CANCEL_BORDER",
                                            "CHAR_CANCEL_PROGRESS_PANEL"};
  const bool hired = HasWorker();
  const bool firing = hired && mFireProgress > -1.0f;
  HudPanel::ShowElement(PanelButton("CHAR_BUY"), !hired);
  HudPanel::ShowElement(PanelButton("CHAR_UPGRADE"), hired && !firing);
  HudPanel::ShowElement(PanelButton("CHAR_SALE"), hired && !firing);
  for (const char* name : kCancel) HudPanel::ShowElement(panel->GetElement(name), firing);
  if (!mWorker) return;
  if (!hired) {
    if (Orvik::GuiButton* buy = PanelButton("CHAR_BUY")) {
      const uint16_t price = mWorker->mCost.GetValue(0);
      buy->SetText(PriceText(price));
      buy->SetFrame(WorkerIsFairy() ? 2 : 1);
      buy->mDisabled = money < price ? 1 : 0;
    }
    return;
  }
  if (firing) return;
  if (Orvik::GuiButton* sale = PanelButton("CHAR_SALE")) sale->SetText(PriceText(mWorker->mCost.GetValue(0) / 2u));
  Orvik::GuiButton* upgrade = PanelButton("CHAR_UPGRADE");
  if (!upgrade) return;
  if (mWorker->mUpgrade == mWorker->mCost.mLastStep) {
    upgrade->SetText(std::u16string(1, u'\u263A'));
    upgrade->mDisabled = 1;
  } else if (mWorker->mUpgrade >= mWorker->mCost.mBoughtStep) {
    upgrade->mDisabled = 1;
    upgrade->SetFrame(1);
    upgrade->SetCaption("");
    upgrade->SetText(u"");
  } else {
    const uint16_t price = mWorker->GetNextUpgradePrice();
    upgrade->SetText(PriceText(price));
    upgrade->SetFrame(0);
    upgrade->mDisabled = price > money ? 1 : 0;
  }
}

bool EntityBuilding::OnClick() {
  if (!IsClickAccepted()) return false;
  PlayOnce(mForSale ? "Board" : "Building");
  mPanelTab = mPanelTab == 3 ? 1 : 0;
  ChangeGui();
  mClicked = 1;
  if (mWorker) mWorker->mClicked = 1;
  return true;
}

void EntityBuilding::OnPanelButton() {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  if (!gui || gui->mMessages.empty() || !gui->mMessages.front()) return;
  OnPanelElement(gui->mMessages.front()->mName);
}

bool EntityBuilding::OnPanelElement(const std::string& name) {
  const Kind* kind = GetKind();
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!kind || !task) return false;
  Level* level = Level::Instance();
  EntityManager* manager = level ? level->mEntityManager : nullptr;
  if (name == "BUILDING_UPGRADE") {
    // The step must be open before anything is paid.
    if (mUpgrade + 1 > mCost.mBoughtStep || mUpgrade >= mCost.mLastStep || mUpgrade + 1 >= kLevels) return false;
    if (!task->AddMoney(-static_cast<int32_t>(mCost.GetValue(mUpgrade + 1)))) return false;
    const bool looping = CurrentLevel() && CurrentLevel()->mArt->mLoop;
    Upgrade();
    if (mUpgrade == 1) mCapacity = 3;
    if (mUpgrade == 2) mCapacity = 5;
    if (manager) {
      const Orvik::Vector2 at = mPos + GetOffseForUpgradePS();
      manager->AddUpgradePS(at.x, at.y);
    }
    if (BuildingStruct* now = CurrentLevel()) {
      now->mArt->SetLoop(looping);
      now->mArt->SetTime(0.0f);
    }
  } else if (name == "BUILDING_TASK1" || name == "BUILDING_TASK2" || name == "BUILDING_TASK3") {
    const auto variant = static_cast<uint8_t>(name.back() - '1');
    if (AddOrder(static_cast<uint8_t>(kind->firstProduct + variant))) {
      PlayOnce("click_button");
      if (mOrders.size() == 1) PlayOnce(WorkerIsFairy() ? "fairy_ok" : "boy_ok");
    }
  } else if (name == "CHAR_UPGRADE") {
    // The step must be open before anything is paid.
    if (!mWorker || mWorker->mUpgrade + 1 > mWorker->mCost.mBoughtStep) return false;
    if (!task->AddMoney(-static_cast<int32_t>(mWorker->GetNextUpgradePrice()))) return false;
    mWorker->Upgrade();
  } else if (name == "CHAR_SALE") {
    mFireProgress = 0.0f;
    PlayOnce("click_button");
  } else if (name == "CHAR_BUY") {
    Entity* storehouse = manager ? manager->GetByKind(EntityManager::kStorehouse) : nullptr;
    if (!mWorker || !storehouse) return false;
    if (!task->AddMoney(-static_cast<int32_t>(mWorker->mCost.GetValue(0)))) return false;
    mWorker->SetIJ(storehouse->mCol, storehouse->mRow);
    mWorker->SetActive(true);
    PlayOnce("buy_character");
  } else if (name == "TABBUILDING_BUY") {
    if (!mForSale || !task->AddMoney(-static_cast<int32_t>(mCost.GetValue(0)))) return false;
    PlayOnce("ConstructionOf");
    mForSale = 0;
    mUpArtPlaying = 1;
    if (mUpArt) mUpArt->SetTime(0.0f);
    if (mTableArt) mTableArt->SetTime(0.0f);
    if (manager) manager->AddBuildingUpPS(mPos.x, mPos.y);
    if (HudPanel* panel = _GetLevelShell().GetPanel()) panel->SetCurrentByType(mTypeCode);
  } else if (name == "CHAR_CANCEL_CHARACTER") {
    mFireProgress = -1.0f;
    PlayOnce("click_button");
  } else {
    return false;
  }
  ChangeGui();
  return true;
}

std::string EntityBuilding::GetHintName() const {
  const Kind* kind = GetKind();
  const std::string name = kind ? kind->hintName : "";
  return "Hint" + name + (mForSale ? std::string("BuyTable") : std::to_string(mUpgrade));
}

bool EntityBuilding::HitTest(const Orvik::Vector2& point) {
  HintManager* hints = _GetLevelShell().GetHintManager();
  if (mForSale) {
    if (!mBuyRect.Contains(point.x, point.y)) return false;
    mHover = 1;
    const float cx = (mBuyRect.left + mBuyRect.right) / 2.0f;
    const float cy = (mBuyRect.top + mBuyRect.bottom) / 2.0f;
    if (hints) hints->Show(GetHintName(), 1, Orvik::Vector2(cx, cy - 30.0f));
    return true;
  }
  if (!Clickable::HitTest(point)) return false;
  const std::string name = GetHintName();
  Hint* hint = hints ? hints->GetByName(name) : nullptr;
  if (!hint) {
    // Said once, not every frame the mouse rests here.
    if (hints && name != mMissingHint) Orvik::LogManager::LogAlways("No hint %s", name.c_str());
    mMissingHint = name;
    return true;
  }
  const float cx = (mRect.left + mRect.right) / 2.0f;
  const float cy = (mRect.top + mRect.bottom) / 2.0f;
  const float inset = (mRect.right - mRect.left) / 2.0f - 30.0f;
  hint->SetPosition(cx, cy);
  hint->mFixedCorner = 1;
  hint->mCorner = hint->GetCornerByPosition();
  const float x = hint->mCorner == 0 || hint->mCorner == 2 ? cx - inset : cx + inset;
  hint->SetPosition(x, cy);
  hints->Show(name, 1, Orvik::Vector2(x, cy));
  hint->mFixedCorner = 0;
  return true;
}

Orvik::Vector2 EntityBuilding::GetOffseForUpgradePS() const {
  struct Offsets {
    uint8_t type;
    float right;
    float left;
  };
  static constexpr Offsets kTable[] = {{26, -168, -131}, {34, -164, -134}, {38, -164, -134}, {42, -154, -144},
                                       {46, -154, -134}, {54, -154, -139}, {58, -164, -144}, {62, -164, -139},
                                       {66, -169, -139}};
  if (mTypeCode == kJuicer) return Orvik::Vector2(-149.0f, 0.0f);
  float right = 0.0f;
  float left = 0.0f;
  bool known = false;
  if (mTypeCode == kOilB) {
    known = mUpgrade == 1 || mUpgrade == 2;
    right = mUpgrade == 1 ? -154.0f : -164.0f;
    left = mUpgrade == 1 ? -134.0f : -129.0f;
  } else {
    for (const Offsets& row : kTable)
      if (row.type == mTypeCode) {
        known = true;
        right = row.right;
        left = row.left;
      }
  }
  if (!known || mDoorSide > 1) {
    Orvik::LogManager::LogAlways("! Error in EntityBuilding::GetOffseForUpgradePS()");
    return Orvik::Vector2();
  }
  return Orvik::Vector2(mDoorSide == 1 ? left : right, 0.0f);
}

// ---- record ----

template <class Stream>
void EntityBuilding::Record::ReadWrite(Stream& s) {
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
  return Record{.mBase = Entity::MakeRecord(), .mFade = mFade, .mFadeRate = mFadeRate, .mProgress = mProgress,
                .mForSale = mForSale, .mDoor = mDoor, .mDoorRate = mDoorRate, .mTickTime = mTickTime,
                .mUpArtPlaying = mUpArtPlaying, .mFireProgress = mFireProgress, .mWorkTime = mWorkTime,
                .mBatchLeft = mBatchLeft, .mUpArtTime = mUpArt ? mUpArt->mTime : 0.0f,
                .mArtTime = level ? level->mArt->mTime : 0.0f,
                .mArtLoop = static_cast<uint8_t>(level ? level->mArt->mLoop : 0)};
}

bool EntityBuilding::FitsRecord(const Record& r) const {
  return Entity::FitsRecord(r.mBase) && r.mBase.mUpgrade < kLevels && InRange(r.mFade, 0.0f, 1.0f) &&
         std::isfinite(r.mFadeRate) && InRange(r.mProgress, 0.0f, 100.0f) && r.mForSale <= 1 &&
         InRange(r.mDoor, 0.0f, kDoorOpen) && std::isfinite(r.mDoorRate) && std::isfinite(r.mTickTime) &&
         r.mUpArtPlaying <= 1 && (r.mFireProgress == -1.0f || InRange(r.mFireProgress, 0.0f, 1.0f)) &&
         std::isfinite(r.mWorkTime) && r.mBatchLeft >= -1 && r.mBatchLeft <= 2 && std::isfinite(r.mUpArtTime) &&
         std::isfinite(r.mArtTime) && r.mArtLoop <= 1;
}

void EntityBuilding::ApplyRecord(const Record& record) {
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

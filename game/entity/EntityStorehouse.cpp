/*
 * Runs a building that stores goods in a grid of cells, opens the grid one row per upgrade level,
 * and swings a flag on one side. Start picks that side and sets the hit boxes, which HitTest turns
 * into mHover for both OnClick and Draw. Panel clicks arrive through OnPanelElement, which pays,
 * upgrades and then refreshes the panel. Update advances the flag swing and the cells on the
 * level's clock, while Draw only reads that state. The upgrade level is not saved as such:
 * ApplyRecord works it out from the cells that are open.
 */
#include "game/entity/EntityStorehouse.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/log/LogManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Random.h"
#include "engine/util/Rect.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/GameParticleManager.h"
#include "game/game/HudPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/TableCost.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"

namespace {
// Where a unit shows in its cell, around the cell's goods point.
const Orvik::Rect kGoodsClip(7.0f, -20.0f, 37.0f, 6.0f);
constexpr uint16_t kStepsShown = 4;
constexpr int32_t kPanelParamBase = 12;
constexpr float kFlagFramesPerSecond = 6.0f;

void PlayOnce(const char* name) { Orvik::SoundManager::PlayOnce(name); }

// Clears the caller's pointer through the reference, so a second call does nothing. When no sprite
// manager exists, the pointer is only dropped.
template <class T>
void DeleteSpriteOf(T*& sprite) {
  if (sprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(sprite);
  sprite = nullptr;
}

// The frame of an art with one frame per level, or its last.
uint16_t FrameFor(const Orvik::AnimatedSprite& sprite, uint32_t wanted) {
  // An empty sprite must be caught first, because size() - 1 would wrap around to a huge index.
  if (sprite.mFrames.empty()) return 0;
  return static_cast<uint16_t>(std::min<std::size_t>(wanted, sprite.mFrames.size() - 1));
}

// Blended once, and once more added over itself for the glow.
void DrawFrameGlow(Orvik::AnimatedSprite* sprite, uint32_t frame, float x, float y, bool glow) {
  if (!sprite || sprite->mFrames.empty()) return;
  const uint16_t index = FrameFor(*sprite, frame);
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  sprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
  sprite->DrawFrame(index, ix, iy);
  if (!glow) return;
  sprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
  sprite->DrawFrame(index, ix, iy);
  // The blend mode is kept in the sprite, so it is put back to alpha for whoever draws the sprite
  // next.
  sprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
}

// The named button of the shown sub-panel, when it has one.
Orvik::GuiButton* PanelButton(const std::string& name) {
  // Gives null without a panel and also when the element is not a GuiButton, so callers have to
  // test the result.
  HudPanel* panel = _GetLevelShell().GetPanel();
  return panel ? dynamic_cast<Orvik::GuiButton*>(panel->GetElement(name)) : nullptr;
}
}  // namespace

EntityStorehouse::EntityStorehouse() : mHintArrow(new AniMeshContainer()) {
  SetType(TE_STOREHOUSE);
  TakeCost(mTypeCode);
  mCells.SetGrid(kColumns, kRows);
  mCells.mAnimLength = 0.5f;
  // Half of mAnimLength; change the two together.
  mCells.mHalfLength = 0.25f;
}

EntityStorehouse::~EntityStorehouse() {
  DeleteSpriteOf(mHouse);
  DeleteSpriteOf(mFoundation);
  DeleteSpriteOf(mRoof);
  DeleteSpriteOf(mPillar);
  DeleteSpriteOf(mFlag);
  DeleteSpriteOf(mLock);
  DeleteAniMeshContainer(&mHintArrow);
}

void EntityStorehouse::Load() {
  if (mHintArrow) LoadHintArrow(&mHintArrow);
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    mHouse = sprites->CreateSpriteFromScript("Storehouse.lua", "Storehouse");
    mFoundation = sprites->CreateAnimatedSpriteFromScript("StoreHouse.lua", "Foundation");
    mRoof = sprites->CreateAnimatedSpriteFromScript("StoreHouse.lua", "Roof");
    mPillar = sprites->CreateAnimatedSpriteFromScript("StoreHouse.lua", "Pillar");
    mFlag = sprites->CreateAnimatedSpriteFromScript("StoreHouse.lua", "Flag");
    mLock = sprites->CreateAnimatedSpriteFromScript("StoreHouse.lua", "LockDoor");
  }
  mCells.Load();
  // Uses mPos as it stands now, so moving the building later leaves the cells behind unless
  // PlaceCells runs again.
  PlaceCells();
  if (Level* level = Level::Instance())
    if (auto* manager = level->mEntityManager)
      manager->mHintArrowList.push_back(this);
}

void EntityStorehouse::PlaceCells() {
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i) {
    StoreCell& cell = mCells.mCells[i];
    // Cells run row by row: the index modulo kColumns gives the column, the division gives the
    // row. The first cell sits at x + 26, y - 134, its right neighbour at x + 60.5, and the next
    // row starts at y - 101.
    cell.mCellPos = Orvik::Vector2(mPos.x + 26.0f + 34.5f * static_cast<float>(i % kColumns),
                                   mPos.y - 134.0f + 33.0f * static_cast<float>(i / kColumns));
    cell.mProgress = 0.0f;
  }
}

void EntityStorehouse::Start() {
  mUpgrade = 0;
  // Any value above 1 means that no side was chosen; the column then decides, so column 7 gives
  // side 0 and column 8 gives side 1.
  if (mDoorSide > 1) mDoorSide = mCol >= 8 ? 1 : 0;
  const float x = mPos.x;
  const float y = mPos.y;
  if (mDoorSide == 0) {
    mMirrored = 0;
    // The flag box starts at x + 120, where the body box ends. On the other side they meet at x +
    // 5, which is why the body box is narrower there.
    mFlagRect = Orvik::Rect(x + 120.0f, y - 151.0f, x + 195.0f, y - 75.0f);
    mRect = Orvik::Rect(x, y - 140.0f, x + 120.0f, y + 20.0f);
  } else {
    mMirrored = 1;
    if (mPillar) {
      mPillar->mMirrorH = 1;
      // Setting the source again applies the mirroring.
      mPillar->SetSrcRect(mPillar->mSrcRect);
    }
    mFlagRect = Orvik::Rect(x - 70.0f, y - 151.0f, x + 5.0f, y - 75.0f);
    mRect = Orvik::Rect(x + 5.0f, y - 140.0f, x + 120.0f, y + 20.0f);
  }
  // Has to follow the reset of mUpgrade, so that a fresh start leaves just the first row open.
  UpdateUsable();
}

void EntityStorehouse::UpdateUsable() {
  // Level 0 opens one row, level 1 two rows. Cells past that count are closed again, so the flags
  // follow mUpgrade whatever they held before.
  const std::size_t open = static_cast<std::size_t>(kColumns) * (mUpgrade + 1u);
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i) mCells.mCells[i].mUsable = i < open ? 1 : 0;
}

bool EntityStorehouse::BuyOfferedGood() {
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  const TableCost* costs = TableCost::Instance();
  uint8_t good = 0;
  // Every reason to refuse, a full store included, is checked before money is spent, so a failed
  // purchase costs nothing here.
  if (!_GetLevelShell().GetOfferedGood(mBuyTurn, good) || !task || !costs || mCells.IsFull()) return false;
  if (!task->Spend(costs->GetBuyPrice(good))) return false;
  // The turn advances only after payment, so a refused purchase leaves the same turn for the next
  // try.
  ++mBuyTurn;
  return mCells.AddItem(good);
}

bool EntityStorehouse::Update(Real eltime) {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (input && input->IsKeyPressed(kKeyBuyGood) && DeveloperKeysOn()) BuyOfferedGood();
  // On the level's clock, not the picture's: a frame left undrawn takes
  // neither the swing nor its chance out of the game's one random stream.
  SwingFlag(eltime);
  // Taken before the cells are updated, so a change made by mCells.Update below reaches mFull on
  // the next step. Draw reads this flag to show the hint arrow.
  mFull = mCells.IsFull() ? 1 : 0;
  if (mFull) UpdateHintArrow(&mHintArrow, eltime);
  mCells.Update(eltime);
  return true;
}

// ---- upgrade and thieves ----

bool EntityStorehouse::Upgrade() {
  if (!Entity::Upgrade()) return false;
  if (GameParticleManager* effects = GameParticleManager::Instance())
    effects->AddParticleToDQ(NP_STOREHOUSE_UPGRADE, Orvik::Vector2(mPos.x - 5.0f, mPos.y + 20.0f));
  // The open cells are derived from mUpgrade, so they must be recomputed after the base step;
  // otherwise the new row would stay closed.
  UpdateUsable();
  return true;
}

bool EntityStorehouse::NothingToSteal(uint8_t, int32_t, int32_t) { return mCells.IsEmpty(); }

// Takes whatever unit StealItem yields and ignores the side, column and row. The result is true
// even when nothing was taken; only the particles and the sound are skipped then.
bool EntityStorehouse::Steal(uint8_t, int32_t, int32_t) {
  Orvik::Vector2 at;
  if (!mCells.StealItem(at)) return true;
  Level* level = Level::Instance();
  EntityManager* manager = level ? level->mEntityManager : nullptr;
  if (manager && manager->mStealingPS) {
    if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance())
      particles->AddToQueue(manager->mParticles, *manager->mStealingPS)
          ->SetPosition(Orvik::Vector2(at.x + 3.0f, at.y + 17.0f));
  }
  PlayOnce("Stealing");
  return true;
}

bool EntityStorehouse::GetTargetCell(TargetCell* out, uint8_t mode) {
  int32_t column = mCol;
  // Mode 50 asks for the cell beside the building on the flag's side. For a building at column 5
  // that is column 7, or column 4 when mirrored. Other modes get the building's own column.
  if (mode == 50) column = mMirrored ? mCol - 1 : mCol + 2;
  if (out) *out = TargetCell{column, mRow, this};
  return true;
}

// ---- mouse and panel ----

bool EntityStorehouse::HitTest(const Orvik::Vector2& point) {
  HintManager* hints = _GetLevelShell().GetHintManager();
  // The flag is tested before the body and sets mHover to 2, which OnClick and Draw both rely on.
  if (mFlagRect.Contains(point.x, point.y)) {
    if (hints)
      hints->Show("FlagHint", 1,
                  Orvik::Vector2((mFlagRect.left + mFlagRect.right) / 2.0f, (mFlagRect.top + mFlagRect.bottom) / 2.0f));
    mHover = 2;
    return true;
  }
  if (!Clickable::HitTest(point)) return false;
  if (hints)
    hints->Show("StorehouseHint", 1,
                Orvik::Vector2((mRect.left + mRect.right) / 2.0f, (mRect.top + mRect.bottom) / 2.0f));
  return true;
}

bool EntityStorehouse::OnClick() {
  if (mHover == 2) {
    // The flag answers even while clicks are locked or the game paused.
    PlayOnce("click_button");
    _GetLevelShell().ShowDialog(GMT_STORE_HOUSE);
    // False is returned although the dialog was requested, and the building is not marked as
    // clicked.
    return false;
  }
  if (!IsClickAccepted()) return false;
  ChangeGui();
  mClicked = 1;
  ChangeGui();
  PlayOnce("Storehouse");
  return true;
}

uint16_t EntityStorehouse::GetUpgradePrice() const {
  // At the last step the index stays there, so a fully upgraded building still reads a price
  // within the table.
  return mCost.GetValue(std::min<uint16_t>(mUpgrade, mCost.mLastStep));
}

void EntityStorehouse::ChangeGui() {
  Orvik::LogManager::LogAlways(" EntityStorehouse::ChangeGui() ");
  HudPanel* panel = _GetLevelShell().GetPanel();
  if (!panel) return;
  panel->SetCurrentByType(mTypeCode);
  panel->mTabOwner = nullptr;
  panel->mUpgradeLevel = mUpgrade;
  panel->mUpgradeCount = kStepsShown;
  panel->mPanelParam = mUpgrade + kPanelParamBase;
  if (Orvik::GuiButton* button = PanelButton("STOREHOUSE_UPGRADE")) SetUpgradeButton(*this, GetUpgradePrice(), *button);
}

void EntityStorehouse::OnPanelButton() {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  // The name is read from the front message of the queue, so this is meant to run while that
  // message is still waiting there.
  if (!gui || gui->mMessages.empty() || !gui->mMessages.front()) return;
  OnPanelElement(gui->mMessages.front()->mName);
}

bool EntityStorehouse::OnPanelElement(const std::string& name) {
  if (name == "STOREHOUSE_SHOP") {
    PlayOnce("click_button");
    if (Level* level = Level::Instance()) level->SetSelected(nullptr);
    _GetLevelShell().ShowDialog(GMT_STORE_HOUSE);
    return true;
  }
  if (name != "STOREHOUSE_UPGRADE") return false;
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  // Nothing is paid for a step that is not open or does not exist.
  if (!task || mUpgrade >= mCost.mLastStep || mUpgrade + 1 > mCost.mBoughtStep) return false;
  // The price depends on the current mUpgrade, so it must be taken before Upgrade runs. ChangeGui
  // comes last so that the panel shows the new level and price.
  if (!task->Spend(GetUpgradePrice())) return false;
  Upgrade();
  ChangeGui();
  return true;
}

// ---- drawing ----

void EntityStorehouse::SwingFlag(float dt) {
  FlagSwing& swing = mSwing;
  swing.timer += dt;
  if (swing.timer > 1.0f) {
    swing.timer = 0.0f;
    // Once the timer passes one second, an idle flag has about one chance in five to start. The
    // tests short-circuit: a swinging flag draws no random number, and the second draw happens
    // only after the first succeeds. Reordering them would shift the shared random stream.
    if (swing.kind == 0 && Orvik::Rand() % 5 == 1) {
      if (Orvik::Rand() % 2 == 1) {
        swing.kind = 1;
        swing.frame = 0.0f;
      } else {
        swing.kind = 2;
        swing.frame = 10.0f;
      }
    }
  }
  // Without a flag sprite the count is zero, so a swing that starts is ended again in the same
  // step.
  const float frames = mFlag ? static_cast<float>(mFlag->mFrames.size()) : 0.0f;
  if (swing.kind != 0) {
    swing.frame += dt * kFlagFramesPerSecond;
    float end = frames;
    // Kind 1 plays from frame 0 to five short of the count, kind 2 from frame 10 to the count.
    // With 20 frames, that is 0 to 15 in about 2.5 seconds, or 10 to 20 in about 1.7 seconds.
    if (swing.kind == 1) {
      end = frames - 5.0f;
    } else if (swing.kind != 2) {
      Orvik::LogManager::LogAlways(" Ошибка качания флага ");
    }
    // The frame may land exactly on the end, such as 20 of 20; FrameFor then holds the drawing on
    // the last frame.
    if (swing.frame > end) {
      swing.frame = 0.0f;
      swing.kind = 0;
    }
  }
}

void EntityStorehouse::DrawPillarAndFlag(bool glow) {
  const FlagSwing& swing = mSwing;
  const float px = mMirrored ? -70.0f : 107.0f;
  const float fx = mMirrored ? -20.0f : 0.0f;
  // The flag lands at x + 132 normally and at x - 65 when mirrored, where the extra -20 shifts it
  // further left from the pillar.
  const float flagX = mPos.x + px + 25.0f + fx;
  const float flagY = mPos.y - 146.0f;
  DrawFrameGlow(mPillar, 0, mPos.x + px, mPos.y - 158.0f, glow);
  // Converting a negative float to an unsigned type is undefined, hence the floor at zero.
  DrawFrameGlow(mFlag, static_cast<uint32_t>(std::max(0.0f, swing.frame)), flagX, flagY, glow);
  if (mFull == 1) ::DrawHintArrow(&mHintArrow, Orvik::Vector2(flagX, flagY));
}

void EntityStorehouse::Draw() {
  const bool body = mHover == 1 || mClicked == 1;
  const bool flagGlow = mHover == 2;
  // Later calls paint over earlier ones: the back doors lie beneath the house, and goods and locks
  // go on top. The pillar and flag are drawn before the house normally, but after the foundation
  // when mirrored.
  mCells.DrawBackDoors();
  if (!mMirrored) DrawPillarAndFlag(flagGlow);
  if (mHouse) {
    const int x = static_cast<int>(mPos.x);
    const int y = static_cast<int>(mPos.y - 132.0f);
    mHouse->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
    mHouse->Draw(x, y);
    if (body) {
      mHouse->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
      mHouse->Draw(x, y);
      mHouse->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
    }
  }
  DrawFrameGlow(mRoof, mUpgrade, mPos.x - 6.0f, mPos.y - 147.0f, body);
  DrawFrameGlow(mFoundation, mUpgrade, mPos.x - 3.0f, mPos.y + 1.0f, body);
  if (mMirrored) DrawPillarAndFlag(flagGlow);
  mCells.DrawGoods(kGoodsClip);
  // One lock goes on each row still closed. Level 1 locks rows 2 and 3, at y - 68 and y - 35.
  if (mUpgrade <= 2)
    for (uint32_t row = mUpgrade + 1u; row <= 3u; ++row)
      DrawFrameGlow(mLock, mUpgrade, mPos.x + 3.0f, mPos.y - 134.0f + 33.0f * static_cast<float>(row), body);
}

// ---- record ----

namespace {

// The cells open from the first on.
std::size_t OpenCells(const StoreCellManager::Record& cells) {
  // Stops at the first cell whose flag is not exactly 1, so open cells beyond a gap are not
  // counted.
  std::size_t open = 0;
  while (open < cells.mCells.size() && cells.mCells[open].mUsable == 1) ++open;
  return open;
}

}  // namespace

void EntityStorehouse::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void EntityStorehouse::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

EntityStorehouse::Record EntityStorehouse::MakeRecord() const { return Record{mCells.MakeRecord()}; }

bool EntityStorehouse::FitsRecord(const Record& record) const {
  if (!mCells.FitsRecord(record.mCells)) return false;
  // The level is not in the record: the rows it opened are.
  const std::vector<StoreCell>& cells = record.mCells.mCells;
  const std::size_t open = OpenCells(record.mCells);
  // Open cells must fill whole rows, at least one. One cell more than a row fails, and so does an
  // open cell after a closed one, because the loop below wants 0 in all the rest.
  bool whole = open >= static_cast<std::size_t>(kColumns) && open % kColumns == 0;
  for (std::size_t i = open; i < cells.size(); ++i) whole = whole && cells[i].mUsable == 0;
  return whole;
}

void EntityStorehouse::ApplyRecord(const Record& record) {
  mCells.ApplyRecord(record.mCells);
  // Relies on FitsRecord having accepted the record: two open rows give level 1, but with no full
  // row the subtraction would wrap to 65535.
  mUpgrade = static_cast<uint16_t>(OpenCells(record.mCells) / kColumns - 1);
}

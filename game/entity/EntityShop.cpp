/*
 * Runs the farm's stall: twelve shelf cells in two halves, the seller who fetches goods for one
 * buyer at a time, the thieves, and the upgrades, drawing and saving of it all. Buyers reserve
 * goods by having their id written into cells. GoVosk is the sale's state machine: a buyer starts
 * it, and Update calls it again with no buyer when a seller animation ends, so mSellerState says
 * what to do at that moment. A theft or a taken-over reservation changes what other buyers can
 * get, so both end with a recount by PersManager.
 */
#include "game/entity/EntityShop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/GuiElement.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Bone.h"
#include "engine/render/RenderData.h"
#include "engine/render/Skeleton.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Random.h"
#include "game/entity/EntityManager.h"
#include "game/entity/FarmPanel.h"
#include "game/entity/ShopPage.h"
#include "game/game/FieldGrid.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameField.h"
#include "game/game/GameParticleManager.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/MoneyAnimation.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/Pers.h"
#include "game/pers/PersAnimatedManager.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"

namespace {

const Orvik::Rect kGoodsClip(12.0f, -22.0f, 37.0f, 6.0f);
// The back doors squash toward their foot, as the storehouse's do.
constexpr float kDoorPivotY = 20.0f;

const char* const kSellerAnimations[] = {"idle0", "idle1", "idle2", "idle3", "idle4", "idle5", "idle6",
                                         "idle7", "idle8", "idle9", "left",  "right", "left2", "right2",
                                         "left3", "right3", "left4", "right4", "drop", "red1", "red2"};

void PlayOnce(const char* name) { Orvik::SoundManager::PlayOnce(name); }

template <class T>
void DeleteSpriteOf(T*& sprite) {
  if (sprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(sprite);
  sprite = nullptr;
}

void DrawFrameGlow(Orvik::AnimatedSprite* sprite, uint32_t frame, float x, float y, bool glow) {
  if (!sprite || sprite->mFrames.empty()) return;
  const auto index = static_cast<uint16_t>(std::min<std::size_t>(frame, sprite->mFrames.size() - 1));
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  sprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
  sprite->DrawFrame(index, ix, iy);
  if (!glow) return;
  sprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
  sprite->DrawFrame(index, ix, iy);
  sprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
}

// A table of two numbers into out; anything else leaves out alone.
void ReadOffset(Orvik::LuaScript& script, const std::string& name, Orvik::Vector2& out) {
  const Orvik::LuaObject table = script.GetGlobal(name);
  float values[2] = {};
  if (table.IsTable() && table.GetFloats(values, 2)) out = Orvik::Vector2(values[0], values[1]);
}

bool ReadyGood(const StoreCell& cell) { return cell.mGood != 0 && cell.IsReady(); }

}  // namespace

bool EntityShop::IsSellerAnimation(const std::string& name) {
  return std::any_of(std::begin(kSellerAnimations), std::end(kSellerAnimations),
                     [&](const char* known) { return name == known; });
}

EntityShop::EntityShop() {
  SetType(TE_SHOP);
  TakeCost(mTypeCode);
  if (const TableCost* costs = TableCost::Instance()) {
    costs->GetCost(TE_SHOP_RIGHT_SHELVES, mRightCost);
    costs->GetCost(TE_SHOP_LEFT_SHELVES, mLeftCost);
  }
  mCells.SetGrid(kColumns, kRows);
  // DrawHalf depends on this pair, the second being half of the first: with 0.5 and 0.25 its k
  // runs up to 0.25 and back to 0.
  mCells.mAnimLength = 0.5f;
  mCells.mHalfLength = 0.25f;
}

EntityShop::~EntityShop() {
  DeleteSpriteOf(mShop);
  DeleteSpriteOf(mBack);
  DeleteSpriteOf(mBox);
  DeleteSpriteOf(mLock);
  DeleteSpriteOf(mFoundation);
}

void EntityShop::Load() {
  mSeller = std::make_unique<PersAnimatedManager>(kSellerSet, kSellerFile, &mSellerPos);
  mSeller->mMirror = 0;
  mSeller->SetAnimation("idle1");
  mSellerCorrection = std::make_unique<CorrectionDataTable>();
  mSellerCorrection->Load(kSellerFile, "ObjList");
  mCarryBone = mSeller->FindBone("obj_right");
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    mShop = sprites->CreateAnimatedSpriteFromScript("shop.lua", "Shop");
    mBack = sprites->CreateAnimatedSpriteFromScript("shop.lua", "Back");
    mBox = sprites->CreateAnimatedSpriteFromScript("shop.lua", "MainBox");
    mLock = sprites->CreateAnimatedSpriteFromScript("shop.lua", "LockDoor");
    mFoundation = sprites->CreateAnimatedSpriteFromScript("shop.lua", "FoundationStoreShop");
  }
  mShopOffsets.fill(Orvik::Vector2());
  mBackOffsets.fill(Orvik::Vector2());
  {
    Orvik::LuaScript script;
    script.DoFile("shop.lua");
    Orvik::LuaStackGuard guard(script);
    // Script names count from 1, so index 0 reads ShopOffset1. The back starts at index 1,
    // BackOffset2, since Draw shows no back at level 0.
    for (std::size_t i = 0; i < mShopOffsets.size(); ++i)
      ReadOffset(script, "ShopOffset" + std::to_string(i + 1), mShopOffsets[i]);
    for (std::size_t i = 1; i < mBackOffsets.size(); ++i)
      ReadOffset(script, "BackOffset" + std::to_string(i + 1), mBackOffsets[i]);
    ReadOffset(script, "MainBoxOffsetL", mBoxOffsetLeft);
    ReadOffset(script, "MainBoxOffsetR", mBoxOffsetRight);
  }
  mCells.Load();
  // Comes last: the cells' places are built from the box offsets read above and from mPos, which
  // therefore has to be set before Load.
  PlaceCells();
}

void EntityShop::PlaceCells() {
  // Cells run row by row, two of the left box and then two of the right. Row 2 starts at cell 8,
  // with y = 2 * 33 + 7 = 73 and dx = 4, so its first cell stands 48 right of and 73 below the
  // left box's position. A grid of another shape is left as it is.
  if (mCells.mColumns != kColumns || mCells.mRows != kRows || mCells.mCells.size() != 12u) return;
  for (int r = 0; r < kRows; ++r) {
    const float y = static_cast<float>(33 * r + 7);
    const float dx = static_cast<float>(2 * r);
    const auto row = static_cast<std::size_t>(4 * r);
    mCells.mCells[row].mCellPos = Orvik::Vector2(mBoxOffsetLeft.x + mPos.x + 44.0f + dx, mBoxOffsetLeft.y + mPos.y + y);
    mCells.mCells[row + 1].mCellPos =
        Orvik::Vector2(mBoxOffsetLeft.x + mPos.x + 75.5f + dx, mBoxOffsetLeft.y + mPos.y + y);
    mCells.mCells[row + 2].mCellPos =
        Orvik::Vector2(mBoxOffsetRight.x + mPos.x + 44.0f + dx, mBoxOffsetRight.y + mPos.y + y);
    mCells.mCells[row + 3].mCellPos =
        Orvik::Vector2(mBoxOffsetRight.x + mPos.x + 75.5f + dx, mBoxOffsetRight.y + mPos.y + y);
  }
  for (StoreCell& cell : mCells.mCells) cell.mProgress = 0.0f;
}

void EntityShop::Start() {
  mUpgrade = 0;
  mRect = Orvik::Rect(mPos.x - 13.0f, mPos.y - 180.0f, mPos.x + 127.0f, mPos.y + 10.0f);
  mSellerPos = Orvik::Vector2(mPos.x + 42.0f, mPos.y - 30.0f);
  UpdateShelfUsable();
}

bool EntityShop::Update(Real eltime) {
  if (mSeller && mSeller->mCurrent) {
    PersAnimation* current = mSeller->mCurrent;
    // mSellerSpeed stretches the time handed to the animation, so the speed of the stall level
    // sets how fast a sale goes.
    const uint16_t index = current->Apply(*mSeller->mState, &mSellerPos, mSeller->mSkeleton, eltime * mSellerSpeed);
    // Reaching the last key frame ends the animation. The play time is set back before GoVosk
    // chooses the next one, and the empty test keeps size() - 1 from wrapping.
    if (!current->mKeyFrames.empty() && index == current->mKeyFrames.size() - 1) {
      mSeller->mState->mPlayTime = 0.0f;
      GoVosk(nullptr, 0);
    }
  }
  mCells.Update(eltime);
  return true;
}

// ---- upgrades ----

void EntityShop::UpdateShelfUsable() {
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i) {
    // Each shelf level opens one more row of four numbers: level 0 covers cells 0 to 3, level 1
    // goes up to 7, level 2 covers all twelve. Each half tests its own level, so right level 1
    // opens cells 2, 3, 6 and 7, provided the right shelves are bought.
    const bool open = IsLeftCell(i) ? i < 4u * (mLeftShelfLevel + 1u)
                                    : i < 4u * (mRightShelfLevel + 1u) && RightShelvesBought();
    mCells.mCells[i].mUsable = open ? 1 : 0;
  }
}

bool EntityShop::Upgrade() {
  const bool done = Entity::Upgrade();
  if (GameParticleManager* effects = GameParticleManager::Instance())
    effects->AddParticleToDQ(NP_BUILDING_UPGRADE, Orvik::Vector2(mPos.x - 25.0f, mPos.y));
  // The stall level is the index into the speeds. ApplyRecord goes back from speed to level, so
  // two levels must not share a speed.
  if (mUpgrade >= 1 && mUpgrade < kSellerSpeeds.size()) mSellerSpeed = kSellerSpeeds[mUpgrade];
  return done;
}

bool EntityShop::UpgradeLeftShelves() {
  // Counts up first and steps back at the end of the cost table, so a false answer leaves the
  // level as it was. Nothing is charged here.
  if (++mLeftShelfLevel > mLeftCost.mLastStep) {
    mLeftShelfLevel = mLeftCost.mLastStep;
    return false;
  }
  if (GameParticleManager* effects = GameParticleManager::Instance())
    effects->AddParticleToDQ(NP_SHOP_STORE_UPGRADE, Orvik::Vector2(mPos.x - 90.0f, mPos.y + 10.0f));
  PlayOnce("upgrade");
  UpdateShelfUsable();
  return true;
}

bool EntityShop::UpgradeRightShelves() {
  if (++mRightShelfLevel > mRightCost.mLastStep) {
    mRightShelfLevel = mRightCost.mLastStep;
    return false;
  }
  if (GameParticleManager* effects = GameParticleManager::Instance())
    effects->AddParticleToDQ(NP_SHOP_STORE_UPGRADE, Orvik::Vector2(mPos.x + 120.0f, mPos.y + 10.0f));
  PlayOnce("upgrade");
  UpdateShelfUsable();
  return true;
}

// The zones are those of mClicked: 2 the left shelves, 3 the right, anything else the stall. The
// price is looked up at the present level, so a stall at level 0 pays step 0, and a finished one
// keeps getting the last step's price.
uint16_t EntityShop::GetUpgradePrice(int32_t zone) const {
  if (zone == 2) return mLeftCost.GetValue(std::min(mLeftShelfLevel, mLeftCost.mLastStep));
  if (zone == 3) return mRightCost.GetValue(std::min(mRightShelfLevel, mRightCost.mLastStep));
  return mCost.GetValue(std::min(mUpgrade, mCost.mLastStep));
}

// ---- thieves ----

bool EntityShop::IsLeftSideEmpty() const {
  // Closed shelves and reservations do not matter here: a good held for a buyer still counts for a
  // thief.
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i)
    if (IsLeftCell(i) && ReadyGood(mCells.mCells[i])) return false;
  return true;
}

bool EntityShop::IsRightSideEmpty() const {
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i)
    if (!IsLeftCell(i) && ReadyGood(mCells.mCells[i])) return false;
  return true;
}

// Picks at random among the ready goods of one side. position is written when something was taken;
// on false it keeps its old value.
bool EntityShop::StealFrom(bool left, Orvik::Vector2& position) {
  std::vector<StoreCell*> candidates;
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i)
    if (IsLeftCell(i) == left && ReadyGood(mCells.mCells[i])) candidates.push_back(&mCells.mCells[i]);
  if (candidates.empty()) return false;
  StoreCell& taken = *candidates[static_cast<std::size_t>(Orvik::Rand()) % candidates.size()];
  taken.Clear();
  position = taken.mCellPos;
  return true;
}

bool EntityShop::StealFromLeft(Orvik::Vector2& position) { return StealFrom(true, position); }

bool EntityShop::StealFromRight(Orvik::Vector2& position) { return StealFrom(false, position); }

bool EntityShop::NothingToSteal(uint8_t side, int32_t, int32_t) {
  if (mBusy) return false;
  return side == 1 ? IsLeftSideEmpty() : IsRightSideEmpty();
}

bool EntityShop::Steal(uint8_t side, int32_t, int32_t) {
  Orvik::LogManager::LogAlways(side == 1 ? "StealLeftSide1" : "StealRightSide1");
  Orvik::Vector2 at;
  if (!(side == 1 ? StealFromLeft(at) : StealFromRight(at))) return true;
  Level* level = Level::Instance();
  EntityManager* manager = level ? level->mEntityManager : nullptr;
  if (manager && manager->mStealingPS) {
    if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance())
      particles->AddToQueue(manager->mParticles, *manager->mStealingPS)
          ->SetPosition(Orvik::Vector2(at.x + 3.0f, at.y + 17.0f));
  }
  // The good may have been reserved, so the buyers' counts have to be made anew.
  if (PersManager* characters = PersManager::Instance()) characters->RecalcBuyersObj();
  PlayOnce("Stealing");
  return true;
}

bool EntityShop::GetTargetCell(TargetCell* out, uint8_t mode) {
  // With mCol = 10, mode 0 gives column 11, mode 51 gives 8 or else 9, mode 52 gives 13 or else
  // 12, and other modes give 10. With no level or field groundAt says no, so the nearer cell is
  // taken.
  int32_t column = mCol;
  // A thief stands two cells off the stall where there is ground, else one.
  const auto groundAt = [](int32_t i, int32_t j) {
    Level* level = Level::Instance();
    auto* field = level ? level->mField : nullptr;
    return field && IsInField(i, j) && field->GetGroundTile(i, j) != 0;
  };
  if (mode == 0) {
    column = mCol + 1;
  } else if (mode == 51) {
    column = groundAt(mCol - 2, mRow) ? mCol - 2 : mCol - 1;
  } else if (mode == 52) {
    column = groundAt(mCol + 3, mRow) ? mCol + 3 : mCol + 2;
  }
  if (out) *out = TargetCell{column, mRow, this};
  return true;
}

// ---- mouse and panel ----

bool EntityShop::HitTest(const Orvik::Vector2& point) {
  HintManager* hints = _GetLevelShell().GetHintManager();
  const auto show = [&](const char* name, const Orvik::Rect& rect) {
    if (hints) hints->Show(name, 1, Orvik::Vector2((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f));
  };
  const Orvik::Rect left(mPos.x - 98.0f, mPos.y - 120.0f, mPos.x - 14.0f, mPos.y + 10.0f);
  const Orvik::Rect right(mPos.x + 128.0f, mPos.y - 120.0f, mPos.x + 212.0f, mPos.y + 10.0f);
  if (left.Contains(point.x, point.y)) {
    mHover = 2;
    show("ShopBoxHint", left);
    return true;
  }
  if (RightShelvesBought() && right.Contains(point.x, point.y)) {
    mHover = 3;
    show("ShopBoxHint", right);
    return true;
  }
  if (!Clickable::HitTest(point)) return false;
  show("ShopHint", mRect);
  return true;
}

bool EntityShop::OnClick() {
  if (!Clickable::OnClick()) return false;
  PlayOnce("Storehouse");
  Orvik::LogManager::LogAlways("SelButtonDown (%i)", mHover);
  mClicked = mHover;
  ChangeGui();
  return true;
}

void EntityShop::ChangeGui() { ShopPage::Fill(*this); }

void EntityShop::OnPanelButton() {
  if (const Orvik::GuiElement* element = FarmPanel::Message()) OnPanelElement(element->mName);
}

bool EntityShop::OnPanelElement(const std::string& name) { return ShopPage::OnElement(*this, name); }

// ---- buyers and reservations ----

bool EntityShop::IsSoldOut() const {
  for (const StoreCell& cell : mCells.mCells)
    if (ReadyGood(cell) && cell.mUsable == 1 && cell.mReservedBy == 0) return false;
  return true;
}

// Works in two ways. A buyer with no dream (-1) takes the first free good from the start cell on
// as its dream and reserves more of the same up to its wish; true means at least one. A buyer who
// has a dream is recounted and topped up with that good; true means the whole wish is met. Goods
// already reserved stay reserved on false.
bool EntityShop::UpdateDreamBuyers(Pers* buyer, uint16_t idBuyers, bool advanceStart) {
  if (!buyer) return false;
  const std::size_t count = mCells.mCells.size();
  const auto* wisher = dynamic_cast<const PersRunBuyer*>(buyer);
  const auto wanted = static_cast<int32_t>(wisher ? wisher->mWishCount : 1u);
  if (buyer->GetFrameIndexDream() == -1) {
    if (count == 0 || mIStartFindCellToBuyers >= count) {
      Orvik::LogManager::LogAlways("ошибка в индексе при выборе товара для покупателя EntityShop::UpdateDreamBuyers");
      return false;
    }
    int32_t n = 0;
    uint8_t good = 0;
    std::size_t stop = count;  // none
    std::size_t i = mIStartFindCellToBuyers;
    // Goes at most once round the ring. With twelve cells, start 10 and a wish of two, good 3 in
    // cells 10 and 1 and good 5 in cell 0, it reserves cells 10 and 1.
    do {
      StoreCell& cell = mCells.mCells[i];
      const bool qualifies = ReadyGood(cell) && cell.mUsable == 1 && cell.mReservedBy == 0;
      if (qualifies && (n == 0 || cell.mGood == good)) {
        if (n == 0) {
          good = cell.mGood;
          buyer->SetFrameIndexDream(good);
        }
        cell.mReservedBy = idBuyers;
        buyer->mObjBuyCount = static_cast<uint16_t>(++n);
        if (n == wanted) {
          stop = i;
          break;
        }
      }
      i = (i + 1) % count;
    } while (i != mIStartFindCellToBuyers);
    // Moves the start past the cell that completed the wish, or one on when none did, so the next
    // buyer looks elsewhere first: in the example above it becomes 2. RecalcStandBuyers passes
    // false and leaves it alone.
    if (advanceStart)
      mIStartFindCellToBuyers = static_cast<uint32_t>(((stop < count ? stop : mIStartFindCellToBuyers) + 1) % count);
    return n > 0;
  }

  const auto dream = static_cast<uint8_t>(buyer->GetFrameIndexDream());
  int32_t n = 0;
  // Goods already in the seller's hands have left the cells but still belong to this buyer's wish:
  // with a wish of three, one in hand and one reserved, one more is looked for.
  if (mServedBuyerId == idBuyers && mSaleGood == dream) n = static_cast<int32_t>(mPickedCount);
  for (const StoreCell& cell : mCells.mCells) {
    if (n >= wanted) break;
    if (cell.mReservedBy == idBuyers && cell.mGood == dream) ++n;
  }
  buyer->mObjBuyCount = static_cast<uint16_t>(std::max(n, 0));
  if (n == wanted) return true;
  // IsReady is not asked here, so a good may be reserved before it can be taken; CountReserved and
  // PickReserved do ask, so the seller does not fetch it until then.
  for (StoreCell& cell : mCells.mCells) {
    if (cell.mGood != dream || cell.mReservedBy != 0) continue;
    cell.mReservedBy = idBuyers;
    buyer->mObjBuyCount = static_cast<uint16_t>(++n);
    if (n == wanted) return true;
  }
  return false;
}

void EntityShop::ReleaseBuyer(uint16_t idBuyers) {
  if (idBuyers == 0) return;
  for (StoreCell& cell : mCells.mCells)
    if (cell.mReservedBy == idBuyers) cell.mReservedBy = 0;
}

// Makes sure a buyer at the stall has at least one good if a matching one is ready. Failing a free
// one, it takes over the first such cell even from another buyer, and then has the buyers
// recounted. True means the buyer was not null, not that a good was found.
bool EntityShop::RecalcStandBuyers(Pers* buyer, uint8_t idBuyers) {
  if (!buyer) {
    Orvik::LogManager::LogAlways("!!! Инвалидный указатель EntityShop::RecalcStandBuyers");
    return false;
  }
  UpdateDreamBuyers(buyer, idBuyers, false);
  if (buyer->GetObjBuyCount() != 0) return true;
  for (StoreCell& cell : mCells.mCells) {
    if (static_cast<int>(cell.mGood) != buyer->GetFrameIndexDream() || !ReadyGood(cell) || cell.mUsable != 1) continue;
    cell.mReservedBy = idBuyers;
    buyer->mObjBuyCount = 1;
    if (PersManager* characters = PersManager::Instance()) characters->RecalcBuyersObj();
    break;
  }
  return true;
}

uint32_t EntityShop::CountReserved(bool left, uint16_t idBuyers) const {
  uint32_t n = 0;
  // The modulo below needs at least one column. With four columns, i % 4 < 2 makes cells 0, 1, 4,
  // 5, 8 and 9 the left half.
  const auto columns = static_cast<std::size_t>(std::max(mCells.mColumns, 1));
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i) {
    const StoreCell& cell = mCells.mCells[i];
    const bool isLeft = i % columns < columns / 2;
    if (isLeft == left && cell.mReservedBy == idBuyers && ReadyGood(cell)) ++n;
  }
  return n;
}

uint32_t EntityShop::CountReservedLeft(uint16_t idBuyers) const { return CountReserved(true, idBuyers); }

uint32_t EntityShop::CountReservedRight(uint16_t idBuyers) const { return CountReserved(false, idBuyers); }

uint8_t EntityShop::ChooseSide(uint8_t idBuyers) const {
  const uint32_t left = CountReservedLeft(idBuyers);
  const uint32_t right = CountReservedRight(idBuyers);
  // 0 means nothing ready is reserved, 1 is left and 2 is right, the fuller side first and left on
  // a tie.
  if (left == 0 && right == 0) return 0;
  return right > left ? 2 : 1;
}

uint32_t EntityShop::PickReserved(bool left, uint8_t idBuyers) {
  uint32_t n = 0;
  const auto columns = static_cast<std::size_t>(std::max(mCells.mColumns, 1));
  for (std::size_t i = 0; i < mCells.mCells.size(); ++i) {
    const StoreCell& cell = mCells.mCells[i];
    const bool isLeft = i % columns < columns / 2;
    if (isLeft == left && cell.mReservedBy == idBuyers && ReadyGood(cell) &&
        mCells.PickItemAnimatedByNum(static_cast<uint32_t>(i)))
      ++n;
  }
  return n;
}

uint32_t EntityShop::PickReservedLeft(uint8_t idBuyers) { return PickReserved(true, idBuyers); }

uint32_t EntityShop::PickReservedRight(uint8_t idBuyers) { return PickReserved(false, idBuyers); }

// ---- drawing ----

void EntityShop::DrawHalf(bool left, bool glow) {
  if (mCells.mBackDoor) {
    for (std::size_t i = 0; i < mCells.mCells.size(); ++i) {
      const StoreCell& cell = mCells.mCells[i];
      if (IsLeftCell(i) != left || cell.mUsable != 1) continue;
      float k = 0.0f;
      if (cell.IsMoving() && mCells.mAnimLength != 0.0f) {
        // Rises and falls with the cell's progress: at 0.25 of 0.5 k is 0.25 and the door three
        // quarters high, at 0.4 it is back to 0.5 - 0.4 = 0.1 and the door nine tenths. A zero
        // length skips the division.
        k = 2.0f * mCells.mHalfLength * cell.mProgress / mCells.mAnimLength;
        if (k > mCells.mHalfLength) k = 2.0f * mCells.mHalfLength - k;
      }
      mCells.mBackDoor->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
      mCells.mBackDoor->DrawTransformed(cell.mCellPos.x, cell.mCellPos.y - StoreCellManager::kTravelPixels * k, 1.0f,
                                        1.0f - k, 0.0f, 0.0f, kDoorPivotY);
    }
  }
  const Orvik::Vector2 at = mPos + (left ? mBoxOffsetLeft : mBoxOffsetRight);
  DrawFrameGlow(mBox, 0, at.x, at.y, glow);
}

void EntityShop::Draw() {
  // Drawn from back to front: the back, the seller, the right half, the stall, the left half, the
  // goods and the left planks. Changing the order changes what covers what.
  const bool body = mHover == 1 || mClicked == 1;
  const bool left = mHover == 2 || mClicked == 2;
  const bool right = mHover == 3 || mClicked == 3;
  const std::size_t level = std::min<std::size_t>(mUpgrade, mShopOffsets.size() - 1);
  if (mUpgrade > 0) {
    const Orvik::Vector2 at = mPos + mBackOffsets[level];
    DrawFrameGlow(mBack, mUpgrade, at.x, at.y, false);
  }
  DrawSeller();
  const auto plank = [&](std::size_t index, bool glow) {
    const StoreCell& cell = mCells.mCells[index];
    DrawFrameGlow(mLock, 0, cell.mCellPos.x - 10.0f, cell.mCellPos.y + 3.0f, glow);
  };
  if (RightShelvesBought()) {
    DrawHalf(false, right);
    if (mCells.mCells.size() == 12u) {
      // One plank closes a row of this half. Cells 6 and 10 begin rows 1 and 2 on the right, so
      // level 0 shows both planks, level 1 the one at 10, and level 2 none.
      if (mRightShelfLevel == 0) plank(6, right);
      if (mRightShelfLevel <= 1) plank(10, right);
    }
  } else {
    DrawFrameGlow(mFoundation, 0, mPos.x + 100.0f, mPos.y - 31.0f, false);
  }
  const Orvik::Vector2 stall = mPos + mShopOffsets[level];
  DrawFrameGlow(mShop, mUpgrade, stall.x, stall.y, body);
  DrawHalf(true, left);
  mCells.DrawGoods(kGoodsClip);
  if (mCells.mCells.size() == 12u) {
    if (mLeftShelfLevel == 0) plank(4, left);
    if (mLeftShelfLevel <= 1) plank(8, left);
  }
}

// ---- record ----

template <class Stream>
void EntityShop::Record::ReadWrite(Stream& s) {
  s.Io(mLeftShelfLevel);
  s.Io(mRightShelfLevel);
  s.Io(mSellerState);
  s.Io(mPickedCount);
  s.Io(mServedBuyerId);
  s.Io(mBusy);
  s.Io(mSaleGood);
  s.Io(mSellerSpeed);
  s.Io(mIStartFindCellToBuyers);
  mCells.ReadWrite(s);
  mSeller.ReadWrite(s);
  s.Io(mServedPersId);
}

void EntityShop::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void EntityShop::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

EntityShop::Record EntityShop::MakeRecord() const {
  // Without a player the seller has no name and no play time, but its place.
  PersAnimatedManager::Record seller;
  seller.mX = mSellerPos.x;
  seller.mY = mSellerPos.y;
  if (mSeller) seller = mSeller->MakeRecord();
  return Record{.mLeftShelfLevel = mLeftShelfLevel, .mRightShelfLevel = mRightShelfLevel,
                .mSellerState = mSellerState, .mPickedCount = mPickedCount, .mServedBuyerId = mServedBuyerId,
                .mBusy = mBusy, .mSaleGood = mSaleGood, .mSellerSpeed = mSellerSpeed,
                .mIStartFindCellToBuyers = mIStartFindCellToBuyers, .mCells = mCells.MakeRecord(),
                .mSeller = seller, .mServedPersId = mServedBuyer ? mServedBuyer->mIndex : -1};
}

bool EntityShop::FitsRecord(const Record& r) const {
  // The speed must be one of the table's, since ApplyRecord turns it back into the stall level;
  // any other would give a level past the table's end.
  const bool stall = std::find(kSellerSpeeds.begin(), kSellerSpeeds.end(), r.mSellerSpeed) != kSellerSpeeds.end();
  // An idle stall may name neither a buyer id nor a character. The bound on the search start keeps
  // it inside the grid, where UpdateDreamBuyers needs it.
  const bool own = r.mLeftShelfLevel <= 2 && r.mRightShelfLevel <= 2 && r.mSellerState >= 0 &&
                   r.mSellerState < kStates && r.mPickedCount <= 12u && r.mBusy <= 1 &&
                   (r.mBusy == 1 || r.mServedBuyerId == kNoBuyer) &&
                   (r.mSaleGood == 0 || GetGoodImageIndex(r.mSaleGood) >= 0) && stall &&
                   r.mIStartFindCellToBuyers < 12u && (r.mBusy == 1 || r.mServedPersId == -1);
  const PersAnimatedManager::Record& seller = r.mSeller;
  const bool placed = std::isfinite(seller.mX) && std::isfinite(seller.mY) && std::isfinite(seller.mTime) &&
                      seller.mTime >= 0.0f;
  return own && mCells.FitsRecord(r.mCells) && seller.Named() && KnowsSellerAnimation(seller.Name()) && placed;
}

bool EntityShop::KnowsSellerAnimation(const std::string& name) const {
  // With a seller, the loaded animation set decides; without one, the list of names at the top
  // does. An empty name passes, being what a save made without a seller holds.
  if (name.empty()) return true;
  if (!mSeller) return IsSellerAnimation(name);
  PersAnimationManager* sets = PersAnimationManager::Instance();
  if (!sets) return false;
  const auto set = sets->mSets.find(kSellerSet);
  return set != sets->mSets.end() && set->second->mAnimations.count(name) != 0;
}

void EntityShop::ApplyRecord(const Record& r) {
  mLeftShelfLevel = r.mLeftShelfLevel;
  mRightShelfLevel = r.mRightShelfLevel;
  mSellerState = r.mSellerState;
  mPickedCount = r.mPickedCount;
  mServedBuyerId = r.mServedBuyerId;
  mBusy = r.mBusy;
  mSaleGood = r.mSaleGood;
  mSellerSpeed = r.mSellerSpeed;
  // The stall level is not in the record: the seller's speed is.
  mUpgrade = static_cast<uint16_t>(std::find(kSellerSpeeds.begin(), kSellerSpeeds.end(), r.mSellerSpeed) -
                                   kSellerSpeeds.begin());
  mIStartFindCellToBuyers = r.mIStartFindCellToBuyers;
  mCells.ApplyRecord(r.mCells);
  mSellerPos = Orvik::Vector2(r.mSeller.mX, r.mSeller.mY);
  if (mSeller) mSeller->ApplyRecord(r.mSeller);
  // Found again by index, so the characters have to be in PersManager's list before the stall is
  // loaded; otherwise this stays null.
  mServedBuyer = nullptr;
  if (r.mServedPersId != -1)
    if (PersManager* characters = PersManager::Instance())
      for (const auto& pers : characters->mPersList)
        if (pers->mIndex == r.mServedPersId) mServedBuyer = pers.get();
}

// ---- the seller and the sale ----

std::string EntityShop::GetSellerAnimation() const { return mSeller ? mSeller->GetCurrentName() : std::string(); }

void EntityShop::SetSellerAnimation(const std::string& name) {
  if (mSeller) mSeller->SetAnimation(name);
}

// Takes the sale one step on and sets the next animation. For one good on the left and two on the
// right the seller plays right, right3, left2, left3, drop: state 0 picks the side, 1 and 2 take
// the goods there and go back to 0, and 0 with nothing left to fetch hands over. When drop ends,
// three units are paid and the idle round starts. True comes back when a buyer has been answered
// by DoAction, 1 for served and 2 for not; false means the seller carries on.
bool EntityShop::GoVosk(Pers* buyer, uint8_t idBuyers) {
  if (buyer && mServedBuyer) {
    Orvik::Verify(false, "Game.exe", "Source\\Entity\\EntityShop", "EntityShop::GoVosk error pointer", 551);
    // The newcomer goes away unserved; the sale in hand goes on.
    buyer->DoAction(2);
    return true;
  }
  mSellerPos = Orvik::Vector2(mPos.x + 42.0f, mPos.y - 30.0f);
  if (buyer) {
    mServedBuyer = buyer;
    if (!RecalcStandBuyers(buyer, idBuyers)) {
      Orvik::LogManager::LogAlways("Vosk idle4");
      SetSellerAnimation(Orvik::Rand() % 2 == 1 ? "red1" : "red2");
      buyer->DoAction(2);
      return true;
    }
  }
  // Reached from Update when one of these has ended, which closes the sale. Payment must come
  // before the count and the good are cleared; a sale where nothing was picked pays nothing, as
  // mSaleGood is still 0.
  const std::string current = GetSellerAnimation();
  if (current == "drop" || current == "red1" || current == "red2") {
    mBusy = 0;
    if (mSaleGood != 0) PaySale();
    mPickedCount = 0;
    mSaleGood = 0;
    mServedBuyer = nullptr;
    mServedBuyerId = kNoBuyer;
  }
  if (idBuyers != 0 && mBusy == 0) {
    mServedBuyerId = idBuyers;
    mSellerState = 0;
    mBusy = 1;
    mSaleGood = 0;
  }
  switch (mSellerState) {
    case 0: {
      // Counted anew on each return to this state, as goods may have been stolen or stocked while
      // the seller was busy.
      RecalcStandBuyers(mServedBuyer, mServedBuyerId);
      const uint8_t side = ChooseSide(mServedBuyerId);
      if (side == 1) {
        SetSellerAnimation(mPickedCount > 0 ? "left2" : "left");
        mSellerState = 1;
        return false;
      }
      if (side == 2) {
        SetSellerAnimation(mPickedCount > 0 ? "right2" : "right");
        mSellerState = 2;
        return false;
      }
      if (side != 0) {
        Orvik::LogManager::LogAlways("Ошибка обработки стороны");
        return false;
      }
      // Neither side has anything left, so what is in hand is handed over. Payment waits for the
      // end of drop.
      if (mPickedCount > 0) {
        SetSellerAnimation("drop");
        if (mServedBuyer) {
          mServedBuyer->DoAction(1);
          mServedBuyer->mCarriedGood = mSaleGood;
          mServedBuyer->mAnimSpeed = mSellerSpeed;
        }
        mSellerState = 3;
        return true;
      }
      if (mServedBuyer) mServedBuyer->DoAction(2);
      SetSellerAnimation(Orvik::Rand() % 2 == 1 ? "red1" : "red2");
      mSellerState = 4;
      return true;
    }
    case 1:
    case 2: {
      const bool left = mSellerState == 1;
      mPickedCount += left ? PickReservedLeft(mServedBuyerId) : PickReservedRight(mServedBuyerId);
      // The count covers the whole sale, so a second trip that finds nothing still plays left3 or
      // right3; left4 and right4 are for a seller with nothing yet.
      if (mPickedCount > 0) {
        SetSellerAnimation(left ? "left3" : "right3");
        if (mServedBuyer) mSaleGood = static_cast<uint8_t>(mServedBuyer->GetFrameIndexDream());
      } else {
        SetSellerAnimation(left ? "left4" : "right4");
      }
      mSellerState = 0;
      return false;
    }
    case 3:
    case 4:
    case 5:
      SetSellerAnimation("idle0");
      mSellerState = 6;
      return false;
    case 14:
      SetSellerAnimation("idle9");
      mSellerState = 5;
      return false;
    default:
      // The idle round: states 6 to 13 play idle1 to idle8, 14 plays idle9, and 5 goes back to
      // idle0 and state 6.
      if (mSellerState >= 6 && mSellerState <= 13) {
        SetSellerAnimation("idle" + std::to_string(mSellerState - 5));
        ++mSellerState;
      }
      return false;
  }
}

void EntityShop::PaySale() {
  const uint8_t good = mSaleGood;
  const uint32_t units = mPickedCount;
  const TableCost* costs = TableCost::Instance();
  // Widened to 64 bits before the multiplication. Without a cost table the sale still counts its
  // units, at a price of 0.
  const int64_t price = int64_t{costs ? costs->GetSalePrice(good) : 0} * units;
  if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddSale(good, units, price);
  if (Level* level = Level::Instance())
    if (auto* coins = level->mMoneyAnimation)
      coins->Add(std::to_string(price), 0.0f, mPos.x + 65.0f, mPos.y - 50.0f, Orvik::Colour(1.0f, 1.0f, 1.0f, 1.0f));
  PlayOnce("Sale");
}

void EntityShop::DrawSeller() {
  if (!mSeller || !mSeller->mSkeleton) return;
  Orvik::Skeleton& skeleton = *mSeller->mSkeleton;
  if (mCarryBone < 0 || static_cast<std::size_t>(mCarryBone) >= skeleton.GetBoneCount()) {
    // The seller still shows, empty-handed.
    if (!mNoCarryBoneLogged) Orvik::LogManager::LogAlways("EntityShop: the seller has no bone obj_right");
    mNoCarryBoneLogged = true;
  } else if (Orvik::Bone* bone = skeleton.mBones[static_cast<std::size_t>(mCarryBone)]; bone->mFrame > 0.0f) {
    const int32_t frame = GetGoodImageIndex(mSaleGood) + 1;
    const std::string current = GetSellerAnimation();
    const CorrectionDataTable::CorrectionData* correction =
        mSellerCorrection ? mSellerCorrection->Get(current, frame) : nullptr;
    if (correction) {
      bone->mScale = Orvik::Vector2(correction->sX, correction->sY);
      // "drope" is compared as the data has always spelt it.
      if (current != "drope") {
        bone->mAngle = correction->angle;
        bone->mLocalPos = Orvik::Vector2(correction->pX, correction->pY);
        // Comes after the angle and place are set, so that the bone is worked out from the
        // corrected values.
        bone->Update(false);
      }
      bone->mFrame = static_cast<float>(frame);
    }
  }
  mSeller->DrawBones();
}

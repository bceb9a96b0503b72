/*
 * Runs the map's shop window: it works out what each slot sells, at what price and in which state,
 * takes purchases, and draws the slots, hints and arrows. An item's place in mItems is its slot
 * number, which also finds its kind, price and button, so that order has to match the slot table.
 * Load builds the items and sprites, Start leaves the window closed, and SetEnabled opens it.
 * Refresh derives points, states and prices from the cost table and the player's progress and
 * money; Update passes clicks to Buy, which changes costs and money and then refreshes.
 */
#include "game/map/MapShopGui.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/log/LogManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/script/TextConversion.h"
#include "game/game/AniMeshContainer.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "game/util/HintManager.h"

namespace {

struct Slot {
  int32_t kind;
  const char* name;
};

// The slots in the order of the window's buttons; two shop boxes share a name.
constexpr std::array<Slot, MapShopGui::kSlots> kSlotTable = {{
    {TE_GARDENER, "Gardener"},
    {TE_STOREHOUSE, "Storehouse"},
    {TE_SHOP_LEFT_SHELVES, "ShopBox"},
    {TE_SHOP, "Shop"},
    {TE_SHOP_RIGHT_SHELVES, "ShopBox"},
    {TE_OILB, "OilB"},
    {TE_WORKER_BOY, "Boy"},
    {TE_JUICER, "Juicer"},
    {TE_TOMATOB, "TomatoB"},
    {TE_MILL, "Mill"},
    {TE_BAKERY, "Bakery"},
    {TE_PACKING, "Packing"},
    {TE_FAIRY, "Fairy"},
    {TE_DOUGHB, "DoughB"},
    {TE_CONFECTIONERY, "Confectionery"},
    {TE_FRIEDPOTATOES, "FriedPotatoes"},
    {TE_ROASTER, "Roaster"},
    {TE_SANDWICHB, "SandwichB"},
    {TE_GARDEN, "Garden"},
    {TE_WATERWELL, "Waterwell"},
    {TE_ROPE, "Rope"},
    {TE_CAGE, "Cage"},
}};

constexpr int kColumns = 6;
// A slot's buy button, from the top middle of its mount ("MapShop.lua"
// places it at the mount's corner + (40, 117), 100 wide).
constexpr float kArrowDx = 15.0f;
constexpr float kArrowDy = 117.0f;

int32_t LevelsCompleted() {
  const GameInfo* info = GameInfo::Instance();
  return info ? info->mLevelsCompleted : 0;
}

int32_t Money() {
  const GameInfo* info = GameInfo::Instance();
  return info ? info->mPlayerMoney : 0;
}

EducationHolder* Tutorials() {
  Main* main = Main::Instance();
  return main ? main->mEducation : nullptr;
}

bool RewardWindowShown() {
  Main* main = Main::Instance();
  const GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  return dialogs && dialogs->GetCurrentId() == GMT_REWARD;
}

// A step beyond the last costs 0, which is how a fully upgraded item ends up without a price: with
// three steps, asking for step 3 gives 0.
int32_t StepPrice(const CostInfo& cost, std::size_t step) {
  return step < cost.mSteps.size() ? cost.mSteps[step].mShopPrice : 0;
}

template <class T>
void ReleaseSprite(T*& sprite) {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(sprite);
  sprite = nullptr;
}

}  // namespace

void MapShopItem::Load(const Orvik::LuaObject& entry) {
  entry.ReadVector2("Pos", mPos);
  int value = 0;
  if (entry.ReadInt("Index", value)) mIndex = static_cast<int16_t>(std::clamp(value, -32768, 32767));
  if (entry.ReadInt("MaxPoints", value)) mMaxPoints = static_cast<int16_t>(std::clamp(value, -32768, 32767));
  entry.ReadString("Hint", mHint);
}

MapShopGui::MapShopGui() : mHintArrow(new AniMeshContainer()) { mEnabled = 1; }

MapShopGui::~MapShopGui() {
  for (MapShopItem* item : mItems) delete item;
  mItems.clear();
  DeleteAniMeshContainer(&mHintArrow);
  ReleaseSprite(mBackground);
  ReleaseSprite(mCheck);
  ReleaseSprite(mIcons);
  ReleaseSprite(mMounts);
  ReleaseSprite(mDots);
  ReleaseSprite(mStars);
  ReleaseSprite(mDimmer);
}

int32_t MapShopGui::IndexToType(int32_t index) {
  if (index >= 0 && index < kSlots) return kSlotTable[static_cast<std::size_t>(index)].kind;
  Orvik::LogManager::LogAlways("Unknow index! - %i", index);
  return 0;
}

// The reverse search. Its fallback for an unknown kind is 0, which is also the first slot, so the
// result alone doesn't tell the two apart.
int32_t MapShopGui::TypeToIndex(int32_t kind) {
  for (std::size_t i = 0; i < kSlotTable.size(); ++i)
    if (kSlotTable[i].kind == kind) return static_cast<int32_t>(i);
  Orvik::LogManager::LogAlways("Unknow id! - %i", kind);
  return 0;
}

std::string MapShopGui::TypeName(int32_t kind) {
  for (const Slot& slot : kSlotTable)
    if (slot.kind == kind) return slot.name;
  Orvik::LogManager::LogAlways("MapShopGui: no name for kind %i", kind);
  return "UnknownType";
}

// Slots step 153 across and 154 down: slot 8, in column 2 of row 1, gives 97 + 306 = 403 and 118 +
// 154 = 272. From the rope on, the start lies 306, two columns, further right.
Orvik::Vector2 MapShopGui::SlotTop(int32_t index) {
  const int32_t column = index % kColumns;
  const int32_t row = index / kColumns;
  const float x = (index < kRopeIndex ? 97.0f : 403.0f) + 153.0f * static_cast<float>(column);
  return {x, 118.0f + 154.0f * static_cast<float>(row)};
}

// For slot 8 this is (403 + 15, 272 + 117) = (418, 389).
Orvik::Vector2 MapShopGui::ArrowTip(int32_t index) { return SlotTop(index) + Orvik::Vector2(kArrowDx, kArrowDy); }

void MapShopGui::Load() {
  LoadHintArrow(&mHintArrow);
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    mBackground = sprites->CreateSpriteFromScript(kFile, "background");
    mCheck = sprites->CreateSpriteFromScript(kFile, "check");
    mIcons = sprites->CreateAnimatedSpriteFromScript(kFile, "icons");
    mMounts = sprites->CreateAnimatedSpriteFromScript(kFile, "mounts");
    mDots = sprites->CreateAnimatedSpriteFromScript(kFile, "dots");
    mStars = sprites->CreateAnimatedSpriteFromScript(kFile, "stars");
    mDimmer = sprites->CreateSprite("empty");
    if (mDimmer) mDimmer->SetColour(0.0f, 0.0f, 0.0f, 0.3f);
  }
  if (Orvik::GuiManager* gui = Orvik::GuiManager::Instance()) {
    mGui = gui->CreateContainer(kFile, "gui", nullptr);
    if (mGui) mGui->SetDisabled(true);
  }

  Orvik::ScriptFileCache::Read(kFile, true, [&](Orvik::LuaScript& script) {
    {
      Orvik::LuaStackGuard guard(script);
      const std::pair<const char*, std::string*> texts[] = {{"RopeText", &mRopeText},
                                                            {"RopeLadderText", &mRopeLadderText},
                                                            {"WoodenLadderText", &mWoodenLadderText},
                                                            {"TeleportText", &mTeleportText}};
      for (const auto& [name, out] : texts) {
        const Orvik::LuaObject value = script.GetGlobal(name);
        if (value.IsString()) *out = value.ToString();
      }
    }
    {
      Orvik::LuaStackGuard guard(script);
      script.GetGlobal("MapShopData").ForEachTable([this](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
        // Held by a unique_ptr while it loads, then released to mItems, whose elements the
        // destructor deletes. The order of arrival here becomes the slot numbers.
        auto item = std::make_unique<MapShopItem>();
        item->Load(entry);
        mItems.push_back(item.release());
      });
    }
  });
  mPrices.assign(mItems.size(), 0);
  if (mMounts) {
    const Orvik::Rect& frame = mMounts->GetFrameRect(0);
    mMountWidth = static_cast<uint16_t>(std::clamp(frame.right - frame.left, 0.0f, 65535.0f));
    mMountHeight = static_cast<uint16_t>(std::clamp(frame.bottom - frame.top, 0.0f, 65535.0f));
  }
  // Has to come before Refresh, which calls an item full when its points equal its pips. Five pips
  // for three steps would never be filled: the points would stop at 3 and the item would stay for
  // sale at price 0.
  FitMaxPoints();
  Refresh();
}

void MapShopGui::FitMaxPoints() {
  const TableCost* costs = TableCost::Instance();
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    MapShopItem& item = *mItems[i];
    CostInfo cost;
    const int32_t kind = i < kSlots ? IndexToType(static_cast<int32_t>(i)) : 0;
    if (!costs || !costs->GetCost(static_cast<uint8_t>(kind), cost) || cost.mSteps.empty()) continue;
    const auto steps = static_cast<int16_t>(std::min<std::size_t>(cost.mSteps.size(), 32767));
    // A count from 1 up to the number of steps is kept, even a smaller one; only counts outside
    // that range are replaced.
    if (item.mMaxPoints >= 1 && item.mMaxPoints <= steps) continue;
    Orvik::LogManager::LogAlways("MapShopGui: item %u has %i pips for %i steps; it gets %i", static_cast<unsigned>(i),
                                 item.mMaxPoints, steps, steps);
    item.mMaxPoints = steps;
  }
}

void MapShopGui::Start() {
  // Captions are numbered from 1, buttons from 0. The captions start hidden, and DrawItem shows
  // those of unlocked items.
  if (mGui)
    for (std::size_t i = 1; i <= mItems.size(); ++i)
      if (Orvik::GuiElement* caption = mGui->GetByName("CAPTION_" + std::to_string(i))) caption->mVisible = 0;
  Refresh();
  SetEnabled(false);
}

// Derives each item's state and price anew from the cost table, the levels completed and the
// money, so it has to run again whenever one of these changes, as it does on opening and after a
// purchase.
void MapShopGui::Refresh() {
  const TableCost* costs = TableCost::Instance();
  const int32_t levels = LevelsCompleted();
  const int32_t money = Money();
  mPrices.resize(mItems.size(), 0);
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    MapShopItem& item = *mItems[i];
    // Every item starts from no price: a full one shows and compares none.
    int32_t price = 0;
    CostInfo cost;
    const int32_t kind = i < kSlots ? IndexToType(static_cast<int32_t>(i)) : 0;
    if (!costs || !costs->GetCost(static_cast<uint8_t>(kind), cost) || cost.mUnlockLevel > levels) {
      item.mPoints = 0;
      item.mState = MapShopItem::kLocked;
    } else if (!cost.mBought) {
      item.mPoints = 0;
      item.mState = MapShopItem::kBuyable;
      price = StepPrice(cost, 0);
    } else {
      // mBoughtStep counts from 0, so the next step's index is also the number of pips earned.
      // With three steps and three pips, owning step 0 gives next = 1: one pip and the price of
      // mSteps[1]. Owning step 2 gives next = 3: full, at price 0.
      const int32_t next = cost.mBoughtStep + 1;
      price = StepPrice(cost, static_cast<std::size_t>(next));
      if (next <= item.mMaxPoints) item.mPoints = static_cast<int16_t>(next);
      item.mState = item.mPoints == item.mMaxPoints ? MapShopItem::kFull
                    : item.mPoints != 0             ? MapShopItem::kUpgradable
                                                    : MapShopItem::kBuyable;
    }
    mPrices[i] = price;
    if (mGui)
      if (auto* button = dynamic_cast<Orvik::GuiButton*>(mGui->GetByName("button" + std::to_string(i))))
      {
        const std::u16string text = Orvik::AnsiToUtf16(std::to_string(price));
        button->SetText(text);
        // A price out of reach still shows on the greyed button.
        button->mCaptions[Orvik::GuiButton::kDisabled].mText.mText = text;
      }
    // Applied last, and only to items for sale, so a full or locked item keeps its state however
    // little money there is. A price equal to the money can still be paid.
    if ((item.mState == MapShopItem::kBuyable || item.mState == MapShopItem::kUpgradable) && price > money)
      item.mState = MapShopItem::kTooExpensive;
  }
}

int32_t MapShopGui::Price(int32_t index) const {
  return index >= 0 && static_cast<std::size_t>(index) < mPrices.size() ? mPrices[static_cast<std::size_t>(index)] : 0;
}

void MapShopGui::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  if (mGui) mGui->SetDisabled(!en);
  // Opened, it shows the progress and the money of now, however they came.
  if (en) Refresh();
  EducationHolder* holder = Tutorials();
  if (!holder) return;
  const TableCost* costs = TableCost::Instance();
  CostInfo rope;
  const bool ropeBought = costs && costs->GetCost(TE_ROPE, rope) && rope.mBought;
  // The tutorial belongs to one moment: the shop opened with exactly kTutorialLevels levels done
  // and the rope not yet bought. Any other call, closing included, deletes the tutorial the holder
  // has and clears the pointer, because the holder is shared through Main.
  if (en && LevelsCompleted() == kTutorialLevels && !ropeBought) {
    holder->Start(false, kTutorialFile, Map::kMapScreen);
  } else {
    delete holder->mEducation;
    holder->mEducation = nullptr;
  }
  if (!holder->mEducation) return;
  holder->mEducation->mEnabledByte = en ? 1 : 0;
  if (!en)
    if (Main* main = Main::Instance())
      if (main->mHintManager) main->mHintManager->HideCurrent();
}

// A tip locks unless its lock is -1. Update then holds back the shop's clicks and Draw darkens the
// window.
bool MapShopGui::TutorialLocked() const {
  const EducationHolder* holder = Tutorials();
  if (!holder || !holder->mEducation || !holder->mEducation->mEnabledByte) return false;
  const EducationEvent* tip = holder->mEducation->GetCurrentEvent();
  return tip && tip->lock != -1;
}

// Ends the current group of tips once the rope is bought; a missing or finished group is left
// alone. The loop relies on NextTip marking this same group done in the end and keeping its entry
// in the map.
void MapShopGui::AdvanceTutorial() {
  EducationHolder* holder = Tutorials();
  if (!holder || !holder->mEducation) return;
  Education& tutorial = *holder->mEducation;
  const auto group = tutorial.mGroups.find(tutorial.mIGroup);
  if (group == tutorial.mGroups.end() || group->second.done) return;
  // The purchase was what the remaining tips asked for.
  while (!group->second.done) tutorial.NextTip();
  // A tip still waiting to appear goes too, and with it its priority: the
  // items' hints show again at once.
  if (Main* main = Main::Instance())
    if (HintManager* hints = main->mHintManager) {
      hints->HideCurrent();
      hints->Reset();
    }
}

// Called each frame: a waiting tip starts only when the rope can be paid for, so a rope that is
// too expensive keeps it waiting.
void MapShopGui::StartRopeTip() {
  EducationHolder* holder = Tutorials();
  if (!holder || !holder->mEducation || !holder->mEducation->mEnabledByte) return;
  Education& tutorial = *holder->mEducation;
  const auto group = tutorial.mGroups.find(tutorial.mIGroup);
  if (group == tutorial.mGroups.end() || group->second.done) return;
  const EducationEvent* tip = tutorial.GetCurrentEvent();
  if (!tip || tip->startTime != Education::kWaiting || static_cast<std::size_t>(kRopeIndex) >= mItems.size()) return;
  const int32_t state = mItems[static_cast<std::size_t>(kRopeIndex)]->mState;
  if (state == MapShopItem::kBuyable || state == MapShopItem::kUpgradable) tutorial.StartCurrentTip();
}

// Builds the hint's name from the kind and the points, or an empty one for no hint. A mill with
// one point gives HintMill1; the rope has its own names, RopeUpgradeHint0 to RopeUpgradeHint3. The
// two shop boxes share a name and so their hints. An item that is too expensive keeps its hint.
std::string MapShopGui::HintName(int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mItems.size()) return {};
  const MapShopItem& item = *mItems[static_cast<std::size_t>(index)];
  if (item.mState == MapShopItem::kLocked || item.mState == MapShopItem::kFull) return {};
  if (index == kRopeIndex) return item.mPoints <= 3 ? "RopeUpgradeHint" + std::to_string(item.mPoints) : std::string();
  return "Hint" + TypeName(IndexToType(index)) + std::to_string(item.mPoints);
}

// Asks for the hint of the first item under the mouse that has one, then stops, so at most one is
// requested per call. Items with an empty name are passed over.
void MapShopGui::UpdateHints() {
  Main* main = Main::Instance();
  HintManager* hints = main ? main->mHintManager : nullptr;
  if (!hints) return;
  const Orvik::Vector2 mouse = Orvik::GuiMousePosition();
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    const MapShopItem& item = *mItems[i];
    const float left = item.mPos.x;
    const float top = item.mPos.y + kHoverTop;
    const float bottom = item.mPos.y + kHoverBottom;
    if (mouse.x < left || mouse.x > left + kHoverWidth || mouse.y < top || mouse.y > bottom) continue;
    const std::string name = HintName(static_cast<int32_t>(i));
    if (name.empty()) continue;
    hints->Show(name, HintManager::kHoverPriority, HintAnchor(name, left, top, bottom));
    return;
  }
}

// Places a hint at the middle of the hover area, unless its window there would cover the money or
// the OK button; then it goes to the area's top edge, which isn't tested again.
Orvik::Vector2 MapShopGui::HintAnchor(const std::string& name, float left, float top, float bottom) const {
  const Orvik::Vector2 middle(left + kHoverWidth / 2.0f, (top + bottom) / 2.0f);
  const Main* main = Main::Instance();
  HintManager* hints = main ? main->mHintManager : nullptr;
  const HintManager::HintEntry* entry = hints ? hints->GetByName(name) : nullptr;
  if (!entry || !mGui) return middle;
  const Orvik::Rect window = entry->hint->WindowAt(middle);
  for (const char* control : {"MAP_SHOP_MONEY_LABEL", "MAP_SHOP_MONEY", "MAP_SHOP_OK"}) {
    const Orvik::GuiElement* element = mGui->GetByName(control);
    if (!element) continue;
    const auto* text = dynamic_cast<const Orvik::GuiText*>(element);
    // A text is measured by mArea, another control by mHitRect; both count from the control's
    // position, so that is added before comparing.
    const Orvik::Rect& local = text ? text->mArea : element->mHitRect;
    const Orvik::Rect area(element->mPos.x + local.left, element->mPos.y + local.top, element->mPos.x + local.right,
                           element->mPos.y + local.bottom);
    if (window.left < area.right && area.left < window.right && window.top < area.bottom && area.top < window.bottom)
      return Orvik::Vector2(middle.x, top);
  }
  return middle;
}

// Names the rope slot after the step owned, because the goods change with each upgrade. A rope not
// yet bought reads like step 0, and an unknown step leaves the caption as it was.
void MapShopGui::UpdateRopeCaption() {
  if (!mGui) return;
  auto* caption = dynamic_cast<Orvik::GuiText*>(mGui->GetByName("CAPTION_" + std::to_string(kRopeIndex + 1)));
  if (!caption) return;
  const TableCost* costs = TableCost::Instance();
  CostInfo rope;
  if (!costs || !costs->GetCost(TE_ROPE, rope) || !rope.mBought) {
    caption->mText.mCaption = mRopeText;
    return;
  }
  switch (rope.mBoughtStep) {
    case 0: caption->mText.mCaption = mRopeText; break;
    case 1: caption->mText.mCaption = mRopeLadderText; break;
    case 2: caption->mText.mCaption = mWoodenLadderText; break;
    case 3: caption->mText.mCaption = mTeleportText; break;
    default: Orvik::LogManager::LogAlways("MapShopGui: no caption for rope step %u", rope.mBoughtStep); break;
  }
}

void MapShopGui::SetMoneyText() {
  if (!mGui) return;
  if (auto* money = dynamic_cast<Orvik::GuiText*>(mGui->GetByName("MAP_SHOP_MONEY")))
    money->mText.mText = Orvik::AnsiToUtf16(std::to_string(Money()));
}

// Sells the slot's next step and returns whether it did. Each refusal returns before anything is
// written, so after false the costs and the money are unchanged.
bool MapShopGui::Buy(int32_t index) {
  if (index < 0 || index >= kSlots || static_cast<std::size_t>(index) >= mItems.size()) return false;
  TableCost* costs = TableCost::Instance();
  GameInfo* info = GameInfo::Instance();
  CostInfo* cost = costs ? costs->GetCostPtr(static_cast<uint8_t>(IndexToType(index))) : nullptr;
  // Only what the shop shows for sale can be bought, and only with the money
  // for it: a click that slipped past the button changes nothing.
  if (!cost || !info || cost->mUnlockLevel > LevelsCompleted()) return false;
  int32_t price = 0;
  // The first purchase only sets mBought, at the price of step 0. Later ones raise mBoughtStep:
  // owning step 0, the player gets step 1 for the price in mSteps[1]. Both mLastStep and the
  // number of steps limit this, so no step without an entry is sold.
  if (!cost->mBought) {
    if (cost->mSteps.empty()) return false;
    price = StepPrice(*cost, 0);
    if (price > info->mPlayerMoney) return false;
    cost->mBought = 1;
  } else {
    const std::size_t next = static_cast<std::size_t>(cost->mBoughtStep) + 1;
    if (cost->mBoughtStep >= cost->mLastStep || next >= cost->mSteps.size()) return false;
    price = StepPrice(*cost, next);
    if (price > info->mPlayerMoney) return false;
    cost->mBoughtStep = static_cast<uint16_t>(next);
  }
  info->mPlayerMoney = std::max(info->mPlayerMoney - price, 0);
  const auto& all = costs->GetCosts();
  const bool everything = std::all_of(all.begin(), all.end(), [](const auto& entry) {
    return entry.second.mBoughtStep == entry.second.mLastStep;
  });
  if (everything)
    if (AchievementSystem* achievements = AchievementSystem::Instance())
      achievements->AddProgress(kAllBoughtAchievement, 1);
  // The clicked button forgets its press; no second click counts this frame.
  mReEnable = 1;
  if (mGui) mGui->SetDisabled(true);
  Refresh();
  if (index == kRopeIndex) AdvanceTutorial();
  return true;
}

// Tells whether the next level wants goods the player lacks and, when given a list, appends their
// slot numbers to it. Update needs just the answer; Draw uses the list to place the arrows.
bool MapShopGui::HasUnmetRequirement(Orvik::SafeVector<int32_t>* slots) const {
  const Map* map = Map::Instance();
  if (!map) return false;
  // Level settings count from 0, so the number of levels completed is the index of the next one: 4
  // done gives item 4, which is level 5. After the last level nothing is wanted.
  const auto next = static_cast<std::size_t>(LevelsCompleted());
  if (next >= map->mSettings.GetItemCount()) return false;
  const TableCost* costs = TableCost::Instance();
  bool unmet = false;
  for (const MapShopUpgrade& need : map->mSettings.mItems[next].shopItems) {
    CostInfo cost;
    // Upgrade 0 asks for the purchase alone, 1 for one step beyond it. Goods without a cost entry
    // count as lacking.
    const bool met = costs && costs->GetCost(static_cast<uint8_t>(need.id), cost) && cost.mBought &&
                     static_cast<int32_t>(cost.mBoughtStep) >= need.upgrade;
    if (met) continue;
    unmet = true;
    if (slots) slots->push_back(TypeToIndex(need.id));
  }
  return unmet;
}

bool MapShopGui::Update(Real dt) {
  const bool locked = TutorialLocked();
  const bool rewards = RewardWindowShown();
  // Comes before the clicks are handled, so the disabling done by Buy lasts until the next Update,
  // which lifts it here unless a tip or the reward window still holds the shop.
  if (mGui) {
    // Under a locking tip or the reward window the shop takes no clicks.
    if ((locked || rewards) && !mGui->mDisabled) {
      mGui->SetDisabled(true);
    } else if (!locked && !rewards && mGui->mDisabled) {
      mReEnable = 0;
      mGui->SetDisabled(false);
    }
  }
  if (!rewards) UpdateHints();
  UpdateRopeCaption();
  StartRopeTip();

  const std::string message = GameDialog::ClickedName();
  if (message == "MAP_SHOP_OK") {
    GameDialog::PlayClick();
    if (Main* main = Main::Instance())
      if (Blank* map = main->Find("Map")) map->Start();
    SetEnabled(false);
    return false;
  }
  // A click on button7 buys slot 7. Only one or two digits reach stoi, so it can't throw, and Buy
  // refuses a number past the slots. The click sounds even when Buy refuses.
  const std::string prefix = "button";
  if (message.size() > prefix.size() && message.compare(0, prefix.size(), prefix) == 0) {
    const std::string number = message.substr(prefix.size());
    if (number.find_first_not_of("0123456789") == std::string::npos && number.size() <= 2) {
      GameDialog::PlayClick();
      Buy(std::stoi(number));
    }
  }
  // Set after the purchase, so the new sum shows in the same frame.
  SetMoneyText();
  if (HasUnmetRequirement()) UpdateHintArrow(&mHintArrow, dt);
  return true;
}

// Besides drawing, this sets the visibility of the button and the caption from the item's state,
// so Draw has to call it before drawing the gui.
void MapShopGui::DrawItem(std::size_t i) {
  const MapShopItem& item = *mItems[i];
  // Taken by child index here but by name in Refresh, so the container's first children must be
  // the buttons in slot order.
  Orvik::GuiElement* button = mGui && i < mGui->GetChildCount() ? mGui->GetByIndex(static_cast<uint16_t>(i)) : nullptr;
  Orvik::GuiElement* caption = mGui ? mGui->GetByName("CAPTION_" + std::to_string(i + 1)) : nullptr;
  if (item.mState == MapShopItem::kLocked) {
    if (button) {
      button->mDisabled = 1;
      button->mVisible = 0;
    }
    if (caption) caption->mVisible = 0;
    return;
  }
  if (caption) caption->mVisible = 1;
  const int x = Orvik::ToPixel(item.mPos.x);
  const int y = Orvik::ToPixel(item.mPos.y);
  // Mount frames are 0 for too expensive, 1 for sale and 2 for full. pip is the frame of an empty
  // dot and pip + 1 that of a filled one; items too expensive use the pair 0 and 1, others 2 and
  // 3.
  uint16_t mount = 1;
  uint16_t pip = 2;
  switch (item.mState) {
    case MapShopItem::kTooExpensive:
      mount = 0;
      pip = 0;
      if (button) {
        button->mDisabled = 1;
        button->mVisible = 1;
      }
      if (mStars) mStars->DrawFrame(0, x + 10, y + 113);
      break;
    case MapShopItem::kFull:
      mount = 2;
      if (button) {
        button->mDisabled = 0;
        button->mVisible = 0;
      }
      if (mCheck)
        mCheck->DrawTransformed(static_cast<float>(x) + mMountWidth / 2.0f, static_cast<float>(y + 132), 1.0f, 1.0f,
                                0.0f, 0.0f, 0.0f);
      break;
    default:
      if (button) {
        button->mDisabled = 0;
        button->mVisible = 1;
      }
      if (mStars) mStars->DrawFrame(1, x + 10, y + 113);
      break;
  }
  if (mMounts) mMounts->DrawFrame(mount, x, y);
  if (mIcons) {
    // Points 0 and 1 share the first icon: with mIndex 10 both give frame 10, and 3 points give
    // 12. Before the purchase the icon is half transparent.
    const int frame = std::clamp(item.mIndex + std::max(item.mPoints - 1, 0), 0, 65535);
    mIcons->SetColour(1.0f, 1.0f, 1.0f, item.mPoints == 0 ? 0.5f : 1.0f);
    mIcons->DrawFrame(static_cast<uint16_t>(frame), x + mMountWidth / 2 - 60, y + mMountHeight / 2 - 40);
    mIcons->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  }
  if (mDots) {
    // Pips stack upward from base, 13 apart, and the column stays centred on y + 71.5 whatever
    // their number: three sit at 84.5, 71.5 and 58.5 below y, a single one at 71.5.
    const float base = static_cast<float>(y) + 65.0f + 6.5f * static_cast<float>(item.mMaxPoints);
    for (int j = 0; j < item.mMaxPoints; ++j)
      mDots->DrawFrame(pip, x + 125, Orvik::ToPixel(base - 13.0f * static_cast<float>(j)));
    for (int j = 0; j < item.mPoints && j < item.mMaxPoints; ++j)
      mDots->DrawFrame(static_cast<uint16_t>(pip + 1), x + 125, Orvik::ToPixel(base - 13.0f * static_cast<float>(j)));
  }
}

// Paints back to front: background, items, gui, then an arrow at each slot the next level still
// needs. The dimmer comes last so that it darkens all of these while a tip locks the shop.
void MapShopGui::Draw() {
  if (mBackground) mBackground->Draw(0, 0);
  for (std::size_t i = 0; i < mItems.size(); ++i) DrawItem(i);
  if (mGui) mGui->Draw();
  Orvik::SafeVector<int32_t> slots{"int"};
  if (HasUnmetRequirement(&slots))
    for (int32_t slot : slots) DrawHintArrow(&mHintArrow, ArrowTip(slot));
  if (TutorialLocked() && mDimmer) mDimmer->DrawStretched(0, 0, 1024, 768);
}

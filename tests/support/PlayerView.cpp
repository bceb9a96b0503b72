/*
 * Answers what a player could see and click at this moment, read from the live objects of the
 * game. GUI questions walk the tree of containers, and field questions walk the level's clickable
 * objects, whose areas AreasOf gives as numbered parts. FieldAt turns a point into an object and
 * part, and PointOn runs the other way, checking each candidate point with FieldAt. TheLevel
 * guards the level queries by giving null until a level is ready. Signature condenses the visible
 * state into a string, so that two moments can be compared.
 */
#include "tests/support/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/Plant.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/StoreCell.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/HudPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/Education.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/LevelStatisticsWindow.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Game.h"
#include "game/main/LogoScreen.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/map/MapShopGui.h"
#include "game/pers/Pers.h"
#include "game/pers/PersRunBuyer.h"
#include "game/pers/PersRunThief.h"
#include "game/pers/PersManager.h"
#include "game/pers/ThiefBagList.h"
#include "game/pers/ThiefCage.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include "game/util/GameFlags.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace TestSupport {

namespace {

// A character's clickable box is measured from its root point, with y growing downwards: a root at
// (500, 400) gives 468 to 532 across and 336 to 432 down.
constexpr float kBodyHalfWidth = 32.0f;
constexpr float kBodyAbove = 64.0f;
constexpr float kBodyBelow = 32.0f;
// A rope point's sale board, from its corner.
constexpr float kBoardWidth = 74.0f;
constexpr float kBoardHeight = 90.0f;
// The field's object code that marks a cell as belonging to a climb.
constexpr uint16_t kRopeCode = 1;
// The shop's two shelf boxes, from its place.
const Orvik::Rect kShopLeftBox(-98.0f, -120.0f, -14.0f, 10.0f);
const Orvik::Rect kShopRightBox(128.0f, -120.0f, 212.0f, 10.0f);
// Points tried over an area when its middle is covered, as fractions of it.
constexpr float kTries[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.1f, 0.9f};

// Moves a rect given relative to an object's place to that place on the screen; the size stays the
// same.
Orvik::Rect Shifted(const Orvik::Rect& r, const Orvik::Vector2& by) {
  return Orvik::Rect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

// Depth first in input order: the element of that name whose every
// container is shown and enabled.
Orvik::GuiElement* FindShown(Orvik::GuiContainer& container, const std::string& name) {
  for (Orvik::GuiElement* child : container.mChildren) {
    if (!child->mVisible) continue;
    auto* inner = dynamic_cast<Orvik::GuiContainer*>(child);
    if (inner) {
      // A disabled container is passed over itself, not just its children. A disabled plain
      // element is still found, which lets Shown see greyed buttons that Usable then rejects.
      if (inner->mDisabled) continue;
      // The inside is searched before the container's own name is compared, so a child wins over a
      // container of the same name.
      if (Orvik::GuiElement* found = FindShown(*inner, name)) return found;
    }
    if (child->mName == name) return child;
  }
  return nullptr;
}

// The first plain element under the point, in child order. With `greyed` set, disabled elements
// count too, though those inside a disabled container still do not.
Orvik::GuiElement* FindAt(Orvik::GuiContainer& container, const Orvik::Vector2& p, bool greyed) {
  for (Orvik::GuiElement* child : container.mChildren) {
    auto* inner = dynamic_cast<Orvik::GuiContainer*>(child);
    if (inner) {
      // The GUI feeds a container's children while it is enabled.
      if (inner->mDisabled || !inner->mVisible) continue;
      if (Orvik::GuiElement* found = FindAt(*inner, p, greyed)) return found;
      // A container is not a hit in itself: when none of its children lies under the point, the
      // search goes on with its siblings.
      continue;
    }
    if (!child->mVisible || (child->mDisabled && !greyed)) continue;
    if (PlayerView::AreaOf(*child).Contains(p.x, p.y)) return child;
  }
  return nullptr;
}

}  // namespace

PlayerView::PlayerView(GameDriver& game) : mGame(game) {}

Orvik::Rect PlayerView::BodyOf(const Pers& pers) {
  const Orvik::Vector2 root = pers.RootPosition();
  return Orvik::Rect(root.x - kBodyHalfWidth, root.y - kBodyAbove, root.x + kBodyHalfWidth, root.y + kBodyBelow);
}

// Areas as pairs of part number and rect. Part 0 is the object itself; the storehouse flag is 1,
// the shop's shelf boxes are 2 and 3, and a rope's sale boards count from 1. FieldAt takes the
// first area that holds the point, so the order here decides where areas overlap. An empty list
// means the object cannot be clicked now.
std::vector<std::pair<int, Orvik::Rect>> PlayerView::AreasOf(const Clickable& object) {
  std::vector<std::pair<int, Orvik::Rect>> areas;
  if (const auto* pers = dynamic_cast<const Pers*>(&object)) {
    // A hidden thief offers nothing to click, and neither does the professor while his "extra"
    // animation runs.
    if (const auto* thief = dynamic_cast<const PersRunThief*>(pers); thief && thief->mHidden) return areas;
    if (const auto* buyer = dynamic_cast<const PersRunBuyer*>(pers);
        buyer && buyer->mKind == PersRunBuyer::kProfessor && buyer->CurrentAnimation() == "extra")
      return areas;
    areas.emplace_back(0, BodyOf(*pers));
  } else if (const auto* house = dynamic_cast<const EntityStorehouse*>(&object)) {
    // Listed before the house, so that a point in both rects counts as the flag.
    areas.emplace_back(1, house->mFlagRect);
    areas.emplace_back(0, house->mRect);
  } else if (const auto* building = dynamic_cast<const EntityBuilding*>(&object)) {
    // A building still for sale is clicked on its buying rect instead of its own.
    areas.emplace_back(0, building->mForSale ? building->mBuyRect : building->mRect);
  } else if (const auto* shop = dynamic_cast<const EntityShop*>(&object)) {
    areas.emplace_back(2, Shifted(kShopLeftBox, shop->mPos));
    if (shop->RightShelvesBought()) areas.emplace_back(3, Shifted(kShopRightBox, shop->mPos));
    areas.emplace_back(0, shop->mRect);
  } else if (const auto* rope = dynamic_cast<const EntityRope*>(&object)) {
    for (std::size_t k = 0; k < rope->mPoints.size(); ++k) {
      const EntityRope::RopeTable& p = rope->mPoints[k];
      // Board k becomes part k + 1, which keeps 0 free for the climb cells below.
      areas.emplace_back(static_cast<int>(k + 1), Orvik::Rect(p.x, p.y, p.x + kBoardWidth, p.y + kBoardHeight));
    }
    // Every cell of a climb built on the field: a click on it shows the
    // climb's page.
    const Level* level = Level::Instance();
    if (const GameField* field = level ? level->mField : nullptr)
      for (int c = 0; c < kFieldColumns; ++c)
        for (int r = 0; r < kFieldRows; ++r) {
          if (field->GetObjectCode(c, r) != kRopeCode) continue;
          // The type is looked up at the top cell of the run, so each cell of one climb gets the
          // same answer. Type 0 means no climb is built there.
          if (field->GetClimbType(c, EntityRope::RunTop(*field, c, r)) == 0) continue;
          const float x = static_cast<float>(c * kCellWidth);
          const float y = static_cast<float>(r * kCellHeight + kFieldTop);
          // One pixel short on the right and at the bottom, so that the rects of neighbouring
          // cells share no edge.
          areas.emplace_back(0, Orvik::Rect(x, y, x + kCellWidth - 1, y + kCellHeight - 1));
        }
  } else if (dynamic_cast<const ThiefBagList*>(&object)) {
    // The bags pass clicks on to what lies behind them.
  } else {
    areas.emplace_back(0, object.mRect);
  }
  return areas;
}

int PlayerView::Frame() const { return mGame.Frames(); }

// Loading and the logos are tested first because they override whatever mCurrent says.
PlayerView::Screen PlayerView::Current() const {
  if (gLoading) return Screen::kLoading;
  if (mGame.mLogoScreen && mGame.mLogoScreen->mActive) return Screen::kLogos;
  Main& main = mGame.TheMain();
  switch (main.mCurrent) {
    case 0:
      // A level that is current but not yet ready counts as loading, so the kLevel answer implies
      // that TheLevel gave a level.
      return TheLevel() ? Screen::kLevel : Screen::kLoading;
    case 1: {
      const Map* map = Map::Instance();
      // The map shop is no screen of its own in mCurrent; it is the map with its shop enabled.
      return map && map->mShop && map->mShop->mEnabled ? Screen::kMapShop : Screen::kMap;
    }
    case 2: return Screen::kMenu;
    default: return Screen::kScene;
  }
}

GameMenuType PlayerView::Dialog() const {
  const GameGuiManager* dialogs = mGame.TheMain().GetGameGuiManager();
  return dialogs ? dialogs->GetCurrentId() : GMT_NONE;
}

// Whether the open dialog has finished appearing and will take a click. With no dialog, or one
// without a window, there is nothing to wait for and the answer is true.
bool PlayerView::DialogSettled() const {
  const GameGuiManager* dialogs = mGame.TheMain().GetGameGuiManager();
  // The reward window takes its OK once it has faded in.
  if (const auto* reward = dialogs ? dynamic_cast<const RewardAlertSystemGui*>(dialogs->mCurrent) : nullptr)
    return reward->mAppearing && reward->mWindowAlpha >= 1.0f;
  const auto* dialog = dialogs ? dynamic_cast<const GameDialog*>(dialogs->mCurrent) : nullptr;
  if (!dialog || !dialog->mWindow) return true;
  const GuiWindow& window = *dialog->mWindow;
  // All of it must hold: the window is in its showing state, fully opaque, less than half a pixel
  // from its resting point on both axes, and accepting clicks. A window 0.4 off counts as arrived,
  // one 0.5 off is still moving.
  return window.mState == GuiWindow::kShowing && window.mAlpha >= 1.0f &&
         std::fabs(window.mPosition.x - window.mShownPoint.x) < 0.5f &&
         std::fabs(window.mPosition.y - window.mShownPoint.y) < 0.5f && window.TakesClicks();
}

Orvik::GuiElement* PlayerView::Shown(const std::string& name) const {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  return gui ? FindShown(*gui, name) : nullptr;
}

// Shown narrowed to elements that are not greyed; null covers both a missing and a disabled one.
Orvik::GuiElement* PlayerView::Usable(const std::string& name) const {
  Orvik::GuiElement* element = Shown(name);
  return element && !element->mDisabled ? element : nullptr;
}

std::vector<Orvik::GuiContainer*> PlayerView::Containers() const { return ShownContainers(mGame); }

// The hit rect is kept relative to the element's position: (0, 0, 80, 30) at (100, 200) becomes
// (100, 200, 180, 230).
Orvik::Rect PlayerView::AreaOf(const Orvik::GuiElement& element) {
  return Shifted(element.mHitRect, element.mPos);
}

Orvik::GuiElement* PlayerView::GuiAt(const Orvik::Vector2& point, bool greyed) const {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  return gui ? FindAt(*gui, point, greyed) : nullptr;
}

// Non-null promises that both managers exist, which Signature relies on when it goes through them
// without checking.
Level* PlayerView::TheLevel() const {
  if (gLoading || mGame.TheMain().mCurrent != 0) return nullptr;
  Level* level = Level::Instance();
  return level && level->mEntityManager && level->mPersManager ? level : nullptr;
}

PlayerView::FieldTarget PlayerView::FieldAt(const Orvik::Vector2& point) const {
  Level* level = TheLevel();
  if (!level) return {};
  // The HUD panel lies over the field, so a point on it reaches no object.
  if (const HudPanel* panel = _GetLevelShell().GetPanel(); panel && panel->Contains(point)) return {};
  // The first selectable object in the list with an area under the point wins, so an object may be
  // covered by one listed before it.
  for (Clickable* object : level->mClickables) {
    if (!object->mSelectable) continue;
    for (const auto& [part, area] : AreasOf(*object))
      if (area.Contains(point.x, point.y)) return FieldTarget{object, part};
  }
  return {};
}

// Searches for a point that would really reach this part of the object: up to 49 points per area,
// the middle first, then the other fractions across for each one down. An area from x 100 to 200
// is tried at 150 first. Empty when each point is covered or off the screen.
std::optional<Orvik::Vector2> PlayerView::PointOn(Clickable& object, int part) const {
  for (const auto& [which, area] : AreasOf(object)) {
    if (which != part) continue;
    for (float fy : kTries)
      for (float fx : kTries) {
        const Orvik::Vector2 p(std::floor(area.left + area.Width() * fx), std::floor(area.top + area.Height() * fy));
        // Points must lie on the 1024 by 768 screen; an object may reach past its edge.
        if (p.x < 0.0f || p.y < 0.0f || p.x >= 1024.0f || p.y >= 768.0f) continue;
        // The part is compared as well, so a point on the shop's shelves is no answer when the
        // shop itself was asked for.
        if (FieldAt(p) == FieldTarget{&object, part}) return p;
      }
  }
  return std::nullopt;
}

// The money as the panel writes it, not the level's own number. It gives -1 when the panel, its
// text or any digit is missing, which keeps "cannot be read" apart from a real 0.
int64_t PlayerView::Money() const {
  const GamePanel* panel = GamePanel::Instance();
  if (!panel || panel->mTopInfo.empty() || !panel->mTopInfo[0]) return -1;
  const auto* text = dynamic_cast<const Orvik::GuiText*>(panel->mTopInfo[0]->GetByName("Money_Text"));
  if (!text) return -1;
  int64_t value = 0;
  bool digits = false;
  for (char16_t c : text->mText.mText) {
    // Separators and other signs are skipped: "1 250" builds up as 1, 12, 125, 1250.
    if (c < u'0' || c > u'9') continue;
    value = value * 10 + (c - u'0');
    digits = true;
  }
  return digits ? value : -1;
}

float PlayerView::Clock() const {
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  return info ? info->mTime : 0.0f;
}

uint16_t PlayerView::HudPage() const {
  const GamePanel* panel = GamePanel::Instance();
  return panel ? panel->mCurrentPanel : 0;
}

std::optional<PlayerView::Tip> PlayerView::CurrentTip() const {
  const Main& main = mGame.TheMain();
  const HintManager* hints = main.mHintManager;
  if (!hints || !hints->mCurrent || !hints->mCurrent->hint) return std::nullopt;
  // Still fading in: not readable yet.
  if (HintManager::Opacity(hints->mCurrent->wait) < 1.0f) return std::nullopt;
  const Hint& hint = *hints->mCurrent->hint;
  Tip tip;
  // The current entry does not give its name here, so it is found by comparing addresses with the
  // entries in the map.
  for (const auto& [name, entry] : hints->mEntries)
    if (&entry == hints->mCurrent) tip.name = name;
  // The pieces are joined in the map's order with nothing between them.
  for (const auto& [item, text] : hint.mTexts)
    if (text) tip.text += text->mText;
  tip.pointer = hint.mAnchor;
  tip.pointed = hint.mCornered != 0;
  // `drawn` is where the hint's window now stands, while `note` below is worked out from the
  // anchor and the corner that touches it.
  tip.drawn = Orvik::Rect(hint.mWindowPos.x, hint.mWindowPos.y, hint.mWindowPos.x + static_cast<float>(hint.mWidth),
                          hint.mWindowPos.y + static_cast<float>(hint.mHeight));
  const float x = hint.mAnchor.x, y = hint.mAnchor.y;
  const auto w = static_cast<float>(hint.mWidth), h = static_cast<float>(hint.mHeight);
  // For a 120 by 80 hint anchored at (300, 200), the bottom right corner gives (180, 120, 300,
  // 200), and the default, with the top left corner on the anchor, gives (300, 200, 420, 280).
  switch (hint.mCorner) {
    case Hint::kCornerBottomRight: tip.note = Orvik::Rect(x - w, y - h, x, y); break;
    case Hint::kCornerBottomLeft: tip.note = Orvik::Rect(x, y - h, x + w, y); break;
    case Hint::kCornerTopRight: tip.note = Orvik::Rect(x - w, y, x, y + h); break;
    default: tip.note = Orvik::Rect(x, y, x + w, y + h); break;
  }
  return tip;
}

bool PlayerView::TutorialLocks() const {
  const EducationHolder* holder = mGame.TheMain().mEducation;
  return holder && holder->mEnabled && holder->HasActiveTip();
}

// True while the tutorial is enabled and its field group exists, is not done and has events.
// Unlike TutorialLocks it does not ask whether a tip is active now.
bool PlayerView::TutorialOpen() const {
  const EducationHolder* holder = mGame.TheMain().mEducation;
  if (!holder || !holder->mEnabled || !holder->mEducation || !holder->mEducation->mEnabledByte) return false;
  const auto field = holder->mEducation->mGroups.find(Education::kFieldGroup);
  return field != holder->mEducation->mGroups.end() && field->second.done == 0 && !field->second.events.empty();
}

// A short text for reports. The first cast that fits decides the wording, so garden comes before
// building and the bare type code is left for last.
std::string PlayerView::Describe(const Clickable* object) {
  if (!object) return "nothing";
  // snprintf cuts longer text to fit, so an unusually long animation name costs the end of the
  // line and nothing more.
  char text[160];
  if (const auto* pers = dynamic_cast<const Pers*>(object)) {
    int column = 0, row = 0;
    pers->GetIJ(column, row);
    std::snprintf(text, sizeof text, "character %d at (%d, %d) carrying %d, bubble %d, %s", pers->mTypeCode, column,
                  row, pers->mCarriedGood, pers->GetFrameIndexDream(),
                  std::string(pers->CurrentAnimation()).c_str());
    return text;
  }
  if (const auto* shown = dynamic_cast<const EntityGarden*>(object)) {
    auto* garden = const_cast<EntityGarden*>(shown);
    std::snprintf(text, sizeof text, "garden at (%d, %d)%s level %d, %zu seeds ordered, beds %d/%d and %d/%d",
                  garden->mCol, garden->mRow, garden->mForSale ? " for sale," : "", garden->mUpgrade,
                  garden->mOrders.size(), garden->Bed(0).Kind(), garden->Bed(0).mPortions, garden->Bed(1).Kind(),
                  garden->Bed(1).mPortions);
    return text;
  }
  if (const auto* building = dynamic_cast<const EntityBuilding*>(object)) {
    std::snprintf(text, sizeof text, "building %d at (%d, %d)%s level %d, %zu orders", building->mTypeCode,
                  building->mCol, building->mRow, building->mForSale ? " for sale," : "", building->mUpgrade,
                  building->mOrders.size());
    return text;
  }
  if (const auto* well = dynamic_cast<const EntityWaterwell*>(object)) {
    std::snprintf(text, sizeof text, "well at (%d, %d), %zu buckets ordered", well->mCol, well->mRow,
                  well->mOrders.size());
    return text;
  }
  if (dynamic_cast<const EntityStorehouse*>(object)) return "storehouse";
  if (dynamic_cast<const EntityShop*>(object)) return "shop";
  if (dynamic_cast<const EntityRope*>(object)) return "rope";
  return "object " + std::to_string(object->mTypeCode);
}

// Equal strings mean that none of the gathered values changed between two calls. The level's clock
// is left out, since it would make every moment look different.
std::string PlayerView::Signature() const {
  std::string out;
  const auto add = [&out](long long value) {
    // The comma after each number keeps neighbours apart: 1 and 23 must not read like 12 and 3.
    out += std::to_string(value);
    out += ',';
  };
  add(static_cast<int>(Current()));
  add(Dialog());
  // Which windows and panels are up.
  if (Orvik::GuiManager* gui = Orvik::GuiManager::Instance())
    for (const Orvik::GuiElement* child : gui->mChildren) add(child->mVisible * 2 + child->mDisabled);
  const Main& main = mGame.TheMain();
  // Only hints of tip priority are named, so other hints coming and going make no difference.
  if (const HintManager* hints = main.mHintManager; hints && hints->mPriority == HintManager::kTipPriority)
    for (const auto& [name, entry] : hints->mEntries)
      if (&entry == hints->mCurrent) out += name + ',';
  if (const EducationHolder* holder = main.mEducation; holder && holder->mEducation) {
    const Education& tutorial = *holder->mEducation;
    add(tutorial.mIGroup);
    for (const auto& [number, group] : tutorial.mGroups) add(group.mILocal * 2 + group.done);
  }
  if (const GameInfo* info = main.mGameInfo) {
    add(info->mPlayerMoney);
    add(info->mLevelsCompleted);
  }
  // Bought flag and step share one number: a kind bought at step 2 adds 102.
  if (const TableCost* costs = main.mTableCost)
    for (const auto& [kind, cost] : costs->GetCosts()) add(cost.mBought * 100 + cost.mBoughtStep);
  // The dialog's window: what it shows of itself.
  if (const GameGuiManager* dialogs = main.GetGameGuiManager())
    if (const auto* dialog = dynamic_cast<const GameDialog*>(dialogs->mCurrent); dialog && dialog->mWindow) {
      add(dialog->mWindow->mState);
      for (const Orvik::GuiElement* child : dialog->mWindow->mChildren) add(child->mVisible * 2 + child->mDisabled);
    }
  if (const auto* reward = dynamic_cast<const RewardAlertSystemGui*>(main.GetGameGuiManager()->mCurrent))
    add(reward->mAppearing);
  if (const auto* statistics = dynamic_cast<const LevelStatisticsWindow*>(main.GetGameGuiManager()->mCurrent)) {
    add(statistics->mSkipped);
    add(statistics->mCounted);
    add(statistics->mFinished);
  }
  if (const Map* map = Map::Instance(); map && map->mShop) {
    add(map->mShop->mEnabled);
    for (const MapShopItem* item : map->mShop->mItems) add(item->mPoints);
  }
  if (const auto* store = dynamic_cast<const StoreHouseGUI*>(main.GetGameGuiManager()->Get(GMT_STORE_HOUSE));
      store && Dialog() == GMT_STORE_HOUSE) {
    add(store->mPage);
    // Good and count share one number: 7 of good 12 add 12007.
    for (const auto& [good, count] : store->mStoreCounts) add(good * 1000 + count);
    for (const StoreCell& cell : store->mShopCells.cells) add(cell.mGood);
    for (const StoreCell& cell : store->mStoreCells.cells) add(cell.mGood);
  }
  const Level* level = TheLevel();
  // Outside a level the signature ends here, as what follows needs the level and its managers.
  if (!level) return out;
  add(Money());
  add(HudPage());
  if (const GamePanel* panel = GamePanel::Instance()) add(panel->mPanelParam);
  // The low 24 bits of the address merely tell one selected object from another, so signatures are
  // comparable within one run of the program and not between runs.
  add(reinterpret_cast<std::intptr_t>(level->mSelected) & 0xffffff);
  for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
    add(kind);
    add(static_cast<long long>(entity->mOrders.size()));
    add(entity->mUpgrade);
    add(entity->mClicked);
    add(entity->mPanelTab);
    if (entity->mWorker) add(entity->mWorker->mIsActive * 10 + entity->mWorker->mUpgrade);
    if (const auto* garden = dynamic_cast<const EntityGarden*>(entity)) add(garden->mForSale);
    if (const auto* building = dynamic_cast<const EntityBuilding*>(entity)) {
      add(building->mForSale);
      // Just whether the progress is above -1 goes in, not its running value, so it can advance
      // without changing the signature.
      add(building->mFireProgress > -1.0f);
    }
    if (const auto* rope = dynamic_cast<const EntityRope*>(entity)) add(static_cast<long long>(rope->mPoints.size()));
    if (const auto* house = dynamic_cast<const EntityStorehouse*>(entity))
      for (const StoreCell& cell : house->mCells.mCells) add(cell.mGood);
    if (const auto* shop = dynamic_cast<const EntityShop*>(entity))
      for (const StoreCell& cell : shop->mCells.mCells) add(cell.mGood);
  }
  // Positions are left out, so characters walking about do not count as a change. A thief's cage
  // goes in as whole hundredths: a fill of 0.257 adds 25.
  for (const auto& pers : level->mPersManager->mPersList) {
    add(pers->mClicked);
    // A click on a thief fills his cage a little.
    if (const auto* thief = dynamic_cast<const PersRunThief*>(pers.get()); thief && thief->mCage)
      add(static_cast<long long>(thief->mCage->mFill * 100.0f));
  }
  return out;
}

}  // namespace TestSupport

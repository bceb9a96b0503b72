/*
 * Runs the tutorial: groups of tips read from a Lua file, with one group (mIGroup) and one tip in
 * it (mILocal) current. Update first lets a chooser, picked by open dialog and level number, watch
 * the game and start, hold, pass or step back tips. It then counts the current tip's startTime
 * down, shows its hint and, for some tips, ends it on a click. Choosers call Enter first, since
 * NextTip, StartCurrentTip and PointAt act on the current group. Progress is saved and loaded
 * through a Record, which FitsRecord can test.
 */
#include "game/gui/Education.h"

#include <cmath>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/HintPlacement.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Main.h"
#include "game/pers/Pers.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunThief.h"
#include "game/pers/PersThiefManager.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"

namespace {
constexpr const char* kGameModule = "Game.exe";
constexpr const char* kEngineModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Game\\Education";

// Level 3's climb is built here.
constexpr int kClimbColumn = 4;
constexpr int kClimbRow = 11;

Entity* FindEntity(uint8_t kind) {
  Level* level = Level::Instance();
  return level && level->mEntityManager ? level->mEntityManager->GetByKind(kind) : nullptr;
}

// The named object is needed; without it the chooser reports and stops.
Entity* NeedEntity(uint8_t kind, const char* report, int line) {
  Entity* entity = FindEntity(kind);
  if (!entity) Orvik::Verify(false, kEngineModule, kSource, report, line);
  return entity;
}

// An mClicked of -1 means not selected. Null counts as not selected too, so the choosers can pass
// on what FindEntity returns without a test.
bool Selected(const Entity* entity) { return entity && entity->mClicked != -1; }
bool SelectedOnTab(const Entity* entity, int32_t tab) { return Selected(entity) && entity->mPanelTab == tab; }
bool HasOrder(const Entity* entity) { return entity && !entity->mOrders.empty(); }

// Without task info the money is 0, so tests such as money >= 5 fail and no tip asks for a
// purchase.
int32_t Money() {
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  return info ? info->mMoney : 0;
}

uint16_t LevelNumber() {
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  return info ? info->mLevel : 0;
}

// With no main object or dialog manager this answers GMT_NONE, which the choosers treat as the
// open field.
GameMenuType ShownDialog() {
  const Main* main = Main::Instance();
  const GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  return dialogs ? dialogs->GetCurrentId() : GMT_NONE;
}

// The figure a character shows, narrower than the box that takes the mouse.
constexpr float kFigureInset = 12.0f;

// Only the sides move in: a box from 100 to 160 gives a figure from 112 to 148.
Orvik::Rect Figure(const Pers& pers) {
  const Orvik::Rect box = pers.BodyRect();
  return Orvik::Rect(box.left + kFigureInset, box.top, box.right - kFigureInset, box.bottom);
}

// A thief out of his bush, on his way: one a click reaches.
const Pers* ThiefOut() {
  const PersManager* pers = PersManager::Instance();
  const PersThiefManager* thieves = pers ? pers->mThiefManager.get() : nullptr;
  if (!thieves) return nullptr;
  for (const PersRunThief* thief : thieves->mThieves)
    if (thief->mIsActive && thief->mHidden == 0) return thief;
  return nullptr;
}

// Whether the storehouse (TE_STOREHOUSE) or the shop's shelves hold a good.
bool StoreHolds(uint8_t kind) {
  const Level* level = Level::Instance();
  if (!level) return false;
  // Any kind other than TE_STOREHOUSE is answered for the shop.
  if (kind == TE_STOREHOUSE) {
    const EntityStorehouse* store = level->GetStorehouse();
    return store && !store->mCells.IsEmpty();
  }
  const EntityShop* shop = level->GetShop();
  return shop && !shop->mCells.IsEmpty();
}
}  // namespace

Education::Education(std::string fileName, SaveLoadManager* registry)
    : mFileName(std::move(fileName)), mRegistry(registry) {
  if (mRegistry) mRegistry->SetTutorial(this);
}

Education::~Education() {
  // The level's registry may have gone with its level before the tutorial.
  if (mRegistry && SaveLoadManager::Instance() == mRegistry) mRegistry->Unregister(this);
}

HintManager* Education::Hints() {
  Main* main = Main::Instance();
  return main ? main->mHintManager : nullptr;
}

// These are plain flags without a count: one call with false lifts the locks however often they
// were set.
void Education::SetLocks(bool on) {
  gGamePaused = on;
  gSelectLocked = on;
  gClickLocked = on;
}

void Education::Load() {
  if (HintManager* hints = Hints()) hints->Load(mFileName, false);
  Orvik::LuaScript script;
  script.DoFile(mFileName, true);
  Orvik::LuaStackGuard guard(script);
  const Orvik::LuaObject tips = script.GetGlobal("Education");
  if (!tips.IsTable()) return;
  // A tip's place in its group is the number the choosers switch on, and it comes from the order
  // in which the tips are appended here. Moving a tip within its group in the tutorial file
  // therefore means changing the matching cases.
  tips.ForEachTable([this](const Orvik::LuaObject&, const Orvik::LuaObject& tip) {
    int group = 0;
    if (!tip.ReadInt("iGroup", group)) {
      // A tip of no group belongs to no situation: it is left out.
      Orvik::Verify(false, kGameModule, kSource, "Cannot Load iGroup (not found)", 74);
      return;
    }
    EducationEvent event;
    tip.ReadInt("eventType", event.eventType);
    tip.ReadVector2("hintPos", event.hintPos);
    tip.ReadString("hintName", event.hintName);
    tip.ReadNumber("startTime", event.startTime);
    tip.ReadInt("lock", event.lock);
    mGroups[group].events.push_back(std::move(event));
  });
}

// Returns null when the current group or index does not exist, and reports that only once, since
// Update asks again and again. The pointer leads into the group's vector, so don't keep it across
// Load or ApplyRecord, which change the groups.
EducationEvent* Education::GetCurrentEvent() {
  const auto found = mGroups.find(mIGroup);
  if (found == mGroups.end()) {
    if (!mReportedEvent) Orvik::Verify(false, kGameModule, kSource, "incorrect mIGroup in GetCurrentEvent()", 1009);
    mReportedEvent = true;
    return nullptr;
  }
  TipGroup& group = found->second;
  if (group.mILocal < 0 || static_cast<std::size_t>(group.mILocal) >= group.events.size()) {
    if (!mReportedEvent) Orvik::Verify(false, kGameModule, kSource, "incorrect mILocal in GetCurrentEvent()", 1012);
    mReportedEvent = true;
    return nullptr;
  }
  return &group.events[static_cast<std::size_t>(group.mILocal)];
}

// Steps the current group on by one tip without starting the new one: its own startTime decides
// whether it counts down or waits for a chooser.
void Education::NextTip() {
  Orvik::LogManager::LogAlways("Education::NextTip()");
  const auto found = mGroups.find(mIGroup);
  if (found == mGroups.end()) return;
  TipGroup& group = found->second;
  const auto tips = static_cast<int32_t>(group.events.size());
  if (group.mILocal < tips)
    ++group.mILocal;
  else
    Orvik::Verify(false, kEngineModule, kSource, "Education::DestroyCurrentEvent() Error with index", 982);
  if (group.mILocal < tips) return;
  // The last tip has ended: the group is closed and its last tip waits for
  // good, so the current tip is still a real one.
  group.done = 1;
  // With 3 tips, the call made at index 2 steps to 3 and comes back to 2. FitsRecord relies on
  // this: a done group must stand on its last tip.
  group.mILocal = tips > 0 ? tips - 1 : 0;
  // The tip that just ended may have set the locks, and no later tip of this group would clear
  // them.
  SetLocks(false);
  if (tips > 0) group.events[static_cast<std::size_t>(group.mILocal)].startTime = kWaiting;
  if (HintManager* hints = Hints()) hints->HideCurrent();
}

// Zero means due now. Choosers run before the countdown in Update, so a tip started by one can
// appear in the same update.
void Education::StartCurrentTip() {
  if (EducationEvent* event = GetCurrentEvent()) event->startTime = 0.0f;
}

// While the game is paused with no dialog open, Update goes on only with a tip whose lock is 1 or
// more, so a tip started this way needs such a lock in the tutorial file.
void Education::StartCurrentTipLocked() {
  StartCurrentTip();
  SetLocks(true);
}

bool Education::IsTipClicked(const EducationEvent& event) {
  HintManager* hints = Hints();
  if (!hints) return false;
  // Only a window on screen can be clicked; an unknown name has none.
  const auto found = hints->mEntries.find(event.hintName);
  if (found == hints->mEntries.end() || !found->second.hint || hints->mCurrent != &found->second) return false;
  return found->second.hint->IsClicked();
}

// Chooses first and plays second, so the tip shown fits the state of the game in this very update.
bool Education::Update(Real eltime) {
  if (mEnabledByte == 0) return true;
  // A hold lasts for one update only; a chooser that wants the tip kept back has to call HoldTip
  // each time.
  mTipHeld = false;
  if (mChooses) Choose();
  if (mTipHeld) return true;
  const auto group = mGroups.find(mIGroup);
  // An empty group is left before GetCurrentEvent, which would report its index as incorrect.
  if (group != mGroups.end() && group->second.events.empty()) return true;
  EducationEvent* event = GetCurrentEvent();
  if (!event) return true;
  // In a paused game two cases go on: the store's tips of levels 1 and 21 while that window is
  // open, and a locking tip on the open field, which may have caused the pause itself. In other
  // cases the hint is hidden and the countdown stands still.
  if (gGamePaused) {
    const GameMenuType dialog = ShownDialog();
    const uint16_t level = LevelNumber();
    const bool storeTips = dialog == GMT_STORE_HOUSE && (level == 1 || level == 21) && mIGroup == 1;
    const bool ownLock = event->lock >= 1 && dialog == GMT_NONE;
    if (!storeTips && !ownLock) {
      if (HintManager* hints = Hints()) hints->HideCurrent();
      return true;
    }
  }
  if (event->startTime == kWaiting) return true;
  // With a startTime of 3.0 and steps of 0.5, the sixth update reaches 0.0 and still returns; the
  // seventh goes below and shows the tip. Setting it back to 0 makes each later step go below
  // again, so the tip stays shown until something ends or holds it.
  event->startTime -= eltime;
  if (event->startTime >= 0.0f) return true;
  event->startTime = 0.0f;
  HintManager* hints = Hints();
  if (hints) {
    hints->Show(event->hintName, HintManager::kTipPriority, event->hintPos);
    // A tip that follows what it points at moves with it.
    HintManager::HintEntry* entry = hints->mCurrent;
    // Show may have left another hint current, so only the window that belongs to this tip is
    // moved.
    if (entry && entry == hints->GetByName(event->hintName) &&
        (entry->hint->mAnchor.x != event->hintPos.x || entry->hint->mAnchor.y != event->hintPos.y))
      entry->hint->SetPosition(event->hintPos.x, event->hintPos.y);
  }
  if (event->lock >= 1) SetLocks(true);
  // Only tips of eventType 0 end by a click on their window; the others stay until a chooser moves
  // on.
  if (event->eventType == 0 && IsTipClicked(*event)) {
    if (event->lock >= 1) SetLocks(false);
    // This comes before the click lock is set: closing a group's last tip clears all three flags,
    // and would clear that one with them.
    NextTip();
    // The click was the tip's: nothing under its window takes it too. The
    // game screen opens clicks again once the button is up.
    gClickLocked = true;
  }
  return true;
}

// Makes the group current even when it returns null, so Update then looks at this group's tip.
// Null means the chooser has nothing to do: the group is unknown, done or empty, or a locking tip
// holds the game.
Education::TipGroup* Education::Enter(int32_t number) {
  // Another group's chooser decides on its own tips.
  if (number != mIGroup) mTipHeld = false;
  mIGroup = number;
  const auto found = mGroups.find(number);
  if (found == mGroups.end()) return nullptr;
  TipGroup& group = found->second;
  if (group.done != 0 || group.events.empty()) return nullptr;
  // While a locking tip stands in a paused game, choosers must not move it; it goes on through its
  // own click in Update.
  if (gGamePaused) {
    const EducationEvent* event = GetCurrentEvent();
    if (event && event->lock >= 1) return nullptr;
  }
  return &group;
}

void Education::SetTip(TipGroup& group, int32_t index) {
  // An index the group doesn't have leaves the current tip as it is, so a tutorial file with fewer
  // tips never yields a bad index here.
  if (index >= 0 && static_cast<std::size_t>(index) < group.events.size()) group.mILocal = index;
}

// Keeps the current tip back for this update without touching its startTime, so it can go on later
// from where it was. The window is hidden only if it is this tip's own; another hint on screen
// stays.
void Education::HoldTip() {
  mTipHeld = true;
  HintManager* hints = Hints();
  const EducationEvent* event = GetCurrentEvent();
  if (!hints || !event || !hints->mCurrent) return;
  const auto own = hints->mEntries.find(event->hintName);
  if (own != hints->mEntries.end() && hints->mCurrent == &own->second) hints->HideCurrent();
}

// Tells whether the field's group leaves room for the rope's tips: it is missing, empty, done,
// held or waiting. Ask after the level's chooser and before the rope's, because the rope's Enter
// changes mIGroup and clears the hold tested here.
bool Education::FieldTipsIdle() {
  const auto found = mGroups.find(kFieldGroup);
  if (found == mGroups.end() || found->second.done != 0 || found->second.events.empty()) return true;
  if (mTipHeld && mIGroup == kFieldGroup) return true;
  const TipGroup& group = found->second;
  if (group.mILocal < 0 || static_cast<std::size_t>(group.mILocal) >= group.events.size()) return true;
  return group.events[static_cast<std::size_t>(group.mILocal)].startTime == kWaiting;
}

bool Education::Reaches(const Clickable& clickable, const Orvik::Vector2& point) {
  const Level* level = Level::Instance();
  if (!level) return true;
  // The level asks its objects in order: one before it that takes the
  // point takes the click.
  for (const Clickable* object : level->mClickables) {
    if (object == &clickable) return true;
    if (object->mSelectable && object->mRect.Contains(point.x, point.y)) return false;
  }
  // Nothing in the list took the point before the end, so an object that isn't listed counts as
  // reached.
  return true;
}

void Education::PointAt(const Pers& pers) {
  EducationEvent* event = GetCurrentEvent();
  HintManager* hints = Hints();
  // The hint is looked up by name, not taken from mCurrent, because the place is worked out before
  // the tip is first shown.
  HintManager::HintEntry* entry = event && hints ? hints->GetByName(event->hintName) : nullptr;
  if (!entry) return;
  // A click there must be his: not the storehouse's or a building's he
  // stands in front of.
  const auto reaches = [&pers](const Orvik::Vector2& point) { return Reaches(pers, point); };
  // His figure, else the rest of the box that takes the mouse.
  std::optional<Orvik::Vector2> at = HintPlacement::PointerAt(*entry->hint, Figure(pers), reaches);
  if (!at) at = HintPlacement::PointerAt(*entry->hint, pers.BodyRect(), reaches);
  // When neither area offers a free point, the tip keeps its last position.
  if (at) event->hintPos = *at;
}

void Education::PointAt(const Entity& entity) {
  EducationEvent* event = GetCurrentEvent();
  HintManager* hints = Hints();
  HintManager::HintEntry* entry = event && hints ? hints->GetByName(event->hintName) : nullptr;
  if (!entry) return;
  const auto reaches = [&entity](const Orvik::Vector2& point) { return Reaches(entity, point); };
  if (const std::optional<Orvik::Vector2> at = HintPlacement::PointerAt(*entry->hint, entity.mRect, reaches))
    event->hintPos = *at;
}

void Education::Choose() {
  const GameMenuType dialog = ShownDialog();
  const uint16_t level = LevelNumber();
  if (dialog == GMT_STORE_HOUSE) {
    if (level == 1) AppointmentTipsIndexLevel1Store();
    if (level == 21) AppointmentTipsIndexLevel21Store();
    return;
  }
  // Under any other dialog the choice goes back to group 0, the one the level choosers enter first
  // on the field.
  if (dialog != GMT_NONE) {
    mIGroup = 0;
    return;
  }
  switch (level) {
    case 1:
      AppointmentTipsIndexLevel1();
      if (FieldTipsIdle()) AppointmentTipsRope(TE_MILL);
      return;
    case 2:
      AppointmentTipsIndexLevel2();
      // Level 2 names no building, so the rope's group gets no maker to watch after the rope
      // itself.
      if (FieldTipsIdle()) AppointmentTipsRope(0);
      return;
    case 3: {
      // A thief out on the field: his tip goes first while it is still to
      // be shown, and ends once he is caught or gone.
      const auto thiefTips = mGroups.find(kThiefGroup);
      const bool thiefOpen = thiefTips != mGroups.end() && thiefTips->second.done == 0 &&
                             !thiefTips->second.events.empty();
      if (thiefOpen && ThiefOut()) {
        AppointmentTipsIndexLevel3Thief();
        return;
      }
      // No thief is out, yet his tip has left waiting, so it is ended. Enter has to come before
      // NextTip, which would otherwise step whatever group was current.
      if (thiefOpen && thiefTips->second.events[0].startTime != kWaiting && Enter(kThiefGroup)) NextTip();
      // If this shows a tip, the level's own chooser is skipped; its Enter would make group 0
      // current again and the tip would be lost.
      if (AppointmentTipsHireWayBack()) return;
      AppointmentTipsIndexLevel3();
      return;
    }
    case 4: AppointmentTipsIndexLevel4(); return;
    case 8: AppointmentTipsIndexLevel8(); return;
    case 21:
      if (AppointmentTipsHireWayBack()) return;
      AppointmentTipsIndexLevel21();
      return;
    default: return;
  }
}

void Education::AppointmentTipsIndexLevel1() {
  TipGroup* group = Enter(0);
  if (!group) return;
  // A level without a garden has nothing selected and nothing ordered.
  const Entity* garden = FindEntity(TE_GARDEN);
  // This stands before the switch on purpose. With the garden selected on another tab, tip 1 steps
  // to 2 and case 2 sets it back to 1 in the same call, so the player still sees tip 1.
  if (group->mILocal == 1 && Selected(garden)) NextTip();
  switch (group->mILocal) {
    case 2:
      if (!SelectedOnTab(garden, 0))
        SetTip(*group, 1);
      else if (HasOrder(garden))
        NextTip();
      return;
    case 3:
      // Goods in the storehouse start the tip; once it is empty and the shop's shelves hold
      // something, the tip has been followed.
      if (StoreHolds(TE_STOREHOUSE))
        StartCurrentTip();
      else if (StoreHolds(TE_SHOP))
        NextTip();
      return;
    case 4: {
      // The note stands clear of the yard it speaks of: beside the buyer
      // at the entry it would hide the storehouse and the shelves.
      const PersManager* pers = PersManager::Instance();
      if (!pers || pers->mBuyersOut == 0 || gGamePaused) return;
      StartCurrentTipLocked();
      return;
    }
    case 5: {
      EducationEvent* event = GetCurrentEvent();
      if (!event) return;
      // The first money starts a countdown of 3.0, which Update runs down. Only at 0, with money
      // still there and the game running, is the tip shown with the locks set.
      if (event->startTime == kWaiting && Money() > 0)
        event->startTime = 3.0f;
      else if (event->startTime <= 0.0f && Money() > 0 && !gGamePaused)
        StartCurrentTipLocked();
      return;
    }
    default: return;
  }
}

void Education::AppointmentTipsIndexLevel1Store() {
  // Enter is needed even when no tip starts: Update lets the store's tips run in a paused game
  // only while group 1 is current.
  if (!Enter(1)) return;
  if (StoreHolds(TE_STOREHOUSE)) StartCurrentTip();
}

// Each tip rests on what the one before it asked for. When the player undoes that, such as by
// deselecting the garden, the chooser steps back to the tip that asks for it again.
void Education::AppointmentTipsIndexLevel2() {
  TipGroup* group = Enter(0);
  if (!group) return;
  Entity* garden = NeedEntity(TE_GARDEN, "Education::AppointmentTipsIndexLevel2() Error with entGarden", 306);
  Entity* well = NeedEntity(TE_WATERWELL, "Education::AppointmentTipsIndexLevel2() Error with entWaterwell", 311);
  if (!garden || !well) return;
  const auto* plot = dynamic_cast<const EntityGarden*>(garden);
  const bool forSale = plot && plot->mForSale != 0;
  const bool gardenerActive = garden->mWorker && garden->mWorker->mIsActive != 0;
  const int32_t money = Money();
  // Held to 254 so that a real count never equals 255, which tip 10 takes as having no earlier
  // count.
  const auto wellOrders = static_cast<uint8_t>(std::min<std::size_t>(well->mOrders.size(), 254));
  switch (group->mILocal) {
    case 0:
      if (SelectedOnTab(garden, 0)) NextTip();
      break;
    case 1:
      if (!forSale)
        NextTip();
      else if (!SelectedOnTab(garden, 0))
        SetTip(*group, 0);
      break;
    case 2:
      if (Selected(garden)) NextTip();
      break;
    case 3:
      if (!Selected(garden))
        SetTip(*group, 2);
      else if (garden->mPanelTab == 1)
        NextTip();
      break;
    case 4:
      if (gardenerActive)
        NextTip();
      else if (!SelectedOnTab(garden, 1))
        SetTip(*group, 3);
      break;
    case 5:
      if (money >= 5) {
        // Enough money passes tips 6 and 7 as well: three steps lead from 5 to 8.
        NextTip();
        NextTip();
        NextTip();
        if (SelectedOnTab(garden, 0)) StartCurrentTip();
      }
      break;
    case 6:
      if (money >= 5) NextTip();
      break;
    case 8:
      // An order already placed, or less than 15, leaves nothing to ask for, so the tip is kept
      // back but not ended.
      if (HasOrder(well) || money < 15) {
        HoldTip();
      } else if (!Selected(well)) {
        StartCurrentTip();
      } else {
        NextTip();
      }
      break;
    case 9:
      if (money < 15)
        SetTip(*group, 8);
      else if (Selected(well))
        NextTip();
      else if (!HasOrder(well))
        SetTip(*group, 8);
      else
        StartCurrentTip();
      break;
    case 10:
      // An order shows as growth since the last call: 0 before and 1 now ends the tip. The count
      // alone wouldn't do, as older orders may still be open.
      if (mWellOrders != 255 && wellOrders > mWellOrders)
        NextTip();
      else if (money < 15)
        SetTip(*group, 8);
      else if (!Selected(well))
        SetTip(*group, 9);
      break;
    default: break;
  }
  // Stored whichever tip is current, so that tip 10's first comparison is with the last pass and
  // not with an old count.
  mWellOrders = wellOrders;
}

void Education::AppointmentTipsIndexLevel3() {
  TipGroup* group = Enter(0);
  if (!group) return;
  Entity* entity = NeedEntity(TE_ROPE, "Education::AppointmentTipsIndexLevel3() Error with ent", 488);
  if (!entity) return;
  // Below 120 the tips are held before any case is looked at, so the index stays put until there
  // is money again.
  if (Money() < 120) {
    HoldTip();
    return;
  }
  const auto* rope = dynamic_cast<const EntityRope*>(entity);
  const Level* level = Level::Instance();
  const bool built = level && level->mField && level->mField->GetClimbType(kClimbColumn, kClimbRow) != 0;
  const auto points = rope ? static_cast<int32_t>(rope->mPoints.size()) : -1;
  switch (group->mILocal) {
    case 0:
      if (built) {
        NextTip();
        NextTip();
      }
      if (entity->mClicked == points) NextTip();
      return;
    case 1:
      if (built)
        NextTip();
      else if (entity->mClicked != points)
        SetTip(*group, 0);
      return;
    default: return;
  }
}

void Education::AppointmentTipsIndexLevel3Thief() {
  // Enter comes first, because PointAt and StartCurrentTip work on the tip of the group it makes
  // current. PointAt is called anew in each update, which lets the tip follow the thief.
  TipGroup* group = Enter(kThiefGroup);
  const Pers* thief = ThiefOut();
  if (!group || group->mILocal != 0 || !thief) return;
  // The clock runs and the field takes clicks: the tip asks for his.
  PointAt(*thief);
  StartCurrentTip();
}

void Education::AppointmentTipsIndexLevel4() {
  TipGroup* group = Enter(0);
  if (!group) return;
  Entity* building = NeedEntity(TE_JUICER, "Education::AppointmentTipsIndexLevel4() Error with entJuice", 574);
  if (!building) return;
  const auto* plot = dynamic_cast<const EntityBuilding*>(building);
  const bool forSale = plot && plot->mForSale != 0;
  switch (group->mILocal) {
    case 0:
      if (SelectedOnTab(building, 0)) NextTip();
      return;
    case 1:
      if (!forSale)
        NextTip();
      else if (!SelectedOnTab(building, 0))
        SetTip(*group, 0);
      return;
    case 2: {
      // An order given without waiting for the tip counts as having followed it.
      if (HasOrder(building)) {
        NextTip();
        return;
      }
      // Shown once the order button works: the plot built, its worker
      // hired, the juice paid for.
      const bool ready = !forSale && building->mWorker && building->mWorker->mIsActive && Money() >= 70;
      if (ready && SelectedOnTab(building, 0)) {
        StartCurrentTip();
        return;
      }
      // The hold comes before the way back: entering that other group clears it, so its tip can
      // show while this one is kept back. If the tutorial file has no such group, the hold stays.
      HoldTip();
      if (ready) AppointmentTipsWayBack(*building);
      return;
    }
    default: return;
  }
}

void Education::AppointmentTipsWayBack(const Entity& maker) {
  // A tutorial file without the way back's tips leaves the player there.
  if (!mGroups.count(kWayBackGroup)) return;
  TipGroup* group = Enter(kWayBackGroup);
  if (!group) return;
  // Selected, it shows its worker's page, where the hire left it; else
  // the press itself is to be clicked.
  SetTip(*group, Selected(&maker) ? 1 : 0);
  if (group->mILocal == 0) PointAt(maker);
  StartCurrentTip();
}

// Returns true only when it has started a tip, and the caller then leaves its own chooser out. It
// looks for the first garden or building still on its worker's page with the worker active and no
// orders.
bool Education::AppointmentTipsHireWayBack() {
  const auto found = mGroups.find(kHireWayBackGroup);
  if (found == mGroups.end() || found->second.done != 0 || found->second.events.empty()) return false;
  const Level* level = Level::Instance();
  if (!level || !level->mEntityManager) return false;
  for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
    const bool garden = dynamic_cast<const EntityGarden*>(entity) != nullptr;
    if (!garden && !dynamic_cast<const EntityBuilding*>(entity)) continue;
    // The worker's page of an object that has its worker and nothing to do.
    if (!SelectedOnTab(entity, 1) || !entity->mWorker || !entity->mWorker->mIsActive || HasOrder(entity)) continue;
    // Tip 0 speaks for a garden and tip 1 for a building; a group too short for the one needed
    // shows nothing.
    const int32_t tip = garden ? 0 : 1;
    if (static_cast<std::size_t>(tip) >= found->second.events.size()) return false;
    TipGroup* group = Enter(kHireWayBackGroup);
    if (!group) return false;
    SetTip(*group, tip);
    StartCurrentTip();
    return true;
  }
  return false;
}

void Education::AppointmentTipsRope(uint8_t building) {
  const auto* rope = dynamic_cast<const EntityRope*>(FindEntity(TE_ROPE));
  // A level without a rope counts as built, so tips 0 and 1 pass by. It also means the price below
  // is read only when there is a rope.
  const bool built = !rope || rope->mPoints.empty();
  // Shown once the rope can be paid.
  if (!built && Money() < static_cast<int32_t>(rope->mCost.GetValue(0))) return;
  TipGroup* group = Enter(kRopeGroup);
  if (!group) return;
  const bool chosen = rope && rope->mClicked >= 1;
  // For building 0 the maker stays null, and tips 2 and 3 then never move on or back here.
  const Entity* maker = building != 0 ? FindEntity(building) : nullptr;
  switch (group->mILocal) {
    case 0:
      if (built) {
        NextTip();
        // The first step may have closed a group with a single tip, so the second, past tip 1, is
        // taken only if the group is still open.
        if (group->done == 0) NextTip();
      } else if (chosen) {
        NextTip();
      }
      return;
    case 1:
      if (built)
        NextTip();
      else if (!chosen)
        SetTip(*group, 0);
      return;
    case 2:
      if (HasOrder(maker)) {
        // An order passes tip 3 as well, since that tip leads to the order: from 2 to 4.
        NextTip();
        if (group->done == 0) NextTip();
      } else if (SelectedOnTab(maker, 0)) {
        NextTip();
      }
      return;
    case 3:
      if (HasOrder(maker))
        NextTip();
      else if (!SelectedOnTab(maker, 0))
        SetTip(*group, 2);
      return;
    default: return;
  }
}

void Education::AppointmentTipsIndexLevel8() {
  TipGroup* group = Enter(0);
  if (!group || group->mILocal != 0) return;
  const PersManager* pers = PersManager::Instance();
  const Pers* sleeper = nullptr;
  if (!pers || !pers->FindSleepingBuyer(nullptr, &sleeper) || !sleeper) {
    // Woken while the tip showed: what it asked is done.
    const EducationEvent* event = GetCurrentEvent();
    // StartCurrentTip sets 0 and Update keeps it there while the tip shows. A tip still waiting is
    // left alone, so it can come up when a buyer falls asleep later.
    if (event && event->startTime == 0.0f) NextTip();
    return;
  }
  // At his side, not over his head: what stands behind him takes a click
  // there.
  PointAt(*sleeper);
  StartCurrentTip();
}

// Only makes group 0 current; its tips then run by their own start times and clicks in Update.
void Education::AppointmentTipsIndexLevel21() { Enter(0); }

void Education::AppointmentTipsIndexLevel21Store() {
  // The field's tips are over once the window is open.
  if (const auto field = mGroups.find(0); field != mGroups.end() && !field->second.events.empty()) {
    TipGroup& group = field->second;
    // Leaves the group just as NextTip closes one: done, on its last tip, waiting. It is written
    // out here because NextTip works only on the current group, one tip at a time.
    group.done = 1;
    group.mILocal = static_cast<int32_t>(group.events.size()) - 1;
    group.events[static_cast<std::size_t>(group.mILocal)].startTime = kWaiting;
  }
  TipGroup* group = Enter(1);
  if (!group || group->mILocal != 0) return;
  StartCurrentTip();
  const Main* main = Main::Instance();
  const GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  const auto* store = dialogs ? dynamic_cast<const StoreHouseGUI*>(dialogs->Get(GMT_STORE_HOUSE)) : nullptr;
  // With page 1 already open the tip has been followed, so it ends in the call that started it.
  if (store && store->mPage == 1) NextTip();
}

template <class Stream>
void Education::Record::ReadWrite(Stream& s) {
  // Neither the number of groups nor that of tips is stored, so the groups loaded from the
  // tutorial file give the layout. Changing their number, or the order of the Io calls, shifts
  // every value after it in existing saves.
  for (auto& [number, group] : mGroups) {
    // These groups are absent from saves of an earlier layout. Reading them would eat the bytes
    // that follow, so they are passed over and keep their present state.
    if (mBeforeRopeTips && number >= kRopeGroup) continue;
    if (mBeforeWayBackTips && number >= kWayBackGroup) continue;
    if (mBeforeHireWayBackTips && number >= kHireWayBackGroup) continue;
    for (EducationEvent& event : group.events) {
      // Both values go through locals because they take up room in every layout and must be read,
      // yet for a save from before the rope's tips the tutorial file's own values are kept.
      int32_t kind = event.eventType;
      int32_t lock = event.lock;
      s.Io(kind);
      s.Io(event.hintPos.x);
      s.Io(event.hintPos.y);
      s.Io(event.startTime);
      s.Io(lock);
      if (!mBeforeRopeTips) {
        event.eventType = kind;
        event.lock = lock;
      }
    }
    s.Io(group.mILocal);
    s.Io(group.done);
  }
  s.Io(mIGroup);
  s.Io(mReserved1);
  s.Io(mEnabledByte);
  s.Io(mReserved2);
}

void Education::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void Education::Load(Orvik::BinaryReader& file) {
  // Starts from the tutorial's present state, which gives the groups to read into, so the tutorial
  // file must be loaded first. The layout flags have to be set before LoadRecord reads; without a
  // registry the save counts as the current layout.
  Record record = MakeRecord();
  const SaveLoadManager* registry = SaveLoadManager::Instance();
  record.mBeforeRopeTips = registry && registry->GetLayout() < SaveLoadManager::kTutorialRopeLayout;
  record.mBeforeWayBackTips = registry && registry->GetLayout() < SaveLoadManager::kTutorialWayBackLayout;
  record.mBeforeHireWayBackTips = registry && registry->GetLayout() < SaveLoadManager::kTutorialHireWayBackLayout;
  LoadRecord(*this, file, record);
}

Education::Record Education::MakeRecord() const {
  return Record{mGroups, mIGroup, mReserved1, mEnabledByte, mReserved2};
}

// Accepts only states that Update and the choosers can go on from, with a current group that
// exists.
bool Education::FitsRecord(const Record& record) const {
  if (record.mGroups.count(record.mIGroup) == 0 || record.mEnabledByte > 1) return false;
  for (const auto& [number, group] : record.mGroups) {
    const auto tips = static_cast<int32_t>(group.events.size());
    // Three tips allow indices 0 to 2; an empty group allows just 0, which is why the limit is at
    // least 1.
    if (group.mILocal < 0 || group.mILocal >= std::max(tips, 1) || group.done > 1) return false;
    // Only a group whose last tip has ended is done.
    if (group.done == 1 && group.mILocal != tips - 1) return false;
    for (const EducationEvent& event : group.events) {
      if (!std::isfinite(event.hintPos.x) || !std::isfinite(event.hintPos.y)) return false;
      // A start time is either exactly kWaiting or a countdown from 0 to kLongestStart; NaN and
      // infinity fail the second test.
      const bool waiting = event.startTime == kWaiting;
      const bool counting = std::isfinite(event.startTime) && event.startTime >= 0.0f &&
                            event.startTime <= kLongestStart;
      if (!waiting && !counting) return false;
    }
  }
  return true;
}

// The lock flags are not in the record; a locking tip sets them again when Update next shows it.
void Education::ApplyRecord(const Record& record) {
  mGroups = record.mGroups;
  mIGroup = record.mIGroup;
  mReserved1 = record.mReserved1;
  mEnabledByte = record.mEnabledByte;
  mReserved2 = record.mReserved2;
}

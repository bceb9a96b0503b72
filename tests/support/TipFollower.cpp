/*
 * Follows the tutorial's tips as a player would and reports to the watchdog where one misleads.
 * FollowShown looks the shown tip up in a fixed table of what each tip names and inspects its
 * placing at first sight. If Matches finds the named thing under the pointer it acts there,
 * otherwise ClickNamed searches for the thing without the pointer. PlayerView supplies what is
 * seen and BotHands does the clicking. The last tip, its frame and its repeat count carry over
 * between calls, so FollowShown is meant to be called again and again while the play goes on.
 */
#include "tests/support/TipFollower.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "game/entity/Clickable.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/game/Level.h"
#include "game/gui/GamePanel.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Main.h"
#include "game/pers/Pers.h"
#include "game/records/TypeEntity.h"
#include "game/util/HintManager.h"
#include "tests/support/BotHands.h"
#include "tests/support/BotWatchdog.h"
#include "tests/support/GameScreens.h"
#include "tests/support/PlayerView.h"

namespace TestSupport {

namespace {

using Names = TipFollower::Names;

// The HUD's two tabs above the strip, as drawn.
constexpr float kTabTop = 635.0f;
constexpr float kTabBottom = 675.0f;
// The tabs share this edge: a point at exactly x = 188 counts as the first tab, both here in
// HudTabAt and in what Matches makes of it.
constexpr float kTabSplit = 188.0f;
constexpr float kTabRight = 360.0f;
// A tip followed is looked at again after this many frames.
constexpr int kFollowAgainFrames = 120;
// Followed this often and still there, a tip is left alone.
constexpr int kMostRepeats = 3;

constexpr Names Note(uint8_t a = 0, uint8_t b = 0) { return Names{.words = {a, b}}; }
// A type of 0 accepts any object and -1 leaves forSale or part unchecked. The part is a minimum,
// not an exact number: a part of 1 accepts 1 and above and refuses 0. The two words are further
// object types the note must not lie over, 0 standing for none.
constexpr Names Object(uint8_t type, int forSale = -1, int part = -1, uint8_t a = 0, uint8_t b = 0) {
  return Names{.kind = Names::kObject, .type = type, .forSale = forSale, .part = part, .words = {a, b}};
}
constexpr Names Element(const char* prefix, uint8_t a = 0) {
  return Names{.kind = Names::kElement, .element = prefix, .words = {a}};
}
constexpr Names HudTab(int tab, uint8_t a = 0) { return Names{.kind = Names::kHudTab, .tab = tab, .words = {a}}; }
constexpr Names StoreTab(int tab) { return Names{.kind = Names::kStoreTab, .tab = tab}; }
// Text and NoteOn both expect the pointer at a text of the HUD, but are followed differently: Text
// needs no click, as there is only something to look at, while NoteOn is answered by a click on
// the note itself.
constexpr Names Text(const char* name) { return Names{.kind = Names::kText, .element = name}; }
constexpr Names NoteOn(const char* text) { return Names{.kind = Names::kNoteOnText, .element = text}; }

// What a player needs at hand whatever a tip says: the money, the way back
// from the map shop, the storehouse window's OK.
constexpr const char* kControls[] = {"Money_Text", "MAP_SHOP_MONEY", "MAP_SHOP_OK", "StoreShop_OK"};

// These are compared with mTypeCode just as the TE_ values are, so both share one range of numbers
// in the table below.
constexpr uint8_t kRope = 1;
constexpr uint8_t kGarden = 5;
constexpr uint8_t kStorehouse = 10;
constexpr uint8_t kWell = 14;
constexpr uint8_t kShop = 17;
constexpr uint8_t kJuicer = 30;

// The tips as a player reads them: what each asks to be clicked, and the
// other objects its words speak of ("shelves" and "counter" are the
// shop's).
const std::map<std::string, Names>& Book() {
  // Built once, at the first lookup. A tip without an entry here is reported as one the player
  // cannot read, so a new tip needs its line.
  static const std::map<std::string, Names> book = {
      {"Edu1Welcome", Note(kGarden, kShop)},  // "Grow crops", in the garden
      {"Edu1Garden", Object(kGarden)},
      {"Edu1Seeds", Element("GARDEN_TASK")},
      {"Edu1Storehouse", Object(kStorehouse, -1, -1, kShop)},
      {"Edu1Buyer", Note(kShop)},
      {"Edu1Money", NoteOn("Money_Text")},
      {"Edu1StoreWindow", Note()},  // "Click this note, then \"+1\"..."
      {"Edu1Rope", Object(kRope, -1, 1, TE_MILL, kStorehouse)},
      {"Edu1BuyRope", Element("TABROPE_BUY")},
      {"Edu1Mill", Object(TE_MILL)},
      {"Edu1Flour", Element("BUILDING_TASK", kStorehouse)},
      {"Edu2Plot", Object(kGarden, 1)},
      {"Edu2BuyPlot", Element("TABGARDEN_BUY")},
      {"Edu2Garden", Object(kGarden, 0)},
      {"Edu2GardenerTab", HudTab(1)},
      {"Edu2HireGardener", Element("CHAR_BUY")},
      {"Edu2NoMoney", Note(kShop)},
      {"Edu2WaitMoney", Text("Money_Text")},
      {"Edu2SeedsNow", Note(kGarden)},
      {"Edu2Well", Object(kWell)},
      {"Edu2WellAgain", Object(kWell)},
      {"Edu2Bucket", Element("WAT_TASK")},
      {"Edu2Rope", Object(kRope, -1, 1, kJuicer, kStorehouse)},
      {"Edu2BuyRope", Element("TABROPE_BUY")},
      {"Edu3Rope", Object(kRope, -1, 1)},
      {"Edu3BuyRope", Element("TABROPE_BUY")},
      {"Edu3RopeDone", Note()},
      {"Edu3Thief", Object(TE_THIEF)},
      {"Edu3GardenTab", HudTab(0)},
      {"Edu4Plot", Object(kJuicer, 1)},
      {"Edu4BuyPlot", Element("TABBUILDING_BUY")},
      {"Edu4Juice", Element("BUILDING_TASK", kStorehouse)},
      {"Edu4Press", Object(kJuicer, 0)},
      {"Edu4PressTab", HudTab(0, kJuicer)},
      {"Edu8Sleeper", Object(TE_BUYER)},
      {"Edu21Offer", Note(kStorehouse)},
      {"Edu21Open", Object(kStorehouse)},
      {"Edu21BuyPage", StoreTab(1)},
      {"Edu21Buy", Note()},
      {"Edu21GardenTab", HudTab(0)},
      {"Edu21BuildingTab", HudTab(0)},
      {"EduShopWelcome", Note()},
      {"EduShopRope", Element("button20")},
  };
  return book;
}

// A wanted name that starts with an underscore is compared with the end of the element's name, any
// other with its start: "CHAR_BUY" accepts "CHAR_BUY2", "_OK" accepts "StoreShop_OK". Case counts.
bool NameMatches(const std::string& name, const char* wanted) {
  const std::size_t length = std::strlen(wanted);
  if (wanted[0] == '_') return name.size() >= length && name.compare(name.size() - length, length, wanted) == 0;
  return name.compare(0, length, wanted) == 0;
}

// Gives 0 or 1 for the tab under the point, or -1 when there is none. The same strip of the screen
// is no tab while the panel has no owner or its current panel is not a tabbed one.
int HudTabAt(const Orvik::Vector2& p) {
  const GamePanel* panel = GamePanel::Instance();
  if (!panel || !panel->mTabOwner || !GamePanel::IsTabbed(panel->mCurrentPanel)) return -1;
  if (p.y < kTabTop || p.y > kTabBottom || p.x < 0.0f || p.x > kTabRight) return -1;
  return p.x <= kTabSplit ? 0 : 1;
}

// Rounded down to whole pixels: edges at 10 and 21 give 15, not 15.5.
Orvik::Vector2 Middle(const Orvik::Rect& r) {
  return Orvik::Vector2(std::floor((r.left + r.right) / 2.0f), std::floor((r.top + r.bottom) / 2.0f));
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlaps(const Orvik::Rect& a, const Orvik::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A note covers a thing when the thing's middle or a third of it lies
// under the note.
bool Covers(const Orvik::Rect& note, const Orvik::Rect& thing) {
  if (!Overlaps(note, thing)) return false;
  const Orvik::Vector2 middle = Middle(thing);
  // Tested apart from the share below, since a small note on the middle of a large thing hides
  // what matters while covering far less than a third.
  if (note.Contains(middle.x, middle.y)) return true;
  const float width = std::min(note.right, thing.right) - std::max(note.left, thing.left);
  const float height = std::min(note.bottom, thing.bottom) - std::max(note.top, thing.top);
  // The third is tested without dividing: of a thing of 100 x 30, a covered 50 x 20 gives 3 x 1000
  // >= 3000, which just counts. Width and height are above 0 here, because Overlaps has passed.
  return 3.0f * width * height >= thing.Width() * thing.Height();
}

// A text of the HUD's top block, where it is drawn.
std::optional<Orvik::Rect> HudText(const char* name) {
  const GamePanel* panel = GamePanel::Instance();
  if (!panel || panel->mTopInfo.empty() || !panel->mTopInfo[0] || !panel->mTopInfo[0]->mVisible) return std::nullopt;
  const auto* text = dynamic_cast<const Orvik::GuiText*>(panel->mTopInfo[0]->GetByName(name));
  if (!text) return std::nullopt;
  // The text's area is relative to its position, so both are added to get screen coordinates.
  const Orvik::Vector2 at = text->mPos;
  return Orvik::Rect(at.x + text->mArea.left, at.y + text->mArea.top, at.x + text->mArea.right,
                     at.y + text->mArea.bottom);
}

// The element of that name drawn now, usable or not.
Orvik::GuiElement* FindDrawn(Orvik::GuiContainer& container, const std::string& name) {
  // Names must be equal here, unlike in FindMatching. A hidden container is skipped with all it
  // holds, since its children are not drawn either, whatever their own flags say.
  for (Orvik::GuiElement* child : container.mChildren) {
    if (!child->mVisible) continue;
    if (child->mName == name) return child;
    if (auto* inner = dynamic_cast<Orvik::GuiContainer*>(child))
      if (Orvik::GuiElement* found = FindDrawn(*inner, name)) return found;
  }
  return nullptr;
}

// The first shown element whose name matches, in input order; with
// `greyed`, also a disabled one.
Orvik::GuiElement* FindMatching(Orvik::GuiContainer& container, const char* wanted, bool greyed) {
  for (Orvik::GuiElement* child : container.mChildren) {
    if (!child->mVisible) continue;
    if (auto* inner = dynamic_cast<Orvik::GuiContainer*>(child)) {
      // `greyed` lifts the disabled test for single elements only; what lies in a disabled
      // container is never found. A container is searched but not compared by its own name.
      if (inner->mDisabled) continue;
      if (Orvik::GuiElement* found = FindMatching(*inner, wanted, greyed)) return found;
    } else if ((greyed || !child->mDisabled) && NameMatches(child->mName, wanted)) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

TipFollower::TipFollower(PlayerView& view, BotHands& hands, BotWatchdog& watchdog)
    : mView(view), mHands(hands), mWatchdog(watchdog) {}

// Only the set of object types the tips led to starts afresh. The last tip and its repeats stay,
// so the same tip shown again in the next level counts as a repeat if no other was followed in
// between.
void TipFollower::StartLevel() { mLedTo.clear(); }

std::optional<Orvik::Rect> TipFollower::AreaNamed(const Names& names, const PlayerView::Tip& tip) const {
  switch (names.kind) {
    case Names::kObject: {
      Level* level = mView.TheLevel();
      if (!level) return std::nullopt;
      std::string found;
      // What the pointer is on comes first: with several gardens in the level, the note must be
      // judged against the one it points at, not against the first garden in the list.
      const PlayerView::FieldTarget at = mView.FieldAt(tip.pointer);
      if (at.object && Matches(names, tip.pointer, found))
        for (const auto& [part, area] : PlayerView::AreasOf(*at.object))
          if (part == at.part) return area;
      for (Clickable* object : level->mClickables) {
        if (!object->mSelectable) continue;
        for (const auto& [part, area] : PlayerView::AreasOf(*object)) {
          // A part without a point to show for it is passed over. Asking Matches at that point
          // applies the same rules for type, part and sale as the pointer gets.
          const std::optional<Orvik::Vector2> point = mView.PointOn(*object, part);
          if (point && Matches(names, *point, found)) return area;
        }
      }
      return std::nullopt;
    }
    case Names::kElement: {
      Orvik::GuiElement* element = mView.GuiAt(tip.pointer, true);
      if (!element || !NameMatches(element->mName, names.element)) {
        // The pointer misses the element, so the whole GUI is searched, disabled elements
        // included: a note can hide a greyed button as well as a usable one.
        Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
        element = gui ? FindMatching(*gui, names.element, true) : nullptr;
      }
      if (!element) return std::nullopt;
      return DrawnRect(*element);
    }
    case Names::kHudTab:
      return names.tab == 0 ? Orvik::Rect(0.0f, kTabTop, kTabSplit, kTabBottom)
                            : Orvik::Rect(kTabSplit, kTabTop, kTabRight, kTabBottom);
    case Names::kStoreTab:
      return names.tab == 0 ? Orvik::Rect(StoreHouseGUI::kSaleTabLeft, StoreHouseGUI::kTabTop,
                                          StoreHouseGUI::kSaleTabRight, StoreHouseGUI::kTabBottom)
                            : Orvik::Rect(StoreHouseGUI::kBuyTabLeft, StoreHouseGUI::kTabTop,
                                          StoreHouseGUI::kBuyTabRight, StoreHouseGUI::kTabBottom);
    case Names::kText:
    case Names::kNoteOnText:
      return HudText(names.element);
    case Names::kNote:
      // A plain note names nothing with an area, so there is nothing it could cover; its words are
      // checked by InspectWords.
      return std::nullopt;
  }
  return std::nullopt;
}

// Any overlap with a control is a fault here, however small, which is stricter than Covers. The
// text handed in opens the report and must end with a space.
void TipFollower::InspectControls(const std::string& said, const Orvik::Rect& drawn) {
  for (Orvik::GuiContainer* container : mView.Containers())
    for (const char* control : kControls)
      if (const Orvik::GuiElement* element = FindDrawn(*container, control);
          element && Overlaps(drawn, DrawnRect(*element)))
        mWatchdog.Report(said + "covers \"" + control + "\"");
}

// Gives true when a hint came up, whether or not it had faults. The wait is at most 240 frames,
// which is 4 seconds at 60 frames per second.
bool TipFollower::ReadHover(const Orvik::Vector2& at, const Orvik::Rect& thing, const std::string& what) {
  constexpr int kRestFrames = 4 * 60;
  constexpr int kLeaveFrames = 2;
  const HintManager* hints = Main::Instance() ? Main::Instance()->mHintManager : nullptr;
  if (!hints) return false;
  mHands.MoveTo(at);
  std::optional<PlayerView::Tip> hint;
  // The bubble of what the mouse left goes first.
  int frames = 0;
  mHands.WaitFor(
      [&] {
        if (++frames <= kLeaveFrames) return false;
        // From the third frame on, a priority other than the hover one ends the wait with no hint.
        // While it is the hover one, the wait goes on until the view can see the hint.
        if (hints->mPriority != HintManager::kHoverPriority) return true;
        hint = mView.CurrentTip();
        return hint.has_value();
      },
      kRestFrames);
  mHands.Rest();
  mHands.Note("rested on " + what + ": " + (hint ? "the hint \"" + hint->name + "\"" : std::string("no hint")));
  if (!hint) return false;
  const std::string said = "the hint \"" + hint->name + "\" over " + what + " ";
  InspectControls(said, hint->drawn);
  if (Covers(hint->drawn, thing)) mWatchdog.Report(said + "covers it");
  return true;
}

void TipFollower::Inspect(const PlayerView::Tip& tip, const std::optional<Names>& names) {
  const std::string said = "the tip \"" + tip.name + "\" ";
  InspectControls(said, tip.drawn);
  if (!names) return;
  std::string found;
  const bool onIt = Matches(*names, tip.pointer, found);
  // A plain note matches anywhere, so the result of Matches says nothing here and its description
  // is used instead. The word "nothing" is compared as text and must stay the same in both places.
  if (names->kind == Names::kNote) {
    if (tip.pointed && found == "nothing") mWatchdog.Report(said + "points at nothing");
    InspectWords(tip, *names);
    return;
  }
  // The view is asked for disabled elements too, otherwise a pointer at a greyed button would look
  // like one at no button.
  if (const Orvik::GuiElement* element = mView.GuiAt(tip.pointer, true); element && element->mDisabled)
    mWatchdog.Report(said + "points at \"" + element->mName + "\", which cannot be used yet");
  // The area may come from AreaNamed's search rather than from the pointer. Then `found` describes
  // some other thing, so the report uses a neutral wording.
  if (const std::optional<Orvik::Rect> area = AreaNamed(*names, tip); area && Covers(tip.drawn, *area))
    mWatchdog.Report(said + "covers what it names, " + (onIt ? found : std::string("drawn there")));
  InspectWords(tip, *names);
  // What the tip leads the player to: the object it names, or the one
  // whose page holds the control it names.
  if (names->kind == Names::kObject && names->type != 0) mLedTo.insert(names->type);
  // A control belongs to the page of the object selected at this moment, so this has to run before
  // the tip is followed: the click may change the selection.
  if (names->kind == Names::kElement || names->kind == Names::kHudTab)
    if (const Level* level = mView.TheLevel(); level && level->mSelected) mLedTo.insert(level->mSelected->mTypeCode);
}

void TipFollower::InspectWords(const PlayerView::Tip& tip, const Names& names) {
  const Level* level = mView.TheLevel();
  // The words are checked only against the bare field; with a dialog open the notes speak of the
  // dialog, and objects beneath it are left out.
  if (!level || mView.Dialog() != GMT_NONE) return;
  const PlayerView::FieldTarget pointed = tip.pointed ? mView.FieldAt(tip.pointer) : PlayerView::FieldTarget{};
  for (uint8_t kind : names.words) {
    if (kind == 0) continue;
    for (const Clickable* object : level->mClickables) {
      if (!object->mSelectable || object->mTypeCode != kind) continue;
      for (const auto& [part, area] : PlayerView::AreasOf(*object)) {
        // A rope is named by its boards; its runs are the field's.
        if (kind == kRope && part == 0) continue;
        // The part it points at is the note's neighbour, as a named
        // thing's is: only covering it hides it.
        const bool neighbour = pointed.object == object && pointed.part == part;
        // The part pointed at may be touched by the note but not covered, as the note has to stand
        // close to it. Any other part of the named kind is reported at the slightest overlap.
        if (neighbour ? !Covers(tip.drawn, area) : !Overlaps(tip.drawn, area)) continue;
        mWatchdog.Report("the tip \"" + tip.name + "\" lies over " + PlayerView::Describe(object) +
                         ", which its words name");
        // One report for each object is enough, even if the note lies over several of its parts.
        break;
      }
    }
  }
}

std::optional<Names> TipFollower::Lookup(const std::string& tip) {
  const auto found = Book().find(tip);
  if (found == Book().end()) return std::nullopt;
  return found->second;
}

// Hover hints also show up as the view's current tip; the priority tells them apart, so that only
// a tutorial's tip is followed.
bool TipFollower::TipShown() const {
  const HintManager* hints = Main::Instance() ? Main::Instance()->mHintManager : nullptr;
  return hints && hints->mPriority == HintManager::kTipPriority && mView.CurrentTip().has_value();
}

// Answers two questions: the result says whether the named thing is at the point, and `found`
// describes what is there. `found` is filled in even when the answer is false, as the reports need
// it.
bool TipFollower::Matches(const Names& names, const Orvik::Vector2& point, std::string& found) const {
  const PlayerView::FieldTarget field = mView.FieldAt(point);
  Orvik::GuiElement* element = mView.GuiAt(point, true);
  const int tab = HudTabAt(point);
  const bool storeWindow = mView.Dialog() == GMT_STORE_HOUSE;
  const int storeTab = storeWindow ? StoreHouseGUI::TabAt(point) : -1;
  // The order decides what a point is said to hit: a GUI element hides a HUD tab, which hides a
  // tab of the storehouse window, which hides the field.
  if (element) {
    found = "\"" + element->mName + "\"";
  } else if (tab >= 0) {
    found = tab == 0 ? "the HUD's object tab" : "the HUD's character tab";
  } else if (storeTab >= 0) {
    found = storeTab == 0 ? "the storehouse window's sale tab" : "the storehouse window's buy tab";
  } else if (field.object && !storeWindow) {
    found = PlayerView::Describe(field.object);
  } else {
    found = "nothing";
  }
  switch (names.kind) {
    case Names::kNote:
      return true;
    case Names::kObject: {
      // An object of the field counts only where nothing lies over it, since a click there would
      // go to the element, tab or window instead.
      if (!field.object || storeWindow || element || tab >= 0) return false;
      const Clickable& object = *field.object;
      // A character passes if the type fits either as read through Clickable or as read through
      // Pers.
      if (names.type != 0 && object.mTypeCode != names.type) {
        const auto* pers = dynamic_cast<const Pers*>(&object);
        if (!pers || pers->mTypeCode != names.type) return false;
      }
      if (names.part >= 0 && field.part < names.part) return false;
      // An object that is neither garden nor building counts as not for sale. So a wanted 1
      // accepts just a plot still to be bought, and a wanted 0 also lets those other objects
      // through.
      if (names.forSale >= 0) {
        int forSale = 0;
        if (const auto* garden = dynamic_cast<const EntityGarden*>(&object)) forSale = garden->mForSale;
        if (const auto* building = dynamic_cast<const EntityBuilding*>(&object)) forSale = building->mForSale;
        if (forSale != names.forSale) return false;
      }
      return true;
    }
    case Names::kElement:
      return element && NameMatches(element->mName, names.element);
    case Names::kHudTab:
      return tab == names.tab;
    case Names::kStoreTab:
      return storeTab == names.tab;
    case Names::kText:
    case Names::kNoteOnText: {
      const std::optional<Orvik::Rect> shown = HudText(names.element);
      if (!shown) return false;
      const Orvik::Rect area = *shown;
      // A pointer ends beside what it shows, a few pixels off.
      constexpr float kNear = 12.0f;
      // A text from x = 100 to 150 accepts pointers from 88 to 162, both ends included.
      const bool near = point.x >= area.left - kNear && point.x <= area.right + kNear &&
                        point.y >= area.top - kNear && point.y <= area.bottom + kNear;
      // Replaces what the point hit first, so that reports speak of the text meant.
      if (near) found = "\"" + std::string(names.element) + "\"";
      return near;
    }
  }
  return false;
}

// Used when the pointer is wrong: looks for the thing all over the screen. The result separates a
// thing that is there but cannot be clicked yet from one that is not there, as only the first is
// worth waiting for.
TipFollower::Reach TipFollower::ClickNamed(const Names& names) {
  switch (names.kind) {
    case Names::kObject: {
      Level* level = mView.TheLevel();
      if (!level) return Reach::kAbsent;
      for (Clickable* object : level->mClickables) {
        if (!object->mSelectable) continue;
        for (const auto& [part, area] : PlayerView::AreasOf(*object)) {
          if (names.part >= 0 && part < names.part) continue;
          const std::optional<Orvik::Vector2> at = mView.PointOn(*object, part);
          std::string found;
          // The first match settles it: if that click is refused, no other object is tried.
          if (at && Matches(names, *at, found)) return mHands.ClickAt(*at) ? Reach::kClicked : Reach::kAbsent;
        }
      }
      return Reach::kAbsent;
    }
    case Names::kElement: {
      Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
      if (!gui) return Reach::kAbsent;
      // Usable elements are searched first, so a greyed one earlier in the order does not hide a
      // usable one further on.
      if (Orvik::GuiElement* element = FindMatching(*gui, names.element, false))
        return mHands.ClickElement(element->mName) ? Reach::kClicked : Reach::kGreyed;
      // The second search lets disabled elements in and serves only to tell greyed from absent.
      return FindMatching(*gui, names.element, true) ? Reach::kGreyed : Reach::kAbsent;
    }
    case Names::kHudTab:
      // The middles of the two tabs: 188 / 2 = 94, (188 + 360) / 2 = 274 and (635 + 675) / 2 =
      // 655. They have to move along with the tab constants.
      return mHands.ClickButtonAt(Orvik::Vector2(names.tab == 0 ? 94.0f : 274.0f, 655.0f), "the HUD's tab")
                 ? Reach::kClicked
                 : Reach::kAbsent;
    case Names::kStoreTab:
      return mHands.ClickButtonAt(Orvik::Vector2(names.tab == 0 ? 260.0f : 760.0f, 50.0f), "a storehouse window tab")
                 ? Reach::kClicked
                 : Reach::kAbsent;
    // Texts have nothing of their own to click; the caller falls back to the note.
    default:
      return Reach::kAbsent;
  }
}

// True means the tip was acted on, or needs no action; false leaves the turn to the rest of the
// play.
bool TipFollower::FollowShown() {
  if (!TipShown()) return false;
  // TipShown has just checked that there is a tip to take.
  const PlayerView::Tip tip = *mView.CurrentTip();
  const int frame = mView.Frame();
  if (tip.name == mLastTip && frame - mLastFrame < kFollowAgainFrames) return false;
  if (tip.name == mLastTip) {
    // A tip that stays is followed at frames 0, 120 and 240; at 360 the count reaches 3, which is
    // reported and ends the attempts. The equality keeps it to one report although the count goes
    // on rising with later calls.
    if (++mRepeats == kMostRepeats) mWatchdog.Report("the tip \"" + tip.name + "\" stays after being followed");
    if (mRepeats >= kMostRepeats) return false;
  } else {
    mRepeats = 0;
  }
  // Has to be settled before the name is overwritten. A tip that comes back after a different one
  // is inspected again.
  const bool firstSight = tip.name != mLastTip;
  mLastTip = tip.name;
  mLastFrame = frame;
  const std::optional<Names> names = Lookup(tip.name);
  // Runs before any click, while the note and its surroundings are still as the player first sees
  // them.
  if (firstSight) Inspect(tip, names);
  if (!names) {
    mWatchdog.Report("a tip the player cannot read: \"" + tip.name + "\"");
    return mHands.ClickAt(Middle(tip.note));
  }
  if (names->kind == Names::kNote) return mHands.ClickButtonAt(Middle(tip.note), "the tip \"" + tip.name + "\"");
  std::string found;
  if (Matches(*names, tip.pointer, found)) {
    if (names->kind == Names::kText) return true;
    if (names->kind == Names::kNoteOnText)
      return mHands.ClickButtonAt(Middle(tip.note), "the tip \"" + tip.name + "\"");
    if (names->kind == Names::kElement) {
      // This look leaves disabled elements out, unlike the one in Matches, so no element here
      // means a greyed one.
      Orvik::GuiElement* element = mView.GuiAt(tip.pointer);
      // Greyed (no money yet): the play goes on until it can be clicked.
      if (!element) return false;
      return mHands.ClickButtonAt(tip.pointer, "\"" + element->mName + "\"");
    }
    if (names->kind == Names::kHudTab || names->kind == Names::kStoreTab)
      return mHands.ClickButtonAt(tip.pointer, "the tab the tip \"" + tip.name + "\" points at");
    // A character moves on: he is clicked where he stands now.
    std::optional<Orvik::Vector2> at = tip.pointer;
    const PlayerView::FieldTarget target = mView.FieldAt(tip.pointer);
    if (target.object && dynamic_cast<const Pers*>(target.object)) at = mView.PointOn(*target.object, target.part);
    // A character may offer no point to click at this moment; then nothing is clicked and the
    // result is false.
    return at && mHands.ClickButtonAt(*at, found + ", which the tip \"" + tip.name + "\" names");
  }
  // Large enough for any pair of ints: twice 11 characters, four for the brackets and separator
  // and one terminator make 27.
  char where[32];
  std::snprintf(where, sizeof where, "(%d, %d)", static_cast<int>(tip.pointer.x), static_cast<int>(tip.pointer.y));
  mWatchdog.Report("the tip \"" + tip.name + "\" points at " + where + " where there is " + found +
                   ", not what it names");
  switch (ClickNamed(*names)) {
    case Reach::kClicked:
      return true;
    case Reach::kGreyed:
      // Waited for once; then the note, as a player tries when stuck.
      if (mRepeats == 0) return false;
      break;
    case Reach::kAbsent:
      break;
  }
  // The last resort when the named thing is absent or stays greyed.
  return mHands.ClickAt(Middle(tip.note));
}

}  // namespace TestSupport

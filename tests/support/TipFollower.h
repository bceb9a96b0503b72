#pragma once
// A first-time player's way with the tutorial's tips: each tip says what to
// do, and the player does it. A tip that asks to be clicked gets its note
// clicked; one that names a thing on screen gets a click where its pointer
// ends, and that must be the thing it names: a pointer that ends on
// anything else is reported, and the player clicks the named thing where
// it really is. So is a click on the named thing that does nothing while
// the tip shows. At a tip's first sight the player also reports a note
// that covers what the tip points at, lies over any part of another object
// its words name, or covers a control the player needs next (the money,
// the way back, OK), a pointer on a control that cannot be used yet, and a
// note that points at nothing. The book below is the player's reading of
// the tips' texts.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"
#include "tests/support/PlayerView.h"

namespace TestSupport {

class BotHands;
class BotWatchdog;

class TipFollower {
 public:
  // What a tip names.
  struct Names {
    enum Kind {
      kNote,      // nothing but itself: "click to go on"
      kObject,    // a field object of a type (0 any), for sale or not (-1 either), a part (-1 any)
      kElement,   // a shown GUI element whose name starts so
      kHudTab,    // the HUD's object (0) or character (1) tab
      kStoreTab,  // the storehouse window's sale (0) or buy (1) tab
      kText,      // a HUD text to look at, nothing to click
      kNoteOnText,  // a note to click that points at a HUD text
    };
    Kind kind = kNote;
    uint8_t type = 0;
    int forSale = -1;
    int part = -1;
    const char* element = "";
    int tab = 0;
    // The kinds of field object its words name besides (0: none): the
    // note must leave every one of them whole in sight.
    uint8_t words[3] = {};
  };

  TipFollower(PlayerView& view, BotHands& hands, BotWatchdog& watchdog);

  // A level begins: what its tips led to is forgotten.
  void StartLevel();
  // The kinds of field object the tips seen on this level named, or whose
  // page held the control they named.
  const std::set<uint8_t>& LedTo() const { return mLedTo; }

  // What the book says the tip names; none for a tip it does not know.
  static std::optional<Names> Lookup(const std::string& tip);
  // A tutorial tip on screen not yet followed: followed now. False when
  // there is none (or it was followed a moment ago and still shows).
  bool FollowShown();
  // A tutorial tip is on screen.
  bool TipShown() const;
  // Rests the mouse on a thing until its hint comes up, and reads the
  // bubble as a tip at first sight: one that covers the thing it is about
  // or the money, the way back or OK is reported. False when no hint came
  // up (a tip on its way keeps hover hints out).
  bool ReadHover(const Orvik::Vector2& at, const Orvik::Rect& thing, const std::string& what);
  // Whether what lies at the point is what the tip names; `found` tells
  // what does lie there.
  bool Matches(const Names& names, const Orvik::Vector2& point, std::string& found) const;

 private:
  enum class Reach { kClicked, kGreyed, kAbsent };
  // A click on the named thing where it really is; kGreyed when it is
  // shown but cannot be clicked yet.
  Reach ClickNamed(const Names& names);
  // The controls the note lies over.
  void InspectControls(const std::string& said, const Orvik::Rect& drawn);
  // A tip's first sight: what it covers and what it points at.
  void Inspect(const PlayerView::Tip& tip, const std::optional<Names>& names);
  // The objects the tip's words name besides what it points at: the note
  // leaves each one whole in sight.
  void InspectWords(const PlayerView::Tip& tip, const Names& names);
  // Where the thing the tip names is drawn: the one under its pointer, else
  // the first of its kind.
  std::optional<Orvik::Rect> AreaNamed(const Names& names, const PlayerView::Tip& tip) const;

  PlayerView& mView;
  BotHands& mHands;
  BotWatchdog& mWatchdog;
  std::string mLastTip;
  float mLastClock = -1.0f;
  int mLastFrame = 0;
  int mRepeats = 0;
  std::set<uint8_t> mLedTo;
};

}  // namespace TestSupport

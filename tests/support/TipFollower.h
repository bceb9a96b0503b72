#pragma once
// A first-time player's way with the tutorial's tips: each tip says what to
// do, and the player does it. A tip that asks to be clicked gets its note
// clicked; one that names a thing on screen gets a click where its pointer
// ends, and that must be the thing it names: a pointer that ends on
// anything else is reported, and the player clicks the named thing where
// it really is. The book below is the player's reading of the tips' texts.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/util/Vector2.h"

namespace TestSupport {

class BotHands;
class BotWatchdog;
class PlayerView;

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
    };
    Kind kind = kNote;
    uint8_t type = 0;
    int forSale = -1;
    int part = -1;
    const char* element = "";
    int tab = 0;
  };

  TipFollower(PlayerView& view, BotHands& hands, BotWatchdog& watchdog);

  // What the book says the tip names; none for a tip it does not know.
  static std::optional<Names> Lookup(const std::string& tip);
  // A tutorial tip on screen not yet followed: followed now. False when
  // there is none (or it was followed a moment ago and still shows).
  bool FollowShown();
  // A tutorial tip is on screen.
  bool TipShown() const;
  // Whether what lies at the point is what the tip names; `found` tells
  // what does lie there.
  bool Matches(const Names& names, const Orvik::Vector2& point, std::string& found) const;

 private:
  enum class Reach { kClicked, kGreyed, kAbsent };
  // A click on the named thing where it really is; kGreyed when it is
  // shown but cannot be clicked yet.
  Reach ClickNamed(const Names& names);

  PlayerView& mView;
  BotHands& mHands;
  BotWatchdog& mWatchdog;
  std::string mLastTip;
  float mLastClock = -1.0f;
  int mLastFrame = 0;
  int mRepeats = 0;
};

}  // namespace TestSupport

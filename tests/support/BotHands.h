#pragma once
// The bot's mouse and keyboard: moves and clicks injected as the player's,
// on what the eyes found, counted per level. A click on a shown, enabled
// button or tab must change something the screen shows; one that does not
// is reported.
#include <functional>
#include <string>

#include "engine/util/Vector2.h"

class Clickable;

namespace TestSupport {

class BotWatchdog;
class GameDriver;
class PlayerView;

class BotHands {
 public:
  // Frames a click's effect may take to show.
  static constexpr int kEffectFrames = 12;
  // Frames an element's place must hold still before it is clicked.
  static constexpr int kSettleFrames = 3;
  // A window or element that never settles or shows is given up on.
  static constexpr int kPatienceFrames = 600;

  BotHands(GameDriver& game, PlayerView& view, BotWatchdog& watchdog);

  // A press and release at a point of the picture; the two frames that see
  // them run.
  bool ClickAt(const Orvik::Vector2& point);
  // The named element shown and enabled: clicked in its middle once its
  // window has settled and its place holds still; the click must change
  // what the screen shows. False when it is not usable.
  bool ClickElement(const std::string& name);
  // A click at a point that must have an effect (a tab, a button drawn by
  // its screen); `what` names it in a report.
  bool ClickButtonAt(const Orvik::Vector2& point, const std::string& what);
  // A click on the part of a field object, where nothing covers it. False
  // when nothing of the part can be reached.
  bool ClickObject(Clickable& object, int part = 0);
  // The mouse goes out of the way, over the sky.
  void Rest();
  // The mouse goes to a point of the picture and stays there.
  void MoveTo(const Orvik::Vector2& point);
  // Runs frames until done holds, at most cap; false when it never did.
  bool WaitFor(const std::function<bool()>& done, int cap = kPatienceFrames);

  // A line of the bot's trace, shown on stderr when VERDALIA_BOT_TRACE=1.
  void Note(const std::string& line) const;

  int Clicks() const { return mClicks; }
  void ResetClicks() { mClicks = 0; }

 private:
  // Frames run until the screen's signature changes from before, at most
  // kEffectFrames; false when it never did.
  bool SawEffect(const std::string& before);

  GameDriver& mGame;
  PlayerView& mView;
  BotWatchdog& mWatchdog;
  int mClicks = 0;
  bool mTrace = false;
};

}  // namespace TestSupport

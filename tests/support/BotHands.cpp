/*
 * Turns the bot's decisions into mouse input for the game driver. Every click goes through
 * ClickAt, which counts it. ClickElement waits for a steady target and passes its middle to
 * ClickButtonAt, which compares the view's signature before and after and reports a click without
 * effect to the watchdog. ClickObject makes no such check, so its result says only that the click
 * was made.
 */
#include "tests/support/BotHands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/gui/GuiElement.h"
#include "tests/support/BotWatchdog.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PlayerView.h"

namespace TestSupport {

namespace {

// Over the sky at the top of every screen, clear of buttons and goals.
const Orvik::Vector2 kRestPoint(600.0f, 60.0f);

// Rounded down to a whole pixel: edges 10 and 21 give 15.
Orvik::Vector2 Middle(const Orvik::Rect& r) {
  return Orvik::Vector2(std::floor((r.left + r.right) / 2.0f), std::floor((r.top + r.bottom) / 2.0f));
}

}  // namespace

BotHands::BotHands(GameDriver& game, PlayerView& view, BotWatchdog& watchdog)
    : mGame(game), mView(view), mWatchdog(watchdog) {
  const char* trace = std::getenv("VERDALIA_BOT_TRACE");
  mTrace = trace && std::strcmp(trace, "1") == 0;
}

void BotHands::Note(const std::string& line) const {
  if (!mTrace) return;
  std::fprintf(stderr, "[%6d %7.2f] %s\n", mGame.Frames(), mView.Clock(), line.c_str());
}

bool BotHands::ClickAt(const Orvik::Vector2& point) {
  ++mClicks;
  // Looked up before the click, which may change what lies at the point.
  if (mTrace) {
    const Orvik::GuiElement* element = mView.GuiAt(point);
    Note("click (" + std::to_string(static_cast<int>(point.x)) + ", " + std::to_string(static_cast<int>(point.y)) +
         ") on " + (element ? "\"" + element->mName + "\"" : PlayerView::Describe(mView.FieldAt(point).object)));
  }
  return mGame.Click(static_cast<int>(point.x), static_cast<int>(point.y));
}

bool BotHands::WaitFor(const std::function<bool()>& done, int cap) { return mGame.StepUntil(done, cap); }

// Looks once before stepping, then after each of up to 12 frames. A failed step also gives false.
bool BotHands::SawEffect(const std::string& before) {
  for (int i = 0; i <= kEffectFrames; ++i) {
    if (mView.Signature() != before) return true;
    if (i < kEffectFrames && !mGame.Step()) return false;
  }
  return false;
}

bool BotHands::ClickElement(const std::string& name) {
  if (!mView.Usable(name)) return false;
  Orvik::Rect last;
  int still = 0;
  // Three matches in a row with the frame before are needed, and any move starts the count again.
  // An element that stops being usable ends the wait at once, and the lookup after it then refuses
  // the click.
  const bool ready = WaitFor([&] {
    if (!mView.DialogSettled()) return false;
    Orvik::GuiElement* element = mView.Usable(name);
    if (!element) return true;
    const Orvik::Rect area = PlayerView::AreaOf(*element);
    still = area.left == last.left && area.top == last.top ? still + 1 : 0;
    last = area;
    return still >= kSettleFrames;
  });
  // Fetched afresh, because the frames run while waiting may have changed the window.
  Orvik::GuiElement* element = mView.Usable(name);
  if (!ready || !element) return false;
  const Orvik::Vector2 point = Middle(PlayerView::AreaOf(*element));
  // Another element over its middle would take the click.
  if (Orvik::GuiElement* over = mView.GuiAt(point); over && over != element)
    mWatchdog.Report("\"" + name + "\" is covered by \"" + over->mName + "\" at its middle");
  return ClickButtonAt(point, "\"" + name + "\"");
}

bool BotHands::ClickButtonAt(const Orvik::Vector2& point, const std::string& what) {
  // Must be taken before the click, whose own frames may already show the effect.
  const std::string before = mView.Signature();
  if (!ClickAt(point)) return false;
  if (SawEffect(before)) return true;
  mWatchdog.Report("a click on " + what + " did nothing");
  return false;
}

bool BotHands::ClickObject(Clickable& object, int part) {
  const std::optional<Orvik::Vector2> point = mView.PointOn(object, part);
  if (!point) return false;
  return ClickAt(*point);
}

void BotHands::MoveTo(const Orvik::Vector2& point) {
  mGame.MoveMouse(static_cast<int>(point.x), static_cast<int>(point.y));
}

void BotHands::Rest() { mGame.MoveMouse(static_cast<int>(kRestPoint.x), static_cast<int>(kRestPoint.y)); }

}  // namespace TestSupport

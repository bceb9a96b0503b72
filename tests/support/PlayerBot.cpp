/*
 * Plays whole levels by repeated small turns: look at the screen now shown, make one move, look
 * again. PlayLevel loops over TowardLevel, which hands map and map shop to their own helpers,
 * until the wanted level is in play; PlayOpenLevel then loops until the screen has left it and
 * records the result. Reading goes through mView, clicks through mHands, and mGame.Step lets
 * frames pass when there is nothing to click. A false from a turn ends the way to the level, while
 * failures gather in the watchdog, so a run is judged by its return value and its reports
 * together.
 */
#include "tests/support/PlayerBot.h"

#include <cmath>

#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiText.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/NewCharacterGui.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/map/MapButton.h"
#include "game/map/MapShopGui.h"
#include "game/map/MapSettings.h"
#include "game/records/CostInfo.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include <map>
#include "engine/util/SafeVector.h"
#include "tests/support/LevelPlayer.h"
#include "tests/support/TipFollower.h"

namespace TestSupport {

namespace {

constexpr int kMenuScreen = 2;
// A screen with nothing to do is looked at again after this many frames.
constexpr int kLookAgainFrames = 6;
// Frames without any way forward before the bot gives up.
constexpr int kStuckFrames = 60 * 60;
// Frames a map-shop button the next level needs may take to be usable.
constexpr int kShopPatienceFrames = 60;
// Frames a tip about to come is waited for.
constexpr int kTipPatienceFrames = 5 * 60;

}  // namespace

GameDriver::Options PlayerBot::DriverOptions() {
  GameDriver::Options options;
  options.playerName.clear();
  options.drawLevelOnlyWhenRead = true;
  return options;
}

// Each member is built from the ones before it, and C++ builds members in the order the header
// declares them, so the fields there must stay in this order: view, watchdog, hands, tips, player.
// The player takes *mTips, so the tip follower has to exist first.
PlayerBot::PlayerBot(GameDriver& game, std::string name)
    : mGame(game),
      mName(std::move(name)),
      mView(game),
      mWatchdog(mView),
      mHands(game, mView, mWatchdog),
      mTips(std::make_unique<TipFollower>(mView, mHands, mWatchdog)),
      mPlayer(std::make_unique<LevelPlayer>(game, mView, mHands, mWatchdog, *mTips)) {}

// Defined here because the header only forward-declares TipFollower and LevelPlayer, and
// unique_ptr needs the complete types to delete them.
PlayerBot::~PlayerBot() = default;

void PlayerBot::FollowLeads(bool on) { mPlayer->mLed = on; }

std::string PlayerBot::Report() const {
  std::string out;
  for (const std::string& line : Reports()) out += line + "\n";
  return out;
}

// Returns false so that a caller can report and fail in one return statement.
bool PlayerBot::Stuck(const std::string& what) {
  mWatchdog.Report("stuck: " + what);
  return false;
}

// Starts after the levels the profile has completed: with 2 completed and `last` 6 it plays 3 to
// 6. With nothing left to play the loop is skipped and the reports alone decide. A lost level
// stops the run at once, whereas a watchdog report lets it go on and turns the final answer false.
bool PlayerBot::PlayThrough(int last) {
  const GameInfo* info = mGame.TheMain().mGameInfo;
  bool all = true;
  for (int number = info ? info->mLevelsCompleted + 1 : 1; number <= last; ++number) {
    if (!PlayLevel(number)) return false;
    all = all && !mResults.empty() && mResults.back().won;
    if (!mResults.back().won) return false;
  }
  return all && Reports().empty();
}

bool PlayerBot::PlayLevel(int number) {
  // Reset before the way to the level, so the result's clicks include those made in the menu, on
  // the map and in the shop.
  mHands.ResetClicks();
  // Cleared here and not in PlayOpenLevel, since a new-character window answered on the way must
  // still count for this level.
  mIntroductions.clear();
  int frames = 0;
  while (true) {
    if (mGame.Ended()) return Stuck("the game ended before level " + std::to_string(number));
    const Level* level = mView.TheLevel();
    // The number has to match too: another level that happens to be open is stepped through
    // instead of being taken for the wanted one.
    if (level && LevelTaskInfo::Instance() && LevelTaskInfo::Instance()->mLevel == number) break;
    const int before = mGame.Frames();
    if (!TowardLevel(number)) return false;
    // A turn may last one frame or many, so the driver's own counter measures it.
    frames += mGame.Frames() - before;
    if (frames > kStuckFrames) return Stuck("level " + std::to_string(number) + " never started");
  }
  return PlayOpenLevel(number);
}

bool PlayerBot::AnswerDialog() {
  switch (mView.Dialog()) {
    case GMT_TYPE_NAME:
      return mGame.NamePlayer(mName);
    case GMT_REWARD:
      return mHands.ClickElement("REWARD_OK_BUTTON");
    case GMT_NEW_CHARACTER: {
      // Read before its OK; counted once the OK closed it.
      const auto* text = dynamic_cast<const Orvik::GuiText*>(mView.Shown("NC_DESCRIPTION_TEXT"));
      const std::string description = text ? text->mText.mCaption : std::string();
      if (!mHands.ClickElement("NC_OK_BUTTON")) return false;
      mIntroductions.push_back(description);
      return true;
    }
    case GMT_TASK_LEVEL:
      return mHands.ClickElement("TASKLEVEL_OK_BUTTON");
    case GMT_START_LEVEL:
      return mHands.ClickElement("STARTNEW_OK");
    case GMT_GAME_MENU:
      return mHands.ClickElement("GAMEMENU_CONTINUE_BUTTON");
    case GMT_CONTINUE_LEVEL:
      // The bot never leaves a level unfinished: a saved one starts anew.
      return mHands.ClickElement("CONTINUE_CANCEL");
    // The statistics window and the storehouse are not answered here, as PlayOpenLevel deals with
    // both before it asks. False tells callers to let frames pass and look again.
    default:
      return false;
  }
}

bool PlayerBot::TowardLevel(int number) {
  switch (mView.Current()) {
    case PlayerView::Screen::kLoading:
    case PlayerView::Screen::kLogos:
    case PlayerView::Screen::kLevel:
      return mGame.Step();
    case PlayerView::Screen::kScene:
      if (mView.Usable("CLIP_SKIP_BUTTON") && mHands.ClickElement("CLIP_SKIP_BUTTON")) return true;
      return mGame.Step();
    case PlayerView::Screen::kMenu:
      if (mView.Dialog() != GMT_NONE) return AnswerDialog() || mGame.Step(kLookAgainFrames);
      if (mView.Usable("MAINMENU_PLAY") && mHands.ClickElement("MAINMENU_PLAY")) return true;
      return mGame.Step(kLookAgainFrames);
    case PlayerView::Screen::kMapShop:
      return InMapShop(number);
    case PlayerView::Screen::kMap:
      return OnMap(number);
  }
  return mGame.Step();
}

namespace {

// What a careful player buys in the map shop beyond what the levels need,
// dearest use first: faster boys, a bigger storehouse, more shelves, a
// faster gardener, the stall's second buyer, bigger buckets, faster fairies.
constexpr int32_t kUpgradeKinds[] = {133, 10, 130, 131, 132, 17, 14, 134};
// Levels ahead whose needs the player keeps the money for.
constexpr int kLevelsAhead = 6;

// The price of every step the kind still lacks to reach `upgrade`.
int64_t PriceTo(const CostInfo& cost, int32_t upgrade) {
  int64_t price = 0;
  // A kind bought up to step 1 and wanted at step 3 costs steps 2 and 3; one not bought yet costs
  // steps 0 to 3. A kind already at the wanted step costs 0, and steps past the end of the table
  // are ignored.
  int32_t from = cost.mBought ? cost.mBoughtStep + 1 : 0;
  for (int32_t step = from; step <= upgrade && static_cast<std::size_t>(step) < cost.mSteps.size(); ++step)
    price += cost.mSteps[static_cast<std::size_t>(step)].mShopPrice;
  return price;
}

}  // namespace

int64_t PlayerBot::MoneyForLevelsAhead() const {
  const Map* map = Map::Instance();
  const GameInfo* info = mGame.TheMain().mGameInfo;
  const TableCost* costs = mGame.TheMain().mTableCost;
  if (!map || !info || !costs) return 0;
  // What the map's hints show each coming level needs from the shop: all
  // of it for the next few levels, and for any level after them the
  // dearest purchase it asks, which a few levels' earnings may not cover.
  std::map<int32_t, int32_t> needs;
  int64_t dearest = 0;
  const auto count = static_cast<int>(const_cast<Map*>(map)->mSettings.GetItemCount());
  // Index i stands for level i + 1, so the completed count is also the index of the next level.
  for (int i = static_cast<int>(info->mLevelsCompleted); i < count; ++i) {
    for (const MapShopUpgrade& need : const_cast<Map*>(map)->mSettings.GetItem(static_cast<unsigned>(i)).shopItems) {
      // With 3 levels completed, indexes 3 to 8 are gathered in full, which is levels 4 to 9; from
      // level 10 on just the dearest single purchase counts.
      if (i < info->mLevelsCompleted + kLevelsAhead) {
        // The highest upgrade asked for a kind is kept, because PriceTo already adds the steps
        // below it. Summing level by level would count those steps twice.
        needs[need.id] = std::max(needs[need.id], need.upgrade);
        continue;
      }
      CostInfo cost;
      if (costs->GetCost(static_cast<uint8_t>(need.id), cost)) dearest = std::max(dearest, PriceTo(cost, need.upgrade));
    }
  }
  int64_t money = 0;
  for (const auto& [kind, upgrade] : needs) {
    CostInfo cost;
    if (costs->GetCost(static_cast<uint8_t>(kind), cost)) money += PriceTo(cost, upgrade);
  }
  // The larger of the two is kept back, not their sum: 500 for the near levels and 800 for a later
  // purchase reserve 800.
  return std::max(money, dearest);
}

int32_t PlayerBot::UpgradeToBuy() const {
  const Map* map = Map::Instance();
  const MapShopGui* shop = map ? map->mShop : nullptr;
  const GameInfo* info = mGame.TheMain().mGameInfo;
  if (!shop || !info || info->mLevelsCompleted < MapShopGui::kTutorialLevels) return -1;
  // May be negative when the coming levels need more than the player has; then no price passes the
  // test below and nothing is bought.
  const int64_t spare = info->mPlayerMoney - MoneyForLevelsAhead();
  // The first kind that is open and affordable wins, so a cheaper kind further down the list is
  // bought when those before it cost too much.
  for (int32_t kind : kUpgradeKinds) {
    const int32_t slot = MapShopGui::TypeToIndex(kind);
    if (slot < 0 || static_cast<std::size_t>(slot) >= shop->mItems.size()) continue;
    const MapShopItem& item = *shop->mItems[static_cast<std::size_t>(slot)];
    if (item.mState == MapShopItem::kLocked || item.mState == MapShopItem::kFull) continue;
    const int32_t price = shop->Price(slot);
    if (price > 0 && price <= spare) return slot;
  }
  return -1;
}

bool PlayerBot::OnMap(int number) {
  if (mView.Dialog() != GMT_NONE) return AnswerDialog() || mGame.Step(kLookAgainFrames);
  // The shop once it opens, as a new player looks at a new button; then
  // with money to spare, once after each level.
  if ((!mShopSeen || (!mShopVisited && UpgradeToBuy() >= 0)) && mView.Usable("MAP_SHOP")) {
    // Both flags are set before the click, so a failed click is not repeated here. mShopVisited is
    // cleared when the next level starts; mShopSeen stays set for the life of the bot.
    mShopSeen = true;
    mShopVisited = true;
    return mHands.ClickElement("MAP_SHOP") || mGame.Step();
  }
  Map* map = Map::Instance();
  if (!map || number < 1 || static_cast<std::size_t>(number) > map->mButtons.size()) return Stuck("no map button");
  const MapButton& button = *map->mButtons[static_cast<std::size_t>(number - 1)];
  if (button.mLevelState == MapButton::kLocked) return Stuck("level " + std::to_string(number) + " is locked");
  // The middle of the signpost's face.
  for (float dy = 24.0f; dy <= 26.0f; dy += 1.0f) {
    // Rounded down to whole pixels: a button at (100.4, 200.7) is tried at (117, 224), then one
    // and two pixels lower. The first point the button itself accepts gets the click.
    const Orvik::Vector2 at(std::floor(button.mPos.x) + 17.0f, std::floor(button.mPos.y) + dy);
    if (!button.Inside(at)) continue;
    return mHands.ClickButtonAt(at, "the map's level " + std::to_string(number)) || mGame.Step();
  }
  return Stuck("the map's level " + std::to_string(number) + " has no face to click");
}

// One action a call, in order of urgency: shown tips, a tip about to come, dialogs, unread hints,
// what the next level needs, spare-money upgrades, and at last the OK that leaves. TowardLevel
// comes back here until the shop is closed.
bool PlayerBot::InMapShop(int number) {
  if (mTips->FollowShown()) return true;
  // A tip about to come is read before anything is bought.
  if (mView.TutorialLocks() && !mTips->TipShown() && ++mTipWait < kTipPatienceFrames) return mGame.Step();
  // Reached when no tip is being waited for or the patience has run out, so the next wait counts
  // from zero.
  mTipWait = 0;
  if (mView.Dialog() != GMT_NONE) return AnswerDialog() || mGame.Step(kLookAgainFrames);
  const Map* map = Map::Instance();
  const MapShopGui* shop = map ? map->mShop : nullptr;
  if (!shop) return Stuck("no map shop");
  if (LookAtSomethingNewInTheShop()) return true;
  // The arrows point at what the next level still needs.
  Orvik::SafeVector<int32_t> slots{"int"};
  if (shop->HasUnmetRequirement(&slots) && !slots.empty()) {
    // Only the first slot is dealt with; any others are found again on later calls, once this
    // purchase is made.
    const std::string button = "button" + std::to_string(slots[0]);
    // The shop sets its buttons as it draws them: a moment after it opens.
    if (!mView.Usable(button) && ++mShopWait < kShopPatienceFrames) return mGame.Step();
    mShopWait = 0;
    // Still unusable after the wait, so the level cannot be reached this way. The report names
    // slot, price and money to show whether the player is short of cash.
    if (!mView.Usable(button)) {
      return Stuck("level " + std::to_string(number) + " needs slot " + std::to_string(slots[0]) +
                   " of the map shop at " + std::to_string(shop->Price(slots[0])) + ", and the player has " +
                   std::to_string(mGame.TheMain().mGameInfo->mPlayerMoney));
    }
    return mHands.ClickElement(button) || mGame.Step();
  }
  if (const int32_t slot = UpgradeToBuy(); slot >= 0 && mView.Usable("button" + std::to_string(slot)))
    return mHands.ClickElement("button" + std::to_string(slot)) || mGame.Step();
  return mHands.ClickElement("MAP_SHOP_OK") || mGame.Step();
}

bool PlayerBot::LookAtSomethingNewInTheShop() {
  const Map* map = Map::Instance();
  const MapShopGui* shop = map ? map->mShop : nullptr;
  if (!shop || mView.TutorialLocks()) return false;
  for (std::size_t slot = 0; slot < shop->mItems.size(); ++slot) {
    const MapShopItem& item = *shop->mItems[slot];
    if (item.mState == MapShopItem::kLocked || item.mState == MapShopItem::kFull) continue;
    // The insert is test and mark in one. Locked and full slots are skipped before it, so a slot
    // that opens later still gets its hint read.
    if (!mShopLookedAt.insert(static_cast<int32_t>(slot)).second) continue;
    const Orvik::Rect area(item.mPos.x, item.mPos.y + MapShopGui::kHoverTop, item.mPos.x + MapShopGui::kHoverWidth,
                           item.mPos.y + MapShopGui::kHoverBottom);
    const Orvik::Vector2 middle(std::floor((area.left + area.right) / 2.0f), std::floor((area.top + area.bottom) / 2.0f));
    mTips->ReadHover(middle, area, "the map shop's slot " + std::to_string(slot));
    return true;
  }
  return false;
}

void PlayerBot::CheckIntroductions(int number) {
  const GameGuiManager* dialogs = mGame.TheMain().GetGameGuiManager();
  const auto* window = dialogs ? dynamic_cast<const NewCharacterGui*>(dialogs->Get(GMT_NEW_CHARACTER)) : nullptr;
  const NewCharacterDescription* brings = window ? window->GetDescription(number - 1) : nullptr;
  std::string seen;
  for (const std::string& description : mIntroductions) seen += " \"" + description + "\"";
  // Exactly one introduction with the expected text passes; none, a second one or another text is
  // reported.
  if (brings && (mIntroductions.size() != 1 || mIntroductions[0] != brings->description))
    mWatchdog.Report("the level brings a new buyer kind (\"" + brings->description + "\") and introduced" +
                     (seen.empty() ? std::string(" nobody") : seen));
  if (!brings && !mIntroductions.empty()) mWatchdog.Report("the level brings no new buyer kind and introduced" + seen);
}

bool PlayerBot::PlayOpenLevel(int number) {
  // Lets the map offer the shop again once this level is over.
  mShopVisited = false;
  mWatchdog.StartLevel(number);
  mTips->StartLevel();
  mPlayer->Begin(number);
  LevelResult result;
  result.level = number;
  while (true) {
    if (mGame.Ended()) return Stuck("the game ended in level " + std::to_string(number));
    const PlayerView::Screen screen = mView.Current();
    if (screen == PlayerView::Screen::kLevel) {
      // Refreshed on each turn because clock and money belong to the level in play; after it
      // closes, the last values read stay in the result.
      result.seconds = mView.Clock();
      result.levelMoney = mView.Money();
      // Leaves by break, not return, so that a level given up on still gets its checks and its
      // entry in the results.
      if (result.seconds > kLevelCapSeconds) {
        Stuck("level " + std::to_string(number) + " not won after " + std::to_string(static_cast<int>(kLevelCapSeconds / 60)) +
              " minutes");
        break;
      }
      const GameMenuType dialog = mView.Dialog();
      if (dialog == GMT_LEVEL_STATISTICS) {
        if (!mHands.ClickElement("LEV_STAT_OK_BUTTON")) mGame.Step(kLookAgainFrames);
        continue;
      }
      // The storehouse window is part of playing, so it is left to mPlayer.
      if (dialog != GMT_NONE && dialog != GMT_STORE_HOUSE) {
        if (!AnswerDialog()) mGame.Step(kLookAgainFrames);
        continue;
      }
      // The watchdog and both hooks run before the bot acts, so they see the state the last action
      // led to.
      mWatchdog.Watch();
      if (mOnStep) mOnStep();
      // Returns without recording a result or calling mOnLevel, and PlayThrough stops as well.
      if (mStopWhen && mStopWhen()) return false;
      mPlayer->Act();
      continue;
    }
    if (screen == PlayerView::Screen::kLoading) {
      mGame.Step();
      continue;
    }
    // The level is over: the map, or the ending's scene after the last.
    break;
  }
  const GameInfo* info = mGame.TheMain().mGameInfo;
  // Passes are stored from index 0, so level 4 reads index 3. A negative pass means the level was
  // not won.
  if (info && number >= 1 && static_cast<unsigned>(number) <= info->mLevelPass.size()) {
    result.cup = info->GetLevelPass(static_cast<unsigned>(number - 1));
    result.won = result.cup >= 0;
    result.playerMoney = info->mPlayerMoney;
  }
  result.clicks = mHands.Clicks();
  CheckIntroductions(number);
  mWatchdog.CheckLedTo(mTips->LedTo());
  // Stored before the callback, so an observer already finds this level in Results().
  mResults.push_back(result);
  if (mOnLevel) mOnLevel(result);
  return result.won;
}

}  // namespace TestSupport

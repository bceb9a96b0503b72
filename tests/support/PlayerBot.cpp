#include "tests/support/PlayerBot.h"

#include <cmath>

#include "engine/gui/GuiElement.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/map/MapButton.h"
#include "game/map/MapShopGui.h"
#include "game/records/GameInfo.h"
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

}  // namespace

GameDriver::Options PlayerBot::DriverOptions() {
  GameDriver::Options options;
  options.playerName.clear();
  options.drawLevelOnlyWhenRead = true;
  return options;
}

PlayerBot::PlayerBot(GameDriver& game, std::string name)
    : mGame(game),
      mName(std::move(name)),
      mView(game),
      mWatchdog(mView),
      mHands(game, mView, mWatchdog),
      mTips(std::make_unique<TipFollower>(mView, mHands, mWatchdog)),
      mPlayer(std::make_unique<LevelPlayer>(game, mView, mHands, mWatchdog, *mTips)) {}

PlayerBot::~PlayerBot() = default;

std::string PlayerBot::Report() const {
  std::string out;
  for (const std::string& line : Reports()) out += line + "\n";
  return out;
}

bool PlayerBot::Stuck(const std::string& what) {
  mWatchdog.Report("stuck: " + what);
  return false;
}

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
  mHands.ResetClicks();
  int frames = 0;
  while (true) {
    if (mGame.Ended()) return Stuck("the game ended before level " + std::to_string(number));
    const Level* level = mView.TheLevel();
    if (level && LevelTaskInfo::Instance() && LevelTaskInfo::Instance()->mLevel == number) break;
    const int before = mGame.Frames();
    if (!TowardLevel(number)) return false;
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
    case GMT_NEW_CHARACTER:
      return mHands.ClickElement("NC_OK_BUTTON");
    case GMT_TASK_LEVEL:
      return mHands.ClickElement("TASKLEVEL_OK_BUTTON");
    case GMT_START_LEVEL:
      return mHands.ClickElement("STARTNEW_OK");
    case GMT_GAME_MENU:
      return mHands.ClickElement("GAMEMENU_CONTINUE_BUTTON");
    case GMT_CONTINUE_LEVEL:
      // The bot never leaves a level unfinished: a saved one starts anew.
      return mHands.ClickElement("CONTINUE_CANCEL");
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

bool PlayerBot::OnMap(int number) {
  if (mView.Dialog() != GMT_NONE) return AnswerDialog() || mGame.Step(kLookAgainFrames);
  Map* map = Map::Instance();
  if (!map || number < 1 || static_cast<std::size_t>(number) > map->mButtons.size()) return Stuck("no map button");
  const MapButton& button = *map->mButtons[static_cast<std::size_t>(number - 1)];
  if (button.mLevelState == MapButton::kLocked) return Stuck("level " + std::to_string(number) + " is locked");
  // The middle of the signpost's face.
  for (float dy = 24.0f; dy <= 26.0f; dy += 1.0f) {
    const Orvik::Vector2 at(std::floor(button.mPos.x) + 17.0f, std::floor(button.mPos.y) + dy);
    if (!button.Inside(at)) continue;
    return mHands.ClickButtonAt(at, "the map's level " + std::to_string(number)) || mGame.Step();
  }
  return Stuck("the map's level " + std::to_string(number) + " has no face to click");
}

bool PlayerBot::InMapShop(int number) {
  if (mTips->FollowShown()) return true;
  if (mView.Dialog() != GMT_NONE) return AnswerDialog() || mGame.Step(kLookAgainFrames);
  const Map* map = Map::Instance();
  const MapShopGui* shop = map ? map->mShop : nullptr;
  if (!shop) return Stuck("no map shop");
  // The arrows point at what the next level still needs.
  Orvik::SafeVector<int32_t> slots{"int"};
  if (shop->HasUnmetRequirement(&slots) && !slots.empty()) {
    const std::string button = "button" + std::to_string(slots[0]);
    // The shop sets its buttons as it draws them: a moment after it opens.
    if (!mView.Usable(button) && ++mShopWait < kShopPatienceFrames) return mGame.Step();
    mShopWait = 0;
    if (!mView.Usable(button)) {
      return Stuck("level " + std::to_string(number) + " needs slot " + std::to_string(slots[0]) +
                   " of the map shop at " + std::to_string(shop->Price(slots[0])) + ", and the player has " +
                   std::to_string(mGame.TheMain().mGameInfo->mPlayerMoney));
    }
    return mHands.ClickElement(button) || mGame.Step();
  }
  return mHands.ClickElement("MAP_SHOP_OK") || mGame.Step();
}

bool PlayerBot::PlayOpenLevel(int number) {
  mWatchdog.StartLevel(number);
  mPlayer->Begin(number);
  LevelResult result;
  result.level = number;
  while (true) {
    if (mGame.Ended()) return Stuck("the game ended in level " + std::to_string(number));
    const PlayerView::Screen screen = mView.Current();
    if (screen == PlayerView::Screen::kLevel) {
      result.seconds = mView.Clock();
      result.levelMoney = mView.Money();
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
      if (dialog != GMT_NONE && dialog != GMT_STORE_HOUSE) {
        if (!AnswerDialog()) mGame.Step(kLookAgainFrames);
        continue;
      }
      mWatchdog.Watch();
      if (mOnStep) mOnStep();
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
  if (info && number >= 1 && static_cast<unsigned>(number) <= info->mLevelPass.size()) {
    result.cup = info->GetLevelPass(static_cast<unsigned>(number - 1));
    result.won = result.cup >= 0;
    result.playerMoney = info->mPlayerMoney;
  }
  result.clicks = mHands.Clicks();
  mResults.push_back(result);
  if (mOnLevel) mOnLevel(result);
  return result.won;
}

}  // namespace TestSupport

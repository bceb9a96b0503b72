#pragma once
// A player in the suite: plays the real game on the driver as a careful
// new player would, seeing only what the screen shows (read from the
// objects that draw it) and acting only through the mouse and the keys a
// player has. From a fresh profile it names the player, skips the
// introduction, goes through the map, the start dialog, the task window,
// the level, the statistics, reward and new-character windows, the
// cut-scenes and the map shop, and plays each level to its goals. A
// watchdog fails the play with reports (BotWatchdog).
//
//   TestSupport::GameDriver game(TestSupport::PlayerBot::DriverOptions());
//   ASSERT_TRUE(game.Start());
//   TestSupport::PlayerBot bot(game);
//   EXPECT_TRUE(bot.PlayThrough(6)) << bot.Report();
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/BotHands.h"
#include "tests/support/BotWatchdog.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PlayerView.h"

namespace TestSupport {

class LevelPlayer;
class TipFollower;

class PlayerBot {
 public:
  // The longest a level is played before the bot gives up on it.
  static constexpr float kLevelCapSeconds = 60.0f * 60.0f;

  struct LevelResult {
    int level = 0;
    bool won = false;
    int cup = -1;  // the level's pass as the map keeps it
    float seconds = 0.0f;
    int64_t levelMoney = 0;
    int32_t playerMoney = 0;
    int clicks = 0;
  };

  // The driver as the bot wants it: the name window left to it, frames
  // drawn only when read.
  static GameDriver::Options DriverOptions();

  PlayerBot(GameDriver& game, std::string name = "Player");
  ~PlayerBot();

  // From whatever the game shows (a fresh profile's main menu), plays the
  // levels in order through the map up to `last`, each to its end. True
  // when every one was won and the watchdog reported nothing.
  bool PlayThrough(int last);
  // Plays one open level from the map (or the menu) to its end.
  bool PlayLevel(int number);

  const std::vector<LevelResult>& Results() const { return mResults; }
  const std::vector<std::string>& Reports() const { return mWatchdog.Reports(); }
  // Every report, one a line.
  std::string Report() const;
  // The bot's mouse, for a test that looks at something on the way.
  BotHands& Hands() { return mHands; }
  // While a level's tutorial has tips to give, the bot opens an object's
  // tab only where a tip or an arrow leads.
  void FollowLeads(bool on);
  // On the farm the bot does only what the tips and the level's arrows
  // lead to.
  void FollowOnlyWhatLeads(bool on);
  // Observes each played level's result as it ends.
  std::function<void(const LevelResult&)> mOnLevel;
  // Looks at the level in play before each of the bot's steps.
  std::function<void()> mOnStep;
  // Ends the play of the level in play once it holds, won or not.
  std::function<bool()> mStopWhen;

 private:
  // One step of getting from the screen shown to level `number` in play;
  // false when the game ended or nothing could be done.
  bool TowardLevel(int number);
  // The level in play until it has ended and its windows are closed.
  bool PlayOpenLevel(int number);
  // The dialogs any screen may show: name, rewards, new characters.
  bool AnswerDialog();
  bool InMapShop(int number);
  bool OnMap(int number);
  bool Stuck(const std::string& what);
  // The player's money the map shows the coming levels need from the shop.
  int64_t MoneyForLevelsAhead() const;
  // The map shop's slot of an upgrade worth buying with the money to
  // spare; -1 for none.
  int32_t UpgradeToBuy() const;
  // A new player reads the hint of each thing the map shop offers, once a
  // thing, before buying; true when he rested the mouse on one now.
  bool LookAtSomethingNewInTheShop();
  // A level that brings a new buyer kind introduces it once on its first
  // play, before its task; one that brings none introduces nobody.
  void CheckIntroductions(int number);

  GameDriver& mGame;
  std::string mName;
  PlayerView mView;
  BotWatchdog mWatchdog;
  BotHands mHands;
  std::unique_ptr<TipFollower> mTips;
  std::unique_ptr<LevelPlayer> mPlayer;
  std::vector<LevelResult> mResults;
  // The descriptions the new-character window showed since the level was
  // set out for.
  std::vector<std::string> mIntroductions;
  std::set<int32_t> mShopLookedAt;
  int mShopWait = 0;
  int mTipWait = 0;
  bool mShopVisited = false;
  bool mShopSeen = false;
};

}  // namespace TestSupport

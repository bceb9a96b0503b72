#pragma once
// What fails a bot's play with a report: a character given work that makes
// no progress for 30 s of game time, money that has not changed for three
// minutes of game time while goals remain, and whatever the bot's hands
// and eyes report (a click that did nothing, a tip pointing elsewhere than
// at what it names). Each report names the level, the game time and the
// object or character with its state.
#include <map>
#include <set>
#include <string>
#include <vector>

class Pers;

namespace TestSupport {

class PlayerView;

class BotWatchdog {
 public:
  static constexpr float kStallSeconds = 30.0f;
  static constexpr float kStillMoneySeconds = 180.0f;

  explicit BotWatchdog(PlayerView& view);

  // A level begins: the clocks start afresh.
  void StartLevel(int number);
  // Looks at the level in play; call once a frame.
  void Watch();
  // A fault the bot saw, with the level and game time put in front.
  void Report(const std::string& what);
  const std::vector<std::string>& Reports() const { return mReports; }
  int LevelNumber() const { return mLevel; }

  // What a worker has to do now, or empty when it waits for nothing it
  // could do (no order, or a bubble asking the player for goods or room).
  static std::string WorkOf(const Pers& worker);
  // What the worker's progress shows: it changes as the work goes on.
  static std::string ProgressOf(const Pers& worker);

 private:
  struct Watched {
    std::string progress;
    float since = 0.0f;
    bool reported = false;
  };

  PlayerView& mView;
  int mLevel = 0;
  long long mMoney = -1;
  float mMoneySince = 0.0f;
  bool mMoneyReported = false;
  std::map<const Pers*, Watched> mWorkers;
  std::vector<std::string> mReports;
  std::set<std::string> mSaid;
};

}  // namespace TestSupport

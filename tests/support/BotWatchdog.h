#pragma once
// What fails a bot's play with a report: a character given work that makes
// no progress for 30 s of game time, money that has not changed for three
// minutes of game time while goals remain, a level won with an object no
// tip or hint led to, and whatever the bot's hands and eyes report (a
// click that did nothing, a tip pointing elsewhere than at what it names).
// Each report names the level, the game time and the object or character
// with its state.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class Entity;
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
  // The level has ended: what it took was led to. On every level of a play
  // from the first, each kind of object bought on the field (a rope point,
  // a plot, a worker) and each garden and production building ordered from
  // must have been named by a tip of this level or an earlier one, or
  // pointed at by a level's own arrows (a well's bucket, a worker to hire,
  // a rope on a worker's way); every production building counts as one
  // kind.
  void CheckLedTo(const std::set<uint8_t>& tipsLedTo);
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

  // What the field had for sale when the level was first looked at.
  struct Offer {
    uint8_t kind = 0;
    bool forSale = false;
    bool worker = false;
    std::size_t ropePoints = 0;
  };
  void Survey();
  static bool HasWorker(const Entity& entity);
  static constexpr uint8_t kFirstBuilding = 26;
  static constexpr uint8_t kLastBuilding = 66;
  static bool IsBuilding(uint8_t type);
  // Every production building is one kind to a player.
  static uint8_t KindOf(uint8_t type);

  PlayerView& mView;
  int mLevel = 0;
  std::map<const Entity*, Offer> mOffers;
  std::set<uint8_t> mBought;
  std::set<uint8_t> mOrdered;
  std::set<uint8_t> mArrowsLedTo;
  // Kinds led to on the levels played so far, when played from the first.
  std::set<uint8_t> mEverLedTo;
  bool mFromFirst = false;
  long long mMoney = -1;
  float mMoneySince = 0.0f;
  bool mMoneyReported = false;
  std::map<const Pers*, Watched> mWorkers;
  std::vector<std::string> mReports;
  std::set<std::string> mSaid;
};

}  // namespace TestSupport

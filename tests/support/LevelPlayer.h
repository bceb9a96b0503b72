#pragma once
// The bot in a level: a careful player's way of farming from what the
// level shows. It reads the goals, the offered goods, the buildings and
// what their orders need, and the prices; it buys the rope points, the
// plots and the workers the goods it wants need; it keeps every working
// building and garden busy, orders water for the beds, buys the inputs
// nobody on the farm makes, stocks the shelf with what sells, catches
// thieves and picks up their bags, and follows the tutorial's tips first.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class Entity;
class EntityBuilding;
class EntityGarden;
class EntityRope;
class EntityShop;
class EntityStorehouse;
class EntityWaterwell;
class Level;
class Pers;
class StoreHouseGUI;

namespace TestSupport {

class BotHands;
class BotWatchdog;
class GameDriver;
class PlayerView;
class TipFollower;

class LevelPlayer {
 public:
  // A thief is clicked at most six times a second.
  static constexpr int kThiefClickFrames = 10;
  // Frames between two looks at the farm when nothing is to be done.
  static constexpr int kWaitFrames = 10;
  // How long a tip about to come is waited for.
  static constexpr int kTutorialWaitFrames = 15 * 60;

  LevelPlayer(GameDriver& game, PlayerView& view, BotHands& hands, BotWatchdog& watchdog, TipFollower& tips);

  // A level begins: what was learnt of the last one is forgotten.
  void Begin(int number);
  // One look at the level and at most one thing done on it; frames run
  // either way.
  void Act();

  // While the level's tutorial still has tips to give, the player follows
  // the level's hire arrow as he follows the tips, and opens an object's
  // tab only where one of them leads; a page wanted for a minute with
  // nothing leading there is reported.
  bool mLed = false;

 private:
  // What the farm shows now.
  struct Farm {
    Level* level = nullptr;
    EntityStorehouse* store = nullptr;
    EntityShop* shop = nullptr;
    EntityRope* rope = nullptr;
    std::vector<EntityGarden*> gardens;
    std::vector<EntityBuilding*> buildings;
    std::vector<EntityWaterwell*> wells;
    std::map<uint8_t, int> stored;  // ready units in the storehouse
    int storeFree = 0;
    int storeCells = 0;
    int shelfFree = 0;
    int64_t money = 0;
    std::map<uint8_t, int> goals;  // goods still to sell
    int64_t moneyGoal = 0;         // money still to earn
  };
  // How a good comes to the farm at its cheapest: its unit cost, and the
  // building or garden that makes it (none for one bought or none at all).
  struct Source {
    double cost = 1e18;
    Entity* maker = nullptr;
    bool offered = false;
  };

  void Look();
  // The cheapest source of every good the farm can come by, set up or not.
  void Price();
  // Which makers the bot runs: those of the goals and of a gain, and those
  // of their inputs.
  void Choose();
  bool Usable(const Entity& maker) const;
  // What it costs to make the maker work: a rope to reach the storehouse,
  // its plot and its worker.
  int64_t SetUpCost(const Entity& maker) const;
  // The cell a maker's worker works from.
  static void WorkCell(const Entity& maker, int& column, int& row);
  // Whether a worker walks between the two cells: on the floors and climbs
  // built now, or once every rope point for sale carries one.
  bool Connected(int fromColumn, int fromRow, int toColumn, int toRow, bool allRopes) const;
  // The maker's worker reaches the storehouse (and a garden's a well).
  bool Reaches(const Entity& maker, bool allRopes) const;
  bool Working(const Entity& maker) const;
  // Units of a good on the way: in the storehouse, being made, growing.
  int Coming(uint8_t good) const;
  // Units of a good the running orders still take from the storehouse.
  int Wanted(uint8_t good) const;
  int Spare(uint8_t good) const;
  // The good comes from the storehouse window, not from the farm.
  bool Bought(uint8_t good) const;
  // Storehouse cells the working makers will bring goods back to.
  int Returning() const;
  // A worker waits with goods for a full storehouse.
  bool Blocked() const;
  // The inputs to buy now for the orders given, each unit's bought inputs
  // once its made ones are in; `later` gets the price of the bought inputs
  // that wait for made ones. With `goals`, also one of a good the goals
  // want that nobody makes.
  // `held` gets the cells kept for the bought inputs of units whose made
  // inputs are being made now; `rank` the goods to buy, the most pressing
  // first.
  std::map<uint8_t, int> ToBuy(int64_t* later = nullptr, bool goals = true, int* held = nullptr,
                               std::vector<uint8_t>* rank = nullptr) const;
  int Held() const;
  // The money and storehouse cells the inputs still to buy for the orders
  // given will take, with room for what the workers bring back.
  void Commitments(int64_t& money, int& cells) const;
  bool Sellable(uint8_t good) const;
  // The money and what the goods on the farm and under way are worth.
  int64_t Wealth() const;
  // The next plot or worker to buy can be paid once the goods under way
  // are sold: orders wait.
  bool Saving() const;
  // The return a building's product brings on the money it takes; goods
  // the goals want above all.
  double Gain(const Entity& maker) const;
  // Units of a stored good to put on the shelf: all but what the orders
  // of working buildings still take.
  int ToShelve(uint8_t good) const;

  // A new player rests the mouse once on each kind of thing he has not
  // looked at yet (an object, its plot for sale, the storehouse's flag, the
  // shop's shelves, a rope's board) and reads its hint; true when he did.
  bool LookAtSomethingNew();
  // Things to do, most pressing first; each true once it did something.
  bool CatchThief();
  bool PickBag();
  bool SetUp();
  bool OrderGoods();
  bool OrderSeeds();
  bool OrderWater();
  bool OpenStoreWindow();
  // An upgrade the map shop has opened, paid for with money to spare: the
  // storehouse, the shelves, the workers, the buildings.
  bool Improve();
  bool Step();
  // One step in the storehouse window.
  void StoreWindow();
  bool WantsPurchases() const;
  bool WantsShelving() const;

  // Clicks the object and opens its page: 0 the object's, 1 its worker's.
  bool Open(Entity& object, int page);
  // A click where the hire arrow of the object selected points: its
  // worker's tab, then the hire button; false when none is up or the
  // worker cannot be paid.
  bool FollowHireArrow();
  // Whether the player may open the page's tab himself now (see mLed).
  bool TabLed(const Entity& object, int page);
  // Clicks the named element of the page shown once it is usable; false
  // when it is not.
  bool Press(const std::string& element);

  GameDriver& mGame;
  PlayerView& mView;
  BotHands& mHands;
  BotWatchdog& mWatchdog;
  TipFollower& mTips;
  int mLevel = 0;
  Farm mFarm;
  std::map<uint8_t, Source> mSources;
  // The makers the bot runs, each after those making its inputs.
  std::vector<Entity*> mRunning;
  std::set<const Entity*> mRuns;
  std::set<uint8_t> mOffered;
  bool mOffersSeen = false;
  int mLastThiefClick = -1000;
  int mLastLook = -1000;
  int mTutorialSince = -1;
  int mLastImprove = 0;
  // The kinds of thing whose hints were read over the whole play, and
  // the looks at each that saw none (a tip on its way keeps them out).
  std::set<std::string> mLookedAt;
  std::map<std::string, int> mLooksMissed;
  // Since when a page nothing leads to has been wanted; below 0: none.
  float mUnledSince = -1.0f;
  // The storehouse window's session: since when it is open.
  bool mSessionOpen = false;
  int mSessionStart = 0;
};

}  // namespace TestSupport

// The campaign's rules over the compiled levels and the map settings, with
// the game's own price tables: every level can be won, the map shop never
// asks for what it cannot sell or what normal cups have not paid for, the
// tutorial levels hold what their tips point at, and no object's picture
// covers another's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/particle/ParticleManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/entity/BuildingKind.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelFile.h"
#include "game/gui/Education.h"
#include "game/map/MapSettings.h"
#include "game/pers/PersManager.h"
#include "game/records/TableCost.h"
#include "tests/engine/gui/FontWorld.h"
#include "tests/support/LevelWorld.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TempDir.h"

namespace {

// The highest level number, with levels counted from 1. The loops index zero-based tables with
// level - 1, and the map settings must hold exactly this many items.
constexpr int kLevels = 67;
// A goal with this code asks for an amount of money, so the goal check compares it with the
// starting money and does not look it up as a good.
constexpr uint8_t kMoneyCode = 20;
// Together with kLastSeed this is an inclusive range of goods, 84 to 88, that a level with a
// garden can grow without buying them.
constexpr uint8_t kFirstSeed = 84;
constexpr uint8_t kLastSeed = 88;
// Pictures may touch by a fence post, an eave or a pennant's tip.
constexpr float kTouch = 16.0f;
// A shelf box of the shop ("MainBox" of "shop.lua").
constexpr float kShelfWidth = 120.0f;
constexpr float kShelfHeight = 134.0f;

// Pads the number to two digits, so level 3 gives "lev03.lev" and level 67 gives "lev67.lev".
std::string LevelName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "lev%02d.lev", level);
  return name;
}

// A file that cannot be opened yields no bytes, and the empty check then returns false before Read
// is called. The file is read in binary so that no byte is translated on the way in.
bool ReadLevelFile(int level, LevelFile& file) {
  std::ifstream in(std::string(MEDIA_DIR) + "/" + LevelName(level), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  return !bytes.empty() && file.Read(reader);
}

// Gold cups of levels 1..n - 1 against what the map shop asks for by level n.
struct ShopLedger {
  // Holds the highest step and not a sum, because a later request for step 2 already includes
  // steps 0 and 1. A kind asked for at several levels is therefore paid for once.
  std::map<int32_t, int32_t> steps;  // kind -> highest step asked for
  // Adds the shop prices from step 0 up to and including the highest step asked for. With prices
  // 10, 20 and 30, a highest step of 1 costs 30. Kinds without a cost record add nothing and steps
  // past the end of the price list are ignored; the campaign test asserts on both separately, so
  // they do not go unnoticed here.
  int64_t Cost(const TableCost& costs) const {
    int64_t total = 0;
    for (const auto& [kind, step] : steps) {
      CostInfo info;
      if (!costs.GetCost(static_cast<uint8_t>(kind), info)) continue;
      for (int32_t k = 0; k <= step && k < static_cast<int32_t>(info.mSteps.size()); ++k)
        total += info.mSteps[static_cast<std::size_t>(k)].mShopPrice;
    }
    return total;
  }
};

// The name is more than a label for failure messages. The overlap check skips pairs by the names
// "shop" and "queue...", and the tutorial check finds its target by the start of the name, so
// renaming a picture changes what is compared.
struct Named {
  std::string name;
  Orvik::Rect rect;
};

// The parameter is the level number. GoogleTest makes a new fixture for each parameter, so a level
// is built in a world that no other level has touched.
class Campaign : public testing::TestWithParam<int> {
 protected:

  // gLevelStars is a global that another test in this program may have filled already, so it is
  // filled here only when it is empty. The normal cup sums below index it.
  static void SetUpTestSuite() {
    if (gLevelStars.empty()) TableCost::InitLevelStars();
  }

  std::string Where() const { return "level " + std::to_string(GetParam()) + ": "; }

  // Must stay declared before mCosts: members are initialised in order of declaration, and mCosts
  // is a reference into this world's cost table.
  TestSupport::LevelWorld mWorld;
  const TableCost& mCosts = *mWorld.mCosts;
};

// Builds one level and checks it in stages: which goods can be had, whether the goals can be met
// with them, whether the map shop's demands are affordable, what the tutorials rely on, and how
// the pictures lie. The EXPECT checks let the later stages run after a failure, while the ASSERT
// checks stop where the next lines would use a null pointer or a bad index.
TEST_P(Campaign, KeepsTheCampaignRules) {
  const int number = GetParam();
  LevelFile file;
  ASSERT_TRUE(ReadLevelFile(number, file)) << Where() << "its file";
  Level& level = mWorld.Build(file, 1, {.characters = false});
  // Counted straight after the build, so that a complaint raised while the level is being set up
  // fails the test before the rules are looked at.
  EXPECT_EQ(mWorld.Reports().Count(), 0u)
      << Where() << "begins with a report: "
      << mWorld.FirstReport();

  // What the level grows, is offered and makes.
  std::set<uint8_t> offered;
  // Code 0 marks an empty slot. The other codes are turned into good numbers, the numbering that
  // the buildings' inputs and products use, so that the sets below can be compared directly.
  for (uint8_t code : file.mOffered)
    if (code != 0) offered.insert(GoodFromLevelCode(code));
  bool garden = false;
  bool well = false;
  std::vector<const BuildingKind*> buildings;
  for (const auto& [kind, entity] : level.mEntityManager->mEntities) {
    if (dynamic_cast<EntityGarden*>(entity)) garden = true;
    if (dynamic_cast<EntityWaterwell*>(entity)) well = true;
    if (dynamic_cast<EntityBuilding*>(entity)) {
      // The record is kept and dereferenced further down, so a kind without one ends the test
      // here.
      const BuildingKind* building = BuildingKind::Find(kind);
      ASSERT_NE(building, nullptr) << Where() << "kind " << int(kind);
      buildings.push_back(building);
      CostInfo cost;
      ASSERT_TRUE(mCosts.GetCost(kind, cost)) << Where() << "kind " << int(kind) << " has no cost record";
      // Hand-written levels 1, 2 and 5 to 7 show buildings early on purpose.
      const bool early = number <= 2 || (number >= 5 && number <= 7);
      if (!early) {
        // When a level is played for the first time, the levels before it have been won, hence
        // number - 1. A building with unlock level 30 is first accepted in level 31.
        EXPECT_LE(cost.mUnlockLevel, number - 1) << Where() << "building " << building->name << " is not sold yet";
      }
    }
  }
  EXPECT_TRUE(well || !garden) << Where() << "a garden and no well to water it";
  // Starts with the goods that can be bought and then grows by what the garden and the buildings
  // add. The goal check asks this set whether a good can be had at all.
  std::set<uint8_t> reachable = offered;
  if (garden)
    for (uint8_t good = kFirstSeed; good <= kLastSeed; ++good) reachable.insert(good);
  std::set<uint8_t> made;
  // Repeats until a whole pass adds nothing, so the order of the buildings does not matter. If the
  // second building in the list feeds the first, the first pass adds the second's product and the
  // next pass adds the first's. It ends because a pass that continues must have added a product,
  // and a building adds its product at most once.
  for (bool grew = true; grew;) {
    grew = false;
    for (const BuildingKind* building : buildings) {
      // A building runs only when all three of its inputs can be had. One input out of reach keeps
      // its product out of the set.
      const bool runs = reachable.count(building->boyInput) && reachable.count(building->fairyInputs[0]) &&
                        reachable.count(building->fairyInputs[1]);
      // A product that is already offered or grown is not entered in made, so made holds just the
      // goods that a building is the first source of. The profit check below depends on that.
      if (runs && !reachable.count(building->firstProduct)) {
        reachable.insert(building->firstProduct);
        made.insert(building->firstProduct);
        grew = true;
      }
    }
  }

  for (const LevelFile::Goal& goal : file.mGoals) {
    // A goal with code 0 is an unused slot.
    if (goal.code == 0) continue;
    if (goal.code == kMoneyCode) {
      // A garden alone is enough to satisfy a money goal. Without one, some building has to sell
      // its product for more than it costs to make.
      bool profitable = garden;
      for (const BuildingKind* building : buildings) {
        // Leaves out a building whose product never entered made, either because it cannot run or
        // because the level already offers that good.
        if (!made.count(building->firstProduct)) continue;
        // The task costs are looked up by the distance from the first task good, not by the good's
        // own number. The sum starts with this cost and then takes on the inputs that have to be
        // bought.
        int paid = mCosts.GetTaskCost(building->firstProduct - TableCost::kFirstTaskGood);
        // Being a set, it prices a good that fills two input places once.
        std::set<uint8_t> inputs = {building->boyInput, building->fairyInputs[0], building->fairyInputs[1]};
        // Inputs made in the level or grown in its garden add no cost here; the others are charged
        // at their buying price. With a task cost of 5 and one bought input at 10, a sale price of
        // 15 is not a profit and 16 is.
        for (uint8_t input : inputs)
          if (!made.count(input) && !(garden && input >= kFirstSeed && input <= kLastSeed))
            paid += mCosts.GetBuyPrice(input);
        profitable = profitable || mCosts.GetSalePrice(building->firstProduct) > paid;
      }
      EXPECT_TRUE(profitable) << Where() << "a money goal without a profitable garden or building";
      // Strictly greater, since a goal equal to the starting money would be reached before the
      // player does anything.
      EXPECT_GT(goal.amount, file.mMoney) << Where() << "the money goal is met at the start";
    } else {
      EXPECT_TRUE(reachable.count(GoodFromLevelCode(goal.code)))
          << Where() << "goal good code " << int(goal.code) << " is neither offered, grown nor made";
    }
  }

  // The map shop's requirements.
  MapSettings settings;
  settings.Load();
  // The loop below reads items up to number - 1, so a short list must end the test here.
  ASSERT_EQ(settings.GetItemCount(), static_cast<std::size_t>(kLevels));
  ShopLedger ledger;
  // Includes the level itself, because its requirements are asked for before it is played. The
  // requirements of earlier levels are only added to the ledger here; their own runs of this test
  // check their records, unlock levels and steps.
  for (int earlier = 1; earlier <= number; ++earlier) {
    for (const MapShopUpgrade& item : settings.GetItem(static_cast<unsigned>(earlier - 1)).shopItems) {
      CostInfo cost;
      const bool known = mCosts.GetCost(static_cast<uint8_t>(item.id), cost);
      if (earlier == number) {
        ASSERT_TRUE(known) << Where() << "requirement kind " << item.id << " has no cost record";
        EXPECT_LE(cost.mUnlockLevel, number - 1) << Where() << "requirement kind " << item.id << " is not sold yet";
        // Steps count from 0, so a kind with three steps accepts 0, 1 and 2.
        EXPECT_LT(item.upgrade, static_cast<int32_t>(cost.mSteps.size()))
            << Where() << "requirement kind " << item.id << " has no step " << item.upgrade;
      }
      // The map creates a missing kind with step 0. A request for step 0 therefore still enters
      // the ledger and costs the first price.
      int32_t& step = ledger.steps[item.id];
      step = std::max(step, item.upgrade);
    }
  }
  // A new player wins every level with the normal cup and plays none again.
  int64_t normal = 0;
  // Stops before the level itself, since its own bonus is not earned yet. For level 1 the sum is
  // 0, so the shop may ask for nothing that has a price there.
  for (int earlier = 1; earlier < number; ++earlier)
    normal += gLevelStars[static_cast<std::size_t>(earlier - 1)].mNormal;
  EXPECT_LE(ledger.Cost(mCosts), normal) << Where() << "the map shop asks for more than normal cups have paid";

  // The tutorial levels hold what their tips read.
  if (number == 3) {
    // The rope may be absent. The cast then gives null, the loop below runs over an empty list and
    // the check fails with its message instead of dereferencing null.
    auto* rope = dynamic_cast<EntityRope*>(level.mEntityManager->GetByKind(TE_ROPE));
    bool covers = false;
    for (const EntityRope::RopeTable& point : rope ? rope->mPoints : std::vector<EntityRope::RopeTable>{}) {
      int32_t column = 0;
      int32_t row = 0;
      EntityRope::PointCell(point, column, row);
      // Two things must hold together: a point of the rope lies in column 4 at row 11 or a smaller
      // row, and the level file itself marks cell 4, 11 as rope. Either one alone does not count.
      covers = covers || (column == 4 && row <= 11 && file.mObjects[CellIndex(4, 11)] == TE_ROPE);
    }
    EXPECT_TRUE(covers) << Where() << "a rope for sale runs through column 4, row 11";
    EXPECT_GE(file.mMoney, 120u) << Where() << "money for the rope";
    EXPECT_FALSE(file.mThieves.empty()) << Where() << "a thief";
  }
  if (number == 4) {
    auto* juicer = dynamic_cast<EntityBuilding*>(level.mEntityManager->GetByKind(TE_JUICER));
    ASSERT_TRUE(juicer) << Where() << "a juicer";
    EXPECT_NE(juicer->mForSale, 0) << Where() << "the juicer's plot is for sale";
    CostInfo plot;
    CostInfo boy;
    ASSERT_TRUE(mCosts.GetCost(TE_JUICER, plot) && mCosts.GetCost(TE_WORKER_BOY, boy));
    // Adds the first level price of the plot, the first level price of the boy and the cost of one
    // task. It is made unsigned to compare with the level's money. It reads step 0 of both
    // records, so both need at least one step.
    const uint32_t needed = static_cast<uint32_t>(plot.mSteps[0].mLevelValue + boy.mSteps[0].mLevelValue +
                                                  mCosts.GetTaskCost(BuildingKind::Find(30)->firstProduct - 84));
    EXPECT_GE(file.mMoney, needed) << Where() << "money for the plot, its boy and a first juice";
  }
  if (number == 8) {
    EXPECT_NE(std::find(file.mBuyers.begin(), file.mBuyers.end(), 4), file.mBuyers.end()) << Where() << "a sleeper";
  }
  if (number == 21) {
    EXPECT_FALSE(offered.empty()) << Where() << "offered goods";
  }

  // No picture covers another's.
  std::vector<Named> pictures;
  for (const auto& [kind, entity] : level.mEntityManager->mEntities) {
    // Gives names such as "kind 5 at 3,7". The tutorial table matches the start of this text, up
    // to and including the space after the number.
    const std::string name = "kind " + std::to_string(kind) + " at " + std::to_string(entity->mCol) + "," +
                             std::to_string(entity->mRow);
    if (auto* house = dynamic_cast<EntityStorehouse*>(entity)) {
      pictures.push_back({"storehouse", house->mRect});
      // Named apart from the storehouse, so the flag and the house are compared with each other as
      // well. Its name still begins with "storehouse", so a tip that points at the flag counts as
      // pointing at the storehouse.
      pictures.push_back({"storehouse's flag", house->mFlagRect});
    } else if (auto* shop = dynamic_cast<EntityShop*>(entity)) {
      // The stall and a shelf box on each side of it (the right one a bare
      // plinth until it is bought).
      const Orvik::Vector2 left = shop->mPos + shop->mBoxOffsetLeft;
      const Orvik::Vector2 right = shop->mPos + shop->mBoxOffsetRight;
      // The stall and both boxes share the exact name "shop". The overlap check uses it to let the
      // parts of one shop touch and to let buyers stand in front of them.
      pictures.push_back({"shop", shop->mRect});
      pictures.push_back({"shop", Orvik::Rect(left.x, left.y, left.x + kShelfWidth, left.y + kShelfHeight)});
      pictures.push_back({"shop", Orvik::Rect(right.x, right.y, right.x + kShelfWidth, right.y + kShelfHeight)});
    } else if (dynamic_cast<EntityBuilding*>(entity) || dynamic_cast<EntityGarden*>(entity) ||
               dynamic_cast<EntityWaterwell*>(entity)) {
      pictures.push_back({name, entity->mRect});
    } else if (kind == TE_BUYERS_ENTRY || kind == TE_BUYERS_EXIT) {
      // The arrow's sign on its post.
      pictures.push_back({kind == TE_BUYERS_ENTRY ? "entry arrow" : "exit arrow",
                          Orvik::Rect(entity->mPos.x + 4.0f, entity->mPos.y - 45.0f, entity->mPos.x + 60.0f,
                                      entity->mPos.y)});
    }
  }
  for (const PersManager::BuyersQue& place : level.mPersManager->mBuyersQue) {
    // A buyer standing in the queue: a figure narrower than its cell.
    const float x = static_cast<float>(place.i * 64);
    const float y = static_cast<float>(place.j * 24 + 40);
    // The figure is 40 wide and 124 high, so place 3,5 covers 204 to 244 across and 60 to 184
    // down. Neighbours in one row stay 24 apart. Two places in one column overlap by 124 less 24
    // for each row between them: four rows leave 28, which is too much, and five leave 4, which is
    // allowed.
    pictures.push_back({"queue place at " + std::to_string(place.i) + "," + std::to_string(place.j),
                        Orvik::Rect(x + 12.0f, y - 100.0f, x + 52.0f, y + 24.0f)});
  }
  // The tips of levels 1 and 2 that point at an object point inside its
  // picture (a picture named by how its name starts).
  struct Pointer {
    // Entries for other levels are skipped, so this must be 1 or 2 for the entry to be tested.
    int level;
    const char* tip;
    // The start of the picture's name, not the whole of it. The tip has to lie inside at least one
    // picture whose name begins this way.
    const char* picture;
  };
  // The space after the kind number matters: "kind 5 " does not match "kind 50 at ...", while
  // "kind 5" would.
  static const Pointer kPointers[] = {
      {1, "Edu1Garden", "kind 5 "}, {1, "Edu1Storehouse", "storehouse"},
      {2, "Edu2Plot", "kind 5 "},   {2, "Edu2Garden", "kind 5 "},        {2, "Edu2Well", "kind 14 "},
      {2, "Edu2WellAgain", "kind 14 "}};
  if (number <= 2) {
    Education tutorial("Education" + std::to_string(number) + ".lua");
    tutorial.Load();
    for (const Pointer& pointer : kPointers) {
      if (pointer.level != number) continue;
      const EducationEvent* tip = nullptr;
      // Searches the first group of the tutorial only. If two events carry the same hint name, the
      // later one is used.
      for (const EducationEvent& event : tutorial.mGroups[0].events)
        if (event.hintName == pointer.tip) tip = &event;
      // An absent tip must end the test, as its position is read next.
      ASSERT_NE(tip, nullptr) << Where() << pointer.tip;
      bool inside = false;
      // Searching backwards from position 0 can match only at the start of the name, which makes
      // this a prefix test.
      for (const Named& picture : pictures)
        inside = inside || (picture.name.rfind(pointer.picture, 0) == 0 &&
                            picture.rect.Contains(tip->hintPos.x, tip->hintPos.y));
      EXPECT_TRUE(inside) << Where() << pointer.tip << " points at " << tip->hintPos.x << "," << tip->hintPos.y
                          << ", off every picture named \"" << pointer.picture << "...\"";
    }
  }
  // The inner loop starts after the outer index, so each pair is compared once and no picture is
  // compared with itself.
  for (std::size_t a = 0; a < pictures.size(); ++a) {
    for (std::size_t b = a + 1; b < pictures.size(); ++b) {
      // Buyers queue in front of the shop's shelves.
      const bool queue = pictures[a].name.rfind("queue", 0) == 0 || pictures[b].name.rfind("queue", 0) == 0;
      // Only the pairing of queue and shop is excused. Queue places are still compared with one
      // another and with all other pictures.
      if (queue && (pictures[a].name == "shop" || pictures[b].name == "shop")) continue;
      if (pictures[a].name == "shop" && pictures[b].name == "shop") continue;  // one object's parts
      const Orvik::Rect& p = pictures[a].rect;
      const Orvik::Rect& q = pictures[b].rect;
      // The width of the part both rectangles share, negative when they lie apart. With spans 100
      // to 200 and 180 to 300 it is 200 - 180 = 20.
      const float wide = std::min(p.right, q.right) - std::max(p.left, q.left);
      const float high = std::min(p.bottom, q.bottom) - std::max(p.top, q.top);
      // Both sides of the shared part must exceed the allowance for it to count as covering. A
      // shared part of 20 x 10 passes, 20 x 17 fails, and exactly 16 on one side still passes.
      EXPECT_FALSE(wide > kTouch && high > kTouch)
          << Where() << pictures[a].name << " and " << pictures[b].name << " overlap by " << wide << " x " << high;
    }
  }
}

// The end of Range is left out, so kLevels + 1 is needed to include the last level. The padded
// names list the levels in numerical order.
INSTANTIATE_TEST_SUITE_P(Levels, Campaign, testing::Range(1, kLevels + 1),
                         [](const testing::TestParamInfo<int>& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Level%02d", info.param);
                           return std::string(name);
                         });

// The map settings as the generator writes them.
class CampaignSettings : public testing::Test {
 protected:
  // The tests of this fixture load the settings and the script by bare file name, so the media
  // folder has to be on the search path before a test body runs.
  CampaignSettings() { mFonts.mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string()); }
  TestSupport::FontWorld mFonts;
};

TEST_F(CampaignSettings, SceneryRopeStepsAndNewCharacters) {
  MapSettings settings;
  settings.Load();
  ASSERT_EQ(settings.GetItemCount(), static_cast<std::size_t>(kLevels));
  EXPECT_EQ(settings.ProgressStartLevel, 20);
  EXPECT_EQ(settings.ProgressSwapLevel, 40);
  std::set<int32_t> scenery;
  // Filled only for levels whose shop asks for kind 1. The comparison of the whole map therefore
  // fails on an extra level as well as on an absent one or a wrong step.
  std::map<int, int32_t> rope;
  for (int level = 1; level <= kLevels; ++level) {
    const MapSettingItem& item = settings.GetItem(static_cast<unsigned>(level - 1));
    // Levels 1 to 30 carry scenery items 0 to 29 in order, and the levels after them carry -1. The
    // size check below confirms that the thirty items are all different.
    if (level <= 30) {
      EXPECT_EQ(item.sceneryItem, level - 1) << level;
      scenery.insert(item.sceneryItem);
    } else {
      EXPECT_EQ(item.sceneryItem, -1) << level;
    }
    for (const MapShopUpgrade& shop : item.shopItems)
      if (shop.id == 1) rope[level] = shop.upgrade;
  }
  EXPECT_EQ(scenery.size(), 30u);
  EXPECT_EQ(rope, (std::map<int, int32_t>{{5, 0}, {11, 1}, {16, 2}, {24, 3}}));

  // Each level brings at most one buyer kind that no level before brought,
  // and the new character window introduces it there: its entry names that
  // kind, its pictures cells of the 7 x 4 grid of 128-pixel cells.
  std::set<uint8_t> seen;
  std::map<int, int> expected;  // level -> the code it brings first, 0 none
  for (int level = 1; level <= kLevels; ++level) {
    LevelFile file;
    ASSERT_TRUE(ReadLevelFile(level, file)) << level;
    // A set, so a new code that appears several times in one level's queue counts once. The codes
    // are added to seen after the whole level has been read, which keeps the comparison to earlier
    // levels.
    std::set<uint8_t> fresh;
    for (uint8_t code : file.mBuyers)
      if (code != 0 && !seen.count(code)) fresh.insert(code);
    EXPECT_LE(fresh.size(), 1u) << "level " << level << " brings " << fresh.size() << " new buyer kinds";
    // If a level wrongly brings several new kinds, the lowest is recorded and the test goes on to
    // the remaining levels.
    expected[level] = fresh.empty() ? 0 : *fresh.begin();
    seen.insert(fresh.begin(), fresh.end());
  }
  EXPECT_EQ(seen.size(), 14u) << "every buyer kind comes";
  // The text file is searched as raw text and not parsed, so the key must stand directly between
  // the tags, with no spaces around it.
  std::ifstream xml(std::filesystem::path(MEDIA_DIR) / "strings.xml", std::ios::binary);
  const std::string strings((std::istreambuf_iterator<char>(xml)), {});
  Orvik::LuaScript script;
  script.DoFile("MapSettings.lua", true);
  // Refers to the script, so it is declared after it and destroyed before it.
  Orvik::LuaStackGuard guard(script);
  int levels = 0;
  int introduced = 0;
  // The level number comes from counting the entries as they are visited, so their order in the
  // table must be the order of the levels. A return or a failed ASSERT inside the callback leaves
  // this entry only, and the entries after it are still visited.
  script.GetGlobal("MapSettings").ForEachItem([&](int, const Orvik::LuaObject& entry) {
    const int level = ++levels;
    const Orvik::LuaObject character = entry.GetField("newCharacter");
    // Checked both ways: a level with a new buyer kind must have the entry, and a level without
    // one must not.
    EXPECT_EQ(character.IsTable(), expected[level] != 0) << "level " << level;
    if (!character.IsTable()) return;
    ++introduced;
    const std::string key = character.GetString("description");
    EXPECT_EQ(key, "NewCharacter" + std::to_string(expected[level])) << "level " << level;
    EXPECT_NE(strings.find("<text>" + key + "</text>"), std::string::npos) << key << " has no text";
    for (const char* name : {"iconRect", "walkTypeRect", "maxStuffRect"}) {
      // Left, top, right and bottom. The first two must fall on cell borders and the size must be
      // one cell: 256, 128, 384, 256 is the cell in column 2, row 1.
      float rect[4] = {};
      ASSERT_TRUE(character.GetField(name).GetFloats(rect, 4)) << "level " << level << " " << name;
      EXPECT_EQ(static_cast<int>(rect[0]) % 128, 0) << name;
      EXPECT_EQ(static_cast<int>(rect[1]) % 128, 0) << name;
      EXPECT_EQ(rect[2] - rect[0], 128.0f) << name;
      EXPECT_EQ(rect[3] - rect[1], 128.0f) << name;
      // The right edge may reach 896 and the bottom edge 512, the far borders of the grid.
      EXPECT_LE(rect[2], 7 * 128.0f) << name;
      EXPECT_LE(rect[3], 4 * 128.0f) << name;
    }
    // The portrait is the new kind's: cell code - 1.
    float icon[4] = {};
    ASSERT_TRUE(character.GetField("iconRect").GetFloats(icon, 4));
    // Buyer codes start at 1 and cells at 0, counted along rows of seven. Code 9 gives cell 8,
    // which is column 1, row 1, so its picture starts at 128, 128.
    const int cell = expected[level] - 1;
    EXPECT_EQ(static_cast<int>(icon[0]), cell % 7 * 128) << "level " << level;
    EXPECT_EQ(static_cast<int>(icon[1]), cell / 7 * 128) << "level " << level;
  });
  EXPECT_EQ(levels, kLevels);
  // Counts the entries found, so that a table with too few of them cannot pass just because the
  // loop had less to check.
  EXPECT_EQ(introduced, 14) << "every buyer kind is introduced where it first comes";
  EXPECT_EQ(mFonts.mWorld.mReports.Count(), 0u)
      << (mFonts.mWorld.mReports.Count() ? mFonts.mWorld.mReports.Reports()[0] : "");
}

// The generator of the campaign's sources and settings.
std::filesystem::path SourceRoot() { return std::filesystem::path(FIXTURES_DIR) / ".." / ".."; }

// Error output is merged into the normal output, so the tests can match the tool's messages in one
// string. The arguments reach the shell as they stand, which is why callers put paths in single
// quotes.
TestSupport::CommandRun RunCampaign(const std::string& arguments) {
  return TestSupport::RunCommand("/usr/bin/python3 '" +
                                 (SourceRoot() / "tools" / "levels" / "make_campaign.py").string() + "' " +
                                 arguments + " 2>&1");
}

// A file that cannot be opened gives an empty string and no error. Callers that depend on the text
// check what they find in it.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Table() { return ReadText(SourceRoot() / "media" / "levels" / "campaign.txt"); }

// The table with one column of one level's row replaced; the row's line.
std::pair<std::string, int> TableWith(int level, int column, const std::string& value) {
  // Only the named cell changes, so an error the tool then reports can be traced to that cell. The
  // row is found before its cells are replaced, which lets column 0, the level number itself, be
  // replaced too.
  std::istringstream in(Table());
  std::string text;
  std::string line;
  int number = 0;
  // Stays -1 when no row starts with the level. Tests that need the line assert that it is above
  // 0.
  int found = -1;
  while (std::getline(in, line)) {
    // Counts all lines of the file from 1, not just the rows, because the tool's messages name the
    // line in the file.
    ++number;
    // The space and bar after the number keep level 1 from matching the row of level 10 or 11.
    if (line.rfind(std::to_string(level) + " |", 0) == 0) {
      found = number;
      std::vector<std::string> cells;
      std::size_t at = 0;
      // Cuts the row at its bars and keeps the spaces inside the cells, so the untouched cells
      // come back unchanged. The text after the last bar is added once the loop ends.
      for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
        cells.push_back(line.substr(at, bar - at));
      cells.push_back(line.substr(at));
      // Columns count from 0 and the column must exist in the row, as the index is not checked.
      // Setting column 1 of "10 | 2 | three" to 1 gives "10 | 1 | three".
      cells[static_cast<std::size_t>(column)] = " " + value + " ";
      line.clear();
      for (std::size_t k = 0; k < cells.size(); ++k) line += (k ? "|" : "") + cells[k];
    }
    text += line + "\n";
  }
  return {text, found};
}

TEST(CampaignTable, TwoRunsWriteTheSameBytes) {
  TestSupport::TempDir first;
  TestSupport::TempDir second;
  ASSERT_EQ(RunCampaign("--write '" + first.Path().string() + "'").status, 0);
  ASSERT_EQ(RunCampaign("--write '" + second.Path().string() + "'").status, 0);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(first.Path())) {
    const std::string name = entry.path().filename().string();
    // A file that the second run did not write reads as empty text, so it shows up as a
    // difference.
    EXPECT_EQ(ReadText(entry.path()), ReadText(second.Path() / name)) << name;
    ++files;
  }
  // Of the 67 levels, 61 are written from their rows. The other 6 have hand-written sources, which
  // the tool does not write.
  EXPECT_EQ(files, 62) << "61 levels and the map settings";
  // Ties the settings the game loads to the table: a change to the table fails here until the
  // settings are generated again.
  EXPECT_EQ(ReadText(first.Path() / "mapsettings.lua"), ReadText(std::filesystem::path(MEDIA_DIR) / "mapsettings.lua"));
}

TEST(CampaignTable, AHandWrittenSourceWinsOverItsRow) {
  TestSupport::TempDir hand;
  // This folder takes the place of the usual one, so level 3 is the only hand-written level in
  // this run. Its buyers bring one new kind, 3, which keeps the rule of one new kind a level.
  hand.Write("lev03.txt", "buyers 3 2 1 3 2 1 3 2 1\n");
  const TestSupport::CommandRun run = RunCampaign("--list --hand '" + hand.Path().string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("lev03"), std::string::npos);
  EXPECT_NE(run.output.find("lev01\nlev02\nlev04\n"), std::string::npos) << run.output;
  // One line for each level still written from its row, 67 less the one in the folder.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 66);
}

// The generator's copies of the map shop's prices and of the normal cup's
// bonuses are the game's.
TEST(CampaignTable, HoldsTheGamesPricesAndBonuses) {
  const TestSupport::CommandRun run = RunCampaign("--tables");
  ASSERT_EQ(run.status, 0) << run.output;
  TableCost costs;
  // This test does not use the Campaign fixture, so it cannot count on that suite having filled
  // the table.
  if (gLevelStars.empty()) TableCost::InitLevelStars();
  std::istringstream in(run.output);
  std::string word;
  std::set<int> kinds;
  int bonuses = 0;
  // The output is a series of records that begin with a word: "bonus" with a level and an amount,
  // or "shop" with a kind, its unlock level, its bought value and then a list of prices of any
  // length.
  while (in >> word) {
    if (word == "bonus") {
      int level = 0;
      int32_t bonus = 0;
      ASSERT_TRUE(in >> level >> bonus);
      // The level is used as an index just below, so a number out of range must stop the test.
      ASSERT_GE(level, 1);
      ASSERT_LE(level, kLevels);
      EXPECT_EQ(bonus, gLevelStars[static_cast<std::size_t>(level - 1)].mNormal) << "level " << level;
      ++bonuses;
      continue;
    }
    ASSERT_EQ(word, "shop") << run.output;
    int kind = 0;
    uint16_t unlock = 0;
    int bought = 0;
    ASSERT_TRUE(in >> kind >> unlock >> bought);
    std::string rest;
    // The prices carry no count, so the end of the line marks the end of the list. Reading them
    // from the main stream would run on into the next record.
    std::getline(in, rest);
    std::istringstream prices(rest);
    CostInfo info;
    ASSERT_TRUE(costs.GetCost(static_cast<uint8_t>(kind), info)) << "kind " << kind;
    // Remembered for the loop at the end, which looks for kinds the tool left out. The opposite
    // case, a kind the game has no record of, has already failed above.
    kinds.insert(kind);
    EXPECT_EQ(unlock, info.mUnlockLevel) << "kind " << kind;
    EXPECT_EQ(bought, info.mBought) << "kind " << kind;
    std::vector<int32_t> listed;
    for (int32_t price = 0; prices >> price;) listed.push_back(price);
    std::vector<int32_t> game;
    for (const CostStep& step : info.mSteps) game.push_back(step.mShopPrice);
    // Compares length and order as well as the values, so a step too many or too few fails too.
    EXPECT_EQ(listed, game) << "kind " << kind;
  }
  EXPECT_EQ(bonuses, kLevels);
  // Every kind the map shop sells.
  for (const auto& [kind, info] : costs.GetCosts())
    EXPECT_TRUE(kinds.count(kind)) << "kind " << int(kind) << " is missing";
}

// Every level's field, hand-written or written from its row, holds the
// buildings, gardens and wells its row names, and a garden has a well.
TEST(CampaignTable, EveryLevelsFieldHoldsItsRowAndEveryGardenAWell) {
  const TestSupport::CommandRun run = RunCampaign("--check");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("67 levels"), std::string::npos) << run.output;
}

// A hand-written field that leaves out what its row names fails the build
// at the row, naming the source, and writes nothing.
TEST(CampaignTable, AHandWrittenFieldWithoutItsRowsWellFailsNamingItsSource) {
  TestSupport::TempDir hand;
  // Copies the hand-written sources so that the altered one is the only difference from the normal
  // run.
  for (const auto& entry : std::filesystem::directory_iterator(SourceRoot() / "media" / "levels"))
    if (entry.path().filename().string().rfind("lev", 0) == 0)
      hand.Write(entry.path().filename().string(), ReadText(entry.path()));
  const std::string source = ReadText(hand.Path() / "lev05.txt");
  const std::size_t well = source.find("WW");
  ASSERT_NE(well, std::string::npos);
  // Two characters replace two characters, so the lines of the field keep their length and the
  // loss of the well is all that the tool can object to.
  hand.Write("lev05.txt", source.substr(0, well) + ".." + source.substr(well + 2));
  // Only the line number is used and the changed text is dropped. The tool reads its own table in
  // this run.
  const int line = TableWith(5, 5, "1").second;  // the row's line; its wells stay 1
  ASSERT_GT(line, 0);
  const TestSupport::CommandRun run =
      RunCampaign("--write '" + (hand.Path() / "out").string() + "' --hand '" + hand.Path().string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  const std::string want = "campaign.txt:" + std::to_string(line) + ": column 'wells': lev05.txt's field has 0 wells, the row 1 well";
  EXPECT_NE(run.output.find(want), std::string::npos) << "want " << want << "\ngot " << run.output;
  EXPECT_FALSE(std::filesystem::exists(hand.Path() / "out" / "mapsettings.lua"));
}

TEST(CampaignTable, AHandWrittenLevelBringingTwoNewBuyerKindsFailsNamingItsSource) {
  TestSupport::TempDir hand;
  // Differs from the accepted source of the earlier test in its second buyer: 3 and 4 are both new
  // at level 3, where 3 and 2 were not.
  hand.Write("lev03.txt", "buyers 3 4 1 3 2 1 3 2 1\n");
  const TestSupport::CommandRun run = RunCampaign("--list --hand '" + hand.Path().string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("column 'buyers': lev03.txt's buyers 3 and 4 come for the first time on one level"),
            std::string::npos)
      << run.output;
}

// One cell of the campaign table to spoil. The column counts from 0 with the level number as
// column 0, and the message is what follows "column " in the tool's output.
struct BrokenRow {
  const char* name;
  int level;
  int column;
  const char* value;
  const char* message;
};

class CampaignBrokenRow : public testing::TestWithParam<BrokenRow> {};

TEST_P(CampaignBrokenRow, FailsNamingTheLineAndTheColumn) {
  const BrokenRow& c = GetParam();
  const auto [text, line] = TableWith(c.level, c.column, c.value);
  ASSERT_GT(line, 0);
  TestSupport::TempDir folder;
  // The file keeps the name campaign.txt because the expected message begins with it.
  const std::filesystem::path table = folder.Write("campaign.txt", text);
  const TestSupport::CommandRun run =
      RunCampaign("--write '" + (folder.Path() / "out").string() + "' --table '" + table.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  const std::string want = "campaign.txt:" + std::to_string(line) + ": column " + c.message;
  // Searches within the output because the tool prints the table's folder in front of the file
  // name.
  EXPECT_NE(run.output.find(want), std::string::npos) << "want " << want << "\ngot " << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out" / "mapsettings.lua"));
}

// The last two rows show the ledger rule in numbers: 30 earned against 80 asked by level 3, and 95
// earned against 260 asked by level 6. The lambda turns the name field into the test's name, so
// the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, CampaignBrokenRow,
    testing::Values(BrokenRow{"UnknownKind", 10, 3, "windmill:0*", "'buildings': unknown kind 'windmill'"},
                    BrokenRow{"FiveBuildings", 40, 3, "mill:0 mill:0 mill:0 mill:0 mill:0",
                              "'buildings': no room for another building in layout 'three'"},
                    BrokenRow{"SoldTooEarly", 10, 3, "bakery:0", "'buildings': 'bakery' is sold after level 30"},
                    BrokenRow{"ClimbOffItsColumn", 10, 6, "rope@7", "'climbs': 'rope@7': a climb stands in column"},
                    BrokenRow{"UnknownLayout", 10, 2, "tower", "'layout': unknown layout 'tower'"},
                    BrokenRow{"EightBuyers", 10, 10, "1 2 3 4 5 6 7 8", "'buyers': nine buyer codes, not 8"},
                    BrokenRow{"TwoNewBuyerKinds", 10, 10, "9 10 4 7 13 6 5 3 2",
                              "'buyers': buyers 9 and 10 come for the first time on one level; one a level"},
                    BrokenRow{"RopeBoardOverAGarden", 10, 6, "rope@12 teleport@4",
                              "'climbs': 'rope@12': the rope's price board stands over the garden beside it"},
                    BrokenRow{"GardenWithoutAWell", 10, 5, "0",
                              "'wells': a garden and no well: the gardener waters from a well"},
                    BrokenRow{"RopeBeforeItsPaid", 3, 15, "1:0",
                              "'shop': a player who won levels 1..2 with the normal cup has 30, not the 80 the "
                              "shop asks for by level 3"},
                    BrokenRow{"SecondStepBeforeItsPaid", 6, 15, "1:1",
                              "'shop': a player who won levels 1..5 with the normal cup has 95, not the 260 the "
                              "shop asks for by level 6"}),
    [](const auto& info) { return std::string(info.param.name); });


// A hand-written level and its row disagree in one column: the check fails
// at the row's line, naming the column and both values.
struct RowAgainstItsLevel {
  // The fields work as in BrokenRow: a column counted from 0, the text put into it, and the
  // message that follows "column ".
  const char* name;
  int level;
  int column;
  const char* value;
  const char* message;
};

class CampaignRowAgainstItsLevel : public testing::TestWithParam<RowAgainstItsLevel> {};

TEST_P(CampaignRowAgainstItsLevel, FailsNamingTheColumnAndBothValues) {
  const RowAgainstItsLevel& c = GetParam();
  const auto [text, line] = TableWith(c.level, c.column, c.value);
  ASSERT_GT(line, 0);
  TestSupport::TempDir folder;
  const std::filesystem::path table = folder.Write("rows.txt", text);
  const TestSupport::CommandRun run = RunCampaign("--check --table '" + table.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  // The whole output is compared, so the changed cell must cause exactly one complaint and nothing
  // else may be printed.
  EXPECT_EQ(run.output, table.string() + ":" + std::to_string(line) + ": column " + c.message + "\n");
}

// The tool prints climbs in its own order, so a row of "teleport@2 ladder@13" is reported as
// "ladder@13 teleport@2". For buyers the order counts: the same two codes starting with the other
// one are a difference.
INSTANTIATE_TEST_SUITE_P(
    Columns, CampaignRowAgainstItsLevel,
    testing::Values(
        RowAgainstItsLevel{"Goal", 1, 8, "20:2000", "'goals': lev01.txt has 20:1200, the row 20:2000"},
        RowAgainstItsLevel{"ClimbColumns", 5, 6, "ladder@4 teleport@12",
                           "'climbs': lev05.txt's field has ladder@6 teleport@15, the row ladder@4 teleport@12"},
        RowAgainstItsLevel{"ClimbLeftOut", 7, 6, "ladder@3 ^ladder@1",
                           "'climbs': lev07.txt's field has ladder@3 teleport@12 ^ladder@1, "
                           "the row ladder@3 ^ladder@1"},
        RowAgainstItsLevel{"ClimbKind", 6, 6, "teleport@2 ladder@13",
                           "'climbs': lev06.txt's field has ropeladder@13 teleport@2, the row ladder@13 teleport@2"},
        RowAgainstItsLevel{"LedgesClimb", 9, 6, "rope@4",
                           "'climbs': lev09.txt's field has rope@4 rope@8,12, the row rope@4"},
        RowAgainstItsLevel{"Thief", 9, 7, "0:40@g14", "'thieves': lev09.txt has 0:30@g14, the row 0:40@g14"},
        RowAgainstItsLevel{"ThiefsFloor", 5, 7, "0:20@g1 0:50@g5",
                           "'thieves': lev05.txt has 0:20@g1 0:50@m5, the row 0:20@g1 0:50@g5"},
        RowAgainstItsLevel{"Offer", 1, 9, "5", "'offer': lev01.txt has 1 2 3 5, the row 5"},
        RowAgainstItsLevel{"BuyersOrder", 2, 10, "1 2 1 2 1 2 1 2 1",
                           "'buyers': lev02.txt has 2 1 2 1 2 1 2 1 2, the row 1 2 1 2 1 2 1 2 1"},
        RowAgainstItsLevel{"Money", 6, 11, "500", "'money': lev06.txt has 5000, the row 500"},
        RowAgainstItsLevel{"GoldCup", 5, 12, "6:30", "'gold': lev05.txt has 6:00, the row 6:30"},
        RowAgainstItsLevel{"Background", 6, 1, "1", "'bg': lev06.txt has 2, the row 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table or source the tool cannot use is refused in one line that names
// the file as it was given and what is wrong with it, with status 1, and
// nothing is written; the bounds are the level compiler's.
struct HostileInput {
  const char* name;
  const char* command;  // "--check" or "--write"
  int level;            // the row changed, 0 for the whole file below
  int column;
  // A std::string and not a char pointer, because one of the inputs holds a zero byte in the
  // middle.
  std::string value;    // the cell's text, or the whole file's bytes
  std::string message;  // after "<file>:<row's line>: " ("%" for no line)
};

class CampaignHostileInput : public testing::TestWithParam<HostileInput> {};

TEST_P(CampaignHostileInput, IsRefusedInOneLineNamingTheFile) {
  const HostileInput& c = GetParam();
  TestSupport::TempDir folder;
  // Stays 0 when the whole file is replaced. Those cases give their own position in the message,
  // so the number is not used.
  int line = 0;
  std::string text = c.value;
  if (c.level > 0) std::tie(text, line) = TableWith(c.level, c.column, c.value);
  const std::filesystem::path table = folder.Write("hostile.tbl", text);
  const std::filesystem::path out = folder.Path() / "out";
  // Writing takes a folder argument and checking takes none.
  const std::string written = c.command == std::string("--write") ? " '" + out.string() + "'" : "";
  const TestSupport::CommandRun run =
      RunCampaign(std::string(c.command) + written + " --table '" + table.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  const std::string& message = c.message;
  // A message that starts with "%" is put straight after the path, so "%:1: not UTF-8 text"
  // expects "<path>:1: not UTF-8 text". Other messages get the changed row's line in between.
  const std::string where = message[0] == '%' ? message.substr(1) : ":" + std::to_string(line) + ": " + message;
  const std::string want = table.string() + where + "\n";
  EXPECT_EQ(run.output, want);
  // Looks for the folder itself and not for a file in it, so the tool must refuse the input before
  // it creates anything.
  EXPECT_FALSE(std::filesystem::exists(out));
}

// Builds 256 codes separated by spaces, one more than a level can offer.
const std::string kTooManyOffered = [] {
  std::string codes;
  for (int k = 0; k < 256; ++k) codes += k ? " 1" : "1";
  return codes;
}();

// The binary case gives its length, 12, because a literal without one would end at its zero byte.
// The numeric cases sit just past a limit, such as 2147483648 and 256:00, or far beyond it, such
// as a level number of 5000 digits.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CampaignHostileInput,
    testing::Values(
        HostileInput{"BinaryBytes", "--check", 0, 0, std::string("\x89PNG\r\n\x1a\n\0\xff\xfe\x80", 12),
                     "%:1: not UTF-8 text"},
        HostileInput{"GoalPastTheCompilers", "--check", 10, 8, "20:100000000000000000000000",
                     "column 'goals': '20:100000000000000000000000' is code:amount, code 1..20, amount 1..2147483647"},
        HostileInput{"GoalPastTheCompilersWritten", "--write", 10, 8, "20:2147483648",
                     "column 'goals': '20:2147483648' is code:amount, code 1..20, amount 1..2147483647"},
        HostileInput{"GoldPastAByte", "--check", 10, 12, "256:00",
                     "column 'gold': '256:00' is not minutes:seconds, at most 255:59"},
        HostileInput{"ThiefPastAByte", "--write", 10, 7, "300:00@g14",
                     "column 'thieves': '300:00' is not minutes:seconds, at most 255:59"},
        HostileInput{"MoneyInOtherDigits", "--check", 10, 11, "\xc2\xb2",
                     "column 'money': '\xc2\xb2' is not a number 0..2147483647"},
        HostileInput{"LevelOfFiveThousandDigits", "--check", 10, 0, std::string(5000, '9'),
                     "column 'level': '" + std::string(5000, '9') + "' is not a level 1..67"},
        HostileInput{"TooManyOfferedGoods", "--write", 10, 9, kTooManyOffered,
                     "column 'offer': 256 goods, more than the 255 a level offers"},
        HostileInput{"PlotAtNoColumn", "--check", 4, 3, "juicer:sale@\xd9\xa5",
                     "column 'buildings': 'juicer:sale@\xd9\xa5': '@' names a column 0..15"},
        HostileInput{"ShopStepInOtherDigits", "--check", 10, 15, "1:\xc2\xb2",
                     "column 'shop': '1:\xc2\xb2' is kind:step"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table that is no file, and a hand-written source that is no text.
TEST(CampaignTable, AMissingTableOrABinarySourceIsRefusedInOneLine) {
  TestSupport::TempDir folder;
  // The first path does not exist and the second is a folder. Both must be refused in the same
  // form.
  for (const std::filesystem::path& table : {folder.Path() / "none.txt", folder.Path()}) {
    const TestSupport::CommandRun run = RunCampaign("--check --table '" + table.string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    // Only the start of the line is compared, and the reason after it is left open. The count of
    // line ends then makes sure that nothing more is printed.
    EXPECT_EQ(run.output.rfind(table.string() + ": cannot be read: ", 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
  const std::filesystem::path source = folder.Write("hand/lev03.txt", std::string("buyers 3\n\xff\xfe", 11));
  const TestSupport::CommandRun run = RunCampaign("--list --hand '" + (folder.Path() / "hand").string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(run.output, source.string() + ":2: not UTF-8 text\n");
}

// What the tool passes the level compiler takes, and what it refuses the
// compiler refuses too: the last value within each bound and the first
// past it, in a written level's header.
struct Bound {
  // The row is always that of level 10. The last two fields are whole lines of the level source,
  // without their line ends.
  const char* name;
  int column;
  const char* within;
  const char* past;
  const char* line;      // the header line the row gives within the bound
  const char* pastLine;  // and past it
};

class CampaignBound : public testing::TestWithParam<Bound> {};

// The value within the bound goes the whole way: the tool accepts the table, writes the source,
// and the compiler accepts that. The tool refuses to write the value past the bound, so it is put
// into the written source by hand to see that the compiler refuses it as well.
TEST_P(CampaignBound, IsTheLevelCompilers) {
  const Bound& c = GetParam();
  TestSupport::TempDir folder;
  const std::filesystem::path within = folder.Write("within.txt", TableWith(10, c.column, c.within).first);
  const std::filesystem::path past = folder.Write("past.txt", TableWith(10, c.column, c.past).first);
  const std::filesystem::path source = folder.Path() / "lev10.txt";
  ASSERT_EQ(RunCampaign("--check --table '" + within.string() + "'").status, 0);
  const TestSupport::CommandRun written =
      RunCampaign("--level 10 '" + source.string() + "' --table '" + within.string() + "'");
  ASSERT_EQ(written.status, 0) << written.output;
  const auto compile = [&](const std::filesystem::path& path) {
    return TestSupport::RunCommand(std::string("'") + LEVELC_BINARY + "' '" + path.string() + "' '" +
                                   (folder.Path() / "lev10.lev").string() + "' 2>&1");
  };
  const TestSupport::CommandRun compiled = compile(source);
  EXPECT_EQ(compiled.status, 0) << compiled.output;

  EXPECT_EQ(RunCampaign("--check --table '" + past.string() + "'").status, 1);
  std::string text = ReadText(source);
  // The line ends on both sides make this match a whole line, so a longer number that begins the
  // same way is not taken for it. The position found is that of the line end before it, hence at +
  // 1 in the replacement.
  const std::size_t at = text.find(std::string("\n") + c.line + "\n");
  ASSERT_NE(at, std::string::npos) << c.line;
  text.replace(at + 1, std::string(c.line).size(), c.pastLine);
  const TestSupport::CommandRun refused = compile(folder.Write("lev10past.txt", text));
  EXPECT_EQ(refused.status, 1) << refused.output;
}

// In each pair the second value is the very next one: 2147483647 and 2147483648, or 255:59 and
// 256:00. A limit that differs by one between the tool and the compiler is therefore noticed.
INSTANTIATE_TEST_SUITE_P(
    Header, CampaignBound,
    testing::Values(Bound{"GoalAmount", 8, "20:2147483647", "20:2147483648", "goal 20 2147483647",
                          "goal 20 2147483648"},
                    Bound{"Money", 11, "2147483647", "2147483648", "money 2147483647", "money 2147483648"},
                    Bound{"GoldMinutes", 12, "255:59", "256:00", "gold 255:59", "gold 256:00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

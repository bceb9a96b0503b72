// Thieves on the demo characters' field: the start clock, the cage, the
// places they rob, the bags they drop and the four records they save.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/render/TextureManager.h"
#include "engine/util/Random.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityThiefBush.h"
#include "game/entity/EntityWaterwell.h"
#include "game/game/LevelCodes.h"
#include "game/game/MoneyAnimation.h"
#include "game/pers/PersRunThief.h"
#include "game/pers/PersThiefManager.h"
#include "game/pers/ThiefBagList.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/SaveLoadManager.h"
#include "tests/fuzz/StreamLevel.h"
#include "tests/support/SteppingTimer.h"
#include "tests/game/pers/BuyerWorld.h"

namespace {

using BuyerTests::BuyerWorld;
using Bytes = std::vector<uint8_t>;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kUpper = PersTests::kUpper;
constexpr int kLower = PersTests::kLower;

// The demo field with thieves starting on the upper floor, columns 7 and 8.
LevelFile ThiefFile(std::vector<std::pair<uint8_t, uint8_t>> times) {
  // Each record gets the next column, so record 0 starts at column 7 and record 1 at column 8. The
  // expected waiting lists further down count on that order.
  LevelFile file = PersTests::File();
  int column = 7;
  for (const auto& [minute, second] : times)
    file.mThieves.push_back(LevelFile::Thief{minute, second, static_cast<uint8_t>(column++), kUpper});
  return file;
}

// Drives a built level by hand. Members are constructed in the order declared and destroyed in
// reverse, so the timer and input exist before the world and outlive it. Manager, Thief, Bags and
// Task all look into the current level, so a test has to call Build or open a level first, and
// references taken from them last no longer than that level.
class Thieves : public testing::Test {
 public:
  Level& Build(const LevelFile& file = ThiefFile({{0, 10}, {0, 20}})) {
    Level& level = mWorld.Build(file);
    mTimer.Update();
    // Both button states are cleared so that the new level starts with no press down and none just
    // let go.
    mInput.mLeftButton = 0;
    mInput.mPrevLeftButton = 0;
    return level;
  }
  PersThiefManager& Manager() { return *mWorld.Characters().mThiefManager; }
  PersRunThief& Thief(std::size_t k) { return *Manager().mThieves[k]; }
  // The list is looked up by name and cast, and the result is dereferenced at once, so this may be
  // called only on a level that holds one.
  ThiefBagList& Bags() { return *dynamic_cast<ThiefBagList*>(mWorld.mLevel->Find("ThiefBagList")); }
  LevelTaskInfo& Task() { return *mWorld.mLevel->mTaskInfo; }

  // Out of his bush, on his way: clickable.
  PersRunThief& OnTheField(std::size_t k, int column, int row) {
    PersRunThief& thief = Thief(k);
    // Activating comes first, then the cell, and the hidden flag is cleared last. This skips the
    // run out of the bush, during which a click is refused.
    thief.SetActive(true);
    thief.SetIJ(column, row);
    thief.mHidden = 0;
    return thief;
  }
  // One frame of the level with the HUD's clock call.
  void Step() {
    mWorld.mLevel->Update(kStep);
    // The clock is cut to whole seconds and then split: at 75.9 s the manager is told minute 1,
    // second 15.
    const auto seconds = static_cast<uint32_t>(Task().mTime);
    Manager().Update(seconds / 60, seconds % 60, kStep);
    // Copying the button state at the end of the frame makes a held press count as fresh for one
    // Step only.
    mInput.mPrevLeftButton = mInput.mLeftButton;
  }
  void Run(float seconds) {
    // Rounding matters because kStep is not exact in binary: 0.5 s must give 30 frames, where
    // plain truncation of a quotient just under 30 would give 29.
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds / kStep)); ++frame) Step();
  }
  // A fresh press at the point, as the level hands it out.
  void ClickAt(const Orvik::Vector2& point) {
    mInput.mMouseX = point.x;
    mInput.mMouseY = point.y;
    // A fresh press is a button down now that was up a frame ago, so both states are set. Call
    // Release afterwards, or the button stays down.
    mInput.mPrevLeftButton = 0;
    mInput.mLeftButton = 1;
  }
  void Release() {
    mInput.mLeftButton = 0;
    mInput.mPrevLeftButton = 0;
  }
  // A click straight on the thief.
  bool Click(PersRunThief& thief) {
    mInput.mPrevLeftButton = 0;
    mInput.mLeftButton = 1;
    // Hover is set by hand in place of a hit test, so the click reaches the thief wherever the
    // mouse is. No frame passes, so the cage does not drain between two such calls.
    thief.mHover = 1;
    const bool taken = thief.OnClick();
    Release();
    return taken;
  }
  // This changes the cost record alone. The cage level is expected to follow when a thief is next
  // activated, so buy before calling OnTheField.
  void BuyCage(uint16_t step) { mWorld.mCosts->GetCostPtr(TE_CAGE)->mBoughtStep = step; }

  TestSupport::SteppingTimer mTimer;
  Orvik::InputManager mInput;
  BuyerWorld mWorld;
};

// ---- the start clock ----

struct ClockCase {
  // One run of the manager's clock. The name becomes the test's name, so it may hold letters,
  // digits and underscores only and must be unique in the suite.
  std::string name;
  std::vector<std::pair<uint8_t, uint8_t>> records;
  double from;  // clock seconds
  double to;
  // An emptied list leaves nothing but the requeue to watch, which then falls 17 s after from: a
  // run beginning at 28 requeues at 45.
  bool emptied;    // the list starts empty, its timer at 0
  double catchAt;  // the first thief is caught then; < 0 never
  std::vector<int> starts;  // clock seconds of each start
  // What must still be in the list at the end, as column, row, minute and second, in list order.
  std::vector<PersThiefManager::ThiefStart> waiting;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class StartClock : public Thieves, public testing::WithParamInterface<ClockCase> {};

TEST_P(StartClock, StartsAndRequeues) {
  const ClockCase& c = GetParam();
  Build(ThiefFile(c.records));
  PersThiefManager& manager = Manager();
  if (c.emptied) manager.mStartShelfList.clear();
  std::vector<int> starts;
  // The loop below includes both ends, so a run from 0 to 8 s makes 481 calls.
  const auto frames = static_cast<int>(std::lround((c.to - c.from) * 60.0));
  for (int frame = 0; frame <= frames; ++frame) {
    const double t = c.from + frame / 60.0;
    // The half-frame window picks the one frame nearest catchAt, since times built from sixtieths
    // need not compare equal. Deactivating thief 0 frees him to be started again.
    if (c.catchAt >= 0 && std::abs(t - c.catchAt) < 0.5 / 60.0) Thief(0).SetActive(false);
    // A start shows as a change in the count across one call. One entry a call is enough because a
    // call starts at most one record, even with two due.
    const uint32_t before = manager.mStartedCount;
    const auto whole = static_cast<uint32_t>(t);
    manager.Update(whole / 60, whole % 60, kStep);
    if (manager.mStartedCount != before) starts.push_back(static_cast<int>(whole));
  }
  EXPECT_EQ(starts, c.starts);
  EXPECT_EQ(std::vector<PersThiefManager::ThiefStart>(manager.mStartShelfList.begin(), manager.mStartShelfList.end()),
            c.waiting);
}

// A record is due once the clock has passed its second, so 0:05 starts at 6. With the list empty
// for 17 s the level's records come back, each with its own time added to the clock: emptied at
// 21, refilled at 38, due at 48 and 58. At 49 the first is used up, and a thief comes out only if
// one is free, as after the catch at 30. From 18028 the requeue at 18045 gives 301:05; the minute
// wraps in its byte to 45, long past, so the start follows in that same second.
INSTANTIATE_TEST_SUITE_P(
    Thieves, StartClock,
    testing::Values(
        ClockCase{"FiveSecondsStartsAtSix", {{0, 5}}, 0, 8, false, -1, {6}, {}},
        ClockCase{"TwoRecordsThenTheRequeue", {{0, 10}, {0, 20}}, 0, 38.5, false, -1, {11, 21},
                  {{7, kUpper, 0, 48}, {8, kUpper, 0, 58}}},
        ClockCase{"ARequeuedRecordIsUsedUpWithEveryThiefOut", {{0, 10}, {0, 20}}, 0, 50, false, -1, {11, 21},
                  {{8, kUpper, 0, 58}}},
        ClockCase{"ACaughtThiefComesOutAgain", {{0, 10}, {0, 20}}, 0, 50, false, 30, {11, 21, 49},
                  {{8, kUpper, 0, 58}}},
        ClockCase{"SecondFiftyNineStartsAtTheMinute", {{0, 59}}, 55, 61, false, -1, {60}, {}},
        ClockCase{"TheRequeueCarriesTheSecond", {{0, 20}}, 28, 45.5, true, -1, {}, {{7, kUpper, 1, 5}}},
        ClockCase{"PastTheHourMinutesGoOn", {{0, 20}}, 3628, 3667, true, -1, {3666}, {}},
        ClockCase{"ARequeuedMinutePast255IsDueAtOnce", {{0, 20}}, 18028, 18045.5, true, -1, {18045}, {}}),
    [](const testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

TEST_F(Thieves, StartsFacingIntoTheFieldFromBushAndOneRecordACall) {
  Build();
  PersThiefManager& manager = Manager();
  // At 1:00 the records for 0:10 and 0:20 are both overdue, so the second start must wait for the
  // next call, not for its time.
  manager.Update(1, 0, kStep);
  // Both records are due: one a call.
  EXPECT_EQ(manager.mStartedCount, 1u);
  EXPECT_EQ(Thief(0).CurrentAnimation(), "firstrun");
  // Column 7 faces right and column 8 left, so the turning point lies between them. Right is the
  // mirrored picture, left the plain one.
  EXPECT_EQ(Thief(0).mDirection, Pers::kRight) << "column 7";
  EXPECT_EQ(Thief(0).mCurAnimated->mMirror, 1);
  EXPECT_EQ(Thief(0).mHidden, 1);
  manager.Update(1, 0, kStep);
  EXPECT_EQ(Thief(1).mDirection, Pers::kLeft) << "column 8";
  EXPECT_EQ(Thief(1).mCurAnimated->mMirror, 0);
  IJ cell = BuyerTests::CellOf(Thief(1));
  EXPECT_EQ(cell, (IJ{8, kUpper}));
  // Being started is not yet being in the bush: the check is false just after the start, true half
  // a second in, and false again once both have stopped being hidden.
  EXPECT_FALSE(manager.IsThiefInBush());
  // Out of the bush: hidden and unclickable until he walks.
  Run(0.5f);
  EXPECT_TRUE(manager.IsThiefInBush()) << Thief(0).CurrentAnimation() << " " << Thief(1).CurrentAnimation();
  // A click on a hidden thief must be refused as well as do nothing, so both the return value and
  // the untouched fill are checked.
  EXPECT_FALSE(Click(Thief(0)));
  EXPECT_FLOAT_EQ(Thief(0).mCage->mFill, 0.0f);
  EXPECT_TRUE(mWorld.Until([&] { return Thief(0).mHidden == 0 && Thief(1).mHidden == 0; }, 10.0f));
  EXPECT_FALSE(manager.IsThiefInBush());
}

// The developer key starts the next waiting record at once, and only with
// the developer keys on.
TEST_F(Thieves, KeyTStartsTheNextWaitingThiefWithDeveloperKeysOnly) {
  Build();
  PersThiefManager& manager = Manager();
  const auto pressT = [&] {
    // The key must be up in the previous frame and down in this one to count as pressed; 0x80 is
    // the bit that marks it down.
    mInput.mPrevKeys['T'] = 0;
    mInput.mKeys['T'] = 0x80;
    // The clock stands at 0:01, before either record is due, so a start here can come from the key
    // alone.
    manager.Update(0, 1, kStep);
    mInput.mKeys['T'] = 0;
  };
  // Cleared first so that a variable set in the runner's own shell cannot turn the keys on. The
  // switch has to be read afresh at each press, as it changes twice within this test.
  unsetenv("VERDALIA_DEBUG");
  pressT();
  EXPECT_EQ(manager.mStartedCount, 0u);
  setenv("VERDALIA_DEBUG", "1", 1);
  pressT();
  // The environment belongs to the whole process, so it is put back before the checks and later
  // tests do not inherit the developer keys.
  unsetenv("VERDALIA_DEBUG");
  EXPECT_EQ(manager.mStartedCount, 1u);
  EXPECT_EQ(Thief(0).CurrentAnimation(), "firstrun");
  // The key uses the record up just as the clock would: one of the two is left.
  EXPECT_EQ(manager.mStartShelfList.size(), 1u);
}

// ---- the cage ----

TEST_F(Thieves, TheBoughtCageLevelPicksItsPicture) {
  Build();
  // The capacity is the fill at which the cage shuts. At 0.7 a click, and with no draining, 5
  // takes eight clicks, 4 takes six and 3 takes five.
  const uint16_t frames[] = {5, 4, 3};
  for (uint16_t step = 0; step < 3; ++step) {
    BuyCage(step);
    // Activating him again on each round is what makes the newly bought step take effect on his
    // cage.
    Thief(0).SetActive(true);
    EXPECT_EQ(gCageLevel, step);
    EXPECT_EQ(Thief(0).mCage->Capacity(), frames[step]);
  }
}

TEST_F(Thieves, QuickClicksCageHimASecondBetweenDrainsOne) {
  Build();
  AchievementSystem achievements;
  achievements.Load();
  // Bought before the thief is put on the field, so that his cage has the capacity of 3 the sums
  // below need.
  BuyCage(2);
  PersRunThief& thief = OnTheField(0, 9, kLower);
  for (int click = 1; click <= 4; ++click) ASSERT_TRUE(Click(thief));
  EXPECT_NEAR(thief.mCage->mFill, 2.8f, 1e-5f);
  EXPECT_TRUE(thief.mIsActive) << "four clicks fill 2.8 of 3";
  ASSERT_TRUE(Click(thief));
  EXPECT_FALSE(thief.mIsActive) << "the fifth fills 3.5";
  EXPECT_EQ(thief.mHidden, 1);
  EXPECT_FLOAT_EQ(thief.mCage->mFill, 0.0f);
  // The catch leaves one bag, 30 to the left of his position. The position can still be read
  // because going inactive does not move him.
  ASSERT_EQ(Bags().mBags.size(), 1u);
  EXPECT_FLOAT_EQ(Bags().mBags.front().x, thief.mPos.x - 30.0f);
  ASSERT_NE(achievements.GetAchievement(2), nullptr);
  EXPECT_EQ(achievements.GetAchievement(2)->mProgress, 1u) << "a thief caught";

  // With a second between clicks the cage never fills.
  PersRunThief& slow = OnTheField(1, 10, kLower);
  // The cage drains by 1 a second and stops at zero, so each 0.7 is gone before the next click and
  // eight spaced clicks add up to nothing.
  for (int click = 0; click < 8; ++click) {
    ASSERT_TRUE(Click(slow));
    EXPECT_NEAR(slow.mCage->mFill, 0.7f, 1e-4f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(slow.mCage->mFill, 0.0f);
  }
  EXPECT_TRUE(slow.mIsActive);
  ASSERT_TRUE(Click(slow));
  Run(0.5f);
  // Half a second drains 0.5 of the 0.7. The tolerance of 0.02 is a little over one frame's drain
  // of 1/60.
  EXPECT_NEAR(slow.mCage->mFill, 0.2f, 0.02f);
}

TEST_F(Thieves, AStealingThiefClickedStandsAndTakesNothing) {
  Build();
  mWorld.Stock({BuyerTests::kTomato, BuyerTests::kCarrot});
  EntityShop& shop = mWorld.Shop();
  TargetCell cell;
  // The code asked for is 50 plus the side: 51 and 52 are the shop's two shelves, 50 a place with
  // a single side.
  ASSERT_TRUE(shop.GetTargetCell(&cell, 51));
  PersRunThief& thief = OnTheField(0, cell.i, cell.j);
  thief.mTarget = cell;
  thief.mSide = 1;
  // The theft is put in mid-course by hand. Goods are taken when this animation ends, so a click
  // that breaks it off must leave the shelf as it was.
  thief.SetAnimation("stealing", Pers::kKeepDirection);
  const bool before = shop.NothingToSteal(1, cell.i, cell.j);
  ASSERT_TRUE(Click(thief));
  EXPECT_EQ(thief.CurrentAnimation(), "stand");
  EXPECT_EQ(shop.NothingToSteal(1, cell.i, cell.j), before);
  EXPECT_NEAR(thief.mCage->mFill, 0.7f, 1e-5f);
  EXPECT_TRUE(thief.mIsActive);
}

// ---- places to rob ----

TEST_F(Thieves, TheShopIsTwoPlacesOneAShelfEach) {
  Build();
  EntityShop& shop = mWorld.Shop();
  PersThiefManager& manager = Manager();
  PersRunThief& thief = OnTheField(0, 12, kLower);
  for (uint8_t side : {1, 2}) {
    manager.mTargets.clear();
    manager.mTargets.push_back({&shop, side});
    // An empty pool makes ChooseTarget refill it from the targets. Left over from the last round,
    // it could still offer the other shelf.
    manager.mTargetPool.clear();
    thief.ChooseTarget();
    TargetCell expected;
    ASSERT_TRUE(shop.GetTargetCell(&expected, static_cast<uint8_t>(50 + side)));
    EXPECT_EQ(thief.mSide, side);
    EXPECT_EQ(thief.mTarget.entity, &shop);
    ASSERT_FALSE(thief.mPath.empty());
    // The path's last cell must be the very cell the shop names for that side, which ties the
    // chosen side to where he walks.
    EXPECT_EQ(thief.mPath.back(), (IJ{expected.i, expected.j}));
    EXPECT_EQ(manager.mTargetPool.size(), 1u) << "the pool is a copy of the targets";
  }
}

TEST_F(Thieves, ABushGivesNothingAndHeWalksOn) {
  Build();
  Entity* bush = mWorld.mLevel->mEntityManager->GetByKind(TE_THIEF_BUSH);
  ASSERT_NE(bush, nullptr);
  EXPECT_EQ(bush->mTypeCode, TE_THIEF_BUSH);
  EXPECT_FALSE(bush->Update(kStep));
  PersRunThief& thief = OnTheField(0, bush->mCol, bush->mRow);
  thief.mTarget = TargetCell{bush->mCol, bush->mRow, bush};
  // This is the call made on arrival, used directly to skip the walk. Both stealing animations are
  // ruled out below: the upright one and the one bent to a bed.
  thief.EndPathAnimation(bush->mCol, bush->mRow);
  EXPECT_NE(thief.CurrentAnimation(), "stealing");
  EXPECT_NE(thief.CurrentAnimation(), "stealing1");
}

TEST_F(Thieves, AnotherThiefOnThePlaceSendsHimOnACaughtOneDoesNot) {
  Build();
  Entity& house = *mWorld.mLevel->GetStorehouse();
  // With something in the storehouse, the refusal below can be put down to the other thief and not
  // to an empty place.
  ASSERT_TRUE(dynamic_cast<EntityStorehouse&>(house).mCells.PutItem(BuyerTests::kTomato));
  TargetCell cell;
  ASSERT_TRUE(house.GetTargetCell(&cell, 50));
  PersRunThief& first = OnTheField(0, cell.i, cell.j);
  first.SetAnimation("stand", Pers::kKeepDirection);
  PersRunThief& second = OnTheField(1, cell.i, cell.j);
  second.mTarget = cell;
  second.mSide = 0;
  EXPECT_FALSE(Manager().CanSteal(second));
  // Turned away, he picks somewhere else to go, which overwrites his target, side and path. That
  // is why all three are set again before the second try.
  second.EndPathAnimation(cell.i, cell.j);
  EXPECT_NE(second.CurrentAnimation(), "stealing") << "the place is taken";
  // Caught, the first is off the field where he stood.
  first.SetActive(false);
  second.SetIJ(cell.i, cell.j);
  second.mPath.clear();
  second.mTarget = cell;
  second.mSide = 0;
  EXPECT_TRUE(Manager().CanSteal(second));
  second.EndPathAnimation(cell.i, cell.j);
  EXPECT_EQ(second.CurrentAnimation(), "stealing");
}

TEST_F(Thieves, TheStealingsEndTakesFromThePlace) {
  Build();
  auto& house = *mWorld.mLevel->GetStorehouse();
  ASSERT_TRUE(house.mCells.PutItem(BuyerTests::kTomato));
  TargetCell cell;
  ASSERT_TRUE(house.GetTargetCell(&cell, 50));
  PersRunThief& thief = OnTheField(0, cell.i, cell.j);
  thief.mTarget = cell;
  thief.EndPathAnimation(cell.i, cell.j);
  ASSERT_EQ(thief.CurrentAnimation(), "stealing");
  // Stepping until the animation changes lets the theft finish by itself. The 5 s limit makes one
  // that does not end fail the test and not hang it.
  ASSERT_TRUE(mWorld.Until([&] { return thief.CurrentAnimation() != "stealing"; }, 5.0f));
  EXPECT_TRUE(house.NothingToSteal(0, cell.i, cell.j)) << "the tomato is gone";

  // Each shelf of the shop loses its own goods.
  mWorld.Stock({BuyerTests::kTomato});
  EntityShop& shop = mWorld.Shop();
  // The test does not assume which shelf the tomato went to. It asks, and robs the side that has
  // goods.
  const bool leftEmpty = shop.NothingToSteal(1, 0, 0);
  const uint8_t side = leftEmpty ? 2 : 1;
  ASSERT_FALSE(shop.NothingToSteal(side, 0, 0));
  ASSERT_TRUE(shop.GetTargetCell(&cell, static_cast<uint8_t>(50 + side)));
  // After the first theft he has set off elsewhere, so his cell, path, target and side are all
  // laid again.
  thief.SetIJ(cell.i, cell.j);
  thief.mPath.clear();
  thief.mTarget = cell;
  thief.mSide = side;
  thief.EndPathAnimation(cell.i, cell.j);
  ASSERT_EQ(thief.CurrentAnimation(), "stealing");
  ASSERT_TRUE(mWorld.Until([&] { return thief.CurrentAnimation() != "stealing"; }, 5.0f));
  EXPECT_TRUE(shop.NothingToSteal(side, 0, 0));
}

TEST_F(Thieves, ABedLosesItsCropAndAWellItsOrder) {
  LevelFile file = ThiefFile({{0, 10}, {0, 20}});
  PersTests::Put(file.mObjects, 10, kUpper, TE_GARDEN);
  PersTests::Put(file.mObjects, 11, kUpper, TE_GARDEN);
  PersTests::Put(file.mObjects, 13, kUpper, TE_WATERWELL);
  Build(file);
  auto& garden = dynamic_cast<EntityGarden&>(*mWorld.mLevel->mEntityManager->GetByKind(TE_GARDEN));
  auto& well = dynamic_cast<EntityWaterwell&>(*mWorld.mLevel->mEntityManager->GetByKind(TE_WATERWELL));
  PersRunThief& thief = OnTheField(0, 12, kUpper);
  // Sets the thief down at a place as if he had just walked there. An ASSERT needs a function
  // returning void and leaves only the lambda, so the animation check after each call is what
  // stops the test.
  const auto robAt = [&](Entity& place) {
    TargetCell cell;
    ASSERT_TRUE(place.GetTargetCell(&cell, 50));
    thief.SetIJ(cell.i, cell.j);
    thief.mPath.clear();
    thief.mTarget = cell;
    thief.mSide = 0;
    thief.EndPathAnimation(cell.i, cell.j);
  };

  // A thief goes for a bed with something on it.
  Plant* bed = &garden.Bed(1);
  // Planted before the garden is asked for a cell, because the answer expected is the bed that has
  // something on it.
  bed->SetType(Plant::kCarrot);
  TargetCell cell;
  ASSERT_TRUE(garden.GetTargetCell(&cell, 50));
  EXPECT_EQ((IJ{cell.i, cell.j}), (IJ{bed->mCol, bed->mRow}));
  robAt(garden);
  ASSERT_EQ(thief.CurrentAnimation(), "stealing1") << "bent to a bed";
  ASSERT_TRUE(mWorld.Until([&] { return thief.CurrentAnimation() != "stealing1"; }, 5.0f));
  EXPECT_EQ(bed->Kind(), Plant::kNone);

  const std::size_t orders = well.mOrders.size();
  // There must be an order to lose, or the comparison after the theft could not hold.
  ASSERT_GT(orders, 0u);
  robAt(well);
  ASSERT_EQ(thief.CurrentAnimation(), "stealing");
  ASSERT_TRUE(mWorld.Until([&] { return thief.CurrentAnimation() != "stealing"; }, 5.0f));
  EXPECT_LT(well.mOrders.size(), orders);
}

// ---- bags ----

TEST_F(Thieves, ABagJumpsFallsLandsOnTheFloorUnderItsFoot) {
  Build();
  PersRunThief& thief = OnTheField(0, 7, kUpper);
  ThiefBagList& bags = Bags();
  bags.AddBag(thief.mPos);
  // A copy, not a reference: the bag moves in place, and the height it started from is needed at
  // the end.
  const ThiefBagList::Bag start = bags.mBags.front();
  EXPECT_FLOAT_EQ(start.speed, -420.0f);
  int frames = 0;
  float highest = start.y;
  // y grows downwards, so the highest point is the smallest y. The limit of 600 frames, 10 s, ends
  // the loop if the bag does not land.
  while (!bags.mBags.front().Lying() && frames < 600) {
    Step();
    highest = std::min(highest, bags.mBags.front().y);
    ++frames;
  }
  const ThiefBagList::Bag& bag = bags.mBags.front();
  // Row 11's floor has its top edge at 11 * 24 + 40 = 304, and the bag's foot is 46 below its y,
  // so it must come to rest at 258.
  ASSERT_TRUE(bag.Lying());
  // Its foot on the top edge of the thief's floor, in the column of x.
  EXPECT_FLOAT_EQ(bag.y, kUpper * 24 + 40 - 46.0f);
  // A start at 420 upwards that climbs 98 means a pull of 420 * 420 / (2 * 98) = 900 a second
  // squared, so the top is reached after 420 / 900 = 0.47 s.
  EXPECT_NEAR(start.y - highest, 98.0f, 4.0f);
  EXPECT_NEAR(frames * kStep, 0.47f + 0.45f, 0.15f);

  // It opens in 0.6 s, lies 5 s and goes.
  int lying = 0;
  while (!bags.mBags.empty() && lying < 1000) {
    Step();
    ++lying;
  }
  // The sum is 0.6 s of opening and 5 s of lying. The tolerance of two and a half frames allows
  // for the frame on which each stage ends.
  EXPECT_NEAR(lying * kStep, 5.6f, 2.5f * kStep);
}

TEST_F(Thieves, ABagWithNoFloorBelowIsGoneUnderTheField) {
  Build();
  // At x = -100 the bag is left of column 0, where there is no floor to catch it, so it must be
  // dropped from the list instead of falling on for good.
  Bags().AddBag(Orvik::Vector2(-100.0f, 300.0f));
  Run(3.0f);
  EXPECT_TRUE(Bags().mBags.empty());
}

TEST_F(Thieves, ClicksPayFallingBagsMoreThanLyingOnesAndRisingOnesNothing) {
  Build();
  AchievementSystem achievements;
  achievements.Load();
  ASSERT_NE(achievements.GetAchievement(11), nullptr);
  ThiefBagList& bags = Bags();
  MoneyAnimation& coins = *mWorld.mLevel->mMoneyAnimation;
  // Columns are 64 wide, so this x lies in column 9, above the floor on row 19.
  bags.AddBag(Orvik::Vector2(9 * 64 + 35, 470.0f));
  const int32_t money = Task().mMoney;
  // Worked out anew for each use because the bag moves between frames. The list must not be empty.
  const auto centre = [&] {
    const ThiefBagList::Bag& bag = bags.mBags.front();
    return Orvik::Vector2(bag.x + 30.0f, bag.y + 40.0f);
  };
  // Rising: no hover, no pay; the click goes on to whatever is behind.
  Step();
  // HitTest marks the bag under the mouse as hovered and OnClick pays for the marked one, so they
  // go in that order. Both return false even when a bag is taken, so the result is read from the
  // list and the money.
  ClickAt(centre());
  EXPECT_FALSE(bags.HitTest(centre()));
  EXPECT_EQ(bags.mBags.front().hovered, 0);
  EXPECT_FALSE(bags.OnClick());
  // The button is still down here, so the level passes the same press through its own handling,
  // and that must not take the bag either.
  Step();
  Release();
  EXPECT_EQ(bags.mBags.size(), 1u);
  EXPECT_EQ(Task().mMoney, money);
  // Falling: 75, "50" at once and "+25" 0.2 s later.
  ASSERT_TRUE(mWorld.Until([&] { return !bags.mBags.empty() && bags.mBags.front().speed > 0.0f; }, 2.0f))
      << "BAGS " << bags.mBags.size() << " " << (bags.mBags.empty() ? 0.0f : bags.mBags.front().speed);
  // Emptied so that the count below covers the coins of this one click.
  coins.mCoins.clear();
  // Copied because the click removes the bag from the list, while the coins' places are measured
  // from where it was.
  const ThiefBagList::Bag falling = bags.mBags.front();
  ClickAt(centre());
  EXPECT_FALSE(bags.HitTest(centre()));
  EXPECT_EQ(bags.mBags.front().hovered, 1);
  EXPECT_FALSE(bags.OnClick());
  Release();
  EXPECT_TRUE(bags.mBags.empty());
  // 50 for the bag and 25 for catching it in the air. A lying bag later adds 50, which makes 125
  // in all.
  EXPECT_EQ(Task().mMoney, money + 75);
  ASSERT_EQ(coins.mCoins.size(), 2u);
  const MoneyAnimation::Coin& fifty = coins.mCoins.front();
  const MoneyAnimation::Coin& bonus = coins.mCoins.back();
  EXPECT_EQ(fifty.text, "50");
  EXPECT_FLOAT_EQ(fifty.t, 0.0f);
  EXPECT_FLOAT_EQ(fifty.x, falling.x);
  EXPECT_FLOAT_EQ(fifty.y, falling.y + 35.0f);
  EXPECT_EQ(bonus.text, "+25");
  EXPECT_FLOAT_EQ(bonus.t, -0.2f);
  EXPECT_FLOAT_EQ(bonus.x, falling.x - 5.0f);
  EXPECT_FLOAT_EQ(bonus.colour.g, 0.796f);
  EXPECT_EQ(achievements.GetAchievement(11)->mProgress, 1u) << "a bag caught in the air";

  // Lying: 50 and "50" only.
  bags.AddBag(Orvik::Vector2(9 * 64 + 35, 470.0f));
  ASSERT_TRUE(mWorld.Until([&] { return bags.mBags.front().Lying(); }, 3.0f));
  coins.mCoins.clear();
  ClickAt(centre());
  bags.HitTest(centre());
  bags.OnClick();
  Release();
  EXPECT_EQ(Task().mMoney, money + 125);
  ASSERT_EQ(coins.mCoins.size(), 1u);
  EXPECT_EQ(coins.mCoins.front().text, "50");
  // Still 1: a bag picked up from the floor pays but does not count as caught in the air.
  EXPECT_EQ(achievements.GetAchievement(11)->mProgress, 1u);
}

TEST_F(Thieves, ARisingBagLetsTheClickSelectTheObjectBehind) {
  Build();
  Entity& house = *mWorld.mLevel->GetStorehouse();
  const Orvik::Vector2 point((house.mRect.left + house.mRect.right) / 2, (house.mRect.top + house.mRect.bottom) / 2);
  // The first click, with no bag about, finds out what the level selects at this point. The
  // second, with a bag just thrown there, must select the same thing.
  ClickAt(point);
  Step();
  Release();
  Clickable* behind = mWorld.mLevel->mSelected;
  ASSERT_NE(behind, nullptr);
  // The selection is cleared and a frame passes with the button up, so that the second click has
  // to make the selection itself.
  mWorld.mLevel->SetSelected(nullptr);
  Step();
  Bags().AddBag(point);
  ClickAt(point);
  Step();
  Release();
  EXPECT_EQ(mWorld.mLevel->mSelected, behind);
  EXPECT_EQ(Bags().mBags.size(), 1u);
}

// ---- records ----

Bytes SaveOf(SaveLoadObject& object) {
  Orvik::BinaryWriter writer;
  object.Save(writer);
  return writer.TakeBytes();
}

// True only if the reader met no error and the record used every byte, so a load that stops short
// fails as well.
bool LoadInto(SaveLoadObject& object, const Bytes& bytes) {
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  object.Load(reader);
  return reader.Ok() && reader.AtEnd();
}

TEST_F(Thieves, HandLaidManagerAndBagRecordsWriteBackByteForByte) {
  Build();
  Orvik::BinaryWriter manager;
  // The layout is the started count, the timer, the number of waiting records, then ten bytes for
  // each: column, row, minute and second. The record for column 8 is laid first to show that
  // loading keeps the saved order and not the level's.
  manager.WriteU32(3);
  manager.WriteF32(4.5f);
  manager.WriteU32(2);
  for (const auto& [column, minute, second] : {std::tuple{8, 1, 5}, std::tuple{7, 0, 58}}) {
    manager.WriteI32(column);
    manager.WriteI32(kUpper);
    manager.WriteU8(static_cast<uint8_t>(minute));
    manager.WriteU8(static_cast<uint8_t>(second));
  }
  const Bytes managerBytes = manager.TakeBytes();
  ASSERT_TRUE(LoadInto(Manager(), managerBytes));
  EXPECT_EQ(Manager().mStartedCount, 3u);
  EXPECT_EQ(Manager().mStartShelfList.front(), (PersThiefManager::ThiefStart{8, kUpper, 1, 5}));
  EXPECT_EQ(SaveOf(Manager()), managerBytes);

  Orvik::BinaryWriter bags;
  bags.WriteU32(2);
  const ThiefBagList::Bag laid[] = {{0, ThiefBagList::kLying, 100.0f, 200.0f, 12.0f, 2.5f},
                                    {1, 30.0f, 50.0f, 60.0f, 0.0f, 0.0f}};
  // A bag takes 21 bytes: one for hovered and five floats. With the leading count, two bags make 4
  // + 42 = 46.
  for (const ThiefBagList::Bag& bag : laid) {
    bags.WriteU8(bag.hovered);
    for (float value : {bag.speed, bag.x, bag.y, bag.frame, bag.lyingTime}) bags.WriteF32(value);
  }
  const Bytes bagBytes = bags.TakeBytes();
  EXPECT_EQ(bagBytes.size(), 4u + 2u * 21u);
  ASSERT_TRUE(LoadInto(Bags(), bagBytes));
  EXPECT_EQ(Bags().mBags.back(), laid[1]);
  EXPECT_EQ(SaveOf(Bags()), bagBytes);
}

TEST_F(Thieves, ThiefAndBushRecordsWriteBackByteForByte) {
  Build();
  mWorld.Stock({BuyerTests::kTomato});
  TargetCell cell;
  ASSERT_TRUE(mWorld.Shop().GetTargetCell(&cell, 52));
  PersRunThief& thief = OnTheField(0, cell.i, cell.j);
  thief.mTarget = cell;
  thief.mSide = 2;
  thief.mCage->mFill = 1.25f;
  // At the start of the animation: a record read back starts it again.
  thief.SetAnimation("stealing", Pers::kKeepDirection);
  const Bytes saved = SaveOf(thief);
  // The tail: hidden, side, fill.
  ASSERT_GE(saved.size(), 6u);
  EXPECT_EQ(saved[saved.size() - 6], 0);
  EXPECT_EQ(saved[saved.size() - 5], 2);
  // Deactivating him first changes his state, so the load has something real to restore and cannot
  // pass by leaving him alone.
  thief.SetActive(false);
  ASSERT_TRUE(LoadInto(thief, saved));
  EXPECT_EQ(thief.CurrentAnimation(), "stealing");
  EXPECT_EQ(SaveOf(thief), saved);

  Entity& bush = *mWorld.mLevel->mEntityManager->GetByKind(TE_THIEF_BUSH);
  const Bytes bushBytes = SaveOf(bush);
  EXPECT_EQ(bushBytes[1], TE_THIEF_BUSH);
  ASSERT_TRUE(LoadInto(bush, bushBytes));
  EXPECT_EQ(SaveOf(bush), bushBytes);
}

// One way to spoil a good record. The damage gets the fixture as well as the bytes because some
// cases build a new record from the live thief.
struct Corruption {
  std::string name;
  int object;  // 0 manager, 1 thief, 2 bush, 3 bags
  std::function<void(Thieves&, Bytes&)> damage;
};

void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

// memcpy writes at any offset, which is needed here: the bags' floats follow a single byte and are
// not aligned. The value goes in with the host's byte order.
void PutF32(Bytes& bytes, std::size_t at, float value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}
void PutU32(Bytes& bytes, std::size_t at, uint32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

class DamagedRecords : public Thieves, public testing::WithParamInterface<Corruption> {
 protected:
  // A thief on his way to the storehouse, a manager with one record
  // waiting, two bags, one lying.
  void SetUp() override {
    Build();
    // At 0:11 the first record starts and the one for 0:20 stays waiting. The frames run
    // afterwards use the level's own clock, which has not yet come near 0:20.
    Manager().Update(0, 11, kStep);
    Bags().AddBag(Orvik::Vector2(9 * 64 + 35, 470.0f));
    // Two seconds cover the jump, the fall and the 0.6 s of opening, so the first bag has begun
    // its lying time. The second gets 0.8 s in all and is still falling.
    Run(2.0f);
    Bags().AddBag(Orvik::Vector2(11 * 64 + 35, 470.0f));
    Run(0.6f);
    PersRunThief& thief = OnTheField(1, 12, kLower);
    TargetCell cell;
    ASSERT_TRUE(mWorld.mLevel->GetStorehouse()->GetTargetCell(&cell, 50));
    ASSERT_TRUE(thief.GoTo(cell, 0));
    // The cage drains at 1 a second, so about 0.3 is left when the record is made: neither empty
    // nor full.
    thief.mCage->mFill = 0.5f;
    Run(0.2f);
  }
  SaveLoadObject& Object(int k) {
    switch (k) {
      case 0: return Manager();
      case 1: return Thief(1);
      case 2: return *mWorld.mLevel->mEntityManager->GetByKind(TE_THIEF_BUSH);
      default: return Bags();
    }
  }
};

TEST_P(DamagedRecords, FailTheReaderAndChangeNothing) {
  const Corruption& c = GetParam();
  SaveLoadObject& object = Object(c.object);
  // Proves that the object's own record loads, so a refusal below comes from the damage alone.
  ASSERT_TRUE(LoadInto(object, SaveOf(object))) << "the undamaged record reads";
  // Read back, animations start again: that record is the one kept.
  const Bytes good = SaveOf(object);
  Bytes damaged = good;
  c.damage(*this, damaged);
  Orvik::BinaryReader reader(damaged.data(), damaged.size());
  object.Load(reader);
  EXPECT_FALSE(reader.Ok());
  // A refused record must leave no trace. The load has to check all of it before changing
  // anything, for even one early assignment would show up here.
  EXPECT_EQ(SaveOf(object), good);
}

// The thief's tail: hidden, side, fill at the end.
std::size_t Tail(const Bytes& b) { return b.size() - 6; }
// A bag's fields in the list record: hovered at 4 + 21 k, then the floats.
std::size_t BagField(int bag, int field) { return 4u + 21u * bag + (field == 0 ? 0 : 1 + 4 * (field - 1)); }
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Manager offsets: 4 is the timer, 8 the count, 12 the first record's column. Bag fields run from
// 0, hovered, through speed, x, y and frame to 5, lying time, so BagField(1, 4) = 4 + 21 + 1 + 12
// = 38, the second bag's frame. Values are picked just past a limit: a timer of 17.5 against the
// requeue at 17, a fill of 5.5 against a capacity of 5, 5.5 s of lying against 5.
INSTANTIATE_TEST_SUITE_P(
    Thieves, DamagedRecords,
    testing::Values(
        Corruption{"ManagerTimerNotANumber", 0, [](Thieves&, Bytes& b) { PutF32(b, 4, kNaN); }},
        Corruption{"ManagerTimerNegative", 0, [](Thieves&, Bytes& b) { PutF32(b, 4, -0.5f); }},
        Corruption{"ManagerTimerPastTheRequeue", 0, [](Thieves&, Bytes& b) { PutF32(b, 4, 17.5f); }},
        Corruption{"ManagerMoreRecordsThanTheLevel", 0,
                   [](Thieves&, Bytes& b) {
                     // Twenty more bytes are two more records, so all three can be read. The
                     // refusal must come from the level having only two thieves' records, not from
                     // running out of bytes.
                     PutU32(b, 8, 3);
                     b.insert(b.end(), 20, 0);
                   }},
        Corruption{"ManagerMoreRecordsThanBytes", 0, [](Thieves&, Bytes& b) { PutU32(b, 8, 2); }},
        Corruption{"ManagerCellNoStart", 0, [](Thieves&, Bytes& b) { PutU32(b, 12, 3); }},
        Corruption{"ThiefHiddenTwo", 1, [](Thieves&, Bytes& b) { b[Tail(b)] = 2; }},
        Corruption{"ThiefSideThree", 1, [](Thieves&, Bytes& b) { b[Tail(b) + 1] = 3; }},
        Corruption{"ThiefShelfSideAtTheStorehouse", 1, [](Thieves&, Bytes& b) { b[Tail(b) + 1] = 1; }},
        Corruption{"ThiefFillNotANumber", 1, [](Thieves&, Bytes& b) { PutF32(b, Tail(b) + 2, kNaN); }},
        Corruption{"ThiefFillNegative", 1, [](Thieves&, Bytes& b) { PutF32(b, Tail(b) + 2, -0.1f); }},
        Corruption{"ThiefFillPastTheCage", 1, [](Thieves&, Bytes& b) { PutF32(b, Tail(b) + 2, 5.5f); }},
        Corruption{"ThiefTargetNoPlaceToRob", 1,
                   [](Thieves& t, Bytes& b) {
                     // Changing the field in a record and writing it out again keeps the rest well
                     // formed, so the target's id is the one thing wrong: it names an entity that
                     // is no place to rob.
                     PersRunThief::Record r = t.Thief(1).MakeRecord();
                     r.mRun.mBase.mTargetId = t.mWorld.mLevel->mEntityManager->GetByKind(TE_BUYERS_ENTRY)->mId;
                     Orvik::BinaryWriter w;
                     r.ReadWrite(w);
                     b = w.TakeBytes();
                   }},
        Corruption{"ThiefOffTheFieldNotHidden", 1,
                   [](Thieves& t, Bytes& b) {
                     PersRunThief::Record r = t.Thief(1).MakeRecord();
                     // Inactive while the hidden flag still says 0. A thief off the field is
                     // hidden, so the two fields contradict each other.
                     r.mRun.mBase.mIsActive = 0;
                     Orvik::BinaryWriter w;
                     r.ReadWrite(w);
                     b = w.TakeBytes();
                   }},
        Corruption{"ThiefCut", 1, [](Thieves&, Bytes& b) { b.resize(b.size() - 2); }},
        Corruption{"BushOfAnotherType", 2, [](Thieves&, Bytes& b) { b[1] = 0; }},
        Corruption{"BagsMoreThanBytes", 3, [](Thieves&, Bytes& b) { PutU32(b, 0, 3); }},
        Corruption{"BagHoveredTwo", 3, [](Thieves&, Bytes& b) { b[BagField(0, 0)] = 2; }},
        Corruption{"BagSpeedNotANumber", 3, [](Thieves&, Bytes& b) { PutF32(b, BagField(1, 1), kNaN); }},
        Corruption{"BagSpeedBelowTheJump", 3, [](Thieves&, Bytes& b) { PutF32(b, BagField(1, 1), -500.0f); }},
        Corruption{"BagXFarOff", 3, [](Thieves&, Bytes& b) { PutF32(b, BagField(0, 2), 5000.0f); }},
        Corruption{"BagYNotANumber", 3, [](Thieves&, Bytes& b) { PutF32(b, BagField(0, 3), kNaN); }},
        Corruption{"BagFramePastTheOpening", 3, [](Thieves&, Bytes& b) { PutF32(b, BagField(0, 4), 13.0f); }},
        Corruption{"BagOpeningInTheAir", 3, [](Thieves&, Bytes& b) { PutF32(b, BagField(1, 4), 1.0f); }},
        Corruption{"BagLyingTooLong", 3, [](Thieves&, Bytes& b) { PutF32(b, BagField(0, 5), 5.5f); }},
        Corruption{"BagLyingBeforeItOpened", 3,
                   [](Thieves&, Bytes& b) {
                     // Each value is within its own range, but together they cannot occur: lying
                     // time begins after the opening has reached frame 12.
                     PutF32(b, BagField(0, 4), 5.0f);
                     PutF32(b, BagField(0, 5), 1.0f);
                   }}),
    [](const testing::TestParamInfo<Corruption>& info) { return info.param.name; });

// ---- pixels ----

class ThiefPixels : public testing::Test {
 protected:
  ThiefPixels() : mWorld(true) {}
  void SetUp() override {
    // Checked before anything else, so that a machine without a working GL context fails with its
    // own message and not on a wrong colour.
    ASSERT_TRUE(mWorld.Drawables().Gl().Ok()) << mWorld.Drawables().Gl().Error();
    mWorld.Build(ThiefFile({{0, 10}}));
    mBags = dynamic_cast<ThiefBagList*>(mWorld.mLevel->Find("ThiefBagList"));
    mBags->Load();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    // Opaque black lets a colour sum below 30 stand for nothing having been drawn at a point.
    mWorld.Drawables().Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
  }
  void Frame(const std::function<void()>& draw) {
    auto& render = mWorld.Drawables().Render();
    render.BeginFrame();
    render.BeginScene(mTarget);
    draw();
    render.EndScene();
  }
  TestSupport::Rgba At(float x, float y) {
    return mWorld.Drawables().Gl().PixelAt(mTarget, static_cast<int>(x), static_cast<int>(y));
  }

  PersTests::PersWorld mWorld;
  ThiefBagList* mBags = nullptr;
  Orvik::Texture* mTarget = nullptr;
};

// The full cage's lock over the thief, its top rail beside his head; an
// empty cage shows nothing there.
TEST_F(ThiefPixels, TheCageClosesRoundTheThief) {
  PersRunThief& thief = *mWorld.Characters().mThiefManager->mThieves[0];
  thief.SetActive(true);
  thief.SetIJ(8, PersTests::kLower);
  // Refreshes the animation for his new cell with no time passing, so he is drawn at a known
  // moment.
  thief.mCurAnimated->Update(0.0f, thief.mDirection);
  // The fill of 4.5 used below is nearly full only for this capacity; a smaller cage would already
  // have shut.
  ASSERT_EQ(thief.mCage->Capacity(), 5);
  // Sampling points are taken from the cage's top left corner, so they follow the thief if the
  // field's geometry changes. The lock, 50 across, is level with his root position.
  const Orvik::Vector2 corner = thief.RootPosition() - Orvik::Vector2(50.0f, 70.0f);
  Frame([&] { thief.Draw(); });
  const TestSupport::Rgba emptyRail = At(corner.x + 20, corner.y + 6);
  EXPECT_LT(emptyRail.r + emptyRail.g + emptyRail.b, 30) << "an empty cage is not drawn";
  thief.mCage->mFill = 4.5f;
  Frame([&] { thief.Draw(); });
  const TestSupport::Rgba lock = At(corner.x + 50, corner.y + 44);
  EXPECT_GT(lock.r, 170);
  EXPECT_GT(lock.g, 130);
  EXPECT_LT(lock.b, 100);
  const TestSupport::Rgba rail = At(corner.x + 20, corner.y + 6);
  EXPECT_NEAR(rail.r, 70, 25);
  EXPECT_NEAR(rail.b, 84, 25);
}

// A closed bag in the air is drawn whole; lying, it blinks out in its last
// two seconds.
TEST_F(ThiefPixels, TheBagIsDrawnAndBlinksBeforeItGoes) {
  // A positive speed means falling, and frame 0 is the closed bag.
  mBags->mBags = {ThiefBagList::Bag{0, 100.0f, 300.0f, 300.0f, 0.0f, 0.0f}};
  Frame([&] { mBags->Draw(); });
  const TestSupport::Rgba cloth = At(300 + 15, 300 + 38);
  EXPECT_NEAR(cloth.r, 176, 20);
  EXPECT_NEAR(cloth.g, 128, 20);
  EXPECT_NEAR(cloth.b, 70, 20);
  // Four seconds of five are within the blinking. The sine of 80 radians is about -0.99, so this
  // moment falls in the hidden half.
  mBags->mBags = {ThiefBagList::Bag{0, ThiefBagList::kLying, 300.0f, 300.0f, 12.0f, 4.0f}};
  Frame([&] { mBags->Draw(); });
  const TestSupport::Rgba gone = At(300 + 15, 300 + 38);
  EXPECT_LT(gone.r + gone.g + gone.b, 30) << "10 sin(80) is below zero: hidden";
  // At 2 s the blinking, which begins at 3 s, is still to come, so the same pixel must show cloth
  // again.
  mBags->mBags.front().lyingTime = 2.0f;
  Frame([&] { mBags->Draw(); });
  EXPECT_NEAR(At(300 + 15, 300 + 38).r, 176, 20);
}

// The demo level's thieves come out at 0:21 by the entry arrow and at 0:51
// on the upper floor.
TEST_F(Thieves, Lev05ThievesComeOutOnTheClock) {
  ASSERT_NE(mWorld.Open(5), nullptr);
  std::vector<std::pair<int, IJ>> starts;
  uint32_t started = 0;
  for (int frame = 0; frame < 52 * 60; ++frame) {
    Step();
    // Frames without a start are passed over. On a frame with one, the thief still in his first
    // run is the one just out, as the starts are 30 s apart.
    if (Manager().mStartedCount == started) continue;
    started = Manager().mStartedCount;
    for (PersRunThief* thief : Manager().mThieves)
      if (thief->CurrentAnimation() == "firstrun")
        starts.emplace_back(static_cast<int>(Task().mTime), BuyerTests::CellOf(*thief));
  }
  const std::vector<std::pair<int, IJ>> expected = {{21, IJ{1, 23}}, {51, IJ{5, 15}}};
  EXPECT_EQ(starts, expected);
}

// lev05 with one thief in his bush, the other stealing, a bag lying and one
// rising: read back it writes the same bytes, and played on from there it
// goes the same way as the level it was saved from.
TEST_F(Thieves, Lev05SavedMidTheftContinuesTheSame) {
  Level* level = mWorld.Open(5);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(Manager().mThieves.size(), 2u);
  const auto saveAll = [&] {
    Orvik::BinaryWriter writer;
    mWorld.mLevel->mSaveLoadManager->SaveAll(writer);
    return writer.TakeBytes();
  };
  auto& house = *level->GetStorehouse();
  ASSERT_TRUE(house.mCells.PutItem(BuyerTests::kTomato));
  ASSERT_TRUE(house.mCells.PutItem(BuyerTests::kCarrot));
  Run(1.0f);
  // Both records are started by hand, without waiting for 0:21 and 0:51 on the clock.
  Manager().StartNext();
  Manager().StartNext();
  PersRunThief& robber = Thief(1);
  TargetCell cell;
  ASSERT_TRUE(house.GetTargetCell(&cell, 50));
  // The second thief is moved straight to the storehouse and shown, while the first is left to
  // come out of his bush in his own time.
  robber.SetIJ(cell.i, cell.j);
  robber.mHidden = 0;
  robber.mTarget = cell;
  robber.EndPathAnimation(cell.i, cell.j);
  ASSERT_EQ(robber.CurrentAnimation(), "stealing");
  Bags().AddBag(Thief(0).mPos);
  // After 1 s in all the first bag has landed, which takes about 0.9 s. The second has had 0.1 s
  // and is still on its way up, since it rises for 0.47 s.
  Run(0.9f);
  Bags().AddBag(robber.mPos);
  Run(0.1f);
  ASSERT_TRUE(Manager().IsThiefInBush());
  ASSERT_EQ(robber.CurrentAnimation(), "stealing");
  ASSERT_EQ(Bags().mBags.size(), 2u);
  EXPECT_TRUE(Bags().mBags.front().Lying());
  EXPECT_LT(Bags().mBags.back().speed, 0.0f);
  const Bytes first = saveAll();
  // Opens the level afresh and loads the save into it. The earlier references to the storehouse
  // and the robber belong to the old level and must not be used after this, which is why later
  // checks ask for Thief(1) anew.
  const auto open = [&](const Bytes& save) {
    level = mWorld.Open(5);
    ASSERT_NE(level, nullptr);
    Orvik::BinaryReader reader(save.data(), save.size());
    EXPECT_TRUE(level->mSaveLoadManager->LoadAll(reader));
    EXPECT_TRUE(reader.AtEnd());
  };
  // Read back, the animations start again: that save is the one that stays.
  open(first);
  const Bytes saved = saveAll();
  EXPECT_TRUE(Manager().IsThiefInBush());
  EXPECT_EQ(Thief(1).CurrentAnimation(), "stealing");
  ASSERT_EQ(Bags().mBags.size(), 2u);
  // Both plays begin from the same seed, because chances drawn since the save would otherwise send
  // the thieves different ways.
  Orvik::SeedRand(77);
  Run(2.0f);
  const Bytes played = saveAll();
  // Shows that two seconds of play do change the save, so the final comparison is not between two
  // levels that stood still.
  EXPECT_NE(played, saved);

  open(saved);
  EXPECT_EQ(saveAll(), saved);
  Orvik::SeedRand(77);
  Run(2.0f);
  EXPECT_EQ(saveAll(), played);
}

}  // namespace

// ---- one level after another in a process ----

// A level takes its chances from the stream as a level of its own would,
// whatever level played before it in the process and for however long: its
// thief goes for the same places, and it draws as many chances.
TEST(ThiefStream, ALevelPlaysTheSameWhateverLevelCameBefore) {
  TestSupport::LevelWorld world;
  auto build = [] { return TestSupport::BuildLevel(Fuzz::StreamLevel(), 1, {.objects = false}); };
  // What one play leaves to compare. The next chance is included because a different number of
  // draws could otherwise go unnoticed.
  struct Seen {
    std::vector<std::pair<int32_t, int32_t>> targets;  // each new place the thief makes for
    Bytes saved;
    int next = 0;  // the stream's next chance after the play
  };
  auto play = [&build] {
    std::unique_ptr<Level> level = build();
    PersThiefManager& thieves = *level->mPersManager->mThiefManager;
    // Seeded after the level is built, so chances drawn while building do not shift the ones the
    // play gets.
    Orvik::SeedRand(2);
    thieves.StartNext();
    Seen seen;
    for (int frame = 0; frame < 12 * 60; ++frame) {
      level->Update(kStep);
      // The manager is not run by the level's update, so it is called here with a clock made from
      // the frame count: frame 90 gives second 1.
      thieves.Update(0, static_cast<uint32_t>(frame / 60), kStep);
      const TargetCell& target = thieves.mThieves[0]->mTarget;
      // A target is noted when it differs from the last one noted. Staying put adds nothing, while
      // coming back to an earlier place counts again.
      if (seen.targets.empty() || seen.targets.back() != std::pair(target.i, target.j))
        seen.targets.emplace_back(target.i, target.j);
    }
    Orvik::BinaryWriter writer;
    level->mSaveLoadManager->SaveAll(writer);
    seen.saved = writer.TakeBytes();
    seen.next = Orvik::Rand();
    return seen;
  };
  const Seen alone = play();
  ASSERT_GT(alone.targets.size(), 2u) << "the thief should make for more than one place";
  // What the level before left: played on a while, just short of a second,
  // or through several seconds of its storehouse's flag.
  for (const float before : {0.5f, 0.95f, 7.3f}) {
    {
      // The inner block destroys this level before the next play builds its own, so anything that
      // still affects that play was left behind in the process.
      std::unique_ptr<Level> earlier = build();
      for (int frame = 0; frame < static_cast<int>(std::lround(before / kStep)); ++frame) earlier->Update(kStep);
    }
    const Seen after = play();
    EXPECT_EQ(after.targets, alone.targets) << "after a level played " << before << " s";
    EXPECT_EQ(after.next, alone.next) << "after a level played " << before << " s";
    EXPECT_TRUE(after.saved == alone.saved) << "after a level played " << before << " s";
  }
}

// ---- the level-stream fuzz target's seed ----

// The fuzz target's small level with a thief on his way, a bag lying and a
// bag falling; a change of layout makes the seed stale, and
// VERDALIA_WRITE_SEEDS=1 writes it afresh.
TEST(ThiefStream, TheFuzzSeedIsTheSmallLevelWithAThiefAndBags) {
  TestSupport::LevelWorld world;
  Orvik::SeedRand(2);
  // As the target builds it: the characters' sets, not the objects' art.
  auto build = [] { return TestSupport::BuildLevel(Fuzz::StreamLevel(), 1, {.objects = false}); };
  auto save = [](Level& level) {
    Orvik::BinaryWriter writer;
    level.mSaveLoadManager->SaveAll(writer);
    return writer.TakeBytes();
  };
  std::unique_ptr<Level> level = build();
  PersThiefManager& thieves = *level->mPersManager->mThiefManager;
  ASSERT_EQ(thieves.mThieves.size(), 2u);
  auto* bags = dynamic_cast<ThiefBagList*>(level->Find("ThiefBagList"));
  ASSERT_NE(bags, nullptr);
  thieves.StartNext();
  bags->AddBag(Orvik::Vector2(5 * 64 + 35, 250.0f));
  for (int frame = 0; frame < 4 * 60; ++frame) {
    level->Update(kStep);
    // The clock runs only to 0:03, so the thief on the field is the one started by hand above.
    thieves.Update(0, static_cast<uint32_t>(frame / 60), kStep);
    // Thrown after the update of frame 200, the bag gets the 39 frames that follow, 0.65 s. That
    // is past the top at 0.47 s but too short to land, so its speed is positive.
    if (frame == 200) bags->AddBag(Orvik::Vector2(9 * 64 + 35, 250.0f));
  }
  ASSERT_EQ(bags->mBags.size(), 2u);
  EXPECT_TRUE(bags->mBags.front().Lying());
  EXPECT_GT(bags->mBags.back().speed, 0.0f);
  EXPECT_EQ(thieves.mThieves[0]->mHidden, 0);
  Bytes saved = save(*level);

  // The target reads it whole and writes it back equal.
  level.reset();
  level = build();
  Orvik::BinaryReader reader(saved.data(), saved.size());
  ASSERT_TRUE(level->mSaveLoadManager->LoadAll(reader));
  EXPECT_TRUE(reader.AtEnd());
  // Read back, the animations start again: that save is the seed.
  saved = save(*level);
  level.reset();
  level = build();
  Orvik::BinaryReader back(saved.data(), saved.size());
  ASSERT_TRUE(level->mSaveLoadManager->LoadAll(back));
  // Loading and saving must now give the same bytes. The first save could not promise that, as it
  // was made in the middle of animations that a load starts over.
  EXPECT_EQ(save(*level), saved);
  EXPECT_EQ(level->mPersManager->mThiefManager->mThieves[0]->mHidden, 0);

  // Its first byte has the target read the rest as a stream of the small level.
  saved.insert(saved.begin(), 0);
  const std::filesystem::path seedFile =
      std::filesystem::path(FIXTURES_DIR) / ".." / "fuzz" / "seeds" / "level_stream" / "small_thieves_bags.sav";
  // The file is written only when the variable is exactly 1. In an ordinary run the test just
  // compares and leaves the source tree alone.
  if (const char* write = std::getenv("VERDALIA_WRITE_SEEDS"); write && std::string(write) == "1") {
    std::filesystem::create_directories(seedFile.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the file is opened again for reading.
    std::ofstream(seedFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
  }
  std::ifstream in(seedFile, std::ios::binary);
  // A missing file reads as no bytes at all, so it fails the comparison with the same advice as a
  // stale one.
  const Bytes seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(seed, saved) << seedFile << " is stale: run this test with VERDALIA_WRITE_SEEDS=1";
}

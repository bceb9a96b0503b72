// Fairies: the flights' curves and speeds on a fairy alone, the roaster's
// fairy of demo level 6 stepped at a fixed step through a whole order, a
// full storehouse and a saved record, and the level-stream fuzz target's
// seed with a fairy in flight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersFairy.h"
#include "game/pers/PersManager.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/fuzz/StreamLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr float kStep = 1.0f / 60.0f;
// Beans and oil are the two inputs of a roast; the carrot just fills storehouse cells.
constexpr uint8_t kBeans = 114;
constexpr uint8_t kOil = 95;
constexpr uint8_t kRoast = 115;
constexpr uint8_t kCarrot = 84;

// Where a fairy hovers over a cell.
Orvik::Vector2 Over(int column, int row) {
  // A cell is 64 wide and 24 high. Cell (10, 10) gives (672, 248), which is why a start at (222,
  // 248) makes a level flight of exactly 450.
  return Orvik::Vector2(static_cast<float>(column * 64 + 32), static_cast<float>(row * 24 + 8));
}

// ---- a fairy alone ----

class Fairy : public testing::Test {
 protected:
  // The flag is cleared by hand here and after each activation below, so the flights are tested
  // without the entrance that the roaster's fairy plays in its level.
  Fairy() : mFairy(TE_ROASTER) {
    mFairy.mNewlyActive = 0;
    mFairy.mSpeed = PersFairy::kHiredSpeed;
  }
  // Declared before the fairy, so the costs exist when it is built and outlive it.
  TableCost mCosts;
  PersFairy mFairy;
};

// The bow is the offset of the two middle curve points from the ends next to them. The length is
// what the fairy's speed is divided by: in these cases it equals half the straight distance plus
// one and a half bows. Straight down ten rows is 240, so 120 + 1.5 * 250 = 495.
struct FlightCase {
  const char* name;
  Orvik::Vector2 from;
  int column, row, mode;
  Orvik::Vector2 bow;
  float length;
};

TEST_F(Fairy, FlightsBowAndPaceAsTheirWayLeads) {
  // The bow is square to the way and 150 long, or 250 for the steep flights down in mode 0. From
  // (2, 5) to (8, 15) the way is (384, 240), about 452.8 long, so the bow is 150 * (240, -384) /
  // 452.8, or about (79.5, -127.2).
  const FlightCase cases[] = {
      {"StraightDownBowsRightWide", Over(5, 10), 5, 20, 0, {250.0f, 0.0f}, 495.0f},
      {"StraightUpBowsRightNarrow", Over(5, 20), 5, 10, 0, {150.0f, 0.0f}, 345.0f},
      {"DownInModeOneCountsAsUp", Over(5, 10), 5, 20, 1, {150.0f, 0.0f}, 345.0f},
      {"SidewaysBowsUp", {222.0f, 248.0f}, 10, 10, 0, {0.0f, -150.0f}, 450.0f},
      {"LeftwardsBowsUp", Over(10, 10), 3, 10, 0, {0.0f, -150.0f}, 449.0f},
      {"DownRightBowsUpRight", Over(2, 5), 8, 15, 0, {79.4998f, -127.1997f}, 451.4155f},
      {"DownLeftBowsUpLeft", Over(8, 5), 2, 15, 0, {-79.4998f, -127.1997f}, 451.4155f},
      {"SteeplyDownBowsWide", Over(5, 5), 6, 20, 0, {246.1406f, -43.7583f}, 557.8223f},
      {"UpLeftInModeTwoBowsUp", Over(8, 15), 2, 5, 2, {79.4998f, -127.1997f}, 451.4155f},
  };
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(c.name);
    mFairy.SetActive(true);
    mFairy.mNewlyActive = 0;
    // Set after the activation and before GoTo, because the curve starts from wherever the fairy
    // is when it is sent.
    mFairy.mPos = c.from;
    ASSERT_TRUE(mFairy.GoTo(TargetCell{c.column, c.row, nullptr}, c.mode));
    const Orvik::Vector2 dest = Over(c.column, c.row);
    ASSERT_EQ(mFairy.mCurve.size(), 4u);
    EXPECT_EQ(mFairy.mCurve[0], c.from);
    EXPECT_NEAR(mFairy.mCurve[1].x - c.from.x, c.bow.x, 1e-3f);
    EXPECT_NEAR(mFairy.mCurve[1].y - c.from.y, c.bow.y, 1e-3f);
    EXPECT_NEAR(mFairy.mCurve[2].x - dest.x, c.bow.x, 1e-3f);
    EXPECT_NEAR(mFairy.mCurve[2].y - dest.y, c.bow.y, 1e-3f);
    EXPECT_EQ(mFairy.mCurve[3], dest);
    // The pace is the share of the flight done in a second, not pixels: 90 over a length of 450 is
    // 0.2, a flight of five seconds.
    EXPECT_NEAR(mFairy.mFlySpeed, 90.0f / c.length, 1e-5f);
    EXPECT_EQ(mFairy.mFlying, 1);
    EXPECT_EQ(mFairy.mFlyT, 0.0f);
  }
}

TEST_F(Fairy, SpeedNinetyOverFourHundredFiftyFliesAFifthASecondAndLands) {
  mFairy.SetActive(true);
  mFairy.mNewlyActive = 0;
  mFairy.mPos = Orvik::Vector2(222.0f, 248.0f);
  ASSERT_TRUE(mFairy.GoTo(TargetCell{10, 10, nullptr}, 0));
  EXPECT_FLOAT_EQ(mFairy.mFlySpeed, 0.2f);
  int frames = 0;
  // The frame limit ends the loop if the fairy does not land; the time check after it then fails,
  // as 1000 frames are over 16 seconds.
  for (; mFairy.mFlying && frames < 1000; ++frames) {
    mFairy.Update(kStep);
    ASSERT_TRUE(std::isfinite(mFairy.mPos.x) && std::isfinite(mFairy.mPos.y));
    // The y axis points down, so a smaller y is higher on the screen.
    ASSERT_LE(mFairy.mPos.y, 248.0f + 1e-3f) << "the curve stays above the line";
  }
  EXPECT_NEAR(frames * kStep, 5.0f, 2 * kStep);
  // Landing puts the fairy exactly on the target and makes that its resting place, whatever the
  // last step's rounding was.
  EXPECT_EQ(mFairy.mPos, Over(10, 10));
  EXPECT_EQ(mFairy.mRestPos, Over(10, 10));
  EXPECT_EQ(mFairy.mDirection, Pers::kRight);
  // The phase has to go back to 0, since the same field counts the hovering bob once the flight is
  // over.
  EXPECT_EQ(mFairy.mFlyT, 0.0f);

  // The same target starts nothing: true, except in mode 2.
  EXPECT_TRUE(mFairy.GoTo(TargetCell{10, 10, nullptr}, 0));
  EXPECT_FALSE(mFairy.GoTo(TargetCell{10, 10, nullptr}, 2));
  EXPECT_EQ(mFairy.mFlying, 0);
}

TEST_F(Fairy, AnUpgradeChangesTheFlightAtOnceAndAReturnStartsOver) {
  // Two steps bought let Upgrade succeed twice; the third call must fail and leave the speed
  // alone.
  mFairy.mCost.mBoughtStep = 2;
  mFairy.SetActive(true);
  mFairy.mNewlyActive = 0;
  mFairy.mPos = Orvik::Vector2(222.0f, 248.0f);
  ASSERT_TRUE(mFairy.GoTo(TargetCell{10, 10, nullptr}, 0));
  mFairy.Update(1.0f);
  EXPECT_FLOAT_EQ(mFairy.mFlyT, 0.2f);

  ASSERT_TRUE(mFairy.Upgrade());
  EXPECT_EQ(mFairy.mSpeed, 130.0f);
  // Not simply 130 / 450, which would be 0.289. The length behind this pace is about 394.6, and
  // about 376.8 after the second upgrade, so an upgrade in flight takes account of the way already
  // flown.
  EXPECT_FLOAT_EQ(mFairy.mFlySpeed, 0.329442f);
  mFairy.Update(1.0f);
  // The phase goes on from 0.2 and is not reset, so the fairy does not jump back along its curve.
  EXPECT_FLOAT_EQ(mFairy.mFlyT, 0.2f + 0.329442f);
  ASSERT_TRUE(mFairy.Upgrade());
  EXPECT_EQ(mFairy.mSpeed, 200.0f);
  EXPECT_FLOAT_EQ(mFairy.mFlySpeed, 0.530734f);
  EXPECT_FALSE(mFairy.Upgrade()) << "no third level";
  EXPECT_EQ(mFairy.mSpeed, 200.0f);

  // The next flight is paced by the new speed.
  mFairy.mPos = Orvik::Vector2(222.0f, 248.0f);
  // A target elsewhere makes cell (10, 10) new again; with the old one still set GoTo would start
  // nothing.
  mFairy.mTarget = TargetCell{-10, -10, nullptr};
  ASSERT_TRUE(mFairy.GoTo(TargetCell{10, 10, nullptr}, 0));
  // A flight begun afresh is measured over its whole way again: 200 / 450 is about 0.444.
  EXPECT_FLOAT_EQ(mFairy.mFlySpeed, 200.0f / 450.0f);

  // Switching the fairy off and on is a new hiring: speed, level and flight go back to their
  // start, and the target is set outside the field.
  mFairy.SetActive(false);
  mFairy.SetActive(true);
  EXPECT_EQ(mFairy.mSpeed, PersFairy::kHiredSpeed);
  EXPECT_EQ(mFairy.mUpgrade, 0);
  EXPECT_EQ(mFairy.mFlying, 0);
  EXPECT_EQ(mFairy.mTarget.i, -10) << "whatever it is sent to next is new";
}

// GetIJ has to undo the offsets SetIJ adds. Row 2 hovers at y = 2 * 24 + 8 = 56 and must come back
// as 2. The promise checked here covers columns 0 to 15 and rows 2 to 25.
TEST_F(Fairy, SetIJAndGetIJRoundTripFromRowTwoDown) {
  for (int column = 0; column < 16; ++column)
    for (int row = 2; row < 26; ++row) {
      mFairy.SetIJ(column, row);
      EXPECT_EQ(mFairy.mPos, Over(column, row));
      // Both start at -1, a value no cell in the loops has, so a GetIJ that leaves one unset
      // fails.
      int i = -1;
      int j = -1;
      mFairy.GetIJ(i, j);
      EXPECT_EQ(i, column) << row;
      EXPECT_EQ(j, row) << column;
    }
}

TEST_F(Fairy, ANewTargetWhereItHoversLandsFinitelyInAPausedFrame) {
  mFairy.SetActive(true);
  mFairy.mNewlyActive = 0;
  mFairy.mPos = Over(7, 12);
  // Start and end are the same point, so the way has neither length nor direction. Dividing by
  // that distance would give an infinite pace or a bow that is not a number.
  ASSERT_TRUE(mFairy.GoTo(TargetCell{7, 12, nullptr}, 0));
  EXPECT_TRUE(std::isfinite(mFairy.mFlySpeed));
  // No time passes, so the landing cannot depend on the phase growing. A pause must not leave the
  // fairy stuck in flight.
  mFairy.Update(0.0f);
  EXPECT_EQ(mFairy.mFlying, 0) << "arrived in the paused frame";
  EXPECT_EQ(mFairy.mPos, Over(7, 12));
  EXPECT_EQ(mFairy.mRestPos, Over(7, 12));
  // The first hovering step starts from the place the landing left, so a bad value there would
  // spread into the position now.
  mFairy.Update(kStep);
  EXPECT_TRUE(std::isfinite(mFairy.mPos.x) && std::isfinite(mFairy.mPos.y));
}

// This fairy has no building and no level around it. Arriving, coming out, trying a full
// storehouse again and idling must each cope with that and still hand the fairy back free.
TEST_F(Fairy, WithoutAHomeOrAStorehouseItsErrandsAreSkipped) {
  mFairy.SetActive(true);
  mFairy.mNewlyActive = 0;
  mFairy.mPos = Over(3, 10);
  mFairy.mCarriedGood = kRoast;
  mFairy.mBusy = 1;
  ASSERT_TRUE(mFairy.GoTo(TargetCell{9, 10, nullptr}, 0));
  // The way is 384 long, so the flight's length is 192 + 225 = 417 and it takes about 4.6 seconds,
  // well within the ten allowed.
  for (int frame = 0; frame < 60 * 10 && mFairy.mFlying; ++frame) mFairy.Update(kStep);
  EXPECT_EQ(mFairy.mFlying, 0);
  EXPECT_EQ(mFairy.mCarriedGood, kRoast) << "nowhere to deliver it";
  mFairy.DoAction(0);
  EXPECT_EQ(mFairy.mState, PersFairy::kComingOut);
  for (int frame = 0; frame < 60 * 3; ++frame) mFairy.Update(kStep);
  EXPECT_EQ(mFairy.mState, PersFairy::kHovering) << "out at the end of the bob";
  mFairy.SetFrameIndexDream(PersFairy::kFullDream);
  // The dream of a full storehouse would normally lead to another try at storing; without a
  // storehouse the end of the cycle just frees the fairy.
  EXPECT_TRUE(mFairy.EndAnimation());
  EXPECT_FALSE(mFairy.IsBusy()) << "no storehouse to try again";
  // Idling keeps the fairy busy until a cycle ends, and EndAnimation is what lets it go.
  mFairy.Idle(1.0f);
  EXPECT_TRUE(mFairy.IsBusy());
  EXPECT_TRUE(mFairy.EndAnimation());
  EXPECT_FALSE(mFairy.IsBusy()) << "the wait is over";
}

// ---- level 6's roaster ----

class Roaster : public testing::Test, protected TestSupport::LevelWorld {
 protected:
  // Level 6 as the game loads it: its objects, then its characters.
  void SetUp() override {
    ASSERT_NE(Open(6), nullptr);
    mLevel->mTaskInfo->mMoney = 2000;
    // The casts give null when the building or its worker is of another type, so the checks stop
    // the test before a wrong pointer is used.
    mHouse = dynamic_cast<EntityBuilding*>(mLevel->mEntityManager->GetByKind(TE_ROASTER));
    ASSERT_NE(mHouse, nullptr);
    mFairy = dynamic_cast<PersFairy*>(mHouse->mWorker);
    ASSERT_NE(mFairy, nullptr);
    mStore = mLevel->GetStorehouse();
    ASSERT_NE(mStore, nullptr);
  }

  // The animation is checked as well as the busy flag, so that a test does not start its order
  // during the entrance.
  bool Resting() const { return !mFairy->IsBusy() && mFairy->CurrentAnimation() != "magic"; }
  Bytes Record(PersFairy& fairy) {
    Orvik::BinaryWriter writer;
    fairy.Save(writer);
    return writer.TakeBytes();
  }

  // These three are borrowed from the level and are valid just as long as it is. After mLevel is
  // reset, SetUp has to fetch them again.
  EntityBuilding* mHouse = nullptr;
  PersFairy* mFairy = nullptr;
  EntityStorehouse* mStore = nullptr;
};

// The order of the enum is the order expected: each step must be seen no earlier than the one
// before it. A new step therefore has to go in at its place in time, ahead of kSteps, which is the
// count.
TEST_F(Roaster, AnOrderGoesFromTheEntranceToAStoredRoast) {
  // The time each step is first seen.
  enum Step { kEntrance, kFlight, kInputs, kIn, kInside, kWork, kOut, kStored, kSteps };
  std::vector<float> seen(kSteps, -1.0f);
  // Keeps the first time and ignores later ones, because states such as flying come up several
  // times in one order.
  auto note = [&](Step step, bool now, float t) {
    if (now && seen[step] < 0.0f) seen[step] = t;
  };
  auto watch = [&](float t) {
    const std::string_view playing = mFairy->CurrentAnimation();
    note(kEntrance, playing == "magic", t);
    note(kFlight, mFairy->mFlying == 1, t);
    // The two inputs are carried as one good and a flag: the fairy holds the beans, and mTwoInputs
    // says the oil is with them.
    note(kInputs, mFairy->mCarriedGood == kBeans && mFairy->mTwoInputs == 1, t);
    note(kIn, playing == "in_fairy1", t);
    note(kInside, mHouse->mWorkerInside == 1, t);
    // Progress of 100 marks the start of the work, not its end, so it has to be seen before the
    // fairy comes out.
    note(kWork, mHouse->mProgress == 100.0f, t);
    note(kOut, playing == "out_fairy", t);
    note(kStored, Stored(kRoast) == 1, t);
  };
  ASSERT_GE(RunUntil([&] { return Resting(); }, 5.0f, watch), 0.0f) << "the entrance ends";
  EXPECT_EQ(seen[kEntrance], kStep) << "in a burst at once";
  EXPECT_EQ(seen[kFlight], -1.0f) << "nothing to fetch yet";
  EXPECT_EQ(mFairy->mCurAnimatedIndex, 1) << "in the roaster's own looks";

  mStore->mCells.PutItem(kBeans);
  mStore->mCells.PutItem(kOil);
  ASSERT_TRUE(mHouse->AddOrder(kRoast));
  const float made = RunUntil([&] { return Stored(kRoast) == 1; }, 120.0f, watch);
  ASSERT_GE(made, 0.0f);
  // Neighbours are compared, so the loop stops one short of the end. The last step is covered too:
  // it is no earlier than kOut, which must have been seen.
  for (int step = kEntrance; step + 1 < kSteps; ++step) {
    EXPECT_GE(seen[step], 0.0f) << "step " << step;
    EXPECT_LE(seen[step], seen[step + 1]) << "step " << step;
  }
  EXPECT_EQ(Stored(kBeans) + Stored(kOil), 0);
  EXPECT_EQ(mFairy->mCarriedGood, 0);
  EXPECT_TRUE(mHouse->mOrders.empty());
  // The building clears the dream in its own update, so one more step of the level is needed after
  // the roast is stored.
  mLevel->Update(kStep);
  EXPECT_EQ(mFairy->GetFrameIndexDream(), Pers::kNoDream) << "cleared by its building";
  // Two flights each way, 25 s of work at level 0.
  EXPECT_GT(made, 25.0f);
  EXPECT_LT(made, 60.0f);
  EXPECT_EQ(mHouse->mWorkerInside, 0);
}

TEST_F(Roaster, AProductHeldAtAFullStorehouseIsStoredWhenACellFrees) {
  ASSERT_GE(RunUntil([&] { return Resting(); }, 5.0f), 0.0f);
  mStore->mCells.PutItem(kBeans);
  mStore->mCells.PutItem(kOil);
  ASSERT_TRUE(mHouse->AddOrder(kRoast));
  // Filling waits until the fairy is on its way out: by then both inputs have been fetched and the
  // order can no longer stall for want of them.
  ASSERT_GE(RunUntil([&] { return mFairy->CurrentAnimation() == "out_fairy"; }), 0.0f);
  // The storehouse fills while the roast comes out.
  ASSERT_GE(RunUntil([&] { return mStore->mCells.IsEmpty(); }, 5.0f), 0.0f) << "the inputs' cells are free";
  while (!mStore->mCells.IsFull()) ASSERT_TRUE(mStore->mCells.PutItem(kCarrot));
  ASSERT_GE(RunUntil([&] { return mFairy->GetFrameIndexDream() == PersFairy::kFullDream; }, 30.0f), 0.0f);
  // The fairy waits at the storehouse, landed and still holding the roast, so a retry needs no new
  // flight.
  EXPECT_EQ(mFairy->GetTarget().entity, mStore) << "at the storehouse";
  EXPECT_EQ(mFairy->mFlying, 0);
  EXPECT_EQ(mFairy->mCarriedGood, kRoast);

  // A cell frees and a cycle ends before the building moves it: already
  // at the storehouse, it tries again there and then.
  ASSERT_TRUE(mStore->mCells.RemoveItem(kCarrot));
  // Called directly and not through a level step, so the building gets no turn in between and the
  // storing is the fairy's own doing.
  mFairy->EndAnimation();
  EXPECT_EQ(mFairy->mCarriedGood, 0);
  EXPECT_EQ(Stored(kRoast), 1);
  EXPECT_FALSE(mFairy->IsBusy()) << "its building drives it again";
  mLevel->Update(kStep);
  EXPECT_EQ(mFairy->GetFrameIndexDream(), Pers::kNoDream);
  ASSERT_GE(RunUntil([&] { return Resting() && mFairy->GetTarget().entity == mHouse; }, 20.0f), 0.0f)
      << "home again";
}

// Unlike the test above, nothing is called by hand once the cell is free: the ordinary steps of
// the level must bring the roast in by themselves.
TEST_F(Roaster, AFullStorehouseKeepsTheRoastUntilACellFrees) {
  ASSERT_GE(RunUntil([&] { return Resting(); }, 5.0f), 0.0f);
  mStore->mCells.PutItem(kBeans);
  mStore->mCells.PutItem(kOil);
  ASSERT_TRUE(mHouse->AddOrder(kRoast));
  ASSERT_GE(RunUntil([&] { return mFairy->CurrentAnimation() == "out_fairy"; }), 0.0f);
  ASSERT_GE(RunUntil([&] { return mStore->mCells.IsEmpty(); }, 5.0f), 0.0f);
  while (!mStore->mCells.IsFull()) ASSERT_TRUE(mStore->mCells.PutItem(kCarrot));
  ASSERT_GE(RunUntil([&] { return mFairy->GetFrameIndexDream() == PersFairy::kFullDream; }, 30.0f), 0.0f);
  // Kept for as long as the storehouse stays full.
  RunUntil([] { return false; }, 20.0f);
  // Twenty seconds cover repeated tries; none of them may drop the roast or clear the dream while
  // the carrots fill the cells.
  EXPECT_EQ(mFairy->mCarriedGood, kRoast);
  EXPECT_EQ(mFairy->GetFrameIndexDream(), PersFairy::kFullDream);
  ASSERT_TRUE(mStore->mCells.RemoveItem(kCarrot));
  EXPECT_GE(RunUntil([&] { return Stored(kRoast) == 1; }, 30.0f), 0.0f);
  EXPECT_EQ(mFairy->mCarriedGood, 0);
}

// A roast needs both beans and oil. With the oil lacking, the fairy must not take the beans alone,
// or they would be tied up in an order that cannot start.
TEST_F(Roaster, OneInputInStoreTakesNothingAndKeepsTheOrder) {
  ASSERT_GE(RunUntil([&] { return Resting(); }, 5.0f), 0.0f);
  mStore->mCells.PutItem(kBeans);
  ASSERT_TRUE(mHouse->AddOrder(kRoast));
  // Sent to the storehouse with a roast to deliver; the fairy alone is
  // stepped, so its building does not step in.
  mFairy->mCarriedGood = kRoast;
  // Set by hand to put the fairy in the middle of a delivery, the state its building would have
  // sent it off in.
  mFairy->mBusy = 1;
  TargetCell store;
  ASSERT_TRUE(mStore->GetTargetCell(&store, 0));
  ASSERT_TRUE(mFairy->GoTo(store, 0));
  for (int frame = 0; mFairy->mFlying && frame < 60 * 20; ++frame) mFairy->Update(kStep);
  ASSERT_EQ(mFairy->mFlying, 0);
  EXPECT_EQ(Stored(kRoast), 1) << "the roast is delivered";
  EXPECT_EQ(mFairy->mCarriedGood, 0) << "the beans stay";
  EXPECT_EQ(Stored(kBeans), 1);
  EXPECT_EQ(mFairy->mTwoInputs, 0);
  // Still set after the delivery, since no level step has run in which the building could clear
  // it.
  EXPECT_EQ(mFairy->GetFrameIndexDream(), PersFairy::kFullDream);
  EXPECT_EQ(mHouse->mOrders.size(), 1u);
  // No batch has begun: the order stays in the queue until both inputs are there.
  EXPECT_EQ(mHouse->mBatchLeft, -1);
  EXPECT_EQ(mHouse->mTickTime, PersFairy::kDecideNow) << "its building decides next";
}

// The record laid out field by field after the base's.
Bytes Expected(const PersFairy& fairy) {
  // The fields are written by hand and not through the fairy's own ReadWrite, so a changed order
  // or width shows as a difference. After the base come 63 bytes: 31 up to and including the point
  // count, then four points of 8 each.
  Orvik::BinaryWriter w;
  // The qualified call takes the base's part alone; the fairy's own MakeRecord would bring its
  // fields along.
  Pers::Record base = fairy.Pers::MakeRecord();
  base.ReadWrite(w);
  w.WriteF32(fairy.mFlyT);
  w.WriteF32(fairy.mFlySpeed);
  w.WriteU8(fairy.mFlying);
  w.WriteF32(fairy.mRestPos.x);
  w.WriteF32(fairy.mRestPos.y);
  w.WriteI32(fairy.mState);
  w.WriteU8(fairy.mTwoInputs);
  w.WriteU8(fairy.mIdling);
  w.WriteF32(fairy.mNoTimer);
  w.WriteI32(4);
  for (const Orvik::Vector2& p : fairy.mCurve) {
    w.WriteF32(p.x);
    w.WriteF32(p.y);
  }
  return w.TakeBytes();
}

TEST_F(Roaster, TheRecordIsLaidOutFieldByFieldAndReadBackEqual) {
  mStore->mCells.PutItem(kBeans);
  mStore->mCells.PutItem(kOil);
  ASSERT_TRUE(mHouse->AddOrder(kRoast));
  // Saved well into a flight, so the phase, the pace and the curve hold real values and not the
  // zeros of a resting fairy.
  ASSERT_GE(RunUntil([&] { return mFairy->mFlying && mFairy->mFlyT > 0.3f; }, 20.0f), 0.0f);
  const Bytes saved = Record(*mFairy);
  EXPECT_EQ(saved, Expected(*mFairy));

  const Orvik::Vector2 rest = mFairy->mRestPos;
  Orvik::BinaryWriter base;
  mFairy->Pers::MakeRecord().ReadWrite(base);
  // The base's size is the offset at which the fairy's own fields begin, used to compare that tail
  // by itself.
  const std::size_t own = base.Size();

  // Into the same level opened afresh: the animation starts again, the
  // fairy's own part is written back equal; read again, all of it is.
  mLevel.reset();
  // Builds the level anew and fetches the pointers again, as the old ones went with the level just
  // dropped.
  SetUp();
  Orvik::BinaryReader reader(saved.data(), saved.size());
  mFairy->Load(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  const Bytes again = Record(*mFairy);
  ASSERT_EQ(again.size(), saved.size());
  // Just the tail is compared: the base holds the animation's play time, which a load sets back to
  // the start.
  EXPECT_EQ(Bytes(again.begin() + static_cast<std::ptrdiff_t>(own), again.end()),
            Bytes(saved.begin() + static_cast<std::ptrdiff_t>(own), saved.end()));
  Orvik::BinaryReader twice(again.data(), again.size());
  // These bytes were written after such a restart, so a second load changes nothing and the whole
  // record must match.
  mFairy->Load(twice);
  ASSERT_TRUE(twice.Ok());
  EXPECT_EQ(Record(*mFairy), again);
  EXPECT_EQ(mFairy->mFlying, 1);
  EXPECT_EQ(mFairy->mRestPos, rest);
  // It flies on from there and lands where the saved flight led.
  const TargetCell target = mFairy->GetTarget();
  ASSERT_GE(RunUntil([&] { return !mFairy->mFlying; }, 10.0f), 0.0f);
  EXPECT_EQ(mFairy->mRestPos, Over(target.i, target.j));
}

// An edit to one record and whether the result is still within its limits. Many come in pairs just
// inside and just outside a limit, so a limit that moves either way is caught.
struct Damage {
  const char* name;
  std::function<void(PersFairy::Record&)> edit;
  bool accepted;
};

TEST_F(Roaster, ADamagedRecordIsRefusedAndChangesNothing) {
  // A resting fairy has mFlying at 0, so an edit of mFlyT alone is judged as the phase of the bob,
  // up to a full turn of about 6.283: 6.2 passes and 6.3 fails. With mFlying set to 1 the limit is
  // 1.
  ASSERT_GE(RunUntil([&] { return Resting(); }, 5.0f), 0.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Damage cases[] = {
      {"Untouched", [](PersFairy::Record&) {}, true},
      {"FlightPastItsEnd", [](PersFairy::Record& r) { r.mFlying = 1, r.mFlyT = 1.5f; }, false},
      {"FlightAtItsEnd", [](PersFairy::Record& r) { r.mFlying = 1, r.mFlyT = 1.0f; }, true},
      {"BobPastATurn", [](PersFairy::Record& r) { r.mFlyT = 6.3f; }, false},
      {"BobWithinATurn", [](PersFairy::Record& r) { r.mFlyT = 6.2f; }, true},
      {"NegativePhase", [](PersFairy::Record& r) { r.mFlyT = -0.1f; }, false},
      {"NegativePace", [](PersFairy::Record& r) { r.mFlySpeed = -0.1f; }, false},
      {"EndlessPace", [=](PersFairy::Record& r) { r.mFlySpeed = inf; }, false},
      {"FlyingFlagTwo", [](PersFairy::Record& r) { r.mFlying = 2; }, false},
      {"TwoInputsFlagTwo", [](PersFairy::Record& r) { r.mTwoInputs = 2; }, false},
      {"IdlingFlagTwo", [](PersFairy::Record& r) { r.mIdling = 2; }, false},
      {"StateThree", [](PersFairy::Record& r) { r.mState = 3; }, false},
      {"StateNegative", [](PersFairy::Record& r) { r.mState = -1; }, false},
      {"ComingOut", [](PersFairy::Record& r) { r.mState = 2; }, true},
      {"RestFarLeft", [](PersFairy::Record& r) { r.mRestX = -129.0f; }, false},
      {"RestJustLeft", [](PersFairy::Record& r) { r.mRestX = -127.0f; }, true},
      {"RestFarBelow", [](PersFairy::Record& r) { r.mRestY = 768.0f + 129.0f; }, false},
      {"RestNotANumber", [=](PersFairy::Record& r) { r.mRestY = nan; }, false},
      {"SoundClockLong", [](PersFairy::Record& r) { r.mNoTimer = 12.0f; }, false},
      {"SoundClockDue", [](PersFairy::Record& r) { r.mNoTimer = 10.0f; }, true},
      {"SoundClockNegative", [](PersFairy::Record& r) { r.mNoTimer = -1.0f; }, false},
      {"ThreePoints", [](PersFairy::Record& r) { r.mCurve.pop_back(); }, false},
      {"FivePoints", [](PersFairy::Record& r) { r.mCurve.push_back(r.mCurve.back()); }, false},
      {"PointNotANumber", [=](PersFairy::Record& r) { r.mCurve[2].x = nan; }, false},
      {"PointEndless", [=](PersFairy::Record& r) { r.mCurve[1].y = -inf; }, false},
      {"PhaseNotANumber", [=](PersFairy::Record& r) { r.mFlyT = nan; }, false},
  };
  const Bytes before = Record(*mFairy);
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken afresh for each case, so that one edit is the sole difference from a good record.
    PersFairy::Record r = mFairy->MakeRecord();
    c.edit(r);
    Orvik::BinaryWriter w;
    r.ReadWrite(w);
    const Bytes damaged = w.TakeBytes();
    Orvik::BinaryReader reader(damaged.data(), damaged.size());
    mFairy->Load(reader);
    EXPECT_EQ(reader.Ok(), c.accepted);
    // A refused load must leave the fairy as it was, with no field taken over before the bad one
    // was found.
    EXPECT_EQ(Record(*mFairy), c.accepted ? damaged : before) << "applied whole or not at all";
    // Accepted cases do change the fairy, so the good record is put back before the next one.
    Orvik::BinaryReader back(before.data(), before.size());
    mFairy->Load(back);
    ASSERT_TRUE(back.Ok());
  }
  // Cut anywhere, the record fails.
  for (std::size_t size = 0; size < before.size(); size += 7) {
    // Sizes from 0 up in steps of 7 land inside fields as well as between them. The full size is
    // left out, since that record is good.
    Orvik::BinaryReader cut(before.data(), size);
    mFairy->Load(cut);
    EXPECT_FALSE(cut.Ok()) << size;
  }
  EXPECT_EQ(Record(*mFairy), before);
}

// ---- the level-stream fuzz target's seed ----

const std::filesystem::path kFlyingSeed = std::filesystem::path(FIXTURES_DIR) / ".." / "fuzz" / "seeds" /
                                          "level_stream" / "small_fairy_flying.sav";

// The fuzz target's small level with its roaster's fairy halfway to the
// storehouse with a roast; a change of layout makes the seed stale, and
// VERDALIA_WRITE_SEEDS=1 writes it afresh.
TEST(FairyStream, TheFuzzSeedIsTheSmallLevelWithItsFairyInFlight) {
  // Made here and not in a fixture, as the level must be built three times in the same way the
  // fuzz target builds it.
  TestSupport::LevelWorld world;
  // As the target builds it: its characters loaded, not its objects' art.
  auto build = [&world] { return &world.Build(Fuzz::StreamLevel(), 1, {.objects = false}); };
  auto save = [](Level& level) {
    Orvik::BinaryWriter writer;
    level.mSaveLoadManager->SaveAll(writer);
    return writer.TakeBytes();
  };
  // The pointers taken from this level serve until the next build puts another in its place; after
  // that the saved bytes alone are used.
  Level* level = build();
  auto* house = dynamic_cast<EntityBuilding*>(level->mEntityManager->GetByKind(TE_ROASTER));
  ASSERT_NE(house, nullptr);
  auto* fairy = dynamic_cast<PersFairy*>(house->mWorker);
  ASSERT_NE(fairy, nullptr);
  ASSERT_EQ(fairy->mIsActive, 1);
  TargetCell store;
  ASSERT_TRUE(level->GetStorehouse()->GetTargetCell(&store, 0));
  fairy->mCarriedGood = kRoast;
  fairy->mBusy = 1;
  ASSERT_TRUE(fairy->GoTo(store, 0));
  // Ninety steps are a second and a half. The fairy alone is stepped, so the rest of the level
  // stays as it was built.
  for (int frame = 0; frame < 90; ++frame) fairy->Update(kStep);
  ASSERT_EQ(fairy->mFlying, 1);
  Bytes saved = save(*level);

  // The target reads it whole and writes it back equal.
  level = build();
  Orvik::BinaryReader reader(saved.data(), saved.size());
  ASSERT_TRUE(level->mSaveLoadManager->LoadAll(reader));
  EXPECT_TRUE(reader.AtEnd());
  // This save may differ from the first in the restarted animations, so it is the one that must
  // come back unchanged from the next round.
  const Bytes again = save(*level);
  level = build();
  Orvik::BinaryReader back(again.data(), again.size());
  ASSERT_TRUE(level->mSaveLoadManager->LoadAll(back));
  EXPECT_EQ(save(*level), again);

  // Its first byte has the target read the rest as a stream of the small level.
  saved.insert(saved.begin(), 0);
  // The variable is tested for null first, as getenv gives null when it is not set. Writing is
  // asked for explicitly, so an ordinary run compares with the stored seed and does not overwrite
  // it.
  if (const char* write = std::getenv("VERDALIA_WRITE_SEEDS"); write && std::string(write) == "1") {
    std::filesystem::create_directories(kFlyingSeed.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before they are read back below.
    std::ofstream(kFlyingSeed, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
  }
  std::ifstream in(kFlyingSeed, std::ios::binary);
  // A seed file that is not there reads as no bytes, so the comparison fails just as it does for a
  // stale one.
  const Bytes seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(seed, saved) << kFlyingSeed << " is stale: run this test with VERDALIA_WRITE_SEEDS=1";
}

}  // namespace

// Buyers: who is sent when, the walk to the queue and up it, the counter
// held by one buyer at a time, the sale and the refusal, the stops of the
// kinds that stop and the climbs the timid kinds give up at; the dream
// codes and the draw order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "game/entity/EntityBuyersArrow.h"
#include "game/game/LevelCodes.h"
#include "tests/game/pers/BuyerWorld.h"

namespace {

using namespace BuyerTests;

// ---- dispatch ----

struct DispatchCase {
  // Forms the end of the test's name, so it must be unique within the table.
  const char* name;
  // Runs after the world is built and stocked, so it can undo part of either; null leaves them as
  // they are.
  std::function<void(BuyerWorld&)> setUp;
  float timer;  // the dispatch timer before the update
  float step;
  uint16_t sent;  // the buyer sent, 0 none
};

class Dispatch : public testing::TestWithParam<DispatchCase> {
 protected:
  BuyerWorld mWorld;
};

TEST_P(Dispatch, TheStripsKindAtTheCursorWhenTheShopCanServeIt) {
  const DispatchCase& c = GetParam();
  mWorld.Build();
  mWorld.Stock({kTomato, kTomato, kTomato});
  // Before the count and the timer are touched: some cases change the number of buyers out, and
  // the expected count must start from that.
  if (c.setUp) c.setUp(mWorld);
  PersManager& characters = mWorld.Characters();
  const int32_t out = characters.mBuyersOut;
  characters.mBuyerTimer = c.timer;
  characters.Update(c.step);
  uint16_t sent = 0;
  // A buyer just sent is recognised by place 4, the last in the queue. One that a case merely made
  // active has no such place and is not taken for a sent one.
  for (const auto& [id, buyer] : characters.mBuyersPersList)
    if (buyer->mIsActive && buyer->mQueueIndex == 4) sent = id;
  EXPECT_EQ(sent, c.sent);
  EXPECT_EQ(characters.mBuyersOut, out + (c.sent ? 1 : 0));
  EXPECT_EQ(mWorld.mShell.mSlides, c.sent ? 1 : 0) << "the strip slides only when someone is sent";
  if (!c.sent) return;
  PersRunBuyer& buyer = mWorld.Buyer(c.sent);
  EXPECT_EQ(buyer.GetFrameIndexDream(), kTomato) << "the wish survives the activation";
  // It heads for the last place of the queue, not straight for the counter.
  EXPECT_EQ(buyer.mTarget.i, characters.mBuyersQue.back().i);
  // The timer starts again from zero; the excess is dropped, so 4.99 + 0.02 leaves 0 and not 0.01.
  EXPECT_EQ(characters.mBuyerTimer, 0.0f);
}

// The first two fix the limit: 4.99 + 0.02 = 5.01 is due, 4.5 + 0.5 = 5 exactly is not. The rest
// start at 5 and step by 0.01, so they are due by time and only the changed condition decides.
// Goods reserved for another buyer count as sold out.
const DispatchCase kDispatchCases[] = {
    {"Due", nullptr, 4.99f, 0.02f, 1},
    {"AStepReachingFiveIsNotYetDue", nullptr, 4.5f, 0.5f, 0},
    {"ShopLevelZeroTwoOut", [](BuyerWorld& w) { w.Characters().mBuyersOut = 2; }, 5.0f, 0.01f, 0},
    {"ShopLevelZeroOneOut", [](BuyerWorld& w) { w.Characters().mBuyersOut = 1; }, 5.0f, 0.01f, 1},
    {"ShopLevelOneTwoOut",
     [](BuyerWorld& w) {
       // The same two out that stop the dispatch at shop level zero; one upgrade makes room for a
       // third.
       w.Characters().mBuyersOut = 2;
       w.Shop().mUpgrade = 1;
     },
     5.0f, 0.01f, 1},
    {"SoldOut", [](BuyerWorld& w) { w.Shop().mCells.mCells[0].mReservedBy = 9; for (auto& c : w.Shop().mCells.mCells) c.mReservedBy = 9; },
     5.0f, 0.01f, 0},
    {"NoKindsInTheStrip", [](BuyerWorld& w) { w.mShell.mStrip.Clear(); }, 5.0f, 0.01f, 0},
    // The strip shows kind 140 next: buyer 2 is the first of it.
    {"TheCursorsKind", [](BuyerWorld& w) { w.mShell.mStrip.mCursor = 1; }, 5.0f, 0.01f, 2},
    {"TheSameKindLowerIdFirst",
     [](BuyerWorld& w) {
       // The strip holds its own numbers, not kind codes: 1 stands for kind 140. Buyers 1, 2 and 3
       // are then all of that kind, and the order of ids decides.
       w.mShell.mStrip.mKinds = {1, 1, 1, 1};
       w.Buyer(1).mKind = 140;
       w.Buyer(3).mKind = 140;
     },
     5.0f, 0.01f, 1},
    // Buyer 1 holds a stale wish the shelf cannot meet: the next is tried.
    {"TheSameKindTheOtherTried",
     [](BuyerWorld& w) {
       w.mShell.mStrip.mKinds = {1, 1, 1, 1};
       w.Buyer(1).mKind = 140;
       w.Buyer(1).SetFrameIndexDream(kCarrot);
       w.Buyer(3).mKind = 140;
     },
     5.0f, 0.01f, 2},
    {"AnActiveOneIsNotSentAgain",
     [](BuyerWorld& w) {
       // The number out is left at zero, so it is buyer 1 being active, and not the shop's limit,
       // that keeps it from being sent.
       w.Buyer(1).SetActive(true);
       w.Buyer(1).SetIJ(0, PersTests::kLower);
     },
     5.0f, 0.01f, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, Dispatch, testing::ValuesIn(kDispatchCases),
                         [](const testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

TEST(BuyerDispatch, NoShopSendsNobody) {
  BuyerWorld world;
  // Zeros put over columns 4 and 5 of the lower floor leave the level without its shop.
  LevelFile file = PersTests::File();
  PersTests::Put(file.mObjects, 4, PersTests::kLower, 0);
  PersTests::Put(file.mObjects, 5, PersTests::kLower, 0);
  world.Build(file);
  // With the step below this would be due in a level that has a shop.
  world.Characters().mBuyerTimer = 5.0f;
  world.Characters().Update(0.01f);
  EXPECT_EQ(world.Characters().mBuyersOut, 0);
  for (const auto& [id, buyer] : world.Characters().mBuyersPersList) EXPECT_EQ(buyer->mIsActive, 0);
}

TEST(BuyerQueue, PlacesAndTheirBusyBytesOutOfRangeAnswerNothing) {
  BuyerWorld world;
  world.Build();
  PersManager& characters = world.Characters();
  // kLastPlace is a request for whichever place is last, not an index of its own. The cells are
  // put in parentheses because the macro would take the comma inside the braces for one between
  // its arguments.
  EXPECT_EQ(characters.GetQueuePlace(PersManager::kLastPlace), (IJ{13, PersTests::kLower}));
  EXPECT_EQ(characters.GetQueuePlace(0), (IJ{7, PersTests::kLower}));
  EXPECT_EQ(characters.GetQueuePlace(5), (IJ{-1, -1}));
  // Indexes on either side of the five places are ignored; the valid 4 that follows shows that the
  // call does write when it may.
  characters.SetQueuePlaceBusy(-1, 1);
  characters.SetQueuePlaceBusy(5, 1);
  characters.SetQueuePlaceBusy(4, 1);
  EXPECT_EQ(characters.mBuyersQue[4].occupied, 1);
  characters.mBuyersQue.clear();
  EXPECT_EQ(characters.GetQueuePlace(PersManager::kLastPlace), (IJ{-1, -1}));
  // Sent with nowhere to queue, it stays where it came in.
  PersRunBuyer& buyer = world.Buyer(1);
  buyer.SetActive(true);
  buyer.SetIJ(0, PersTests::kLower);
  buyer.DoAction(0);
  EXPECT_TRUE(buyer.mPath.empty());
}

// ---- the walk, the queue, the counter ----

class Lev01 : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(mWorld.Open(1), nullptr);
    // Exactly the two tomatoes the first buyer wants, and a carrot that is then all the shelf has
    // left for a second.
    mWorld.Stock({kTomato, kTomato, kCarrot});
  }
  // The first buyer sent: the peasant, wanting two.
  PersRunBuyer& SendFirst() {
    // At the period, so that the one step that follows goes past it and sends the buyer.
    mWorld.Characters().mBuyerTimer = 5.0f;
    mWorld.mLevel->Update(kStep);
    PersRunBuyer& buyer = mWorld.Buyer(1);
    // A plain expectation, because a fatal one cannot be used in a function that returns a value.
    EXPECT_EQ(buyer.mIsActive, 1);
    return buyer;
  }

  BuyerWorld mWorld;
};

TEST_F(Lev01, ToTheLastPlaceUpTheQueueWaitingForTheCounterServedAndOut) {
  PersManager& characters = mWorld.Characters();
  PersRunBuyer& buyer = SendFirst();
  characters.mBuyerTimer = -1000.0f;  // nobody else
  const IJ last = characters.GetQueuePlace(PersManager::kLastPlace);
  EXPECT_EQ(buyer.mQueueIndex, 4);
  EXPECT_EQ(buyer.GetFrameIndexDream(), kTomato);
  EXPECT_EQ(buyer.mObjBuyCount, 2);
  // Another holds the counter meanwhile.
  characters.mCounterBusy = 1;
  ASSERT_TRUE(mWorld.Until([&] { return CellOf(buyer) == last; }, 30.0f));
  // Up the queue, place by place, to the first, without stopping.
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mQueueIndex == 0 && buyer.mPath.empty(); }, 30.0f));
  EXPECT_EQ(characters.mBuyersQue[0].occupied, 1);
  // Each place was given up as the buyer moved on, so behind it the queue is free for others.
  for (std::size_t k = 1; k < characters.mBuyersQue.size(); ++k) EXPECT_EQ(characters.mBuyersQue[k].occupied, 0);
  // It waits there, however idle the seller, turning about.
  bool turned = false;
  for (int frame = 0; frame < 240; ++frame) {
    mWorld.mLevel->Update(kStep);
    // Kept once seen, since the turning animations come and go between frames. They are matched by
    // their first four letters.
    turned = turned || buyer.CurrentAnimation().substr(0, 4) == "turn";
  }
  EXPECT_TRUE(turned);
  EXPECT_EQ(buyer.mQueueIndex, 0);
  // Waiting at place 0 does not yet occupy the seller; that needs the counter.
  EXPECT_EQ(mWorld.Shop().mBusy, 0);
  characters.mCounterBusy = 0;
  // Read before the next update, which is the earliest that the sale can add to it.
  const int32_t money = LevelTaskInfo::Instance()->mMoney;
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mCarriedGood != 0; }, 30.0f));
  EXPECT_EQ(buyer.mCarriedGood, kTomato);
  EXPECT_EQ(buyer.CurrentAnimation(), "drope");
  EXPECT_EQ(characters.mCounterBusy, 1) << "held until the hand-over ends";
  // The change from "drope" to "run1" ends the hand-over; with it the counter is released and the
  // wish cleared.
  ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "run1"; }, 10.0f));
  EXPECT_EQ(characters.mCounterBusy, 0);
  EXPECT_EQ(buyer.GetFrameIndexDream(), -1);
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mIsActive == 0; }, 30.0f));
  // The good in hand tells only the kind; the price is paid for both pieces wanted.
  EXPECT_EQ(LevelTaskInfo::Instance()->mMoney, money + 2 * mWorld.mCosts->GetSalePrice(kTomato));
  EXPECT_EQ(CellOf(buyer), (IJ{15, 23})) << "out at the exit arrow";
  EXPECT_EQ(characters.mBuyersOut, 0);
}

TEST_F(Lev01, RefusedAtTheCounterItLeavesAngry) {
  PersManager& characters = mWorld.Characters();
  PersRunBuyer& buyer = SendFirst();
  characters.mBuyerTimer = -1000.0f;  // nobody else
  // Index -1 is the way from place 0 to the counter. The buyer holds the counter by now but has
  // not been served, so emptying the shelf here leads to a refusal.
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mQueueIndex == -1; }, 60.0f));
  // Its tomatoes go before it reaches the counter.
  for (StoreCell& cell : mWorld.Shop().mCells.mCells)
    if (cell.mGood == kTomato) cell.Clear();
  ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "idle1"; }, 30.0f));
  EXPECT_EQ(buyer.mDirection, Pers::kLeft);
  EXPECT_EQ(buyer.mNewlyActive, 1);
  // "run2" is the angry way out, where a served buyer leaves with "run1".
  ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "run2"; }, 10.0f));
  EXPECT_EQ(buyer.GetFrameIndexDream(), PersRunBuyer::kDreamAngry);
  EXPECT_EQ(buyer.mDreamFrame, 6);
  // A refusal must release the counter just as a sale does, or nobody behind could be served.
  EXPECT_EQ(characters.mCounterBusy, 0);
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mIsActive == 0; }, 30.0f));
  EXPECT_EQ(characters.mBuyersOut, 0);
}

TEST_F(Lev01, TwoBuyersOneAtTheCounterTheOtherWaitsAtPlaceZero) {
  PersManager& characters = mWorld.Characters();
  PersRunBuyer& first = SendFirst();
  // The second a second behind: it reaches place 0, beside the counter,
  // while the first is served.
  mWorld.Run(1.0f);
  // Sets the next dispatch due at once instead of waiting out the rest of the period.
  characters.mBuyerTimer = PersManager::kBuyerPeriod;
  ASSERT_TRUE(mWorld.Until([&] { return characters.mBuyersOut == 2; }, 1.0f));
  PersRunBuyer& second = mWorld.Buyer(2);
  // Both tomatoes are reserved for the first buyer though still on the shelf, so the carrot is the
  // only wish left.
  EXPECT_EQ(second.GetFrameIndexDream(), kCarrot);
  ASSERT_TRUE(mWorld.Until([&] { return first.mQueueIndex == PersRunBuyer::kHandedOver; }, 60.0f));
  ASSERT_TRUE(mWorld.Until([&] { return second.mQueueIndex == 0 && second.mPath.empty(); }, 30.0f));
  // It stays at place 0 while the first is served.
  while (first.mCarriedGood == 0) {
    // Checked after each step and not just at the end, so that even a short move towards the
    // counter fails the test.
    mWorld.mLevel->Update(kStep);
    ASSERT_EQ(second.mQueueIndex, 0);
  }
  ASSERT_TRUE(mWorld.Until([&] { return second.mCarriedGood != 0; }, 60.0f));
  EXPECT_EQ(second.mCarriedGood, kCarrot);
}

// ---- stops ----

struct StopCase {
  uint8_t kind;
  bool stops;
};

class Stops : public testing::TestWithParam<StopCase> {
 protected:
  BuyerWorld mWorld;
};

// Sent along the floor from the entry arrow to the last place; the walk
// goes on after its stop (or straight through).
TEST_P(Stops, AtMostOneStopOnTheWayAndOnlyForTheKindsThatStop) {
  const StopCase& c = GetParam();
  // The given kind is the one buyer 1 gets.
  mWorld.Build(c.kind);
  PersRunBuyer& buyer = mWorld.Buyer(1);
  buyer.SetActive(true);
  buyer.SetIJ(0, PersTests::kLower);
  // The buyer is sent by hand here, without the dispatch, so the wish and, further down, the place
  // in the queue have to be set as well.
  buyer.SetFrameIndexDream(kTomato);
  buyer.DoAction(0);
  buyer.mQueueIndex = 4;
  // The way offers cells to stop at for the kinds that walk straight through too, so a missing
  // stop comes from the kind and not from the path.
  ASSERT_EQ(buyer.mStopCandidates.empty(), false);
  ASSERT_EQ(buyer.mStopCells.size(), c.stops ? 1u : 0u);
  bool stopped = false;
  const bool arrived = mWorld.Until(
      [&] {
        // Remembered once seen, because the animation is over long before the buyer arrives.
        stopped = stopped || buyer.CurrentAnimation() == "walk_idle";
        return CellOf(buyer) == (IJ{13, PersTests::kLower});
      },
      90.0f);
  EXPECT_TRUE(arrived);
  EXPECT_EQ(stopped, c.stops);
  // A stop is used up when it is made; one left over would halt the buyer again.
  EXPECT_TRUE(buyer.mStopCells.empty());
  EXPECT_EQ(buyer.mPaused, 0);
}

const StopCase kStopCases[] = {{139, false}, {140, false}, {142, true}, {144, false}, {145, true},
                               {146, true},  {147, true},  {148, true}, {150, true},  {151, false}};

INSTANTIATE_TEST_SUITE_P(Kinds, Stops, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& info) {
                           // The kind alone is the name, so each kind may stand in the table only
                           // once.
                           return std::to_string(info.param.kind);
                         });

class StopScenes : public testing::Test {
 protected:
  // A buyer of the kind at its stop, "walk_idle" just begun.
  PersRunBuyer& AtStop(uint8_t kind) {
    // Builds the world anew, which lets a test come here twice. A buyer taken from an earlier call
    // belongs to the world before and must not be used any more.
    mWorld.Build(kind);
    PersRunBuyer& buyer = mWorld.Buyer(1);
    buyer.SetActive(true);
    buyer.SetIJ(0, PersTests::kLower);
    buyer.SetFrameIndexDream(kTomato);
    buyer.DoAction(0);
    buyer.mQueueIndex = 4;
    EXPECT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "walk_idle"; }, 30.0f));
    return buyer;
  }
  BuyerWorld mWorld;
};

TEST_F(StopScenes, TheSleeperSleepsFiveSecondsAndWakes) {
  PersRunBuyer& buyer = AtStop(PersRunBuyer::kSleeper);
  // Already true in "walk_idle", before the sleep itself begins.
  EXPECT_TRUE(mWorld.Characters().FindSleepingBuyer());
  const IJ stop = CellOf(buyer);
  ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "sleep"; }, 10.0f));
  EXPECT_FLOAT_EQ(buyer.mSleepTimer, PersRunBuyer::kSleepTime);
  int frames = 0;
  // The limit on frames makes a sleeper that does not wake fail the checks below instead of
  // hanging the test.
  while (buyer.CurrentAnimation() == "sleep" && frames < 1000) {
    mWorld.mLevel->Update(kStep);
    ++frames;
  }
  EXPECT_NEAR(frames * kStep, PersRunBuyer::kSleepTime, 0.05f);
  EXPECT_EQ(buyer.CurrentAnimation(), "awake");
  // Back to the mark for not sleeping, which is a value of its own and not a timer run down to
  // zero.
  EXPECT_EQ(buyer.mSleepTimer, PersRunBuyer::kNotSleeping);
  EXPECT_EQ(CellOf(buyer), stop);
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mPaused == 0; }, 10.0f));
}

// A fresh press on the buyer pointed at.
bool Click(PersRunBuyer& buyer) {
  Orvik::InputManager input;
  // Down now and up the frame before makes a fresh press; with both at 1 the button would merely
  // be held.
  input.mLeftButton = 1;
  input.mPrevLeftButton = 0;
  buyer.mHover = 1;
  return buyer.OnClick();
}

TEST_F(StopScenes, AClickRunsOnAndASleeperAsleepDoesNotWake) {
  PersRunBuyer& buyer = AtStop(PersRunBuyer::kSleeper);
  // Clicked while still in "walk_idle": the scene is cut short and the buyer runs on at its usual
  // speed.
  ASSERT_TRUE(Click(buyer));
  EXPECT_EQ(buyer.CurrentAnimation(), "run");
  EXPECT_EQ(buyer.mSpeed, PersRunBuyer::kBuyerSpeed);
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mPaused == 0; }, 10.0f));
  // Time enough to show that the sleep was cancelled and not just put off.
  mWorld.Run(3.0f);
  EXPECT_NE(buyer.CurrentAnimation(), "sleep");

  PersRunBuyer& sleeper = AtStop(PersRunBuyer::kSleeper);
  ASSERT_TRUE(mWorld.Until([&] { return sleeper.CurrentAnimation() == "sleep"; }, 10.0f));
  // Once asleep the click is still taken, but it only plays "doesnt_awake" and the sleep goes on.
  ASSERT_TRUE(Click(sleeper));
  EXPECT_EQ(sleeper.CurrentAnimation(), "doesnt_awake");
  ASSERT_TRUE(mWorld.Until([&] { return sleeper.CurrentAnimation() == "sleep"; }, 10.0f));
}

TEST_F(StopScenes, TheProfessorFeedsHisMonsterAndItsParticleComesOncePerObject) {
  PersRunBuyer& buyer = AtStop(PersRunBuyer::kProfessor);
  ASSERT_NE(buyer.mMonster, nullptr);
  ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "extra"; }, 10.0f));
  EXPECT_EQ(buyer.GetFrameIndexDream(), -1) << "the wish is put aside";
  // Even at his own root position he is not hit, so during the scene clicks pass him by.
  EXPECT_FALSE(buyer.HitTest(buyer.RootPosition()));
  EXPECT_EQ(buyer.mMonster->CurrentName(), "eat_monster");
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mExtraParticleShown == 1; }, 10.0f));
  EXPECT_EQ(mWorld.mEffects.mQueue.size(), 1u);
  ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "run"; }, 10.0f));
  EXPECT_EQ(buyer.GetFrameIndexDream(), kTomato);
  // His next scene, two cells on, spawns none.
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mPaused == 0 && buyer.mPath.size() >= 4; }, 10.0f));
  // Emptied so that whatever is found at the end could only have come from the second scene.
  mWorld.mEffects.mQueue.clear();
  // His own stop is used up, so another is put on the path ahead. The wait above made sure of at
  // least four cells, which keeps index 2 valid with some way left behind it.
  buyer.mStopCells = {buyer.mPath[2]};
  ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "extra"; }, 10.0f));
  mWorld.Run(4.0f);
  EXPECT_TRUE(mWorld.mEffects.mQueue.empty());
}

// At his scene the professor stops taking clicks and lets go of himself if
// chosen; what else the player chose stays chosen, its page still answering.
TEST_F(StopScenes, TheProfessorAtHisSceneLetsGoOfHimselfOnly) {
  for (const bool himself : {false, true}) {
    SCOPED_TRACE(himself ? "the professor chosen" : "another object chosen");
    PersRunBuyer& buyer = AtStop(PersRunBuyer::kProfessor);
    Level& level = *mWorld.mLevel;
    Clickable* other = nullptr;
    for (Clickable* c : level.mClickables)
      if (c != &buyer && c->mSelectable) other = c;
    ASSERT_NE(other, nullptr);
    Clickable* chosen = himself ? static_cast<Clickable*>(&buyer) : other;
    level.SetSelected(chosen);
    // Without this the round with himself could pass although he had not been chosen at all.
    ASSERT_EQ(level.mSelected, chosen);
    ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() == "extra"; }, 10.0f));
    EXPECT_EQ(level.mSelected, himself ? nullptr : other);
  }
}

TEST_F(StopScenes, ThePrincessDreamsOfHerCrownAndGetsHerWishBack) {
  PersRunBuyer& buyer = AtStop(PersRunBuyer::kPrincess);
  // The wish is replaced as soon as she stops and must be kept aside meanwhile, since it is back
  // the moment "walk_idle" ends.
  EXPECT_EQ(buyer.GetFrameIndexDream(), PersRunBuyer::kDreamPrincess);
  EXPECT_EQ(buyer.mDreamFrame, 34);
  ASSERT_TRUE(mWorld.Until([&] { return buyer.CurrentAnimation() != "walk_idle"; }, 10.0f));
  EXPECT_EQ(buyer.GetFrameIndexDream(), kTomato);
}

// ---- fear of climbing ----

struct FearCase {
  uint8_t kind;
  int column;  // the device climbed down
  bool fears;
  int32_t frame;  // the bubble while it climbs
};

class Fears : public testing::TestWithParam<FearCase> {
 protected:
  BuyerWorld mWorld;
};

// From the upper floor down a rope, a ladder or a rope ladder to the queue.
TEST_P(Fears, TheTimidGiveUpAtTheEndOfTheFirstClimb) {
  const FearCase& c = GetParam();
  mWorld.Build(c.kind);
  mWorld.Stock({kTomato, kTomato, kTomato, kTomato});
  PersManager& characters = mWorld.Characters();
  PersRunBuyer& other = mWorld.Buyer(2);
  PersRunBuyer& buyer = mWorld.Buyer(1);
  buyer.SetActive(true);
  // Gives the buyer its wish through the shop, which reserves the goods in its name; a wish set by
  // hand would leave nothing to release later.
  ASSERT_TRUE(mWorld.Shop().UpdateDreamBuyers(&buyer, 1, true));
  // Another buyer holds the counter.
  other.SetActive(true);
  other.mQueueIndex = PersRunBuyer::kToCounter;
  characters.mCounterBusy = 1;
  buyer.SetIJ(c.column, PersTests::kUpper);
  // Put at place 3 by hand, with the place marked busy, so that giving up has a place to free.
  buyer.mQueueIndex = 3;
  characters.SetQueuePlaceBusy(3, 1);
  // Straight down the column, so the only way to the target is by the device under test.
  buyer.GoTo(TargetCell{c.column, PersTests::kLower, &mWorld.Shop()}, 0);
  // A buyer that gives up turns back to where it came in, so this entity as its target is the sign
  // of fear.
  auto* entry = mWorld.mLevel->mEntityManager->GetByKind(TE_BUYERS_ENTRY);
  const auto climbs = [&] { return buyer.CurrentAnimation().substr(0, 4) == "move"; };
  // -1 means no climb seen yet. Only the bubble at the first climbing frame is kept, before giving
  // up can change it.
  int32_t climbing = -1;
  ASSERT_TRUE(mWorld.Until(
      [&] {
        if (climbs() && climbing == -1) climbing = buyer.mDreamFrame;
        if (buyer.mTarget.entity == entry) return true;
        // The other way to end: at the foot of the climb with no path left, still bound for the
        // shop.
        return CellOf(buyer) == (IJ{c.column, PersTests::kLower}) && buyer.mPath.empty();
      },
      20.0f));
  EXPECT_EQ(climbing, c.frame);
  EXPECT_EQ(buyer.mTarget.entity == entry, c.fears);
  EXPECT_EQ(characters.mCounterBusy, 1) << "another's counter is kept";
  if (!c.fears) {
    EXPECT_EQ(buyer.GetFrameIndexDream(), kTomato);
    return;
  }
  EXPECT_EQ(characters.mBuyersQue[3].occupied, 0) << "its place freed";
  // The reservations carry the buyer's id, which is 1 here.
  for (const StoreCell& cell : mWorld.Shop().mCells.mCells) EXPECT_NE(cell.mReservedBy, 1) << "its goods released";
  EXPECT_EQ(buyer.mObjBuyCount, 0);
  // It has turned back but may still be on the device; the angry bubble comes only once it has
  // left it.
  ASSERT_TRUE(mWorld.Until([&] { return !climbs(); }, 20.0f));
  EXPECT_EQ(buyer.GetFrameIndexDream(), PersRunBuyer::kDreamAngry) << "off the climb it is angry";
  ASSERT_TRUE(mWorld.Until([&] { return buyer.mIsActive == 0; }, 30.0f));
  EXPECT_EQ(CellOf(buyer), (IJ{0, PersTests::kLower})) << "back out at the entry arrow";
  // Gone, it keeps no grudge: its kind's next turn sends it for what the
  // shelf holds (an angry bubble kept stopped every later buyer).
  EXPECT_EQ(buyer.GetFrameIndexDream(), Pers::kNoDream);
  // The buyer at the counter may have taken the rest.
  mWorld.Shop().mCells.PutItem(kTomato);
  EXPECT_TRUE(mWorld.Shop().UpdateDreamBuyers(&buyer, 1, true));
  EXPECT_EQ(buyer.GetFrameIndexDream(), kTomato);
}

// Frame 1 is an ordinary wish, code 85 in the dream table below; 35, 36 and 37 are the codes -3,
// -4 and -5, one for each sort of fear. Fear depends on kind and device together: 140 gives up on
// the rope but not on the rope ladder, 147 on the rope ladder but not on the ladder.
const FearCase kFearCases[] = {
    {139, PersTests::kRopeColumn, false, 1},        {139, PersTests::kLadderColumn, false, 1},
    {140, PersTests::kRopeColumn, true, 35},        {140, PersTests::kRopeLadderColumn, false, 1},
    {147, PersTests::kRopeLadderColumn, true, 36},  {147, PersTests::kLadderColumn, false, 1},
    {151, PersTests::kLadderColumn, true, 37},      {151, PersTests::kRopeLadderColumn, true, 37},
    {152, PersTests::kRopeColumn, true, 37},
};

INSTANTIATE_TEST_SUITE_P(KindsAndDevices, Fears, testing::ValuesIn(kFearCases),
                         [](const testing::TestParamInfo<FearCase>& info) {
                           // Kinds appear more than once, so the column is needed to keep the
                           // names apart.
                           return std::to_string(info.param.kind) + "_column" + std::to_string(info.param.column);
                         });

// ---- dreams and drawing order ----

TEST(BuyerDream, GoodsAndCodesToFramesAndBack) {
  // Pairs of dream code and bubble frame. The frames do not follow the order of the codes: 86 has
  // frame 2, 87 has 15 and 88 has 3. No frame occurs twice, which is what lets the way back give a
  // single code.
  const std::vector<std::pair<int32_t, int32_t>> table = {
      {84, 0},   {85, 1},   {86, 2},   {87, 15},  {88, 3},   {89, 16},  {92, 14}, {95, 18}, {98, 4},
      {101, 19}, {104, 5},  {107, 13}, {110, 10}, {113, 11}, {114, 21}, {115, 17}, {118, 12}, {119, 20},
      {122, 9},  {-1, -1},  {-2, 34},  {-3, 35},  {-4, 36},  {-5, 37},  {-6, 6}};
  PersRunBuyer buyer(139);
  for (const auto& [dream, frame] : table) {
    buyer.SetFrameIndexDream(dream);
    EXPECT_EQ(buyer.mDreamFrame, frame) << dream;
    EXPECT_EQ(buyer.GetFrameIndexDream(), dream) << frame;
  }
  // Gives the bubble a known frame, 1. Codes outside the table must leave it there instead of
  // clearing it.
  buyer.SetFrameIndexDream(85);
  for (int32_t other : {0, 7, 90, 125, -7}) {
    buyer.SetFrameIndexDream(other);
    EXPECT_EQ(buyer.mDreamFrame, 1) << other << " leaves the bubble";
  }
  // Frames without a code come back as their own number, so frame 7 gives 7; a caller may get a
  // value that is no dream code.
  for (int32_t frame : {7, 8, 22, 33}) {
    buyer.mDreamFrame = frame;
    EXPECT_EQ(buyer.GetFrameIndexDream(), frame);
  }
}

TEST(BuyerDraw, TheFivePassesLayerAndKeepTheirOrderAmongForty) {
  BuyerWorld world;
  world.Build();
  PersManager& characters = world.Characters();
  std::vector<Pers*> all;
  for (const auto& pers : characters.mPersList) all.push_back(pers.get());
  ASSERT_EQ(all.size(), 9u);
  // Forty: the level's buyers, buyers and thieves added on, on four rows.
  while (characters.mPersList.size() < 40)
    characters.AddPers(characters.mPersList.size() % 5 == 0 ? uint8_t{TE_THIEF} : uint8_t{139});
  // The list now holds six added thieves, made when its size was 10, 15 and so on up to 35.
  // Positions are given by index: four rows at y 100, 150, 200 and 250 with ten characters on
  // each, so many tie and the order among equals is put to the test.
  for (std::size_t k = 0; k < characters.mPersList.size(); ++k) {
    Pers& pers = *characters.mPersList[k];
    // No home and one direction for all, which leaves the type and the row to tell them apart.
    pers.mHome = nullptr;
    pers.mDirection = Pers::kLeft;
    pers.mPos = Orvik::Vector2(static_cast<float>(k), 100.0f + 50.0f * static_cast<float>(k % 4));
  }
  // Taken before the sort, as the order among equals is the one the list has now.
  std::vector<Pers*> expected;
  for (const auto& pers : characters.mPersList) expected.push_back(pers.get());
  // Thieves on the ground last; by row within each; else as they were.
  std::stable_sort(expected.begin(), expected.end(), [](const Pers* a, const Pers* b) {
    const bool ta = a->mTypeCode == TE_THIEF;
    const bool tb = b->mTypeCode == TE_THIEF;
    // When just one of the two is a thief, the other goes first whatever the rows: a buyer at y
    // 250 is drawn before a thief at y 100. Two of the same sort go by row, the smaller y first.
    return ta != tb ? tb : a->mPos.y < b->mPos.y;
  });
  characters.SortForDrawing();
  std::vector<Pers*> after;
  for (const auto& pers : characters.mPersList) after.push_back(pers.get());
  EXPECT_EQ(after, expected);
  // A sort that shuffled equals would change the order again here, and characters on one row would
  // flicker from frame to frame.
  characters.SortForDrawing();
  std::vector<Pers*> again;
  for (const auto& pers : characters.mPersList) again.push_back(pers.get());
  EXPECT_EQ(again, expected) << "sorting a sorted list leaves it as it is";
}

}  // namespace

// The built-in cost tables, game progress and achievements.
#include "game/records/TypeEntity.h"
#include "tests/game/profile/ProfileFixture.h"

namespace ProfileTest {
namespace {

using Tables = ProfileFixture;

TEST_F(Tables, OneValueOfEachTable) {
  CostInfo storehouse;
  ASSERT_TRUE(mCosts->GetCost(TE_STOREHOUSE, storehouse));
  // Asking for step 9 must not read beyond the steps this kind has. The answer 0 is the last
  // step's value, while step 1 still gives 800.
  EXPECT_EQ(storehouse.GetValue(9), 0) << "past the last step: the last step's value";
  EXPECT_EQ(storehouse.GetValue(1), 800);
  CostInfo garden;
  ASSERT_TRUE(mCosts->GetCost(TE_GARDEN, garden));
  EXPECT_EQ(garden.GetValue(1), 230);
  // The step is read straight from the vector without a bounds check, so this line also relies on
  // garden having at least five steps.
  EXPECT_EQ(garden.mSteps[4].mShopPrice, 5100);
  CostInfo sandwich;
  ASSERT_TRUE(mCosts->GetCost(TE_SANDWICHB, sandwich));
  EXPECT_EQ(sandwich.GetValue(2), 30000);
  EXPECT_EQ(sandwich.mUnlockLevel, 51);

  EXPECT_EQ(mCosts->GetSalePrice(122), 7300);
  EXPECT_EQ(mCosts->GetSalePrice(90), 0) << "an order variant has no price";
  EXPECT_EQ(mCosts->GetSalePrice(123), 0);
  EXPECT_EQ(mCosts->GetBuyPrice(113), 710);
  EXPECT_EQ(mCosts->GetBuyPrice(200), 0);
  // Indices 0 to 44 hold a cost. The two calls after them, with 45 and -1, step just outside
  // either end and must answer 0.
  EXPECT_EQ(mCosts->GetTaskCost(42), 15);
  EXPECT_EQ(mCosts->GetTaskCost(0), 5);
  EXPECT_EQ(mCosts->GetTaskCost(44), 36);
  EXPECT_EQ(mCosts->GetTaskCost(45), 0);
  EXPECT_EQ(mCosts->GetTaskCost(-1), 0);

  // The size is asserted, not merely expected, because the lines below index up to 66, the last
  // valid entry of 67.
  ASSERT_EQ(gLevelStars.size(), 67u);
  EXPECT_EQ(gLevelStars[39].mSilver, 15000);
  EXPECT_EQ(gLevelStars[66].mGold, 92000);
  ASSERT_EQ(gTimeScores.size(), 67u);
  // Times are compared as total seconds, so 290 stands for 4:50 and 330 for 5:30.
  EXPECT_EQ(gTimeScores[0].mMinutes * 60 + gTimeScores[0].mSeconds, 49);
  EXPECT_EQ(gTimeScores[29].mMinutes * 60 + gTimeScores[29].mSeconds, 290);
  EXPECT_EQ(gTimeScores[30].mMinutes * 60 + gTimeScores[30].mSeconds, 330);
  EXPECT_EQ(gTimeScores[66].mMinutes * 60 + gTimeScores[66].mSeconds, 330);
}

TEST_F(Tables, AKindWithoutARecordLeavesTheCopyAlone) {
  CostInfo out;
  // 7 is a marker: if the failed lookup wrote anything to this field, the check below would see it
  // change.
  out.mLastStep = 7;
  EXPECT_FALSE(mCosts->GetCost(TE_BUYERS_ENTRY, out));
  EXPECT_EQ(out.mLastStep, 7);
  EXPECT_EQ(mCosts->GetCostPtr(TE_BUYERS_ENTRY), nullptr);
}

TEST_F(Tables, AResetOwnsOnlyTheBasicItems) {
  // The record is changed first so that the loop below can show Reset puts the bought step back to
  // 0.
  mCosts->GetCostPtr(TE_JUICER)->mBought = 1;
  mCosts->GetCostPtr(TE_JUICER)->mBoughtStep = 2;
  mCosts->Reset();
  std::vector<int> kinds;
  std::vector<int> notOwned;
  for (const auto& [kind, cost] : mCosts->GetCosts()) {
    kinds.push_back(kind);
    EXPECT_EQ(cost.mBoughtStep, 0);
    // mLastStep is an index, not a count: a kind whose last step is 4 holds five steps.
    EXPECT_EQ(cost.mSteps.size(), cost.mLastStep + 1u) << int(kind);
    if (!cost.mBought) notOwned.push_back(kind);
  }
  // The lists are compared in order, so the table has to be walked by ascending kind. Nine of
  // these 22 kinds are owned after a reset, such as 5 and 130, being those absent from the list
  // below.
  EXPECT_EQ(kinds, (std::vector<int>{1, 5, 10, 14, 17, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66, 130, 131, 132, 133,
                                     134, 138}));
  EXPECT_EQ(notOwned, (std::vector<int>{1, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66, 131}));
}

TEST_F(Tables, ALevelKeepsItsBestResult) {
  mInfo->SetLevelPass(kGoldCup, 3);
  mInfo->SetLevelPass(kSilverCup, 3);
  EXPECT_EQ(mInfo->GetLevelPass(3), kGoldCup);
  // Written directly, since the setter keeps the better result and could not be used to lower one.
  mInfo->mLevelPass[4] = kNotPassed;
  mInfo->SetLevelPass(kPassed, 4);
  EXPECT_EQ(mInfo->GetLevelPass(4), kPassed);
  EXPECT_EQ(mReports.Count(), 0u);
  // The first index past the end is reported and still answered with kPassed.
  EXPECT_EQ(mInfo->GetLevelPass(67), kPassed);
  EXPECT_TRUE(mReports.Saw("Trying to get wrong level num."));
  mInfo->SetLevelPass(kGoldCup, 67);
  EXPECT_TRUE(mReports.Saw("Trying to set wrong level"));
}

TEST_F(Tables, ABetterTimeReplacesTheRecordAndCountsOnce) {
  DefineAchievements(9);
  gTimeScores[2] = TimeScoreItem(2, 10, u"old");
  mInfo->SetTimeScore(2, TimeScoreItem(2, 5, u"new"));
  EXPECT_EQ(gTimeScores[2].mName, u"new");
  EXPECT_EQ(mAchievements->GetAchievement(9)->mProgress, 1u);
  // An equal time is not a better one: neither the name nor the achievement's progress may change.
  mInfo->SetTimeScore(2, TimeScoreItem(2, 5, u"same"));
  EXPECT_EQ(gTimeScores[2].mName, u"new");
  EXPECT_EQ(mAchievements->GetAchievement(9)->mProgress, 1u);
  mInfo->SetTimeScore(67, TimeScoreItem(0, 1, u"none"));
  EXPECT_EQ(mReports.Count(), 0u) << "an index out of range is ignored";
  const TimeScoreItem missing = mInfo->GetTimeScore(67);
  EXPECT_TRUE(mReports.Saw("Trying to set wrong level"));
  EXPECT_EQ(missing.mMinutes, 0);
  EXPECT_TRUE(missing.mName.empty());
}

TEST_F(Tables, AnAchievementCompletesOnceAndPaysOnce) {
  DefineAchievements(2);
  Achievement* first = mAchievements->GetAchievement(1);
  first->mFlags = Achievement::kRewardTaken;
  // Progress reaches 8 here without completing. The next 5 would make 13, but it is held at the
  // goal of 10, and only that call returns true.
  EXPECT_FALSE(mAchievements->AddProgress(1, 8));
  EXPECT_TRUE(mAchievements->AddProgress(1, 5));
  EXPECT_EQ(first->mProgress, 10u);
  // Equality, not a bit test: completing must also clear the kRewardTaken flag set above.
  EXPECT_EQ(first->mFlags, Achievement::kCompleted);
  EXPECT_EQ(mAchievements->mTotalPrize, 100u);
  EXPECT_TRUE(mAchievements->mChanged);
  EXPECT_EQ(mAchievements->mCompletions, 1);
  EXPECT_FALSE(mAchievements->AddProgress(1, 5));
  EXPECT_EQ(mAchievements->mTotalPrize, 100u);
  EXPECT_FALSE(mAchievements->AddProgress(77, 1));
  EXPECT_TRUE(mAchievements->AddProgress(2, 0xFFFFFFFF)) << "a huge amount must not wrap round";
}

TEST_F(Tables, AProgressFileOfAnotherDefinitionCountStartsAfresh) {
  gUsersLoaded = true;
  DefineAchievements(20);
  mAchievements->AddProgress(4, 3);
  const std::string file = mProfile->GetSlotFileName(Profile::kAchievements, 0);
  ASSERT_TRUE(mAchievements->SaveProgress(file));
  // The file was written for 20 definitions, so loading it against 21 is refused, and the 3 saved
  // for achievement 4 is not carried over.
  DefineAchievements(21);
  EXPECT_FALSE(mAchievements->LoadProgress(file));
  EXPECT_EQ(mAchievements->GetAchievement(4)->mProgress, 0u);
  EXPECT_TRUE(Logged("mAchievementsData (21)")) << LogText();
}

TEST_F(Tables, AchievementsAreReadFromTheirTable) {
  WriteMedia("achievementgui.lua",
             "AchievementsData = {\n"
             "  { Id = 3, Header = 'ACH_H3', Description = 'ACH_D3', Prize = 50, MaxProgress = 4 },\n"
             "  { Id = 3, Header = 'second', Prize = 1 },\n"
             "  { Header = 'no id' },\n"
             "  'not a table',\n"
             "  { Id = 9.7, Header = 12, MaxProgress = 2 },\n"
             "}\n");
  mAchievements->Load();
  // Two of the five rows survive. The second row with Id 3 loses to the first, the row without an
  // Id and the plain string are skipped, and 9.7 is cut to 9 even though its Header is a number.
  ASSERT_EQ(mAchievements->GetAll().size(), 2u);
  EXPECT_EQ(mAchievements->GetAchievement(3)->GetHeader(), "ACH_H3");
  EXPECT_EQ(mAchievements->GetAchievement(3)->Prize, 50);
  EXPECT_EQ(mAchievements->GetAchievement(9)->MaxProgress, 2u);
}

}  // namespace
}  // namespace ProfileTest

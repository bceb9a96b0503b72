// The reward window: its queue on its own (the level save's record, damaged
// files), then the real window at a fixed step, with OK clicked as the
// player clicks it, and a press made while it fades in that answers nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiText.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/main/Main.h"
#include "game/records/AchievementSystem.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"
#include "tests/support/ScriptedInput.h"

namespace {

class RewardQueue : public testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t id : {1u, 2u, 6u, 9u}) {
      auto achievement = std::make_unique<Achievement>();
      achievement->MaxProgress = 1;
      achievement->Description = "description" + std::to_string(id);
      mAchievements.AddAchievement(id, std::move(achievement));
    }
  }
  std::vector<uint8_t> Bytes(const std::vector<uint32_t>& words) {
    Orvik::BinaryWriter writer;
    for (uint32_t word : words) writer.WriteU32(word);
    return writer.TakeBytes();
  }

  TestSupport::AssertionRecorder mReports;
  AchievementSystem mAchievements;
  RewardAlertSystemGui mRewards;
};

TEST_F(RewardQueue, CompletedRewardsAreQueuedOnceAndTheEndingsNever) {
  for (uint32_t id : {9u, 6u, 2u}) mAchievements.AddProgress(id, 1);
  mAchievements.GetAchievement(2)->mFlags |= Achievement::kRewardTaken;
  mRewards.Start();
  EXPECT_EQ(mRewards.mQueue, (std::vector<uint32_t>{9}));
  mRewards.AddReward(9);
  mRewards.AddReward(1);
  EXPECT_EQ(mRewards.mQueue, (std::vector<uint32_t>{9, 1}));
}

TEST_F(RewardQueue, TheSavedQueueComesBackAndDamageIsRefusedOrDropped) {
  mRewards.mQueue = {2, 9};
  Orvik::BinaryWriter writer;
  mRewards.SaveQueue(writer);
  const std::vector<uint8_t> saved = writer.TakeBytes();
  EXPECT_EQ(saved, Bytes({2, 2, 9}));
  mRewards.mQueue.clear();
  Orvik::BinaryReader reader(saved.data(), saved.size());
  mRewards.LoadQueue(reader);
  EXPECT_TRUE(reader.Ok());
  EXPECT_EQ(mRewards.mQueue, (std::vector<uint32_t>{2, 9}));

  // A count beyond the bytes, or beyond any queue: refused, the queue kept.
  for (const auto& words : {std::vector<uint32_t>{3, 1, 2}, std::vector<uint32_t>{0xFFFFFFFFu}}) {
    const std::vector<uint8_t> bytes = Bytes(words);
    Orvik::BinaryReader bad(bytes.data(), bytes.size());
    mRewards.LoadQueue(bad);
    EXPECT_TRUE(bad.Failed());
    EXPECT_EQ(mRewards.mQueue, (std::vector<uint32_t>{2, 9}));
  }
  // Ids no achievement has are dropped, and so is a repeat.
  const std::vector<uint8_t> unknown = Bytes({4, 77, 1, 1, 5000});
  Orvik::BinaryReader dropped(unknown.data(), unknown.size());
  mRewards.LoadQueue(dropped);
  EXPECT_TRUE(dropped.Ok());
  EXPECT_EQ(mRewards.mQueue, (std::vector<uint32_t>{1}));
  EXPECT_EQ(mReports.Count(), 0u) << "no unknown item is ever shown";
}

class RewardWindow : public testing::Test {
 protected:
  explicit RewardWindow(int framesPerSecond = 60) : mGame(At(framesPerSecond)) {}
  static TestSupport::GameDriver::Options At(int framesPerSecond) {
    TestSupport::GameDriver::Options options;
    options.framesPerSecond = framesPerSecond;
    return options;
  }
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    mDialogs = mGame.TheMain().GetGameGuiManager();
    mWindow = mDialogs->GetRewardWindow();
    ASSERT_TRUE(mWindow && mWindow->mRewardWindow);
    mAchievements = AchievementSystem::Instance();
  }
  void Complete(uint32_t id) {
    Achievement* achievement = mAchievements->GetAchievement(id);
    ASSERT_NE(achievement, nullptr);
    mAchievements->AddProgress(id, achievement->MaxProgress);
  }
  void ClickOk() {
    const Orvik::GuiElement* ok = mWindow->mRewardWindow->GetByName("REWARD_OK_BUTTON");
    ASSERT_NE(ok, nullptr);
    mGame.Click(static_cast<int>(ok->mPos.x) + 96, static_cast<int>(ok->mPos.y) + 24);
  }
  std::string Description() {
    auto* text = dynamic_cast<Orvik::GuiText*>(mWindow->mRewardWindow->GetByName("REWARD_DESCRIPTION_TEXT"));
    return text ? text->mText.mCaption : "?";
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  GameGuiManager* mDialogs = nullptr;
  RewardAlertSystemGui* mWindow = nullptr;
  AchievementSystem* mAchievements = nullptr;
};

TEST_F(RewardWindow, TwoRewardsShowNewestFirstAndOkWaitsForTheWindow) {
  Complete(2);
  Complete(11);
  mGame.Step(1);
  ASSERT_EQ(mDialogs->GetCurrentId(), GMT_REWARD);
  EXPECT_EQ(mWindow->mQueue, (std::vector<uint32_t>{2, 11}));
  EXPECT_EQ(Description(), "ACHIEVEMENT_DESCRIPTION_11");
  // The picture bounces up and settles; OK does nothing while the window
  // fades in.
  mGame.Step(30);
  EXPECT_LT(mWindow->mPicturePos.y, 305.0f);
  ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mWindowAlpha > 0.2f; }, 200));
  EXPECT_EQ(mWindow->mWindowSound, 1);
  ClickOk();
  EXPECT_EQ(mWindow->mAppearing, 1) << "OK before the window is whole";
  // Whole, and on the screen so.
  ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mTakesClicks != 0; }, 200));
  EXPECT_EQ(mWindow->mWindowAlpha, 1.0f);
  EXPECT_NEAR(mWindow->mPicturePos.y, 305.0f + 250.0f * std::sin(-5.9f), 0.01f);
  ClickOk();
  EXPECT_EQ(mWindow->mAppearing, 0);
  ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mQueue.size() == 1; }, 60));
  EXPECT_TRUE(mAchievements->GetAchievement(11)->mFlags & Achievement::kRewardTaken);
  EXPECT_FALSE(mAchievements->GetAchievement(2)->mFlags & Achievement::kRewardTaken);
  // The other follows in the same window, its sound not played again.
  EXPECT_EQ(mDialogs->GetCurrentId(), GMT_REWARD);
  EXPECT_EQ(Description(), "ACHIEVEMENT_DESCRIPTION_2");
  EXPECT_EQ(mWindow->mWindowSound, 1);
  EXPECT_EQ(mWindow->mAppearing, 1);
  ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mTakesClicks != 0; }, 300));
  ClickOk();
  ASSERT_TRUE(mGame.StepUntil([&] { return mDialogs->GetCurrentId() == GMT_NONE; }, 60));
  EXPECT_TRUE(mAchievements->GetAchievement(2)->mFlags & Achievement::kRewardTaken);
  EXPECT_TRUE(mWindow->mQueue.empty());
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// OK pressed while the window fades in and let go once it is whole: no
// answer, as a click in the fade-in is none; the next click is.
TEST_F(RewardWindow, APressWhileTheWindowFadesInIsNoAnswer) {
  Complete(11);
  ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mWindowAlpha > 0.2f; }, 300));
  const Orvik::GuiElement* ok = mWindow->mRewardWindow->GetByName("REWARD_OK_BUTTON");
  ASSERT_NE(ok, nullptr);
  mGame.MoveMouse(static_cast<int>(ok->mPos.x) + 96, static_cast<int>(ok->mPos.y) + 24);
  ASSERT_TRUE(mGame.Step());
  TestSupport::ScriptedInput::SetLeftButton(true);
  ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mWindowAlpha == 1.0f; }, 300));
  ASSERT_TRUE(mGame.Step(10));
  TestSupport::ScriptedInput::SetLeftButton(false);
  ASSERT_TRUE(mGame.Step(5));
  EXPECT_EQ(mWindow->mAppearing, 1);
  ClickOk();
  EXPECT_EQ(mWindow->mAppearing, 0);
}

// The screen behind the updates, as on a machine under load (at 8 frames a
// second too): the window's updates make it whole while the frames that
// reach the screen still hold something else (here, frames drawn without
// it). A double click on OK then is no answer, however many updates found
// it whole; once a frame showing it whole is on the screen, a click is.
class RewardWindowAtFrameRate : public RewardWindow, public testing::WithParamInterface<int> {
 protected:
  RewardWindowAtFrameRate() : RewardWindow(GetParam()) {}
};

TEST_P(RewardWindowAtFrameRate, ADoubleClickBeforeAFrameShowsItWholeIsNoAnswer) {
  Complete(11);
  ASSERT_TRUE(mGame.Step(1));
  ASSERT_EQ(mDialogs->GetCurrentId(), GMT_REWARD);
  mGame.SetPicture([] {});
  ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mWindowAlpha == 1.0f; }, 600));
  ASSERT_TRUE(mGame.Step(10));
  ClickOk();
  ClickOk();
  ASSERT_TRUE(mGame.Step(5));
  EXPECT_EQ(mWindow->mAppearing, 1) << "OK before the window was seen whole";
  EXPECT_EQ(mWindow->mTakesClicks, 0);

  mGame.SetPicture({});
  ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mTakesClicks != 0; }, 5)) << "a few frames once it is drawn";
  ClickOk();
  EXPECT_EQ(mWindow->mAppearing, 0);
  ASSERT_TRUE(mGame.StepUntil([&] { return mDialogs->GetCurrentId() == GMT_NONE; }, 120));
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RewardWindowAtFrameRate, testing::Values(60, 8),
                         [](const testing::TestParamInfo<int>& info) {
                           return "At" + std::to_string(info.param) + "FramesASecond";
                         });

TEST_F(RewardWindow, TheEndingOpensNoWindow) {
  Complete(6);
  mGame.Step(2);
  EXPECT_EQ(mDialogs->GetCurrentId(), GMT_NONE);
  EXPECT_TRUE(mWindow->mQueue.empty());
  EXPECT_FALSE(mAchievements->mChanged);
}

}  // namespace

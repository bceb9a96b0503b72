// The main menu in the real game on a fixed step, the mouse moved as the
// player moves it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/gui/GuiText.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/util/FlyBody.h"
#include "game/gui/TypeNameGui.h"
#include "game/menu/MainMenu.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"

namespace {

// Plays the main menu in a real game that starts with no player, so most tests first start the
// game and name one. Mouse moves, each followed by a frame, stir the branch and the mill and hover
// over rewards. Other tests set the menu's timers, speeds or achievement flags directly, to reach
// a moment without waiting for it. Results are read from the menu's fields or, for the box, from
// the drawn pixels.
constexpr float kDt = 1.0f / 60.0f;

class Menu : public testing::Test {
 protected:
  // Looks the menu up by name on each call and does not check for null, so it is meant for use
  // after Start has succeeded.
  MainMenu& TheMenu() { return *static_cast<MainMenu*>(mGame.TheMain().Find("MainMenu")); }
  // Moves the mouse through the points, a frame each.
  void Drag(const std::vector<std::pair<int, int>>& points) {
    for (const auto& [x, y] : points) {
      mGame.MoveMouse(x, y);
      mGame.Step();
    }
  }
  // Circles round the point, anticlockwise on the screen or clockwise.
  void Circle(float cx, float cy, float r, bool anticlockwise, int frames, int perTurn) {
    // One step is a full turn divided by perTurn: 30 gives 12 degrees a frame. Screen y grows
    // downwards, so subtracting the sine is what makes the path anticlockwise.
    for (int i = 0; i < frames; ++i) {
      const float a = 6.2831853f * i / perTurn;
      mGame.MoveMouse(static_cast<int>(cx + r * std::cos(a)),
                      static_cast<int>(cy + (anticlockwise ? -r : r) * std::sin(a)));
      mGame.Step();
    }
  }

  TestSupport::AssertionRecorder mReports;
  // The empty name makes the game start as on a first run, with nobody listed.
  TestSupport::GameDriver mGame{[] {
    TestSupport::GameDriver::Options options;
    options.playerName.clear();
    return options;
  }()};
};

TEST_F(Menu, AFirstStartAsksForANameEveryFrameUntilOneIsTyped) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_FALSE(gUsersLoaded);
  auto* names = static_cast<TypeNameGui*>(MenuTest::Dialogs(mGame).Get(GMT_TYPE_NAME));
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(mGame.Step());
    ASSERT_EQ(MenuTest::Dialog(mGame), GMT_TYPE_NAME) << "frame " << i;
  }
  EXPECT_EQ(names->mWindow, names->mFirstWindow) << "nobody listed: the first-run window";
  EXPECT_TRUE(TheMenu().mMenuBox->mDisabled);
  ASSERT_TRUE(mGame.NamePlayer("Ann"));
  EXPECT_EQ(_GetGameInfo()->mPlayerName, u"Ann");
  mGame.Step();
  EXPECT_FALSE(TheMenu().mMenuBox->mDisabled) << "no dialog: the box answers again";
  ASSERT_NE(TheMenu().mHelloUser, nullptr);
  // True when the text ends with the name and has something before it: "Hello, Ann" passes for
  // "Ann", and "Ann" alone does not.
  auto greets = [&](const std::u16string& name) {
    const std::u16string& text = TheMenu().mHelloUser->mText.mText;
    return text.size() > name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0;
  };
  EXPECT_TRUE(greets(u"Ann"));
  // Set without telling the menu, so the greeting must read the name afresh in the next frame.
  _GetGameInfo()->mPlayerName = u"Bob";
  mGame.Step();
  EXPECT_TRUE(greets(u"Bob")) << "the greeting follows the player";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(Menu, TheMouseStirsTheBranchByItsMoveInTheSquare) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(mGame.NamePlayer("Ann"));
  MainMenu& menu = TheMenu();
  // A high calm level, so that no gust reaches five times it.
  const struct {
    int dx, dy;
    float wind;
  } cases[] = {{40, 0, 10}, {0, 30, 10}, {40, 30, 0}, {-40, 0, 10}};
  // A gust of 10 raises the target by a tenth of itself, from 20 to 21. A move along one axis
  // gives that gust in either direction, while the diagonal one leaves the target at 20.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // Leftward moves start further right, so that all of them stay between 920 and 980.
    const int x = c.dx < 0 ? 980 : 920;
    Drag({{x, 540}});
    // Wipes out whatever the move to the starting point stirred. With all three equal, no old gust
    // is still settling when the measured move comes.
    menu.mBranch.mBaseWind = menu.mBranch.mWind = menu.mBranch.mTargetWind = 20.0f;
    Drag({{x + c.dx, 540 + c.dy}});
    EXPECT_NEAR(menu.mBranch.mTargetWind, 20.0f + 0.1f * c.wind, 0.01f);
  }
  // Outside the square nothing stirs.
  Drag({{100, 700}});
  // Set again after the mouse has left the square, so that the way out does not count.
  menu.mBranch.mTargetWind = 20.0f;
  Drag({{140, 700}});
  EXPECT_NEAR(menu.mBranch.mTargetWind, 20.0f, 0.01f);
}

TEST_F(Menu, TheMillSpeedsUpStirredAnticlockwiseSlowsClockwiseAndAlwaysSettles) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(mGame.NamePlayer("Ann"));
  MainMenu& menu = TheMenu();
  const float cx = menu.mMill->mPos.x, cy = menu.mMill->mPos.y;
  Circle(cx, cy, 60, true, 60, 30);
  EXPECT_GT(menu.mMillSpeed, 1.0f);
  // Takes the mouse away from the wheel, so that from here the speed changes by itself.
  Drag({{20, 700}});
  const float stirred = menu.mMillSpeed;
  mGame.Step(60);
  EXPECT_LT(menu.mMillSpeed, stirred) << "left alone it slows";
  EXPECT_GT(menu.mMillSpeed, MainMenu::kMillBaseSpeed);
  // Back to the base speed, so that the clockwise turn does not first have to use up what the
  // other one left.
  menu.mMillSpeed = MainMenu::kMillBaseSpeed;
  Circle(cx, cy, 60, false, 60, 30);
  EXPECT_LT(menu.mMillSpeed, 0.0f) << "clockwise stirring turns it back";
  // A violent flick: big jumps round the wheel every frame.
  Circle(cx, cy, 85, true, 120, 6);
  Drag({{20, 700}});
  mGame.Step(60);
  ASSERT_TRUE(std::isfinite(menu.mMillSpeed) && std::isfinite(menu.mMillAngle));
  // Twenty simulated seconds without drawing a frame. Both points are the same, so the mouse adds
  // nothing and only the pull to the base speed acts.
  for (int i = 0; i < 1200; ++i) menu.StirMill({20, 700}, {20, 700}, true, kDt);
  EXPECT_NEAR(menu.mMillSpeed, MainMenu::kMillBaseSpeed, 1e-4f) << "back at its base speed, never past it";
}

TEST_F(Menu, TheMillsPullNeverCarriesItPastItsBaseSpeed) {
  // A menu of its own, never started: StirMill is called directly and the fixture's game stays
  // idle.
  MainMenu menu;
  // The starts lie on both sides of the base speed, 0.4, some of them far off, where a pull too
  // strong for one frame would overshoot.
  for (float start : {0.4f + 9.5f, 0.4f + 12.0f, 0.4f - 30.0f, 0.4f + 400.0f}) {
    menu.mMillSpeed = start;
    float previous = start;
    for (int i = 0; i < 600; ++i) {
      menu.StirMill({0, 0}, {0, 0}, false, kDt);
      ASSERT_TRUE(std::isfinite(menu.mMillSpeed));
      // The distance to the base speed may not grow from one frame to the next; the small
      // allowance is for float rounding.
      ASSERT_LE(std::fabs(menu.mMillSpeed - 0.4f), std::fabs(previous - 0.4f) + 1e-6f) << start << " frame " << i;
      if (start > 0.4f) {
        ASSERT_GE(menu.mMillSpeed, 0.4f) << "crossed the base speed from " << start;
      } else {
        ASSERT_LE(menu.mMillSpeed, 0.4f) << "crossed the base speed from " << start;
      }
      previous = menu.mMillSpeed;
    }
    EXPECT_NEAR(menu.mMillSpeed, 0.4f, 1e-4f);
  }
}

TEST_F(Menu, EyesBlinkEveryFourPointThreeSecondsAndTheSparkleWaitsFive) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(mGame.NamePlayer("Ann"));
  MainMenu& menu = TheMenu();
  const struct {
    float time;
    uint16_t frame;
  } blink[] = {{3.95f, 0}, {4.05f, 1}, {4.15f, 2}, {4.25f, 1}, {4.35f, 0}, {8.35f, 1}};
  for (const auto& b : blink) {
    // One frame early, so that the step lands on the time in the table. The times lie midway
    // between picture changes, where rounding cannot matter, and 8.35 is 4.05 one period of 4.3
    // later.
    menu.mTime = b.time - kDt;
    mGame.Step();
    EXPECT_EQ(menu.mEyesFrame, b.frame) << "T = " << b.time;
  }
  // Clears the sparks already alive and restarts the wait, so that the count below starts from
  // nothing.
  menu.mPlayGlow->Reset();
  menu.mPlayGlow->Stop();
  menu.mPlayGlowTime = 0;
  menu.mPlayGlowInterval = 5;
  // 295 frames are about 4.92 s, just short of the interval; the 25 allowed next reach 5.33 s.
  mGame.Step(295);
  EXPECT_EQ(menu.mPlayGlow->GetLiveCount(), 0u) << "nothing sparkles before 5 s";
  EXPECT_TRUE(mGame.StepUntil([&] { return menu.mPlayGlow->GetLiveCount() > 0; }, 25)) << "sparks just after 5 s";
  EXPECT_GE(menu.mPlayGlowInterval, 5.0f);
  EXPECT_LE(menu.mPlayGlowInterval, 14.0f);
}

TEST_F(Menu, EarnedRewardsRevealOneAfterAnotherAndDecorate) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(mGame.NamePlayer("Ann"));
  MainMenu& menu = TheMenu();
  AchievementSystem* achievements = _GetAchievementSystem();
  // Sets the flags directly, and before Start is called, which must then put these three on the
  // shelf.
  for (uint32_t id : {2u, 6u, 9u}) achievements->GetAchievement(id)->mFlags |= Achievement::kCompleted;
  menu.Start();
  ASSERT_EQ(menu.mShelf.size(), 3u);
  // Noted before any reveal, since reward 6 is checked by what it adds.
  const std::size_t spots = menu.mButterflies.mBodies[1]->mSpots.size();
  auto revealed = [&](uint32_t id) { return (achievements->GetAchievement(id)->mFlags & Achievement::kRevealed) != 0; };
  mGame.Step();
  EXPECT_TRUE(menu.mShelf[0]->mStarted);
  EXPECT_FALSE(menu.mShelf[1]->mStarted) << "one at a time";
  // The reveal time in frames and one more, which covers the fraction lost in the cast: 0.5 s
  // would give 31.
  mGame.Step(static_cast<int>(menu.mShelf[0]->mReward->mRevealTime * 60) + 1);
  EXPECT_TRUE(revealed(2));
  EXPECT_FALSE(revealed(6));
  EXPECT_TRUE(menu.mShelf[1]->mStarted);
  EXPECT_FALSE(menu.mShelf[2]->mStarted);
  EXPECT_TRUE(menu.mThiefStopAtEnd) << "reward 2 sends the thief away";
  mGame.Step(200);
  EXPECT_TRUE(revealed(6) && revealed(9));
  EXPECT_EQ(menu.mButterflies.mBodies[1]->mSpots.size(), spots + 2) << "reward 6 adds two spots";
  // Decorating a second time with the same reward must add nothing.
  menu.Decorate(6);
  EXPECT_EQ(menu.mButterflies.mBodies[1]->mSpots.size(), spots + 2) << "once";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(Menu, AHoveredPreviewFadesInToAFifthAndIsGoneASecondAfterLeaving) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(mGame.NamePlayer("Ann"));
  MainMenu& menu = TheMenu();
  MainMenu::MenuReward& reward = menu.mRewards.at(4);
  const Orvik::Rect hit = reward.mHitRect;
  Drag({{static_cast<int>(hit.left) + 4, static_cast<int>(hit.top) + 4}});
  // With the frame inside Drag this makes 60, a full second of hovering.
  mGame.Step(59);
  EXPECT_NEAR(reward.mPreviewAlpha, 0.2f, 0.005f);
  Drag({{20, 300}});
  // 59 frames since leaving, counting the one in Drag, so the preview is not quite gone; two more
  // pass the full second.
  mGame.Step(58);
  EXPECT_GT(reward.mHoverTime, 0.0f);
  mGame.Step(2);
  EXPECT_EQ(reward.mHoverTime, 0.0f) << "no longer drawn";
}

// The menu box hides what lies behind it: its plain margin beside the
// buttons shows one colour from top to bottom, over the sky, its clouds
// and the hills alike, and the same colour once the sky has drifted on.
TEST_F(Menu, TheBoxHidesTheSkyBehindIt) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(mGame.NamePlayer("Ann"));
  const Orvik::GuiContainer& box = *TheMenu().mMenuBox;
  const Orvik::GuiElement* play = box.GetByName("MAINMENU_PLAY");
  ASSERT_NE(play, nullptr);
  constexpr int kInside = 24;  // past the box's frame and its rounded corners
  const int left = static_cast<int>(box.mPos.x) + kInside;
  // The strip ends just short of the play button, so that only the plain margin is compared.
  const int right = static_cast<int>(play->mPos.x) - 4;
  const int top = static_cast<int>(box.mPos.y) + kInside;
  const int bottom = static_cast<int>(box.mPos.y + box.mSrcRect.Height()) - kInside;
  ASSERT_GT(right, left);
  ASSERT_GT(bottom, top);
  std::optional<TestSupport::Rgba> margin;
  // The first round looks after one frame, the second 601 frames later, when the sky has moved.
  for (const int seconds : {0, 10}) {
    ASSERT_TRUE(mGame.Step(seconds * 60 + 1));
    const std::vector<uint8_t> strip = mGame.ReadPicture(left, top, right - left, bottom - top);
    ASSERT_EQ(strip.size(), static_cast<std::size_t>((right - left) * (bottom - top) * 4));
    // Taken once, from the first strip's first point, so the second strip is held to the same
    // colour and not merely to being even.
    if (!margin) margin = TestSupport::Rgba{strip[0], strip[1], strip[2], strip[3]};
    int differ = 0;
    // Counts a point once if its red, green or blue is off by more than 1; alpha is not compared.
    for (std::size_t i = 0; i < strip.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(strip[i + c] - (c == 0 ? margin->r : c == 1 ? margin->g : margin->b)) > 1) {
          ++differ;
          break;
        }
    EXPECT_EQ(differ, 0) << "points of the margin showing through, after " << seconds << " s";
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// A shelf file with places no screen has: one that is not a number counts
// as left out (the entry before lends its own), one beyond every pixel is
// kept and drawn off the screen.
TEST(MenuRewards, APlaceOffEveryScreenIsLeftOutOrDrawnOffIt) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  options.dataFiles["menu_rewards.lua"] = std::filesystem::path(FIXTURES_DIR) / "menu" / "rewards_off_screen.lua";
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(game.Start());
  MainMenu& menu = *static_cast<MainMenu*>(game.TheMain().Find("MainMenu"));
  // 1e30 is still a finite float but far beyond what an int holds, so it tests the drawing of a
  // place that cannot be a pixel.
  const struct {
    uint32_t id;
    Orvik::Vector2 pos;
  } expected[] = {{2, {168, 652}}, {6, {168, 652}}, {9, {168, 652}}, {4, {1e30f, -1e30f}}};
  AchievementSystem* achievements = _GetAchievementSystem();
  for (const auto& [id, pos] : expected) {
    // Checked first because at() throws for a missing id.
    ASSERT_EQ(menu.mRewards.count(id), 1u) << id;
    EXPECT_EQ(menu.mRewards.at(id).mPos.x, pos.x) << id;
    EXPECT_EQ(menu.mRewards.at(id).mPos.y, pos.y) << id;
    achievements->GetAchievement(id)->mFlags |= Achievement::kCompleted;
  }
  menu.Start();
  // Each revealed and drawn, the far one too.
  game.Step(4 * 30 + 30);
  for (const auto& [id, pos] : expected)
    EXPECT_TRUE(achievements->GetAchievement(id)->mFlags & Achievement::kRevealed) << id;
}

}  // namespace

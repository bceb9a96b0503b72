// The achievements screen: its numbers and geometry as tables, and in the
// real game its tabs, wheel, bars, prize total, kept scroll and the ending
// it plays once; and the road to it from a won level through the menu.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/InputManager.h"
#include "engine/gui/GuiSlider.h"
#include "engine/gui/GuiText.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/AchievementItem.h"
#include "game/gui/AchievementSystemGui.h"
#include "game/gui/GuiWindow.h"
#include "game/scene/ScriptMoview.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/gui/GamePanel.h"
#include "tests/game/gui/WonLevel.h"
#include "tests/support/AssertionRecorder.h"

namespace {

using TestSupport::GameDriver;

// Each number is shortened on its own, and only above 1000: 1000 stays whole while 1001 becomes
// 1K. The thousands are cut, not rounded, so 1999 reads 1K, and the largest uint32_t beside 67
// gives 4294967K/67.
TEST(AchievementNumbers, ShowThousandsAboveOneThousand) {
  struct Case {
    uint32_t progress, maximum;
    const char16_t* text;
  };
  for (const Case& c : {Case{250, 1000, u"250/1000"}, Case{1001, 5000, u"1K/5K"}, Case{1999, 1999, u"1K/1K"},
                        Case{0, 0, u"0/0"}, Case{4294967295u, 67, u"4294967K/67"}})
    EXPECT_EQ(AchievementItem::ProgressText(c.progress, c.maximum), c.text) << c.progress;
}

// A full bar is 170 long, so 5 of 10 gives 85. Progress past the maximum, 20 of 10, stays at 170,
// and a maximum of 0 gives an empty bar.
TEST(AchievementNumbers, TheBarNeverPassesItsLengthNorDividesByZero) {
  struct Case {
    uint32_t progress, maximum;
    float length;
  };
  for (const Case& c : {Case{0, 10, 0.0f}, Case{5, 10, 85.0f}, Case{10, 10, 170.0f}, Case{3, 0, 0.0f},
                        Case{20, 10, 170.0f}})
    EXPECT_EQ(AchievementItem::BarLength(c.progress, c.maximum), c.length) << c.progress << "/" << c.maximum;
}

// From four rows on, each further row adds 128 pixels: 98 + 11 * 128 = 1506 for fifteen. The first
// row is the scrolled distance over 128, cut down: half of 1506 is 753, which gives row 5, and the
// whole gives row 11.
TEST(AchievementGeometry, SpanAndFirstRowFollowTheSlider) {
  struct Case {
    std::size_t rows;
    float slider;
    float span;
    std::size_t first;
  };
  // Three rows do not scroll; four scroll 98 pixels; fifteen 1506, the
  // last three rows in view at the end.
  for (const Case& c : {Case{3, 0.0f, 30.0f, 0}, Case{3, 0.5f, 30.0f, 0}, Case{3, 1.0f, 30.0f, 0},
                        Case{4, 0.0f, 98.0f, 0}, Case{4, 0.5f, 98.0f, 0}, Case{4, 1.0f, 98.0f, 0},
                        Case{15, 0.0f, 1506.0f, 0}, Case{15, 0.5f, 1506.0f, 5}, Case{15, 1.0f, 1506.0f, 11}}) {
    EXPECT_EQ(AchievementSystemGui::Span(c.rows), c.span) << c.rows;
    EXPECT_EQ(AchievementSystemGui::FirstRow(c.rows, c.slider), c.first) << c.rows << " at " << c.slider;
  }
}

// Runs the real game with a user set, so each test opens the screen through the dialogs as play
// does. Tests that click fixed screen positions rely on Open() having waited for the window to
// settle.
class Screen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    MenuTest::BecomeUser(mGame.TheProfile());
  }
  // Steps the game until the window is opaque, at its resting x of 162 and taking clicks; before
  // that a click at a fixed position could miss its target.
  AchievementSystemGui& Open() {
    MenuTest::Dialogs(mGame).Show(GMT_ACHIEVEMENTS);
    auto* screen = dynamic_cast<AchievementSystemGui*>(MenuTest::Dialogs(mGame).Get(GMT_ACHIEVEMENTS));
    EXPECT_TRUE(mGame.StepUntil([&] {
      return screen->mWindow->mAlpha >= 1.0f && screen->mWindow->GetPos().x == 162.0f && screen->mWindow->TakesClicks();
    }));
    return *screen;
  }
  // Closes by the OK button, not by a direct call, and waits for the dialog to be gone before it
  // checks that the screen no longer counts as shown.
  void Close(AchievementSystemGui& screen) {
    ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_ACHIEVEMENTS, AchievementSystemGui::kOkButton));
    ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }));
    EXPECT_EQ(screen.mShown, 0);
  }
  // Rows hold a pointer to their record and no id is read from them, so each id is found by
  // comparing addresses. The result keeps the order of the rows.
  static std::vector<uint32_t> Ids(const AchievementSystemGui& screen, int tab) {
    std::vector<uint32_t> ids;
    AchievementSystem& all = *AchievementSystem::Instance();
    for (const AchievementItem* item : screen.mItems[static_cast<std::size_t>(tab)])
      for (const auto& [id, record] : all.GetAll())
        if (record.get() == item->GetDataSource()) ids.push_back(id);
    return ids;
  }
  // Adds the whole maximum in one go, which completes the record from any earlier progress, then
  // takes the rewards so they are dealt with before the screen opens.
  static void Complete(uint32_t id) {
    Achievement* record = AchievementSystem::Instance()->GetAchievement(id);
    AchievementSystem::Instance()->AddProgress(id, record->MaxProgress);
    WonLevel::TakeRewards();
  }

  // Declared before the game, so it is built first and destroyed last and is there for the game's
  // whole life.
  TestSupport::AssertionRecorder mReports;
  GameDriver mGame;
};

TEST_F(Screen, TabsListTheirRowsInDataOrderAndTheTotalCountsTheCompleted) {
  // Completed out of order on purpose: the second tab must still list 2, 9, 14.
  for (uint32_t id : {14u, 2u, 9u}) Complete(id);
  AchievementSystemGui& screen = Open();
  EXPECT_EQ(Ids(screen, 0), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  screen.SetBookMark(1);
  EXPECT_EQ(Ids(screen, 1), (std::vector<uint32_t>{2, 9, 14}));
  screen.SetBookMark(2);
  EXPECT_EQ(Ids(screen, 2), (std::vector<uint32_t>{0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}));
  EXPECT_EQ(screen.PrizeSum(), 300u + 600u + 100u);
  mGame.Step();
  auto* value = dynamic_cast<Orvik::GuiText*>(screen.mWindow->GetByName(AchievementSystemGui::kValueText));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->mText.mText, u"1000");
  // Three rows or fewer never scroll.
  screen.Slider()->SetValue(0.7f);
  // The slider was moved on the twelve-row tab; changing to the tab with three rows must bring it
  // back to 0.
  screen.SetBookMark(1);
  EXPECT_EQ(screen.Slider()->mValue, 0.0f);
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_F(Screen, AWheelNotchScrollsOnlyOverTheList) {
  AchievementSystemGui& screen = Open();
  Orvik::InputManager& input = *Orvik::InputManager::Instance();
  Orvik::GuiSlider& slider = *screen.Slider();
  struct Case {
    float x, y, wheel, after;
  };
  // The list spans (222, 165) to (792, 579), edges included.
  for (const Case& c : {Case{500, 400, 120, 0.38f}, Case{500, 400, -120, 0.62f}, Case{222, 165, 120, 0.38f},
                        Case{792, 579, -240, 0.74f}, Case{500, 600, 120, 0.5f}, Case{100, 400, 120, 0.5f}}) {
    slider.SetValue(0.5f);
    input.mMouseX = c.x;
    input.mMouseY = c.y;
    input.mWheel = c.wheel;
    // Called directly with no time passing, so the slider moves by this wheel value alone.
    screen.Update(0.0f);
    EXPECT_FLOAT_EQ(slider.mValue, c.after) << c.x << ", " << c.y << " by " << c.wheel;
  }
  // The input manager outlives the loop, so the last case's wheel value is cleared.
  input.mWheel = 0.0f;
}

// Row 1 ("Wheat Baron", 100 to do) draws its bar at (522, 392), 170 long.
TEST_F(Screen, TheBarFillsWithTheProgress) {
  AchievementSystemGui& screen = Open();
  Achievement& wheat = *AchievementSystem::Instance()->GetAchievement(1);
  struct Case {
    uint32_t progress, maximum;
    bool filled[4];  // at 5, 80, 90 and 165 pixels along
  };
  // Half progress is 85 pixels, so the samples at 80 and 90 lie on either side of the bar's end.
  for (const Case& c : {Case{0, 100, {false, false, false, false}}, Case{50, 100, {true, true, false, false}},
                        Case{100, 100, {true, true, true, true}}, Case{30, 0, {false, false, false, false}}}) {
    wheat.mProgress = c.progress;
    wheat.MaxProgress = c.maximum;
    // The fields are written directly, without AddProgress(), so the flag is set to match by hand.
    // A maximum of 0 does not count as completed, though 30 >= 0 holds.
    wheat.mFlags = c.progress >= c.maximum && c.maximum ? Achievement::kCompleted : 0;
    mGame.Step();
    const int along[4] = {5, 80, 90, 165};
    for (int i = 0; i < 4; ++i) {
      const auto pixel = mGame.PixelAt(522 + along[i], 399);
      // Filled means clearly more green than red, which does not tie the test to exact art
      // colours.
      EXPECT_EQ(pixel.g > pixel.r + 20, c.filled[i]) << c.progress << "/" << c.maximum << " at " << along[i];
    }
  }
  EXPECT_EQ(screen.mShown, 1);
}

TEST_F(Screen, ReopensOnItsTabAndScrollAndClosesWithoutItsSlider) {
  AchievementSystemGui& screen = Open();
  screen.Slider()->SetValue(0.25f);
  ASSERT_TRUE(mGame.Click(712, 136));  // "Not yet"
  EXPECT_EQ(screen.mCurrentTab, 2);
  // Each tab keeps its own scroll: "All" was left at 0.25 and "Not yet" is now at 0.5, and both
  // must survive closing and reopening.
  screen.Slider()->SetValue(0.5f);
  Close(screen);
  Open();
  EXPECT_EQ(screen.mCurrentTab, 2);
  EXPECT_FLOAT_EQ(screen.Slider()->mValue, 0.5f);
  ASSERT_TRUE(mGame.Click(292, 136));  // "All"
  EXPECT_FLOAT_EQ(screen.Slider()->mValue, 0.25f);
  // A layout without its slider still closes.
  Orvik::GuiSlider* slider = screen.mSlider;
  screen.mSlider = nullptr;
  Close(screen);
  // Put back so that the screen is whole again when the game shuts down.
  screen.mSlider = slider;
}

TEST_F(Screen, OkPlaysTheEndingOnceAfterTheLastLevelIsWon) {
  struct Case {
    const char* name;
    LevelPassType lastPass;
    int32_t pendingClip;
    bool ending;
  };
  GameInfo& info = *GameInfo::Instance();
  Profile& profile = mGame.TheProfile();
  // The last level was played and left, not won.
  ASSERT_TRUE(mGame.StartLevel(1));
  // Levels count from 1 and mLevelPass from 0, so level 67 is entry 66 below.
  LevelTaskInfo::Instance()->mLevel = 67;
  mGame.TheMain().SetCurrent(2);
  // The ending needs both a passed last level and a pending clip of 4. Playing it moves the clip
  // on to 5, which keeps the third case from playing it again.
  for (const Case& c : {Case{"PlayedNotWon", kNotPassed, 4, false}, Case{"Won", kPassed, 4, true},
                        Case{"WonAndSeen", kPassed, 5, false}}) {
    info.mLevelPass[66] = c.lastPass;
    profile.mPendingClip = c.pendingClip;
    // Read anew for each case, since the count carries over from one to the next and only its
    // growth is checked.
    const uint32_t endings = AchievementSystem::Instance()->GetAchievement(6)->mProgress;
    AchievementSystemGui& screen = Open();
    ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_ACHIEVEMENTS, AchievementSystemGui::kOkButton));
    mGame.Step(30);
    EXPECT_EQ(mGame.TheMain().mCurrent, c.ending ? 3 : 2) << c.name;
    EXPECT_EQ(profile.mPendingClip, c.ending ? 5 : c.pendingClip) << c.name;
    EXPECT_EQ(AchievementSystem::Instance()->GetAchievement(6)->mProgress, endings + (c.ending ? 1u : 0u)) << c.name;
    if (c.ending) {
      EXPECT_EQ(ScriptMoview::Instance()->mClip, 6);
    }
    EXPECT_EQ(MenuTest::Dialog(mGame), GMT_NONE) << c.name;
    EXPECT_EQ(screen.mShown, 0) << c.name;
    // Back to the menu, as a played ending leaves the game on 3 and the next case expects to start
    // from 2.
    mGame.TheMain().SetCurrent(2);
  }
}

// Level 1 won, OK, through the map to the menu, its Achievements button,
// the screen and its OK: every step by the player's clicks.
TEST(AchievementRoad, FromAWonLevelThroughTheMenuToTheScreen) {
  TestSupport::AssertionRecorder reports;
  GameDriver game;
  ASSERT_TRUE(WonLevel::Play(game));
  ASSERT_TRUE(WonLevel::Win(game));
  // The level is over: the HUD's top block is frozen under the window.
  ASSERT_FALSE(GamePanel::Instance()->mTopInfo.empty());
  EXPECT_TRUE(GamePanel::Instance()->mTopInfo[0]->mDisabled);
  LevelStatisticsWindow& window = WonLevel::Window(game);
  // The window counts its numbers up first; OK is clicked only once that is done.
  ASSERT_TRUE(game.StepUntil([&] { return window.mCounted != 0; }, 800));
  ASSERT_TRUE(game.Click(512, 448));  // OK
  ASSERT_TRUE(game.StepUntil([&] { return game.TheMain().mCurrent == 1; }, 10));
  EXPECT_EQ(GameInfo::Instance()->mLevelsCompleted, 1);
  // The rewards are closed first, so that the click on the map's button reaches the map.
  ASSERT_TRUE(WonLevel::CloseRewards(game));
  game.Step(30);
  ASSERT_TRUE(game.Click(957, 726));  // the map's "Menu"
  ASSERT_TRUE(game.StepUntil([&] { return game.TheMain().mCurrent == 2; }, 10));
  game.Step(10);
  ASSERT_TRUE(game.Click(850, 324));  // "Achievements"
  ASSERT_EQ(MenuTest::Dialog(game), GMT_ACHIEVEMENTS);
  auto* screen = dynamic_cast<AchievementSystemGui*>(MenuTest::Dialogs(game).Get(GMT_ACHIEVEMENTS));
  ASSERT_TRUE(game.StepUntil([&] { return screen->mWindow->mAlpha >= 1.0f; }, 120));
  // Opaque does not mean at rest, so some more frames pass before a pixel is read and OK is
  // clicked at a fixed place.
  game.Step(30);
  // The first row's picture frame and its title's parchment are drawn.
  const auto mount = game.PixelAt(232, 224);
  EXPECT_GT(mount.r, 150);
  ASSERT_TRUE(game.Click(512, 654));  // OK
  EXPECT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_NONE; }, 120));
  EXPECT_EQ(game.TheMain().mCurrent, 2);
  // The first report is read only when there is one, since indexing an empty list would be
  // undefined.
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

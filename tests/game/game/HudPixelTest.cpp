// The HUD read back from the screen: the money and the clock drawn in dark
// ink on their frame at the top right, nothing before a level has filled
// them; the sub-panel strip along the bottom, its tabs, and a click on a
// tab handed to the selected object; the bonus time and medal, the goal
// table with its announcements, the object's icon, its upgrade dots and the
// highlight of the tab under the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiText.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureManager.h"
#include "engine/script/LocaleManager.h"
#include "game/entity/Clickable.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanel.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/util/GameFlags.h"
#include "tests/engine/gui/GuiWorld.h"

namespace {

// Fixture that draws a GamePanel into a texture of its own and judges it by the pixels read back.
// SetUp makes the target, Draw fills it, and Ink, Painted, PixelAt, Changed and Read look at
// whatever the last Draw left there. A change to the task or the panel has to be followed by Draw
// before these helpers can see it.
class HudPixels : public testing::Test {
 protected:
  HudPixels() : mWorld(true) {
    mWorld.mDrawables.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
    mLocale.Load("strings.xml");
  }

  void SetUp() override {
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use mTarget without
    // checking it again.
    ASSERT_TRUE(mWorld.mDrawables.Gl().Ok()) << mWorld.mDrawables.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    // Black is what the pixel counts take for "nothing drawn": Ink and Painted both skip a pixel
    // whose channels add up to 0. Another clear colour would make every untouched pixel count as
    // painted.
    mWorld.mDrawables.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
  }

  // Draws without updating. Values the panel takes over in Update, such as the hovered tab, need
  // an Update first.
  void Draw(GamePanel& panel) {
    mWorld.mDrawables.Render().BeginFrame();
    mWorld.mDrawables.Render().BeginScene(mTarget);
    panel.Draw();
    mWorld.mDrawables.Render().EndScene();
  }

  // Pixels of the rectangle drawn, but darker than the frame's paper: the ink.
  int Ink(int left, int top, int right, int bottom) {
    // Read takes a corner and a size, while the helpers take two corners, so right and bottom lie
    // just outside the rectangle.
    const std::vector<uint8_t> rgba = mWorld.mDrawables.Gl().Read(mTarget, left, top, right - left, bottom - top);
    // Ink is a channel sum from 1 to 359. The gold time's colour (0.68, 0.23, 0) comes to about
    // 173 + 59 + 0 = 232 and counts; light paper of 200 a channel sums to 600 and does not.
    int ink = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 0 && rgba[i] + rgba[i + 1] + rgba[i + 2] < 360) ++ink;
    return ink;
  }
  // Counts every pixel that is not pure black, whatever its alpha. Something drawn in pure black
  // would go unnoticed.
  int Painted(int left, int top, int right, int bottom) {
    const std::vector<uint8_t> rgba = mWorld.mDrawables.Gl().Read(mTarget, left, top, right - left, bottom - top);
    int painted = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) painted += rgba[i] + rgba[i + 1] + rgba[i + 2] > 0;
    return painted;
  }

  // Plain ints rather than bytes, so that a failed expectation prints numbers and not characters.
  struct Rgb {
    int r, g, b;
  };
  Rgb PixelAt(int x, int y) {
    const std::vector<uint8_t> rgba = mWorld.mDrawables.Gl().Read(mTarget, x, y, 1, 1);
    return {rgba[0], rgba[1], rgba[2]};
  }
  // Pixels of the rectangle that differ from another picture of it.
  int Changed(const std::vector<uint8_t>& before, int left, int top, int right, int bottom) {
    // Pixels are paired by position, so `before` must come from Read with the same rectangle. One
    // differing channel is enough to count a pixel; alpha is ignored.
    const std::vector<uint8_t> now = mWorld.mDrawables.Gl().Read(mTarget, left, top, right - left, bottom - top);
    int changed = 0;
    for (std::size_t i = 0; i + 3 < now.size() && i + 3 < before.size(); i += 4)
      changed += now[i] != before[i] || now[i + 1] != before[i + 1] || now[i + 2] != before[i + 2];
    return changed;
  }
  // The returned bytes are a copy, so a picture taken here stays as it was through later Draw
  // calls and can be handed to Changed.
  std::vector<uint8_t> Read(int left, int top, int right, int bottom) {
    return mWorld.mDrawables.Gl().Read(mTarget, left, top, right - left, bottom - top);
  }
  // A HUD as a level begins: loaded, started, enabled and filled once.
  void Begin(GamePanel& panel) {
    // The task is not passed in, yet the first Update already works on its goals. Tests therefore
    // build the LevelTaskInfo and set its goals before calling Begin, and declare it before the
    // panel so that it is destroyed after it.
    panel.Load();
    panel.Start();
    panel.SetEnabled(true);
    panel.ResetContainers();
    mWorld.Frame();
    panel.Update(0.0f);
  }
  // Gives the first report as the failure message, or an empty text when there is none, since
  // index 0 may only be read if something was reported.
  std::string ReportText() const {
    return mWorld.mDrawables.mReports.Count() ? mWorld.mDrawables.mReports.Reports()[0] : "";
  }

  TestSupport::GuiWorld mWorld;
  Orvik::LocaleManager mLocale;
  Orvik::Texture* mTarget = nullptr;
};

// The level's goals, owned by the task as the level's are.
void AddGoal(LevelTaskInfo& task, uint8_t good, int32_t target, int32_t remaining) {
  // A goal is met when `remaining` is 0, and the amount done is the target less the remaining: 20
  // and 15 mean 5 done. The pointer goes into mGoals, so a test that takes a goal out of the list
  // must delete it itself.
  auto* goal = new LevelTaskInfo::Obj();
  goal->good = good;
  goal->target = target;
  goal->remaining = remaining;
  task.mGoals.push_back(goal);
}

TEST_F(HudPixels, TopInfoShowsMoneyAndClockAtTheTopRight) {
  LevelTaskInfo task;
  task.mMoney = 8888;
  task.mTime = 75.0f;
  task.mGoldMinutes = 4;
  GamePanel panel;
  panel.Load();
  panel.Start();
  // Loaded and started but not yet enabled or filled, the panel must leave the top right
  // untouched.
  Draw(panel);
  EXPECT_EQ(Painted(600, 0, 1024, 64), 0) << "nothing before the block is filled";

  panel.SetEnabled(true);
  panel.ResetContainers();
  mWorld.Frame();
  panel.Update(0.0f);
  Draw(panel);
  // The rectangle is 404 by 38 pixels, and nine tenths of its 15352 must be painted, that is more
  // than 13816. The slack leaves room for edges and corners without letting a missing frame pass.
  EXPECT_GT(Painted(612, 2, 1016, 40), 404 * 38 * 9 / 10) << "the block's frame";
  EXPECT_GT(Ink(628, 6, 724, 36), 40) << "the money";
  EXPECT_GT(Ink(740, 6, 796, 36), 40) << "the clock";
  EXPECT_GT(Ink(840, 6, 908, 36), 40) << "the gold time";
  // Stops at y 675, one row above the strip that is checked next.
  EXPECT_EQ(Painted(0, 100, 700, 675), 0) << "the field is left clear";
  EXPECT_GT(Painted(0, 676, 1024, 768), 1024 * 92 * 9 / 10) << "the empty strip";
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u)
      << (mWorld.mDrawables.mReports.Count() ? mWorld.mDrawables.mReports.Reports()[0] : "");
}

// Stands for the selected object and counts how often the panel calls ChangeGui. The tab clicked
// arrives in mPanelTab, which is inherited from Clickable.
class TabOwner : public Clickable {
 public:
  void ChangeGui() override { ++mChanges; }
  void OnPanelButton() override {}
  int mChanges = 0;
};

TEST_F(HudPixels, OneSubPanelAtATimeWithItsRaisedPartAndTabs) {
  LevelTaskInfo task;
  GamePanel panel;
  panel.Load();
  panel.Start();
  // Fatal on a mismatch, because the loops below index mPanels up to kSubPanels.
  ASSERT_EQ(panel.mPanels.size(), GamePanel::kSubPanels);
  for (Orvik::GuiContainer* sub : panel.mPanels) EXPECT_NE(sub->mDisabled, 0) << "hidden until a level begins";
  panel.SetEnabled(true);
  panel.ResetContainers();

  struct Case {
    uint8_t kind;
    uint16_t panel;
    int raisedRight;  // 0: no raised part
  };
  // Several kinds share a sub-panel: 0 and 4 give the plain strip, 5 and 132 give 1, and 26 and 66
  // give 3. raisedRight is the last x that still belongs to the raised part.
  const Case cases[] = {{0, 0, 0}, {4, 0, 0}, {1, 7, 188}, {5, 1, 360}, {132, 1, 360}, {10, 4, 188},
                        {14, 2, 188}, {17, 5, 188}, {26, 3, 360}, {66, 3, 360}, {25, 10, 188}, {129, 11, 188}};
  for (const Case& c : cases) {
    panel.SetCurrentByType(c.kind);
    ASSERT_EQ(panel.mCurrentPanel, c.panel) << "kind " << int(c.kind);
    // Checks all sub-panels for each kind, so one left enabled from the kind before is caught too.
    for (uint16_t i = 0; i < GamePanel::kSubPanels; ++i)
      EXPECT_EQ(panel.mPanels[i]->mDisabled == 0, i == c.panel) << "kind " << int(c.kind) << ", sub-panel " << i;
    Draw(panel);
    EXPECT_GT(Painted(0, 676, 1024, 768), 1024 * 92 * 9 / 10) << "kind " << int(c.kind);
    if (c.raisedRight == 0) {
      EXPECT_EQ(Painted(0, 600, 700, 675), 0) << "kind " << int(c.kind);
    } else {
      // Four pixels are left out on each side. For 188 that is 180 by 34 pixels, of which more
      // than 5508 must be painted.
      EXPECT_GT(Painted(4, 640, c.raisedRight - 4, 674), (c.raisedRight - 8) * 34 * 9 / 10) << "kind " << int(c.kind);
      EXPECT_EQ(Painted(c.raisedRight + 2, 600, 700, 674), 0) << "kind " << int(c.kind);
      // The right edge belongs to the panel: x 188 is on it and 189 is not.
      EXPECT_TRUE(panel.Contains(Orvik::Vector2(static_cast<float>(c.raisedRight), 640.0f)));
      EXPECT_FALSE(panel.Contains(Orvik::Vector2(static_cast<float>(c.raisedRight) + 1.0f, 640.0f)));
    }
  }

  // Leaving a sub-panel for 0 clears what the object had set.
  TabOwner owner;
  // The fields are set after this switch, so it is SetCurrent(0) that must clear them.
  panel.SetCurrent(9);
  panel.mTabOwner = &owner;
  panel.mUpgradeLevel = 2;
  panel.mPanelParam = 7;
  panel.SetCurrent(0);
  EXPECT_EQ(panel.mTabOwner, nullptr);
  EXPECT_EQ(panel.mUpgradeLevel, 0);
  EXPECT_EQ(panel.mPanelParam, -1);
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u) << (mWorld.mDrawables.mReports.Count() ? mWorld.mDrawables.mReports.Reports()[0] : "");
  // Valid indices run from 0 to 11. A bad one is reported once and leaves the shown sub-panel as
  // it was.
  panel.SetCurrent(12);
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 1u) << "an index past the twelve is reported";
  EXPECT_EQ(panel.mCurrentPanel, 0);
}

TEST_F(HudPixels, ATabClickGoesToTheOwnerOnlyOnAFreshPress) {
  LevelTaskInfo task;
  GamePanel panel;
  panel.Load();
  panel.Start();
  panel.SetEnabled(true);
  panel.ResetContainers();
  TabOwner owner;
  panel.SetCurrent(3);
  panel.mTabOwner = &owner;

  // The button is up, so this sets the hovered tab without a click.
  mWorld.Mouse(250.0f, 650.0f, false);
  panel.Update(0.0f);
  EXPECT_EQ(panel.mHoverTab, 1);
  EXPECT_EQ(owner.mChanges, 0);
  mWorld.Mouse(250.0f, 650.0f, true);
  panel.Update(0.0f);
  EXPECT_EQ(owner.mPanelTab, 1);
  EXPECT_EQ(owner.mChanges, 1);
  // The button stays down between two frames. The count holds at 1 because a click needs the step
  // from up to down.
  mWorld.Mouse(250.0f, 650.0f, true);
  panel.Update(0.0f);
  EXPECT_EQ(owner.mChanges, 1) << "a held button is not a new click";

  // The release makes the next press a fresh one, so the lock alone can be what stops the click.
  // The hovered tab still follows the mouse.
  mWorld.Mouse(100.0f, 660.0f, false);
  gClickLocked = true;
  mWorld.Mouse(100.0f, 660.0f, true);
  panel.Update(0.0f);
  // The flag is global and would outlast this test, so it is put back before the next click.
  gClickLocked = false;
  EXPECT_EQ(panel.mHoverTab, 0);
  EXPECT_EQ(owner.mChanges, 1) << "locked clicks change nothing";
  // The button is still down from the locked press; without this release the press that follows
  // would count as held.
  mWorld.Mouse(100.0f, 660.0f, false);
  mWorld.Mouse(100.0f, 660.0f, true);
  panel.Update(0.0f);
  EXPECT_EQ(owner.mPanelTab, 0);
  EXPECT_EQ(owner.mChanges, 2);

  mWorld.Mouse(400.0f, 650.0f, false);
  panel.Update(0.0f);
  EXPECT_EQ(panel.mHoverTab, -1) << "right of the tabs";
  // The release above makes the coming press fresh, and the owner is set again after the switch.
  // With a click and an owner both in place, the missing tabs are what keeps the count at 2.
  panel.SetCurrent(4);
  panel.mTabOwner = &owner;
  mWorld.Mouse(100.0f, 660.0f, true);
  panel.Update(0.0f);
  EXPECT_EQ(panel.mHoverTab, -1) << "an untabbed sub-panel";
  EXPECT_EQ(owner.mChanges, 2);
}

TEST_F(HudPixels, ContainsTheStripToX1026AndTheRaisedPartOfTheShownSubPanel) {
  LevelTaskInfo task;
  GamePanel panel;
  Begin(panel);
  struct Case {
    uint16_t shown;
    float x, y;
    bool on;
  };
  // Edges are inclusive: the strip reaches x 1026 and y 770, and a raised part begins at y 635,
  // since 634 is off it. Sub-panel 3 ends at x 360 and 5 is narrower, so x 300 is on the first and
  // off the second. Sub-panel 0 has no raised part.
  const Case cases[] = {{0, 1026, 700, true}, {0, 1027, 700, false}, {0, 0, 675, true},   {0, 500, 770, true},
                        {0, 500, 771, false}, {0, 100, 650, false},  {3, 300, 650, true}, {3, 360, 635, true},
                        {3, 361, 650, false}, {5, 300, 650, false},  {5, 150, 650, true}, {5, 188, 674, true},
                        {8, 200, 640, true},  {5, 150, 634, false}};
  for (const Case& c : cases) {
    panel.SetCurrent(c.shown);
    EXPECT_EQ(panel.Contains(Orvik::Vector2(c.x, c.y)), c.on)
        << "sub-panel " << c.shown << " at " << c.x << ", " << c.y;
  }
  // A kind without a sub-panel empties the panel.
  panel.SetCurrent(3);
  // Values unlike the cleared ones, so that the reset shows. Kind 27 lies next to 26, which does
  // have a sub-panel.
  panel.mPanelParam = 20;
  panel.mUpgradeCount = 3;
  panel.mUpgradeLevel = 1;
  panel.SetCurrentByType(27);
  EXPECT_EQ(panel.mCurrentPanel, 0);
  EXPECT_EQ(panel.mPanelParam, -1);
  EXPECT_EQ(panel.mUpgradeCount, 0);
  EXPECT_EQ(panel.mUpgradeLevel, 0);
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u) << ReportText();
}

TEST_F(HudPixels, BonusTimeAndMedalOfTheBestCupStillInReach) {
  LevelTaskInfo task;
  task.mGoldMinutes = 4;
  task.mSilverMinutes = 6;
  task.mSilverSeconds = 30;
  GamePanel panel;
  Begin(panel);
  // The widgets are found by name. A missing one or one of another type gives null from the cast,
  // which the ASSERT below catches before use.
  Orvik::GuiContainer* top = panel.mTopInfo[0];
  auto* text = dynamic_cast<Orvik::GuiText*>(top->GetByName("BonuseTime_Text"));
  auto* medal = dynamic_cast<Orvik::GuiImage*>(top->GetByName("Medal"));
  ASSERT_TRUE(text && medal && medal->mSprite && panel.mMedal);
  ASSERT_EQ(panel.mMedal->mFrames.size(), 3u);
  // The comparison below is exact and looks at red and blue, which are enough to tell the two
  // colours apart.
  const Orvik::Colour gold(0.68f, 0.23f, 0.0f, 1.0f), silver(0.23f, 0.23f, 0.23f, 1.0f);
  struct Case {
    float time;
    const char16_t* shown;
    uint16_t frame;
    Orvik::Colour colour;
  };
  // 6:31 is past both: the text goes, the colour stays silver's. The clock
  // wraps with the hour, and with it the medal.
  const Case cases[] = {{0.0f, u"04:00", 0, gold},     {240.9f, u"04:00", 0, gold}, {241.0f, u"06:30", 1, silver},
                        {390.5f, u"06:30", 1, silver}, {391.0f, u"", 2, silver},    {3600.0f, u"04:00", 0, gold}};
  for (const Case& c : cases) {
    // The limits are compared in whole seconds and are inclusive: 240.9 is still 4:00 and keeps
    // gold, 241 loses it. Silver's limit is 6 * 60 + 30 = 390, so 390.5 keeps it and 391 does not.
    task.mTime = c.time;
    panel.Update(0.0f);
    EXPECT_EQ(text->mText.mText, c.shown) << c.time;
    // The medal shown is told by the part of the sheet its sprite draws from, so that rectangle is
    // compared with the expected frame's.
    const Orvik::Rect& expected = panel.mMedal->GetFrameRect(c.frame);
    const Orvik::Rect& shown = medal->mSprite->mSrcRect;
    EXPECT_TRUE(shown.left == expected.left && shown.top == expected.top && shown.right == expected.right &&
                shown.bottom == expected.bottom)
        << c.time;
    EXPECT_EQ(text->mText.mColour.r, c.colour.r) << c.time;
    EXPECT_EQ(text->mText.mColour.b, c.colour.b) << c.time;
  }
  task.mTime = 3600.0f;
  panel.Update(0.0f);
  EXPECT_EQ(dynamic_cast<Orvik::GuiText*>(top->GetByName("Time_Text"))->mText.mText, u"00:00");

  // The medal on screen: gold's yellow, then silver's grey, then none.
  for (const auto& [time, r, g] : {std::tuple{10.0f, 236, 184}, std::tuple{300.0f, 190, 190}}) {
    task.mTime = time;
    panel.Update(0.0f);
    Draw(panel);
    // Counted from the block's corner at (612, 2), this is the point (820, 25), inside the medal.
    const Rgb centre = PixelAt(612 + 192 + 16, 2 + 3 + 20);
    EXPECT_NEAR(centre.r, r, 12) << time;
    EXPECT_NEAR(centre.g, g, 12) << time;
  }
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u) << ReportText();
}

TEST_F(HudPixels, LateLevelAchievementEveryFramePastHalfAnHour) {
  LevelTaskInfo task;
  AchievementSystem achievements;
  auto late = std::make_unique<Achievement>();
  // Far above the few steps this test adds, so the progress does not reach its maximum on the way.
  late->MaxProgress = 1000;
  achievements.AddAchievement(14, std::move(late));
  GamePanel panel;
  Begin(panel);
  struct Case {
    float time;
    uint32_t added;
  };
  // Exactly 30:00 adds nothing and 30:01 adds one. The clock wraps with the hour, so 3600 + 1800
  // seconds reads as 30:00 again and adds nothing.
  const Case cases[] = {{29 * 60 + 59, 0}, {30 * 60, 0}, {30 * 60 + 1, 1}, {59 * 60 + 59, 1}, {3600 + 30 * 60, 0}};
  for (const Case& c : cases) {
    task.mTime = c.time;
    // Taken anew for each case, so that the difference is the work of one Update and earlier steps
    // do not matter.
    const uint32_t before = achievements.GetAchievement(14)->mProgress;
    panel.Update(0.0f);
    EXPECT_EQ(achievements.GetAchievement(14)->mProgress - before, c.added) << c.time;
  }
}

TEST_F(HudPixels, EachGoalIsAnnouncedOnceThoseMetAtLoadInTheFirstFrame) {
  LevelTaskInfo task;
  AddGoal(task, GOOD_MONEY, 500, 0);
  AddGoal(task, 84, 5, 5);
  AddGoal(task, 113, 2, 2);
  GamePanel panel;
  // The flags must be set before Begin, whose Update already announces the money goal and clears
  // its flag.
  panel.mGoalPending.assign(3, true);
  Begin(panel);
  EXPECT_EQ(panel.mGoalPending, (std::vector<bool>{false, true, true})) << "met at load: the first frame";
  task.mGoals[1]->remaining = 0;
  panel.Update(0.0f);
  EXPECT_EQ(panel.mGoalPending, (std::vector<bool>{false, false, true}));
  // The goal is lost and met again. Its flag stays false, so it is not announced a second time.
  task.mGoals[1]->remaining = 3;
  panel.Update(0.0f);
  task.mGoals[1]->remaining = 0;
  panel.Update(0.0f);
  EXPECT_EQ(panel.mGoalPending, (std::vector<bool>{false, false, true})) << "once, even when met again";
  // A goal past the flags counts as announced.
  AddGoal(task, 84, 1, 0);
  panel.Update(0.0f);
  // Four goals now stand against three flags, and Update must not add a flag for the fourth.
  EXPECT_EQ(panel.mGoalPending.size(), 3u);
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u) << ReportText();
}

TEST_F(HudPixels, GoalCellsShowIconNumbersCheckMarkAndClosingRod) {
  LevelTaskInfo task;
  AddGoal(task, GOOD_MONEY, 500, 0);
  AddGoal(task, 84, 20, 15);
  AddGoal(task, 113, 2, 0);
  GamePanel panel;
  panel.mGoalPending.assign(3, false);
  Begin(panel);
  Draw(panel);
  // Money, met: its coin at (19, 4) and the check mark at c + 85 = 91.
  const Rgb coin = PixelAt(19 + 5, 4 + 12);
  // High red and green with little blue make yellow, which tells the coin from a light or grey
  // plate.
  EXPECT_GT(coin.r, 150);
  EXPECT_GT(coin.g, 120);
  EXPECT_LT(coin.b, 100);
  EXPECT_GT(Painted(91, 4, 91 + 24, 28), 20) << "the money goal's check mark";
  // The cells lie on their light plate, so a dark pixel is a number.
  EXPECT_EQ(Ink(46, 12, 90, 20), 0) << "no numbers for a met goal";
  // The rod closes the wider money cell.
  EXPECT_GT(Painted(172, 2, 180, 30), 60);
  // Goal 84 (x 97, cell 177): icon at 186, target then "/" and the amount
  // done in their two boxes.
  EXPECT_GT(Painted(186, 4, 208, 28), 200) << "the goods icon";
  // Goal 84 has 20 as its target and 15 remaining, so the first box holds 20 and the second "/"
  // with 5.
  EXPECT_GT(Painted(214, 6, 229, 26), 8) << "the target, right-aligned";
  EXPECT_GT(Painted(229, 6, 259, 26), 8) << "'/' and the amount done";
  // Goal 113, met (x 184, cell 264): its check mark at c + 40.
  EXPECT_GT(Painted(304, 4, 328, 28), 20);
  EXPECT_EQ(Painted(360, 0, 600, 40), 0) << "nothing past the last cell's plate";
  EXPECT_GT(Painted(2, 2, 350, 30), 340 * 28 * 9 / 10) << "the plate under the whole table";

  // Without a money goal first there is no rod and no offset.
  LevelTaskInfo::Obj* money = task.mGoals[0];
  // Erasing takes out the pointer and not the goal, so the goal is deleted separately. The pointer
  // was saved first because the other goals move down a place.
  task.mGoals.erase(task.mGoals.begin());
  delete money;
  // There is no Update in between: the table is laid out from mGoals at each Draw.
  Draw(panel);
  EXPECT_EQ(Painted(190, 0, 600, 40), 0) << "the plate ends after the two goods cells, with no rod";
  // Cells lie 87 apart (97 and 184), so the first is at 10 and its icon at 10 + 9 = 19. With a
  // money goal in front, goods cells are moved a further 80 to the right, as 97 to 177.
  EXPECT_GT(Painted(19, 4, 41, 28), 200) << "the first goal's icon at x + 9";
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u) << ReportText();
}

TEST_F(HudPixels, IconUpgradeDotsAndTheHoveredTab) {
  LevelTaskInfo task;
  GamePanel panel;
  Begin(panel);
  TabOwner owner;
  panel.SetCurrent(3);
  Draw(panel);
  // Pictures of the icon's place and the dots' place before an object is selected, to compare with
  // later.
  const std::vector<uint8_t> plain = Read(42, 684, 154, 764);
  const std::vector<uint8_t> noDots = Read(167, 685, 183, 765);
  panel.mTabOwner = &owner;
  // The sheet has 69 frames, 0 to 68, so 900 must end at frame 68 and not read past the end.
  panel.mPanelParam = 900;
  panel.mUpgradeCount = 3;
  panel.mUpgradeLevel = 0;
  Draw(panel);
  ASSERT_NE(panel.mIcons, nullptr);
  EXPECT_EQ(panel.mIcons->mFrames.size(), 69u);
  EXPECT_GT(Changed(plain, 42, 684, 154, 764), 112 * 80 / 2) << "the last icon, for a frame past the end";
  EXPECT_GT(PixelAt(42 + 56, 684 + 5).r, 200) << "the icon's paper";
  // Three dots from y 705: two empty (dark) over one filled (yellow).
  EXPECT_EQ(Changed(noDots, 167, 685, 183, 705), 0) << "none above";
  // The dots are 15 rows apart, and 8 is added to reach the middle of each. They fill from the
  // bottom, one more than the level: level 0 fills one and level 2 all three.
  const Rgb dots[] = {PixelAt(167 + 8, 705 + 8), PixelAt(167 + 8, 720 + 8), PixelAt(167 + 8, 735 + 8)};
  EXPECT_LT(dots[0].r, 120);
  EXPECT_LT(dots[1].r, 120);
  EXPECT_GT(dots[2].g, 180);
  EXPECT_GT(dots[2].r, 200);
  panel.mUpgradeLevel = 2;
  Draw(panel);
  EXPECT_GT(PixelAt(167 + 8, 705 + 8).g, 180) << "all filled at the top level";

  // No highlight until the mouse is over a tab; then only over that one.
  const std::vector<uint8_t> first = Read(0, 630, 170, 676), second = Read(175, 630, 340, 676);
  // Taken with no tab hovered and lying right of the second tab, to show that its highlight does
  // not spill over.
  const std::vector<uint8_t> past = Read(345, 630, 400, 676);
  mWorld.Mouse(188.0f, 650.0f, false);
  panel.Update(0.0f);
  EXPECT_EQ(panel.mHoverTab, 0) << "the split belongs to the first tab";
  Draw(panel);
  EXPECT_GT(Changed(first, 0, 630, 170, 676), 300);
  EXPECT_EQ(Changed(second, 175, 630, 340, 676), 0);
  mWorld.Mouse(250.0f, 650.0f, false);
  panel.Update(0.0f);
  Draw(panel);
  // The first tab must return to its plain look pixel for pixel once the mouse moves on to the
  // second.
  EXPECT_EQ(Changed(first, 0, 630, 170, 676), 0);
  EXPECT_GT(Changed(second, 175, 630, 340, 676), 300);
  EXPECT_EQ(Changed(past, 345, 630, 400, 676), 0);
  mWorld.Mouse(600.0f, 300.0f, false);
  panel.Update(0.0f);
  Draw(panel);
  // Neither count can be negative, so a sum of 0 means that both tabs are plain.
  EXPECT_EQ(Changed(first, 0, 630, 170, 676) + Changed(second, 175, 630, 340, 676), 0);

  // A sub-panel index out of range is reported and draws nothing.
  panel.mCurrentPanel = 12;
  // Set directly, the index gets past the check in SetCurrent, so Draw has to catch it. The count
  // of 1 also shows that nothing above was reported, the icon frame past the end included.
  Draw(panel);
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 1u);
  // Puts a valid index back before the panel is destroyed.
  panel.mCurrentPanel = 0;
}

}  // namespace

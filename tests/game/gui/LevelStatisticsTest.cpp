// The statistics window in the real game on a step of 1/64 s (exact in
// binary, so that "after 1 s" is a frame count): its timeline as one table
// of first frames and sounds, the cup and the points of a time, OK during
// and after the sequence, and the bookkeeping of each way out read back
// from the player's files; the cups' plaques.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiText.h"
#include "engine/render/PngImage.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/AchievementSystemGui.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/LevelStatisticsWindow.h"
#include "game/main/Game.h"
#include "game/scene/ScriptMoview.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "tests/game/gui/WonLevel.h"
#include "tests/support/AssertionRecorder.h"

namespace {

using TestSupport::GameDriver;

// The rate is 64 and not 60 because 1/64 is a finite binary fraction, so adding it up frame after
// frame gives no rounding error and a threshold falls on the same frame in each run.
GameDriver::Options Steps64() {
  GameDriver::Options options;
  options.framesPerSecond = 64;
  return options;
}

// Reads the element's own flag. A name the window does not have counts as hidden, so an expected
// false also holds for an element that is not there.
bool Visible(LevelStatisticsWindow& window, const char* name) {
  Orvik::GuiElement* element = window.Window()->GetByName(name);
  return element && element->mVisible;
}

// Level 1 pays 15 on completion, 25 more for silver, 55 more for gold.
constexpr int32_t kBonus = 15, kSilverExtra = 25, kGoldExtra = 55;

struct TimelineCase {
  const char* name;
  float seconds;      // the level's clock; gold 4:00, silver 6:00
  int completions;    // achievements completed during the level
  // The first frame (from the showing) on which each step shows; 0 never.
  std::map<std::string, int> firsts;
  // Pairs of frame and sound name, in the order played. Frame 0 stands for a sound made by the
  // showing itself, before the first step.
  std::vector<std::pair<int, std::string>> sounds;
  int extraLast;  // the last frame the extra shows
};

// Each step comes on the first frame past its time, not on it: frame 64 is exactly 1 s, so the
// time shows on 65, and 129 and 193 follow for 2 s and 3 s. After the count the best time comes 33
// frames later, just over half a second (460 + 33 = 493, 333 + 33 = 366), and the link 64 frames
// after that (557). The extra disappears on the frame that finishes the count, hence 459 beside
// 460.
const TimelineCase kTimelines[] = {
    {"GoldCountsUpTheExtra", 10.0f, 0,
     {{"time", 65}, {"bonus", 129}, {"extra", 276}, {"counted", 460}, {"best", 493}, {"link", 0}},
     {{0, "level_complete"}, {65, "show_text"}, {129, "show_text"}, {193, "show_cup"}, {365, "add_score"},
      {398, "add_score"}, {431, "add_score"}, {493, "show_text"}},
     459},
    {"NormalCupCountsNothing", 400.0f, 0,
     {{"time", 65}, {"bonus", 129}, {"extra", 0}, {"counted", 333}, {"best", 366}, {"link", 0}},
     {{0, "level_complete"}, {65, "show_text"}, {129, "show_text"}, {193, "show_cup"}, {366, "show_text"}},
     0},
    {"CompletionsAddTheLinkAndSilenceTheJingle", 10.0f, 3,
     {{"time", 65}, {"bonus", 129}, {"extra", 276}, {"counted", 460}, {"best", 493}, {"link", 557}},
     {{65, "show_text"}, {129, "show_text"}, {193, "show_cup"}, {365, "add_score"}, {398, "add_score"},
      {431, "add_score"}, {493, "show_text"}, {557, "show_text"}},
     459},
};

class Timeline : public testing::TestWithParam<TimelineCase> {
 protected:
  // A fixture member, so it is constructed before the game that the test body starts and outlives
  // it.
  TestSupport::AssertionRecorder mReports;
};

TEST_P(Timeline, ShowsEachStepAfterItsTimeWithItsSound) {
  const TimelineCase& c = GetParam();
  GameDriver game(Steps64());
  ASSERT_TRUE(WonLevel::Play(game));
  AchievementSystem& achievements = *AchievementSystem::Instance();
  // Three completions touch ids 12, 13 and 14. This comes before the window is shown, so they
  // belong to the level the window reports on.
  for (uint32_t id = 12; id < 12u + static_cast<uint32_t>(c.completions); ++id) achievements.AddProgress(id, 1);
  WonLevel::TakeRewards();
  LevelStatisticsWindow& window = WonLevel::Window(game);
  int frame = 0;
  std::vector<std::pair<int, std::string>> sounds;
  // Hooked up before the window is shown, or the jingle of frame 0 would be missed. The lambda
  // captures frame by reference, so each sound gets the loop's current value; that is why frame is
  // declared outside the loop.
  window.mOnSound = [&](const char* name) { sounds.emplace_back(frame, name); };
  WonLevel::ShowAt(game, c.seconds);
  std::map<std::string, int> firsts;
  int extraLast = 0;
  // 560 frames reach just past the last step in the table, the link on 557. A later step added to
  // the table needs a longer run.
  for (frame = 1; frame <= 560; ++frame) {
    ASSERT_TRUE(game.Step());
    // Checks the window's clock against the frame number, so that a wrong frame below means a
    // wrong step time and not a drifting clock.
    ASSERT_FLOAT_EQ(window.mElapsed, frame / 64.0f);
    const std::map<std::string, bool> now = {{"time", Visible(window, "LEV_STAT_LEVEL_TIME_VALUE_TEXT")},
                                             {"bonus", Visible(window, "LEV_STAT_BONUS_COUNT_TEXT")},
                                             {"extra", window.mExtraVisible != 0},
                                             {"counted", window.mCounted != 0},
                                             {"best", Visible(window, "LEV_STAT_BEST_TIME_VALUE_TEXT")},
                                             {"link", window.mLinkVisible != 0}};
    // Keeps the first frame only: a step that is hidden and shown again does not move its entry.
    for (const auto& [step, shown] : now)
      if (shown && !firsts.count(step)) firsts[step] = frame;
    // Overwritten on each frame that shows the extra, so it ends as the last such frame and stays
    // 0 if there was none.
    if (window.mExtraVisible) extraLast = frame;
    EXPECT_TRUE(Visible(window, "LEV_STAT_LEVEL_NUM_TEXT"));
  }
  // A step that never showed has no entry and is read as 0, the table's mark for never.
  for (const auto& [step, first] : c.firsts) EXPECT_EQ(firsts.count(step) ? firsts[step] : 0, first) << step;
  EXPECT_EQ(sounds, c.sounds);
  EXPECT_EQ(extraLast, c.extraLast);
  // 240 s is the gold time of 4:00. The 10 s cases expect 15 + 55 = 70, the 400 s case the bare
  // 15.
  const bool gold = c.seconds < 240.0f;
  EXPECT_EQ(window.mBonus, static_cast<float>(kBonus + (gold ? kGoldExtra : 0))) << "the count stops at the total";
  if (c.completions) {
    // The caption has the number 3 written out, so a case with another count of completions needs
    // its own text here.
    EXPECT_EQ(window.mLink.mCaption, u"Achievements completed: 3");
  } else {
    EXPECT_TRUE(window.mLink.mCaption.empty());
  }
  EXPECT_EQ(mReports.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(LevelStatistics, Timeline, testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

struct CupCase {
  const char* name;
  uint16_t level;
  float seconds;
  int gold, silver;  // seconds
  // Also the order of the cups in the picture that the plaque test at the end reads.
  int32_t cup;       // the window's index: 0 normal, 1 gold, 2 silver
  float bonus, extra;
  const char16_t* time;
};

// The fraction of a second is dropped before comparing, and the limit itself still wins: 240.9 s
// counts as 240 and is gold, 241 is silver, 361 is past 360 and normal. Level 70 shows that the
// cup depends on the time alone while the pay depends on the level.
const CupCase kCups[] = {
    {"ExactlyTheGoldTimeWinsGold", 1, 240.9f, 240, 360, LevelStatisticsWindow::kGoldCup, kBonus, kGoldExtra, u"04:00"},
    {"OneSecondMoreWinsSilver", 1, 241.0f, 240, 360, LevelStatisticsWindow::kSilverCup, kBonus, kSilverExtra,
     u"04:01"},
    {"PastTheSilverTimeWinsTheNormalCup", 1, 361.0f, 240, 360, LevelStatisticsWindow::kNormalCup, kBonus, 0, u"06:01"},
    // 62:05 is 3725 s, not the 125 s a clock within the hour shows.
    {"HoursCountAgainstTheCupTimes", 1, 3725.5f, 125, 180, LevelStatisticsWindow::kNormalCup, kBonus, 0, u"62:05"},
    {"AnHourAndMoreCanStillBeGold", 1, 3725.5f, 3725, 4200, LevelStatisticsWindow::kGoldCup, kBonus, kGoldExtra,
     u"62:05"},
    {"BeyondTheTableNothingIsPaid", 70, 10.0f, 240, 360, LevelStatisticsWindow::kGoldCup, 0, 0, u"00:10"},
};

class Cups : public testing::TestWithParam<CupCase> {};

TEST_P(Cups, FollowTheTimeInWholeSeconds) {
  const CupCase& c = GetParam();
  GameDriver game(Steps64());
  ASSERT_TRUE(WonLevel::Play(game));
  // Changed after the level was won and before the window is shown, so the pay is worked out for
  // the case's level without playing that one.
  LevelTaskInfo::Instance()->mLevel = c.level;
  LevelStatisticsWindow& window = WonLevel::ShowAt(game, c.seconds, c.gold, c.silver);
  EXPECT_EQ(window.mCup, c.cup);
  EXPECT_EQ(window.mBonus, c.bonus);
  EXPECT_EQ(window.mExtra, c.extra);
  EXPECT_EQ(window.mTotal, static_cast<uint32_t>(c.bonus + c.extra));
  auto* time = dynamic_cast<Orvik::GuiText*>(window.Window()->GetByName("LEV_STAT_LEVEL_TIME_VALUE_TEXT"));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->mText.mText, c.time);
}

INSTANTIATE_TEST_SUITE_P(LevelStatistics, Cups, testing::ValuesIn(kCups),
                         [](const auto& info) { return std::string(info.param.name); });

// OK during the sequence shows everything with the whole total; the next
// OK ends the level and pays the total once. After the count OK ends at once.
TEST(LevelStatisticsOk, FirstSkipsDuringTheSequenceThenEnds) {
  struct Case {
    float seconds;
    int pressAt;
    bool skips;
    int32_t paid;
  };
  // Frame 150 lies between the bonus (129) and the cup's sound (193), well before the count.
  // Without gold the count is done on frame 333, so a press for frame 334 is the earliest that
  // should end the level at once.
  for (const Case& c : {Case{10.0f, 150, true, kBonus + kGoldExtra}, Case{400.0f, 334, false, kBonus}}) {
    GameDriver game(Steps64());
    ASSERT_TRUE(WonLevel::Play(game));
    GameInfo& info = *GameInfo::Instance();
    const int32_t before = info.mPlayerMoney;
    LevelStatisticsWindow& window = WonLevel::ShowAt(game, c.seconds);
    // Stops one frame short, so the press is made before the frame the case names.
    ASSERT_TRUE(game.Step(c.pressAt - 1));
    ASSERT_TRUE(MenuTest::PressIn(game, GMT_LEVEL_STATISTICS, LevelStatisticsWindow::kOkButton));
    game.Step();
    if (c.skips) {
      EXPECT_TRUE(window.mSkipped);
      for (const char* name : {"LEV_STAT_LEVEL_TIME_VALUE_TEXT", "LEV_STAT_BONUS_COUNT_TEXT",
                               "LEV_STAT_BEST_TIME_VALUE_TEXT", "LEV_STAT_NAME_TEXT", "LEV_STAT_STAR_ICON"})
        EXPECT_TRUE(Visible(window, name)) << name;
      EXPECT_FALSE(Visible(window, "LEV_STAT_ACHIEVEMENTS_TEXT"));
      // The count had not begun at the press, so the full total here shows that skipping jumps to
      // the end of the count.
      EXPECT_EQ(window.mBonus, static_cast<float>(c.paid));
      EXPECT_EQ(info.mPlayerMoney, before) << "nothing paid yet";
      EXPECT_EQ(MenuTest::Dialog(game), GMT_LEVEL_STATISTICS);
      ASSERT_TRUE(MenuTest::PressIn(game, GMT_LEVEL_STATISTICS, LevelStatisticsWindow::kOkButton));
      game.Step();
    }
    EXPECT_EQ(info.mPlayerMoney, before + c.paid);
    EXPECT_TRUE(WonLevel::CloseRewards(game)) << "what the win completed";
    EXPECT_EQ(MenuTest::Dialog(game), GMT_NONE);
    EXPECT_EQ(game.TheMain().mCurrent, 1) << "on the map";
    // A direct second call, after the level has already ended, must leave the money alone.
    window.Finish();
    EXPECT_EQ(info.mPlayerMoney, before + c.paid) << "paid once";
  }
}

struct WayOut {
  const char* name;
  uint16_t level;
  // Decides what winning level 67 leads to: with 4 the ending plays and the value becomes 5, with
  // 5 the win goes to the map.
  int32_t pendingClip;  // the profile's, before
  bool link;
  // After:
  int32_t paid;
  bool levelFinished;  // the won level's bookkeeping ran
  int screen;
  GameMenuType dialog;
  // Counted from 0, so level 1 gives 0 and level 67 gives 66.
  int32_t levelIndex;
  LevelPassType lastPass;  // of level 67, read back
};

// 122000 in all, what level 67 is expected to pay for a win in 10 s.
constexpr int32_t kLastGold = 30000 + 92000;

// The two rows for level 67 differ only in the pending clip before the win. The pay and the gold
// pass are the same for both, but the ending's row expects no growth in achievement 5, which is
// how the test sees whether the level's bookkeeping ran.
const WayOut kWays[] = {
    {"OkGoesToTheMap", 1, 1, false, kBonus + kGoldExtra, true, 1, GMT_NONE, 0, kNotPassed},
    {"TheLinkSavesAndOpensTheAchievements", 1, 1, true, kBonus + kGoldExtra, true, 1, GMT_ACHIEVEMENTS, 0,
     kNotPassed},
    {"TheLastLevelFirstPlaysTheEnding", 67, 4, false, kLastGold, false, 3, GMT_NONE, 66, kGoldCup},
    {"TheLastLevelAgainGoesToTheMap", 67, 5, false, kLastGold, true, 1, GMT_NONE, 66, kGoldCup},
};

class WaysOut : public testing::TestWithParam<WayOut> {
 protected:
  TestSupport::AssertionRecorder mReports;
};

TEST_P(WaysOut, PayBookAndSave) {
  const WayOut& c = GetParam();
  GameDriver game(Steps64());
  ASSERT_TRUE(WonLevel::Play(game));
  Profile& profile = game.TheProfile();
  GameInfo& info = *GameInfo::Instance();
  AchievementSystem& achievements = *AchievementSystem::Instance();
  // Puts a saved level on disk first. Without it the later check that none is left would hold even
  // if the way out removed nothing.
  ASSERT_TRUE(profile.SaveLevel());
  ASSERT_TRUE(WonLevel::LevelSaved(game));
  profile.mPendingClip = c.pendingClip;
  // Seen before: the ending's pass is already there.
  if (c.pendingClip >= 5) info.SetLevelPass(kGoldCup, 66);
  if (c.link) achievements.AddProgress(14, 1);
  WonLevel::TakeRewards();
  LevelTaskInfo::Instance()->mLevel = c.level;
  // Money and progress are compared with these values from before the showing, because winning the
  // level may already have changed them.
  const int32_t money = info.mPlayerMoney;
  const uint32_t moneyProgress = achievements.GetAchievement(5)->mProgress;
  const uint32_t endings = achievements.GetAchievement(6)->mProgress;
  LevelStatisticsWindow& window = WonLevel::ShowAt(game, 10.0f);
  // Waits for the end of the count, since an OK before it would only skip the sequence. The link
  // comes later still, so its case waits for that too.
  ASSERT_TRUE(game.StepUntil([&] { return window.mCounted && (!c.link || window.mLinkVisible); }));
  if (c.link) {
    const Orvik::Rect& link = window.mLink.mRect;
    EXPECT_EQ(link.left, 272.0f + 40.0f);
    // The link is a rectangle of the window and not a named button, so it is clicked at its
    // centre.
    ASSERT_TRUE(game.Click(static_cast<int>((link.left + link.right) / 2), static_cast<int>((link.top + link.bottom) / 2)));
  } else {
    ASSERT_TRUE(MenuTest::PressIn(game, GMT_LEVEL_STATISTICS, LevelStatisticsWindow::kOkButton));
    game.Step();
  }
  game.Step(3);
  if (c.dialog == GMT_NONE) {
    EXPECT_TRUE(WonLevel::CloseRewards(game));
  }
  EXPECT_EQ(info.mPlayerMoney, money + c.paid);
  // Compares whether the progress grew at all, not by how much.
  EXPECT_EQ(achievements.GetAchievement(5)->mProgress > moneyProgress, c.levelFinished);
  EXPECT_EQ(game.TheMain().mCurrent, c.screen);
  // A reward the win completed may come over the achievements screen.
  const GameMenuType dialog = MenuTest::Dialog(game);
  EXPECT_TRUE(dialog == c.dialog || (c.link && dialog == GMT_REWARD)) << static_cast<int>(dialog);
  EXPECT_EQ(profile.mLevelIndex, c.levelIndex);
  EXPECT_FALSE(WonLevel::LevelSaved(game)) << "no stale level to continue";
  if (c.link) {
    auto* screen = dynamic_cast<AchievementSystemGui*>(MenuTest::Dialogs(game).Get(GMT_ACHIEVEMENTS));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mCurrentTab, 1);
  }
  const bool ending = c.screen == 3;
  if (ending) {
    // Clip 6 is the one playing, while the profile's pending clip is 5; the two numbers are not
    // meant to match.
    EXPECT_EQ(ScriptMoview::Instance()->mClip, 6);
    EXPECT_EQ(profile.mPendingClip, 5);
    EXPECT_EQ(achievements.GetAchievement(6)->mProgress, endings + 1);
  }
  // The files say the same.
  info.mPlayerMoney = -1;
  ASSERT_TRUE(profile.LoadProgress());
  EXPECT_EQ(info.mPlayerMoney, money + c.paid);
  EXPECT_EQ(info.GetLevelPass(66), c.lastPass);
  EXPECT_EQ(profile.mPendingClip, ending ? 5 : c.pendingClip);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(LevelStatistics, WaysOut, testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

// Each cup the window shows (normal, gold, silver in "stat_cups.png", 150
// wide each) carries its name on its plinth's plaque: letters in the
// plaque's dark ink over its light face, and a word of its own.
TEST(LevelStatisticsCups, EachPlaqueCarriesItsCupsName) {
  std::ifstream file(std::filesystem::path(MEDIA_DIR) / "stat_cups.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::unique_ptr<Orvik::PngImage> cups = Orvik::DecodePng(bytes.data(), bytes.size());
  // Stops here if decoding gave no picture, as the loops below read its pixels directly.
  ASSERT_TRUE(cups);
  // The middle of the plaque, clear of its frame.
  constexpr int kLeft = 54, kTop = 130, kRight = 96, kBottom = 138;
  std::vector<std::vector<bool>> inks;
  for (int cup = 0; cup < 3; ++cup) {
    // Takes x within one cup and shifts it by 150 pixels per cup: x 54 of cup 2 is column 354. A
    // pixel is four bytes, of which the first three are used.
    auto at = [&](int x, int y) {
      return &cups->mPixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(cups->mWidth) +
                             static_cast<std::size_t>(cup * 150 + x)) * 4];
    };
    // The face: the colour most of the area has.
    std::map<uint32_t, int> colours;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) {
        const uint8_t* p = at(x, y);
        ++colours[static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]];
      }
    uint32_t mode = 0;
    int most = 0;
    // The strict comparison gives a tie to the lower colour value, as the map is sorted, so the
    // result does not vary between runs.
    for (const auto& [colour, count] : colours)
      if (count > most) most = count, mode = colour;
    const int face[3] = {static_cast<int>(mode >> 16), static_cast<int>(mode >> 8 & 0xFF), static_cast<int>(mode & 0xFF)};
    std::vector<bool> ink;
    int letters = 0;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) {
        const uint8_t* p = at(x, y);
        // Sums the differences of the three channels. A pixel 40 off in each gives exactly 120 and
        // is still face; 41 in each is ink. Lighter pixels count as well as darker ones.
        const bool dark = std::abs(p[0] - face[0]) + std::abs(p[1] - face[1]) + std::abs(p[2] - face[2]) > 120;
        ink.push_back(dark);
        letters += dark;
      }
    // The area is 42 by 8, 336 pixels, so at least about an eighth of it must be ink.
    EXPECT_GE(letters, 40) << "cup " << cup << ": its plaque is blank";
    inks.push_back(ink);
  }
  // The masks hold one entry per pixel in the same order, so they compare by shape whatever each
  // cup's colours are. All three pairs are needed, as two cups could share a word while the third
  // differs.
  EXPECT_NE(inks[0], inks[1]);
  EXPECT_NE(inks[1], inks[2]);
  EXPECT_NE(inks[0], inks[2]);
}

}  // namespace

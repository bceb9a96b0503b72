// The game screen: the bookkeeping of a won level as one table, the
// storehouse window freezing the screen, the statistics window finishing a
// level once, and the developer keys staying off without VERDALIA_DEBUG=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "game/entity/Clickable.h"
#include "game/game/GameParticleManager.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/LevelStatisticsWindow.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "tests/game/main/ShellProbe.h"
#include "tests/support/AssertionRecorder.h"

namespace {

// The fixture registers two achievements under these ids. A win adds the level's money to the
// first and, if the level had not been passed before, 1 to the second.
constexpr uint32_t kMoneyProgress = 5;
constexpr uint32_t kLevelsProgress = 6;

// One row of the table: the records before the win, the win itself, and what must hold afterwards.
// The count and the level are set independently, so a row can replay an old level or win one that
// has no scenery.
struct FinishCase {
  const char* name;
  uint16_t countBefore;
  uint16_t level;
  LevelPassType resultBefore;  // of the level won
  float time;                  // gold 2:00, silver 3:00
  // The higher of the old count and the level's number, but not above 66: winning 5 after 7 leaves
  // 7, and winning 67 leaves 66.
  uint16_t countAfter;
  int32_t sceneryShown;  // the item that starts appearing, -1 none
  int32_t board;         // the board shown afterwards
  uint32_t levelsProgress;
  // What this win's time earns by itself; the stored result must be the better of this and
  // resultBefore.
  LevelPassType cup;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// A won level with its map, progress and achievements: level n shows
// scenery item n - 1, the boards appear at 20 and swap at 40.
class LevelFinished : public testing::TestWithParam<FinishCase> {
 protected:
  LevelFinished() {
    // The settings get 67 entries, the last one marked -1, while only 66 map items are created
    // below. Level 66 therefore shows item 65, and level 67 has no item to show.
    for (int level = 0; level < 66; ++level) mMap.mSettings.mItems.push_back({level, {}});
    mMap.mSettings.mItems.push_back({-1, {}});
    mMap.mSettings.ProgressStartLevel = 20;
    mMap.mSettings.ProgressSwapLevel = 40;
    for (int item = 0; item < 66; ++item) mMap.mItems.push_back(new MapItem());
    for (uint32_t id : {kMoneyProgress, kLevelsProgress}) {
      auto achievement = std::make_unique<Achievement>();
      // Far above the 700 and the 1 that a win adds, so neither achievement completes and the
      // check on mCompletions sees only the reset.
      achievement->MaxProgress = 1000000;
      mAchievements.AddAchievement(id, std::move(achievement));
    }
    mTask.mGoldMinutes = 2;
    mTask.mSilverMinutes = 3;
    mTask.mMoney = 700;
  }

  // LevelFinished takes no arguments, so the game reaches these objects through their shared
  // instances. Members are built in declaration order and destroyed in reverse, so the records,
  // map and task exist before mGame and outlive it.
  GameInfo mInfo;
  AchievementSystem mAchievements;
  Map mMap;
  LevelTaskInfo mTask;
  Game mGame;
};

TEST_P(LevelFinished, KeepsProgressSceneryBoardsAchievementsAndCup) {
  const FinishCase& c = GetParam();
  mInfo.mLevelsCompleted = c.countBefore;
  std::fill(mInfo.mLevelPass.begin(), mInfo.mLevelPass.end(), kNotPassed);
  mInfo.mLevelPass[c.level - 1u] = c.resultBefore;
  // From 20 levels on, a row starts with the money board up, even at 66. That lets SixtySevenAgain
  // show that a repeated win leaves the board alone, while SixtySevenFirstWin moves on to the
  // compete board.
  mMap.mBoards.mCurrent = ProgressBoardList::kMoneyBoard;
  mMap.mBoards.Money().mVisible = 1;
  if (c.countBefore < 20) {
    mMap.mBoards.mCurrent = ProgressBoardList::kNone;
    mMap.mBoards.Money().mVisible = 0;
  }
  mTask.mLevel = c.level;
  mTask.mTime = c.time;
  // This and mCompletions start above zero, so the zeros expected later prove that the win reset
  // them.
  gRivalCounter = 42;
  mAchievements.mCompletions = 3;

  mGame.LevelFinished();

  EXPECT_EQ(mInfo.mLevelsCompleted, c.countAfter);
  // Goes through all the items, so one that appears by mistake fails too; with sceneryShown at -1
  // no index matches and none may appear.
  for (std::size_t item = 0; item < mMap.mItems.size(); ++item) {
    const bool appears = static_cast<int32_t>(item) == c.sceneryShown;
    EXPECT_EQ(mMap.mItems[item]->mDraw, appears ? 1 : 0) << "item " << item;
    EXPECT_EQ(mMap.mItems[item]->mEffectOn, appears ? 1 : 0) << "item " << item;
  }
  EXPECT_EQ(mMap.mBoards.mCurrent, c.board);
  EXPECT_EQ(mMap.mBoards.Money().mVisible, c.board == ProgressBoardList::kMoneyBoard ? 1 : 0);
  EXPECT_EQ(mMap.mBoards.Compete().mVisible, c.board == ProgressBoardList::kCompeteBoard ? 1 : 0);
  EXPECT_EQ(mAchievements.GetAchievement(kLevelsProgress)->mProgress, c.levelsProgress);
  EXPECT_EQ(mAchievements.GetAchievement(kMoneyProgress)->mProgress, 700u) << "the level's money, every win";
  EXPECT_EQ(mAchievements.mCompletions, 0);
  EXPECT_EQ(gRivalCounter, 0u);
  // std::max relies on the values of LevelPassType rising from kNotPassed to kGoldCup, so a worse
  // replay can't take a cup away.
  EXPECT_EQ(mInfo.mLevelPass[c.level - 1u], std::max(c.cup, c.resultBefore));
}

// Times are cut to whole seconds before they are compared: 120.9 still counts as 2:00 and earns
// gold, 121 is 2:01 and earns silver. HoursAreDropped is 3670 seconds, or 1:01:10; without the
// hour it reads 01:10, which is within gold.
const FinishCase kFinishes[] = {
    {"FirstWin", 0, 1, kNotPassed, 100.0f, 1, 0, ProgressBoardList::kNone, 1, kGoldCup},
    {"GoldTimeExactly", 0, 1, kNotPassed, 120.9f, 1, 0, ProgressBoardList::kNone, 1, kGoldCup},
    {"OneSecondPastGold", 0, 1, kNotPassed, 121.0f, 1, 0, ProgressBoardList::kNone, 1, kSilverCup},
    {"SilverTimeExactly", 0, 1, kNotPassed, 180.0f, 1, 0, ProgressBoardList::kNone, 1, kSilverCup},
    {"PastSilver", 0, 1, kNotPassed, 181.0f, 1, 0, ProgressBoardList::kNone, 1, kPassed},
    {"HoursAreDropped", 0, 1, kNotPassed, 61 * 60 + 10.0f, 1, 0, ProgressBoardList::kNone, 1, kGoldCup},
    {"FiveAfterSeven", 7, 5, kPassed, 100.0f, 7, -1, ProgressBoardList::kNone, 0, kGoldCup},
    {"MoneyBoardAtTwenty", 19, 20, kNotPassed, 500.0f, 20, 19, ProgressBoardList::kMoneyBoard, 1, kPassed},
    {"CompeteBoardAtForty", 39, 40, kNotPassed, 500.0f, 40, 39, ProgressBoardList::kCompeteBoard, 1, kPassed},
    {"SixtySixFirstTime", 65, 66, kNotPassed, 500.0f, 66, 65, ProgressBoardList::kCompeteBoard, 1, kPassed},
    {"SixtySevenFirstWin", 66, 67, kNotPassed, 500.0f, 66, -1, ProgressBoardList::kCompeteBoard, 1, kPassed},
    {"SixtySevenAgain", 66, 67, kPassed, 100.0f, 66, -1, ProgressBoardList::kMoneyBoard, 0, kGoldCup},
};

// The row's name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Wins, LevelFinished, testing::ValuesIn(kFinishes),
                         [](const testing::TestParamInfo<FinishCase>& info) { return info.param.name; });

// The counterpart of the table, where a counter of 42 is cleared by the win.
TEST(LevelFinishedRival, ACounterAtAHundredIsKept) {
  GameInfo info;
  LevelTaskInfo task;
  Game game;
  TestSupport::AssertionRecorder reports;  // no map: its steps are skipped
  task.mLevel = 3;
  gRivalCounter = 100;
  game.LevelFinished();
  EXPECT_EQ(gRivalCounter, 100u);
  // The count takes the level's number instead of going up by one, so fresh records jump straight
  // to 3.
  EXPECT_EQ(info.mLevelsCompleted, 3);
  gRivalCounter = 0;  // a game-wide counter: the cases after this one start from none
}

// The game screen inside Main with a probe beside the level and the HUD.
class GameScreen : public testing::Test {
 protected:
  GameScreen() {
    mGame = new Game();
    mMain.Add("Game", mGame, true);
    mGame->Add("Probe", new Probe("probe", mJournal), true);
  }
  // The flags and the environment variable belong to the whole process; clearing them here keeps a
  // test that fails halfway from changing the ones after it.
  ~GameScreen() override {
    gGamePaused = gClickLocked = gSelectLocked = false;
    unsetenv("VERDALIA_DEBUG");
  }

  // The probes write into this journal; declared before mMain, it outlives mMain at teardown.
  Journal mJournal;
  Main mMain;
  Game* mGame;
};

TEST_F(GameScreen, StorehouseWindowStopsUpdatingAndDrawing) {
  mMain.GetGameGuiManager()->Show(GMT_STORE_HOUSE);
  // Update still returns true while the window is open; the empty journal shows that the call
  // didn't reach the probe.
  EXPECT_TRUE(mGame->Update(0.1f));
  mGame->Draw();
  EXPECT_TRUE(mJournal.empty());
  mMain.GetGameGuiManager()->Show(GMT_GAME_MENU);
  mGame->Update(0.1f);
  mGame->Draw();
  EXPECT_EQ(mJournal, (Journal{"probe:update", "probe:draw0"})) << "other dialogs only pause the level";
}

TEST_F(GameScreen, APauseStopsTheLevelClockButNotTheEffects) {
  struct FixedTimer : Orvik::TimerManager {
    // A constant counter keeps real time out of the test, so the step is the mDeltaTime set by
    // hand.
    int64_t ReadCounter() const override { return 0; }
  } timer;
  timer.mDeltaTime = 0.25f;
  Orvik::ParticleManager particles;
  Orvik::ParticlePrototype prototype;
  auto emitter = std::make_unique<Orvik::BaseParticleSystem>();
  emitter->mLoop = 1;
  prototype.AddEmitter(std::move(emitter));
  const Orvik::ParticleSystem* effect = particles.AddToQueue(mGame->mParticleManager->mQueue, prototype);
  mGame->mCurrentLevel = new Level();
  mGame->Add("Level", mGame->mCurrentLevel, true);

  // The step of 0.25 is both the timer's mDeltaTime and the argument of Update, so it doesn't
  // matter which of them a clock reads. Paused, only the effect moves, to 0.25; after the second
  // step the effect is at 0.5 and the level at 0.25.
  gGamePaused = true;
  mGame->Update(0.25f);
  EXPECT_FLOAT_EQ(effect->GetTime(), 0.25f);
  EXPECT_EQ(LevelTaskInfo::Instance()->mTime, 0.0f);
  gGamePaused = false;
  mGame->Update(0.25f);
  EXPECT_FLOAT_EQ(effect->GetTime(), 0.5f);
  EXPECT_FLOAT_EQ(LevelTaskInfo::Instance()->mTime, 0.25f);
}

TEST_F(GameScreen, DeveloperKeysDoNothingWithoutTheSwitch) {
  Orvik::InputManager input;
  LevelTaskInfo task;
  task.mMoney = 10;
  // Screens are numbered in the order they were added, so 0 is the game.
  mMain.mCurrent = 0;
  input.mKeys[Game::kKeyPayMoney] = 0x80;
  input.mKeys['2'] = 0x80;
  unsetenv("VERDALIA_DEBUG");
  EXPECT_FALSE(mGame->HandleDeveloperKeys());
  EXPECT_EQ(task.mMoney, 10);
  // Having the variable set isn't enough: the value 0 must leave the keys off as well.
  setenv("VERDALIA_DEBUG", "0", 1);
  EXPECT_FALSE(mGame->HandleDeveloperKeys());
  EXPECT_EQ(task.mMoney, 10);
  setenv("VERDALIA_DEBUG", "1", 1);
  // Released first, so that the pay key is the only one held when the switch goes on.
  input.mKeys['2'] = 0;
  mGame->HandleDeveloperKeys();
  EXPECT_EQ(task.mMoney, 10 + Game::kDeveloperPayment) << "the switch on, the key pays";
}

TEST_F(GameScreen, StatisticsWindowFinishesTheLevelOnceAndGoesToTheMap) {
  // Added after the game, the map probe gets number 1, which the last check looks for.
  mMain.Add("Map", new Probe("map", mJournal), true);
  auto achievements = std::make_unique<Achievement>();
  achievements->MaxProgress = 100;
  mMain.mAchievements->AddAchievement(kLevelsProgress, std::move(achievements));
  LevelTaskInfo task;
  task.mLevel = 2;
  mMain.mGameInfo->mLevelsCompleted = 1;
  auto* window = dynamic_cast<LevelStatisticsWindow*>(mMain.GetGameGuiManager()->Get(GMT_LEVEL_STATISTICS));
  ASSERT_NE(window, nullptr);
  mMain.GetGameGuiManager()->Show(GMT_LEVEL_STATISTICS);
  window->Finish();
  window->Finish();
  EXPECT_EQ(mMain.mGameInfo->mLevelsCompleted, 2);
  EXPECT_EQ(mMain.mAchievements->GetAchievement(kLevelsProgress)->mProgress, 1u) << "the bookkeeping ran once";
  EXPECT_EQ(mMain.mCurrent, 1) << "back on the map";
}

TEST(LevelMoney, APaymentRefreshesTheSelectedObjectsPanel) {
  // Counts the calls to ChangeGui, which is how a payment is seen to reach the selected object.
  struct Selected : Clickable {
    void ChangeGui() override { ++mRefreshes; }
    void OnPanelButton() override {}
    int mRefreshes = 0;
  } selected;
  Level level;
  level.mSelected = &selected;
  EXPECT_TRUE(level.mTaskInfo->AddMoney(5));
  EXPECT_EQ(selected.mRefreshes, 1);
  // With 5 in hand, taking 6 would leave -1, so it is refused; taking 5 further down leaves
  // exactly 0 and is accepted.
  EXPECT_FALSE(level.mTaskInfo->AddMoney(-6));
  EXPECT_EQ(selected.mRefreshes, 1) << "a refused payment changes nothing to show";
  // With nothing selected there is no panel to refresh, and the payment must still go through.
  level.mSelected = nullptr;
  EXPECT_TRUE(level.mTaskInfo->AddMoney(-5));
}

// Fractions are cut, not rounded, so 59.99 stays at 00:59; 3670.5 seconds lose their hour and show
// 01:10, and a negative time shows as zero.
TEST(GamePanelClock, DropsTheHours) {
  EXPECT_EQ(GamePanel::FormatClock(0.0f), "00:00");
  EXPECT_EQ(GamePanel::FormatClock(59.99f), "00:59");
  EXPECT_EQ(GamePanel::FormatClock(61 * 60 + 10.5f), "01:10");
  EXPECT_EQ(GamePanel::FormatClock(-3.0f), "00:00");
}

}  // namespace

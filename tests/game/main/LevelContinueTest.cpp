// A level save continued in the real game whatever the progress file says
// now: the save says itself whether it holds the level's tutorial, and the
// continued level has the tutorial its save holds. Saves of the first
// layout (tests/fixtures/saves/first_layout_levNN.dat, the demo saves as
// that layout wrote them) still continue, read both ways when the level
// was built otherwise; one with bytes past its last record is kept aside,
// and the player told of it once the level's task is read. Level 4's save
// from before the way back to its press's page continues too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/file/BinaryWriter.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/util/Rect.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/Education.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GamePanel.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "game/records/GameInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/util/GameFlags.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

using Bytes = std::vector<char>;

constexpr int kFramesPerSecond = 10;

Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Bytes Fixture(const char* name) { return ReadAll(std::filesystem::path(FIXTURES_DIR) / "saves" / name); }

struct ContinueCase {
  const char* name;
  uint16_t level;
  // The save: a fixture's bytes, or null to play the level for 20 s and
  // save it with the progress at savedCompleted.
  const char* fixture;
  uint16_t savedCompleted;
  std::size_t extraBytes;
  // The progress when the save is continued, and what must come of it.
  uint16_t completed;
  bool continues;
  bool tutorial;
};

void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }

class LevelContinue : public testing::TestWithParam<ContinueCase> {};

TEST_P(LevelContinue, TheSaveDecidesWhatTheLevelHolds) {
  const ContinueCase& c = GetParam();
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = kFramesPerSecond;
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(game.Start());
  Profile& profile = game.TheProfile();
  GameInfo& info = *GameInfo::Instance();
  const std::filesystem::path slot = profile.GetSlotFileName(Profile::kLevel, profile.mUserId);

  Bytes save;
  if (c.fixture) {
    save = Fixture(c.fixture);
    ASSERT_FALSE(save.empty()) << c.fixture;
  } else {
    info.mLevelsCompleted = c.savedCompleted;
    ASSERT_TRUE(game.StartLevel(c.level));
    ASSERT_EQ(game.TheMain().mEducation->mEducation != nullptr, c.savedCompleted == c.level - 1);
    TestSupport::GameDriver::LetTheLevelRun();
    game.Step(20 * kFramesPerSecond);
    ASSERT_GT(LevelTaskInfo::Instance()->mTime, 19.0f) << "the level was played";
    ASSERT_TRUE(profile.SaveLevel());
    save = ReadAll(slot);
  }
  save.resize(save.size() + c.extraBytes, 0);
  WriteAll(slot, save);

  info.mLevelsCompleted = c.completed;
  profile.mLevelIndex = c.level - 1;
  ASSERT_TRUE(profile.LoadLevel());
  ASSERT_NE(LevelTaskInfo::Instance(), nullptr);
  EXPECT_EQ(LevelTaskInfo::Instance()->mLevel, c.level);
  EXPECT_EQ(LevelTaskInfo::Instance()->mTime > 19.0f, c.continues) << "the level goes on from its save";
  EXPECT_EQ(std::filesystem::exists(slot.string() + ".damaged"), !c.continues);
  const Education* tutorial = game.TheMain().mEducation->mEducation;
  EXPECT_EQ(tutorial != nullptr, c.tutorial);
  if (tutorial) {
    EXPECT_EQ(tutorial->mFileName, "Education" + std::to_string(c.level) + ".lua");
  }
  ASSERT_TRUE(game.Step(kFramesPerSecond));
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

const ContinueCase kCases[] = {
    {"FirstLayoutLevel1OnItsFirstPlay", 1, "first_layout_lev01.dat", 0, 0, 0, true, true},
    {"FirstLayoutLevel1AfterItWasWon", 1, "first_layout_lev01.dat", 0, 0, 1, true, true},
    {"FirstLayoutLevel2WithItsGardener", 2, "first_layout_lev02.dat", 0, 0, 0, true, false},
    {"FirstLayoutLevel2NowItsFirstPlay", 2, "first_layout_lev02.dat", 0, 0, 1, true, false},
    {"FirstLayoutWithAMegabyteMore", 1, "first_layout_lev01.dat", 0, 1u << 20, 1, false, false},
    {"Level1SavedOnItsFirstPlayAfterItWasWon", 1, nullptr, 0, 0, 3, true, true},
    {"Level2SavedOnAReplayAfterTheProgressWasReset", 2, nullptr, 5, 0, 1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Saves, LevelContinue, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ContinueCase>& info) { return info.param.name; });

// A level saved on its first play by a game from before a group of its
// tutorial's tips (its save's layout says so; its tutorial's record holds
// the groups below): it continues, the field's tips as saved, the later
// group's tips as the tutorial file gives them, waiting.
void ContinuesWithTheLaterTips(uint16_t level, int32_t later, std::size_t laterTips, uint32_t layout,
                               void (*shape)(Education::Record&)) {
  // The level file's header: version, level index, rival counter, layout,
  // record count and the optional records held.
  constexpr std::size_t kHeader = 24;
  constexpr std::size_t kLayoutWord = 12;
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = kFramesPerSecond;
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(game.Start());
  Profile& profile = game.TheProfile();
  GameInfo::Instance()->mLevelsCompleted = static_cast<uint16_t>(level - 1);
  const std::filesystem::path slot = profile.GetSlotFileName(Profile::kLevel, profile.mUserId);
  ASSERT_TRUE(game.StartLevel(level));
  game.TheMain().GetGameGuiManager()->Show(GMT_NONE);
  game.Step(20 * kFramesPerSecond);
  Education* tutorial = game.TheMain().mEducation->mEducation;
  ASSERT_NE(tutorial, nullptr);
  tutorial->mGroups.at(Education::kFieldGroup).mILocal = 1;
  ASSERT_TRUE(profile.SaveLevel());
  const Bytes save = ReadAll(slot);

  // The same save as the layout before wrote it.
  Orvik::BinaryWriter records;
  SaveLoadManager& manager = *SaveLoadManager::Instance();
  const auto write = [&records](const std::function<void()>& record) {
    const std::size_t start = records.Size();
    record();
    records.WriteI32(static_cast<int32_t>(records.Size() - start));
  };
  for (SaveLoadObject* object : manager.GetObjects()) write([&] { object->Save(records); });
  std::size_t stream = 0;
  {
    Orvik::BinaryWriter all;
    manager.SaveAll(all);
    stream = all.Size();
  }
  write([&] {
    Education::Record record = tutorial->MakeRecord();
    shape(record);
    record.ReadWrite(records);
  });
  Bytes before(save.begin(), save.begin() + kHeader);
  before[kLayoutWord] = static_cast<char>(layout);
  before.insert(before.end(), records.Bytes().begin(), records.Bytes().end());
  before.insert(before.end(), save.begin() + static_cast<std::ptrdiff_t>(kHeader + stream), save.end());
  ASSERT_LT(before.size(), save.size()) << "the later tips are left out";
  WriteAll(slot, before);

  profile.mLevelIndex = level - 1;
  ASSERT_TRUE(profile.LoadLevel());
  EXPECT_GT(LevelTaskInfo::Instance()->mTime, 19.0f) << "the level goes on from its save";
  tutorial = game.TheMain().mEducation->mEducation;
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->mGroups.at(Education::kFieldGroup).mILocal, 1);
  const Education::TipGroup& way = tutorial->mGroups.at(later);
  EXPECT_EQ(way.mILocal, 0);
  ASSERT_EQ(way.events.size(), laterTips);
  for (const EducationEvent& tip : way.events) EXPECT_EQ(tip.startTime, Education::kWaiting) << tip.hintName;
  EXPECT_FALSE(std::filesystem::exists(slot.string() + ".damaged"));
  ASSERT_TRUE(game.Step(kFramesPerSecond));
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// Level 4 from before the way back to the press's page.
TEST(LevelContinueEarlierLayout, LevelFourSavedBeforeTheWayBackContinuesWithIt) {
  ContinuesWithTheLaterTips(4, Education::kWayBackGroup, 2, SaveLoadManager::kTutorialWayBackLayout - 1,
                            [](Education::Record& record) { record.mBeforeWayBackTips = true; });
}

// Levels 3 and 21 from before the way back to an object's tab after a hire.
TEST(LevelContinueEarlierLayout, LevelsThreeAndTwentyOneSavedBeforeTheHiresWayBackContinueWithIt) {
  for (const auto& [level, tips] : {std::pair<uint16_t, std::size_t>{3, 1}, {21, 2}}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ContinuesWithTheLaterTips(level, Education::kHireWayBackGroup, tips,
                              SaveLoadManager::kTutorialHireWayBackLayout - 1,
                              [](Education::Record& record) { record.mBeforeHireWayBackTips = true; });
  }
}

// A save whose records are not those of the level, as a later layout's
// would be: the level starts afresh with its task, and once the task is
// read the player is told where the save is kept; nothing is saved in its
// place before.
TEST(LevelContinueDamaged, ASaveOfOtherRecordsIsToldOfOnceTheTaskIsRead) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = kFramesPerSecond;
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(game.Start());
  Profile& profile = game.TheProfile();
  GameGuiManager& dialogs = *game.TheMain().GetGameGuiManager();
  const std::filesystem::path slot = profile.GetSlotFileName(Profile::kLevel, profile.mUserId);
  ASSERT_TRUE(game.StartLevel(1));
  TestSupport::GameDriver::LetTheLevelRun();
  game.Step(5 * kFramesPerSecond);
  ASSERT_TRUE(profile.SaveLevel());
  Bytes save = ReadAll(slot);
  ASSERT_GT(save.size(), 20u);
  ++save[16];  // the count of records: one more than the level has
  WriteAll(slot, save);
  std::filesystem::remove(slot.string() + ".bak");

  profile.mLevelIndex = 0;
  ASSERT_TRUE(profile.LoadLevel());
  EXPECT_EQ(dialogs.GetCurrentId(), GMT_TASK_LEVEL);
  game.Step(kFramesPerSecond);
  EXPECT_EQ(dialogs.GetCurrentId(), GMT_TASK_LEVEL) << "the task first";
  TestSupport::GameDriver::LetTheLevelRun();
  ASSERT_TRUE(game.StepUntil([&] { return dialogs.GetCurrentId() == GMT_YES_NO; }, 5));
  game.Step(kFramesPerSecond);
  auto& ask = *static_cast<YesNoAlertGui*>(dialogs.Get(GMT_YES_NO));
  auto* text = dynamic_cast<Orvik::GuiText*>(ask.mWindow->GetByName(YesNoAlertGui::kDamagedText));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->mVisible);
  EXPECT_EQ(text->mText.mCaption, "yesno_damaged_level");
  EXPECT_NE(text->mText.mText.find(u"\nSave0_4.dat.damaged\n"), std::u16string::npos);
  EXPECT_EQ(ReadAll(slot.string() + ".damaged"), save);
  const float played = LevelTaskInfo::Instance()->mTime;
  game.Step(kFramesPerSecond);
  EXPECT_EQ(LevelTaskInfo::Instance()->mTime, played) << "the level waits for the answer";
  profile.SaveLevel();
  EXPECT_FALSE(std::filesystem::exists(slot)) << "nothing in its place yet";

  Orvik::GuiManager::Instance()->mMessages.push_back(ask.mWindow->GetByName("YESNO_OK"));
  ASSERT_TRUE(game.StepUntil([&] { return dialogs.GetCurrentId() == GMT_NONE; }, 3 * kFramesPerSecond));
  EXPECT_TRUE(std::filesystem::exists(slot)) << "the level afresh is saved at once";
  game.Step(kFramesPerSecond);
  EXPECT_EQ(dialogs.GetCurrentId(), GMT_NONE) << "told once";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

namespace {

// Level 1 saved after a purchase of 125 from its 880, and gone on with: the
// goal plate's number is the money saved, 755, from the first frame, drawn
// as the plate draws it once the money changes, not the 880 the level file
// starts with.
TEST(LevelContinueMoney, TheGoalPlateShowsTheSavedMoneyFromTheFirstFrame) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = kFramesPerSecond;
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(game.Start());
  Profile& profile = game.TheProfile();
  ASSERT_TRUE(game.StartLevel(1));
  TestSupport::GameDriver::LetTheLevelRun();
  ASSERT_TRUE(game.Step(2));
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  ASSERT_FALSE(task->mGoals.empty());
  ASSERT_EQ(task->mGoals[0]->good, GOOD_MONEY);
  const int32_t saved = task->mMoney - 125;
  ASSERT_TRUE(task->AddMoney(-125));
  ASSERT_TRUE(profile.SaveLevel());

  profile.mLevelIndex = 0;
  ASSERT_TRUE(profile.LoadLevel());
  task = LevelTaskInfo::Instance();
  ASSERT_EQ(task->mMoney, saved);
  const LevelTaskInfo::Obj& goal = *task->mGoals[0];
  EXPECT_EQ(goal.target - goal.remaining, saved) << "the plate's number";
  TestSupport::GameDriver::LetTheLevelRun();
  ASSERT_TRUE(game.Step(1));
  Orvik::Rect target, reached;
  GamePanel::GoalNumberBoxes(0, true, true, target, reached);
  const auto read = [&] {
    return game.ReadPicture(static_cast<int>(reached.left), static_cast<int>(reached.top),
                            static_cast<int>(reached.Width()), static_cast<int>(reached.Height()));
  };
  const std::vector<uint8_t> first = read();
  ASSERT_TRUE(task->AddMoney(1));
  ASSERT_TRUE(task->AddMoney(-1));
  ASSERT_TRUE(game.Step(1));
  ASSERT_EQ(task->mMoney, saved);
  EXPECT_EQ(first, read()) << "drawn the first frame as after a change of the money";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

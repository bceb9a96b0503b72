// Damaged data files in the real game: whatever fails every frame is
// reported once a run; the game goes on with the answer OK, and a close
// while the report waits for its answer still ends the game.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "engine/log/ReportAssertion.h"
#include "engine/platform/EventInjector.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/profile/Profile.h"
#include "game/records/GameInfo.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/BoxNotes.h"
#include "tests/support/GameDriver.h"

namespace {

using Injector = Orvik::Platform::EventInjector;

std::filesystem::path Damaged(const char* name) { return std::filesystem::path(FIXTURES_DIR) / "damaged" / name; }

std::string All(const TestSupport::AssertionRecorder& reports) {
  std::string text;
  for (const std::string& report : reports.Reports()) text += report + "\n--\n";
  return text;
}

// No report twice.
bool AllDistinct(const TestSupport::AssertionRecorder& reports) {
  const auto& all = reports.Reports();
  return std::set<std::string>(all.begin(), all.end()).size() == all.size();
}

struct StringsCase {
  const char* label;
  const char* fixture;  // empty: the file is missing
  std::size_t reports;
  const char* first;
};

class DamagedStrings : public testing::TestWithParam<StringsCase> {};

// Five seconds on the main menu, which asks for its texts every frame.
TEST_P(DamagedStrings, AreReportedOnceWhileTheMenuShows) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  const std::string fixture = GetParam().fixture;
  options.dataFiles["strings.xml"] = fixture.empty() ? std::filesystem::path() : Damaged(GetParam().fixture);
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Step(300));
  EXPECT_TRUE(game.AtMenu());
  ASSERT_EQ(reports.Count(), GetParam().reports) << All(reports);
  EXPECT_TRUE(reports.Saw(GetParam().first)) << All(reports);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStrings,
    testing::Values(
        // The file system reports an empty file (its size, then its buffer);
        // its missing texts add nothing.
        StringsCase{"Empty", "empty_strings.xml", 2, "Problem getting file size: media/strings.xml"},
        StringsCase{"Missing", "", 1, "File not load: strings.xml"},
        StringsCase{"WithoutTheMenusKeys", "strings_without_menu.xml", 1, "Don't find getStringByNameAsUtf16"}),
    [](const testing::TestParamInfo<StringsCase>& info) { return std::string(info.param.label); });

TestSupport::GameDriver::Options MapSettingsStepOutOfRange() {
  TestSupport::GameDriver::Options options;
  options.dataFiles["mapsettings.lua"] = Damaged("mapsettings_step_out_of_range.lua");
  return options;
}

// On the map after two levels, the mouse on level 3's sign.
void HoverLevelThree(TestSupport::GameDriver& game) {
  _GetProfile()->mPendingClip = 0;
  gMapLevelChosen = 1;
  game.TheMain().SetCurrent(Map::kMapScreen);
  Map* map = Map::Instance();
  ASSERT_TRUE(map);
  GameInfo::Instance()->mLevelsCompleted = 2;
  for (unsigned i = 0; i < 2; ++i) GameInfo::Instance()->mLevelPass[i] = kPassed;
  map->Start();
  const Orvik::Vector2 sign = map->mButtons[2]->mPos;
  game.MoveMouse(static_cast<int>(sign.x) + 17, static_cast<int>(sign.y) + 25);
}

// Level 3 wants the rope at a step it does not have: its hint on the map is
// filled every frame the sign is under the mouse.
TEST(DamagedMapSettings, AStepOutOfRangeIsReportedOnceWhileItsLevelIsHovered) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game(MapSettingsStepOutOfRange());
  ASSERT_TRUE(game.Start());
  HoverLevelThree(game);
  HintManager* hints = game.TheMain().mHintManager;
  ASSERT_TRUE(game.StepUntil([&] { return hints->mCurrent != nullptr; }, 90));
  ASSERT_TRUE(game.Step(300));
  EXPECT_NE(hints->mCurrent, nullptr) << "the hint stayed up";
  // The step picks the goods' picture, its offset and the step's mark.
  EXPECT_EQ(reports.Count(), 3u) << All(reports);
  EXPECT_TRUE(AllDistinct(reports)) << All(reports);
  EXPECT_TRUE(reports.Saw("index>size index=99")) << All(reports);
}

// A damaged hint file is reported once, however many of its hints the
// level asks for at its start and while the mouse rests on the farm: one cut
// short by the hints' reader, and an empty one by the file system alone as
// it is read (its size, then its buffer).
struct HintFileCase {
  const char* label;
  const char* fixture;
  const char* report;
  std::size_t reports;
};

void PrintTo(const HintFileCase& c, std::ostream* os) { *os << c.label; }

class DamagedGameHints : public testing::TestWithParam<HintFileCase> {};

TEST_P(DamagedGameHints, AreReportedOnceForTheFileAtALevelsStart) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  options.dataFiles["gamehint.lua"] = Damaged(GetParam().fixture);
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartLevel(1));
  ASSERT_TRUE(game.Step(120));
  for (int y = 200; y < 700; y += 60)
    for (int x = 100; x < 1000; x += 120) {
      game.MoveMouse(x, y);
      ASSERT_TRUE(game.Step(20));
    }
  EXPECT_EQ(reports.Count(), GetParam().reports) << All(reports);
  EXPECT_TRUE(AllDistinct(reports)) << All(reports);
  EXPECT_TRUE(reports.Saw(GetParam().report)) << All(reports);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedGameHints,
    testing::Values(HintFileCase{"CutShort", "gamehint_cut_short.lua", "Damaged hint file: GameHint.lua", 1},
                    HintFileCase{"Empty", "empty.lua", "Problem getting file size: media/gamehint.lua", 2}),
    [](const testing::TestParamInfo<HintFileCase>& info) { return std::string(info.param.label); });

// The report's box (a stand-in that waits for an answer) is up over the
// map when the window is closed or the process told to end: the game ends
// as it would without the box, saving the player's files, and shows no
// other box on its way out.
struct BoxCloseCase {
  const char* label;
  std::function<void()> close;
};

class ReportBoxUp : public testing::TestWithParam<BoxCloseCase> {};

TEST_P(ReportBoxUp, AClosedWindowOrSigtermEndsTheGameWithItsFiles) {
  TestSupport::TempDir folder;
  TestSupport::BoxNotes notes(folder.Path() / "notes");
  ASSERT_TRUE(notes.Ok());
  setenv("VERDALIA_REPORT_BOX", (std::string(FIXTURES_DIR) + "/report_box/fake_box.sh").c_str(), 1);
  setenv("REPORT_BOX_NOTES", notes.Path().c_str(), 1);
  setenv("REPORT_BOX_ANSWER", "wait", 1);
  {
    TestSupport::GameDriver game(MapSettingsStepOutOfRange());
    ASSERT_TRUE(game.Start());
    gUsersLoaded = true;
    game.TheProfile().mUserId = 7;
    HoverLevelThree(game);
    std::thread closer([&] {
      if (notes.WaitForBox()) GetParam().close();
    });
    const bool endedInTime = game.StepUntil([&] { return game.Ended(); }, 300);
    notes.Stop();
    closer.join();
    EXPECT_TRUE(endedInTime);
    EXPECT_EQ(notes.Count(), 1);
    EXPECT_TRUE(std::filesystem::exists(game.Folder() / "data" / "verdalia" / "Save7_5.dat"));
  }
  unsetenv("VERDALIA_REPORT_BOX");
  unsetenv("REPORT_BOX_NOTES");
  unsetenv("REPORT_BOX_ANSWER");
}

// Cancel on a report during a level ends the game the way a quit does: the
// level in progress and the player's other files are saved, then it ends.
TEST(ReportCancelled, EndsTheGameAsAQuitDoesSavingTheLevelInProgress) {
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  gUsersLoaded = true;
  game.TheProfile().mUserId = 7;
  ASSERT_TRUE(game.StartLevel(1));
  ASSERT_TRUE(game.Step(120));
  const std::filesystem::path saves = game.Folder() / "data" / "verdalia";
  ASSERT_FALSE(std::filesystem::exists(saves / "Save7_4.dat"));
  TestSupport::AssertionRecorder cancel(Orvik::kAssertCancel);
  EXPECT_FALSE(Orvik::Verify(false, "Game.exe", "Source\\Game\\Level", "a check that fails mid-level", 1));
  EXPECT_TRUE(game.StepUntil([&] { return game.Ended(); }, 60));
  EXPECT_EQ(cancel.Count(), 1u);
  EXPECT_TRUE(std::filesystem::exists(saves / "Save7_4.dat")) << "the level in progress";
  EXPECT_TRUE(std::filesystem::exists(saves / "Save7_5.dat")) << "the progress";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReportBoxUp,
    testing::Values(BoxCloseCase{"WindowClosed",
                                 [] { Injector::Window(Injector::WindowChange::Close); }},
                    // SDL turns the signal into a quit, as for the game's process.
                    BoxCloseCase{"Sigterm", [] { kill(getpid(), SIGTERM); }}),
    [](const testing::TestParamInfo<BoxCloseCase>& info) { return std::string(info.param.label); });

}  // namespace

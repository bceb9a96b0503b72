/*
 * Drives Main with probe screens that write the calls they get into a shared journal, so that one
 * comparison checks both what was called and in which order. Loading is tried directly and through
 * LoadList, which hands it to another thread. The last case goes through GameApplication, where
 * the limit on re-runs and the quit flag take effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "engine/app/Application.h"
#include "engine/file/FileSysManager.h"
#include "engine/gui/FontManager.h"
#include "engine/render/SpriteManager.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/GameApplication.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/records/AchievementSystem.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/game/main/ShellProbe.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"
#include "tests/support/SteppingTimer.h"

namespace {

// Main with four probe screens, as the application fills it.
struct MainWithScreens {
  Journal journal;
  Main main;
  Probe* screens[4];

  MainWithScreens() {
    // The order gives the indices used below: 0 is Game, 1 Map, 2 MainMenu and 3 ScriptMoview.
    const char* names[] = {"Game", "Map", "MainMenu", "ScriptMoview"};
    for (int i = 0; i < 4; ++i) {
      screens[i] = new Probe(names[i], journal);
      main.Add(names[i], screens[i], true);
    }
  }
};

TEST(Main, SetCurrentDisablesTheOldScreenThenStartsAndEnablesTheNew) {
  MainWithScreens m;
  m.main.SetCurrent(2);
  // Choosing the screen already shown is a full switch too: it is disabled, started and enabled
  // again.
  m.main.SetCurrent(2);
  EXPECT_EQ(m.journal, (Journal{"Game:off", "MainMenu:start", "MainMenu:on", "MainMenu:off", "MainMenu:start",
                                "MainMenu:on"}));
  EXPECT_EQ(m.main.mCurrent, 2);
}

TEST(Main, SetCurrentPastTheScreensIsReportedAndChangesNothing) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  MainWithScreens m;
  // The four screens have indices 0 to 3, so 4 is the first one past the end.
  m.main.SetCurrent(4);
  EXPECT_TRUE(recorder.Saw("Main::SetCurrent"));
  EXPECT_EQ(m.main.mCurrent, 0);
  EXPECT_TRUE(m.journal.empty());
}

TEST(Main, TheFirstStepAfterASwitchCountsFromTheSwitch) {
  TestSupport::SteppingTimer timer;
  MainWithScreens m;
  timer.Reset();
  timer.Advance(0.5f);  // the new screen's start took long
  m.main.SetCurrent(1);
  timer.Update();
  // Nothing of the half second before the switch is left in the delta, just one timer step.
  EXPECT_FLOAT_EQ(timer.mDeltaTime, timer.Step());
}

struct UpdateCase {
  const char* name;
  bool screen;
  int dialog;  // -1 none shown, else its result (0 or 1)
  bool expected;
};

// The result is true when the screen returns true and no dialog returns false.
const UpdateCase kUpdateCases[] = {
    {"ScreenTrueNoDialog", true, -1, true},
    {"ScreenFalseNoDialog", false, -1, false},
    {"DialogFalseWinsOverTheScreen", true, 0, false},
    {"ScreenFalseWhateverTheDialog", false, 1, false},
    {"BothTrue", true, 1, true},
};

class MainUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(MainUpdate, ScreenAndDialogResults) {
  const UpdateCase& c = GetParam();
  MainWithScreens m;
  m.screens[0]->mResult = c.screen;
  Probe dialog("dialog", m.journal, c.dialog == 1);
  if (c.dialog >= 0) m.main.GetGameGuiManager()->mCurrent = &dialog;
  // The current screen runs even while disabled.
  m.screens[0]->mEnabled = false;
  EXPECT_EQ(m.main.UpdateList(0.02f), c.expected);
  // The dialog is updated after the screen even when the screen returned false, so a false result
  // does not cut the update short.
  Journal expected{"Game:update"};
  if (c.dialog >= 0) expected.push_back("dialog:update");
  EXPECT_EQ(m.journal, expected);
  // The dialog is a local declared after m and is destroyed first; without this line the manager
  // would still point to it while m is destroyed.
  m.main.GetGameGuiManager()->mCurrent = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Main, MainUpdate, ::testing::ValuesIn(kUpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Records every fraction the loader reports, and what the screens did
// between them.
class RecordingScreen : public ProgressScreen {
 public:
  explicit RecordingScreen(Journal& journal) : mJournal(journal) {}
  // Adding a half before the cut to int rounds to the nearest percent, so 69.99 becomes 70 and not
  // 69.
  void DrawProgress(float p) override { mJournal.push_back(std::to_string(static_cast<int>(p * 100 + 0.5f))); }
  Journal& mJournal;
};

TEST(Main, LoadResourcesReportsItsStepsInOrderAndFreesTheDevice) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  Orvik::FileSysManager files;
  files.AddSearchPath(MEDIA_DIR);
  // The hints' windows are sprites and texts.
  Orvik::SpriteManager sprites;
  Orvik::FontManager fonts;
  MainWithScreens m;
  m.main.mMakeLoadScreen = [&m] { return std::make_unique<RecordingScreen>(m.journal); };
  m.main.LoadResources();
  // The four screens load between 50 and 70 percent, in the order they were added.
  EXPECT_EQ(m.journal, (Journal{"0", "5", "20", "30", "50", "Game:load", "Map:load", "MainMenu:load",
                                "ScriptMoview:load", "70", "100"}));
  EXPECT_FALSE(Orvik::gLoaderBusy);
  EXPECT_FALSE(AchievementSystem::Instance()->GetAll().empty());
  EXPECT_EQ(recorder.Count(), 0u) << (recorder.Count() ? recorder.Reports()[0] : "");
}

TEST(Main, LoadListRunsTheWorkOnAnotherThreadAndWaitsForIt) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  Orvik::FileSysManager files;
  files.AddSearchPath(MEDIA_DIR);
  MainWithScreens m;
  std::thread::id loader;
  class ThreadScreen : public ProgressScreen {
   public:
    explicit ThreadScreen(std::thread::id& id) : mId(id) {}
    void DrawProgress(float) override {
      mId = std::this_thread::get_id();
      mLoadingSeen = gLoading != 0;
    }
    std::thread::id& mId;
    bool mLoadingSeen = false;
  };
  m.main.mMakeLoadScreen = [&loader] { return std::make_unique<ThreadScreen>(loader); };
  m.main.LoadList();
  // A default id stands for no thread, so this shows that DrawProgress ran at all. Reading the id
  // without a lock relies on LoadList having waited for the loader.
  EXPECT_NE(loader, std::thread::id());
  EXPECT_NE(loader, std::this_thread::get_id());
  EXPECT_EQ(gLoading, 0);
  EXPECT_FALSE(m.main.mLoader.IsRunning());
}

// A screen that asks for another run forever gets a few, then the frame
// goes on; the quit request ends the loop before any run.
TEST(Main, UpdateReRunsAreCappedAndQuitEndsTheFrame) {
  TestSupport::ScopedCurrentDir here;
  std::filesystem::create_directory_symlink(MEDIA_DIR, here.Dir().Path() / "media");
  Journal journal;
  GameApplication app;
  app.mMain = new Main();
  // This probe returns false from its updates, which asks for another run, and writes one entry a
  // run, so the journal's size is the number of runs.
  app.mMain->Add("Game", new Probe("Game", journal, false), true);
  gQuit = 0;
  EXPECT_TRUE(app.RunMain(0.01f));
  EXPECT_EQ(journal.size(), static_cast<std::size_t>(Main::kMaxUpdateRuns));
  journal.clear();
  gQuit = 1;
  EXPECT_FALSE(app.RunMain(0.01f));
  EXPECT_TRUE(journal.empty());
  // gQuit is global; left at 1 it would carry over into later tests in this process.
  gQuit = 0;
}

}  // namespace

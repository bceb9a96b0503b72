#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/platform/EventInjector.h"
#include "engine/render/SkeletonManager.h"
#include "engine/render/SpriteManager.h"
#include "tests/support/AssertionRecorder.h"

namespace {

// Records the hooks the real loop calls, and stops after a set number of
// frames by returning false from Update.
class RecordingApp : public Orvik::Application {
 public:
  std::vector<std::string> calls;
  int framesToRun = 3;
  int updates = 0;
  std::function<void(RecordingApp&)> onUpdate;

  bool Init() override {
    calls.push_back("Init");
    return true;
  }
  bool Update() override {
    calls.push_back("Update");
    ++updates;
    if (onUpdate) onUpdate(*this);
    return updates < framesToRun;
  }
  void Render() override { calls.push_back("Render"); }
  void OnDestroy() override { calls.push_back("OnDestroy"); }
  intptr_t WndProc(Orvik::Platform::Window* w, uint32_t m, uintptr_t wp, intptr_t lp) override {
    if (m == Orvik::WM_DESTROY || m == Orvik::WM_ACTIVATEAPP) calls.push_back("Msg" + std::to_string(m));
    return Orvik::Application::WndProc(w, m, wp, lp);
  }
};

// The processor mask of one thread of this process.
cpu_set_t ThreadMask(pid_t tid) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  sched_getaffinity(tid, sizeof mask, &mask);
  return mask;
}

using Orvik::Platform::EventInjector;

void PushKeyA(bool down) { EventInjector::Key(EventInjector::Scancode("A"), down); }

void PushButton(bool down, int x, int y) { EventInjector::MouseButton(1, down, x, y); }

TEST(Application, HooksRunInFrameOrderAndAFalseUpdateEndsTheLoop) {
  RecordingApp app;
  app.framesToRun = 3;
  ASSERT_EQ(app.Run("Test", true), 0);
  // The placement's synthetic activation comes first, then Init and frames;
  // the last frame's Update returned false, so it renders nothing.
  const std::vector<std::string> expected = {"Msg28", "Init",   "Update", "Render",
                                             "Update", "Render", "Update"};
  EXPECT_EQ(app.calls, expected);
  EXPECT_TRUE(app.mActive);
  EXPECT_TRUE(app.mRunning);  // the loop ended without a quit message
  EXPECT_EQ(app.mWidth, 1024u);
  EXPECT_EQ(app.mHeight, 768u);
}

TEST(Application, EffectsAndSkeletonsHaveManagersFromInitUntilTheEnd) {
  struct App : RecordingApp {
    bool ready = false;
    bool Init() override {
      ready = Orvik::ParticleManager::Instance() && Orvik::SkeletonManager::Instance() &&
              Orvik::SpriteManager::Instance();
      return true;
    }
  };
  {
    App app;
    app.framesToRun = 1;
    ASSERT_EQ(app.Run("Test", true), 0);
    EXPECT_TRUE(app.ready);
    EXPECT_EQ(app.mParticleManager.get(), Orvik::ParticleManager::Instance());
    EXPECT_EQ(app.mSkeletonManager.get(), Orvik::SkeletonManager::Instance());
  }
  EXPECT_EQ(Orvik::ParticleManager::Instance(), nullptr);
  EXPECT_EQ(Orvik::SkeletonManager::Instance(), nullptr);
}

TEST(Application, FontManagerLivesFromRunToTheApplicationsEnd) {
  bool fontsInInit = false;
  {
    RecordingApp app;
    app.framesToRun = 1;
    app.onUpdate = [&](RecordingApp&) { fontsInInit = Orvik::FontManager::Instance() != nullptr; };
    ASSERT_EQ(app.Run("Test", true), 0);
    EXPECT_NE(Orvik::FontManager::Instance(), nullptr);
  }
  EXPECT_TRUE(fontsInInit);
  EXPECT_EQ(Orvik::FontManager::Instance(), nullptr);
}

TEST(Application, FalseUpdateLeavesTheClickMessageInPlace) {
  RecordingApp app;
  app.framesToRun = 2;
  int marker = 0;
  std::size_t messagesAtEnd = 99;
  app.onUpdate = [&](RecordingApp& a) {
    if (a.updates == 1) {
      a.mGuiManager->mMessages.push_back(reinterpret_cast<Orvik::GuiElement*>(&marker));
    } else {
      a.mGuiManager->mMessages.push_back(reinterpret_cast<Orvik::GuiElement*>(&marker));
    }
  };
  app.Run("Test", true);
  messagesAtEnd = app.mGuiManager->mMessages.size();
  // Frame 1 removed its message after the update; frame 2 returned false.
  EXPECT_EQ(messagesAtEnd, 1u);
}

TEST(Application, InactiveWindowReadsAllInputAsZero) {
  RecordingApp app;
  app.framesToRun = 4;
  std::vector<int> keyDown, prevKeyDown, left, prevLeft;
  std::vector<float> mouseX;
  app.onUpdate = [&](RecordingApp& a) {
    Orvik::InputManager* in = a.mInputManager.get();
    keyDown.push_back(in->mKeys['A'] & 0x80);
    prevKeyDown.push_back(in->mPrevKeys['A'] & 0x80);
    left.push_back(in->mLeftButton);
    prevLeft.push_back(in->mPrevLeftButton);
    mouseX.push_back(in->mMouseX);
    if (a.updates == 1) {
      PushKeyA(true);
      PushButton(true, 100, 50);
    }
    if (a.updates == 2) a.SendMessage(Orvik::WM_ACTIVATEAPP, 0, 0);
  };
  app.Run("Test", true);
  // Frame 2 sees the key and button; frame 3 and 4 (inactive) see nothing,
  // not even in the previous-frame arrays.
  EXPECT_EQ(keyDown, (std::vector<int>{0, 0x80, 0, 0}));
  EXPECT_EQ(prevKeyDown, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(left, (std::vector<int>{0, 0x80, 0, 0}));
  EXPECT_EQ(prevLeft, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(mouseX, (std::vector<float>{0, 100, 0, 0}));
  PushKeyA(false);
  PushButton(false, 0, 0);
}

TEST(Application, ClosingTheWindowRunsOnDestroyAndEndsTheLoop) {
  RecordingApp app;
  app.framesToRun = 1000;
  app.onUpdate = [](RecordingApp& a) {
    if (a.updates == 2) {
      EventInjector::Quit();
    }
  };
  ASSERT_EQ(app.Run("Test", true), 0);
  EXPECT_EQ(app.updates, 2);
  ASSERT_GE(app.calls.size(), 2u);
  EXPECT_EQ(app.calls[app.calls.size() - 2], "Msg2");  // WM_DESTROY
  EXPECT_EQ(app.calls.back(), "OnDestroy");
  EXPECT_FALSE(app.mRunning);
}

TEST(Application, ResetDeviceIgnoresTheSameModeAndABusyLoader) {
  RecordingApp app;
  app.framesToRun = 1;
  app.onUpdate = [](RecordingApp& a) {
    a.ResetDevice(true);  // same mode: nothing
    EXPECT_TRUE(a.mWindowed);
    Orvik::gLoaderBusy = true;
    a.ResetDevice(false);
    EXPECT_TRUE(a.mWindowed);
    Orvik::gLoaderBusy = false;
    a.ResetDevice(false);
    EXPECT_FALSE(a.mWindowed);
    a.ResetDevice(true);
    EXPECT_TRUE(a.mWindowed);
  };
  app.Run("Test", true);
}

TEST(Application, FrameWithoutManagersIsReportedAndRunsNothing) {
  TestSupport::AssertionRecorder recorder;
  RecordingApp app;
  EXPECT_FALSE(app.Frame());
  EXPECT_TRUE(recorder.Saw("mInputManager==NULL"));
  EXPECT_TRUE(recorder.Saw("mGuiManager==NULL"));
  EXPECT_TRUE(recorder.Saw("Line:\n  442"));
  EXPECT_TRUE(app.calls.empty());
}

TEST(Application, UpdateFpsReportsOnlyAfterMoreThanOneSecond) {
  RecordingApp app;
  Orvik::Application::sFpsFrames = 0;
  Orvik::Application::sFpsLastReport = 0.0f;
  for (int i = 0; i < 59; ++i) app.UpdateFps(0.5f);
  app.UpdateFps(1.0f);  // exactly one second: no report
  EXPECT_EQ(app.mFps, 0);
  EXPECT_EQ(app.mFpsText, "");
  app.UpdateFps(1.25f);  // 61 frames in 1.25 s
  EXPECT_EQ(app.mFps, 48);
  EXPECT_EQ(app.mFpsText, "Fps: 48");
  EXPECT_EQ(Orvik::Application::sFpsFrames, 0);
}

}  // namespace

namespace {

// A window or GL context that cannot be made is reported, and Run ends with
// a non-zero status instead of running frames without a device.
TEST(ApplicationDeathTest, NoWindowIsReportedAndRunFails) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        TestSupport::AssertionRecorder recorder;
        RecordingApp app;
        const int status = app.Run("Test", true);
        const bool reported = recorder.Saw("Unable to create the window");
        std::exit(status == 1 && reported && app.calls.empty() ? 3 : 4);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace

namespace {

// Every thread of a running application (ours, SDL's audio thread, the GL
// driver's workers) may run on every processor the process started with.
TEST(Application, EveryThreadKeepsTheWholeProcessorMask) {
  const cpu_set_t before = ThreadMask(0);
  RecordingApp app;
  app.framesToRun = 2;
  int threads = 0;
  std::vector<std::string> narrowed;
  app.onUpdate = [&](RecordingApp&) {
    threads = 0;
    narrowed.clear();
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      ++threads;
      cpu_set_t mask = ThreadMask(static_cast<pid_t>(std::stol(task.path().filename().string())));
      // Wider is fine: Mesa's queue threads ask for every processor even
      // when the process was started on a few (taskset).
      CPU_AND(&mask, &mask, &before);
      if (!CPU_EQUAL(&mask, &before)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        narrowed.push_back(name);
      }
    }
  };
  ASSERT_EQ(app.Run("Test", true), 0);
  EXPECT_GT(threads, 1) << "the audio device runs a thread of its own";
  EXPECT_TRUE(narrowed.empty()) << "narrowed: " << testing::PrintToString(narrowed);
}

}  // namespace

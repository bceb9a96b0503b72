// The report box runs as a process of its own (here a script standing in for
// it): its answer comes back, and a close of the window or SIGTERM while it
// waits takes it away, answers OK and stays queued for the program.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/EventInjector.h"
#include "engine/platform/Events.h"
#include "engine/platform/Message.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Window.h"
#include "tests/support/BoxNotes.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::Platform::EventInjector;
using Orvik::Platform::Events;
using Orvik::Platform::MessageBox;

constexpr const char* kCaption = "ERROR NOTIFICATION...";
constexpr const char* kText = "DLL Name:\n  Orvik.dll\n\nDeSrciption:\n  boom";

class ReportBox : public testing::Test {
 protected:
  ReportBox() : mNotes(mDir.Path() / "notes"), mWindow(Orvik::Platform::Window::Create("box", 64, 64)) {
    Events::Clear();
    setenv("VERDALIA_REPORT_BOX", (std::string(FIXTURES_DIR) + "/report_box/fake_box.sh").c_str(), 1);
    setenv("REPORT_BOX_NOTES", mNotes.Path().c_str(), 1);
  }
  ~ReportBox() override {
    unsetenv("VERDALIA_REPORT_BOX");
    unsetenv("REPORT_BOX_NOTES");
    unsetenv("REPORT_BOX_ANSWER");
    Events::Clear();
  }


  // Whether the messages waiting hold the window's close. SDL ends a poll
  // at a mark it leaves in its queue, which a poll that stopped early
  // leaves behind: one empty look is not yet the end.
  static bool CloseQueued() {
    Orvik::Message message;
    for (int emptyLooks = 0; emptyLooks < 2;) {
      if (!Events::Peek(message)) {
        ++emptyLooks;
      } else if (message.message == Orvik::WM_CLOSE) {
        return true;
      }
    }
    return false;
  }

  // Asks on this thread; once the box is up, close() runs on another.
  int AskAndCloseWhileUp(const std::function<void()>& close) {
    setenv("REPORT_BOX_ANSWER", "wait", 1);
    std::thread closer([&] {
      if (mNotes.WaitForBox()) close();
    });
    const int answer = MessageBox::AskOkCancel(kCaption, kText);
    mNotes.Stop();
    closer.join();
    return answer;
  }

  TestSupport::TempDir mDir;
  TestSupport::BoxNotes mNotes;
  std::unique_ptr<Orvik::Platform::Window> mWindow;
};

TEST_F(ReportBox, OkAndCancelKeepTheirMeaning) {
  ASSERT_TRUE(mWindow) << Orvik::Platform::Window::LastError();
  const struct {
    const char* answer;
    int expected;
  } cases[] = {{"ok", 1}, {"cancel", 2}};
  for (const auto& c : cases) {
    setenv("REPORT_BOX_ANSWER", c.answer, 1);
    EXPECT_EQ(MessageBox::AskOkCancel(kCaption, kText), c.expected) << c.answer;
  }
  EXPECT_EQ(mNotes.Count(), 2);
  EXPECT_NE(mNotes.Text().find(std::string("box: ") + kCaption + "\n" + kText + "\n"), std::string::npos)
      << mNotes.Text();
}

struct CloseCase {
  const char* label;
  std::function<void()> close;
};

class ReportBoxClosed : public ReportBox, public testing::WithParamInterface<CloseCase> {};

TEST_P(ReportBoxClosed, TakesTheBoxAwayAnswersOkAndLeavesTheCloseToTheProgram) {
  ASSERT_TRUE(mWindow) << Orvik::Platform::Window::LastError();
  EXPECT_EQ(AskAndCloseWhileUp(GetParam().close), 1);
  EXPECT_EQ(mNotes.Count(), 1);
  // The program gets the close as its window's message, and ends its way.
  EXPECT_TRUE(CloseQueued());
  // On its way out it asks nothing more.
  setenv("REPORT_BOX_ANSWER", "cancel", 1);
  EXPECT_EQ(MessageBox::AskOkCancel(kCaption, kText), 1);
  EXPECT_EQ(mNotes.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReportBoxClosed,
    testing::Values(CloseCase{"WindowClosed", [] { EventInjector::Window(EventInjector::WindowChange::Close); }},
                    // SDL turns the signal into a quit once its events are pumped.
                    CloseCase{"Sigterm", [] { kill(getpid(), SIGTERM); }}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.label); });

// A report on a loader thread: the window's thread takes the messages and
// the close reaches the waiting box all the same.
TEST_F(ReportBox, OnAnotherThreadEndsWithTheCloseTheWindowsThreadTakes) {
  ASSERT_TRUE(mWindow) << Orvik::Platform::Window::LastError();
  setenv("REPORT_BOX_ANSWER", "wait", 1);
  std::atomic<int> answer{0};
  std::thread loader([&] { answer = MessageBox::AskOkCancel(kCaption, kText); });
  ASSERT_TRUE(mNotes.WaitForBox());
  kill(getpid(), SIGTERM);
  // The box ends once this thread takes the close; nothing else to wait on.
  Orvik::Message message;
  for (bool closed = false; !closed;) {
    if (Events::Peek(message)) {
      closed = message.message == Orvik::WM_CLOSE;
    } else {
      std::this_thread::yield();
    }
  }
  loader.join();
  EXPECT_EQ(answer.load(), 1);
}

}  // namespace

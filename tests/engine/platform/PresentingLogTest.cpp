// Every run's log says how its window presents and why: what the window
// system offered, and what VERDALIA_PRESENT asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/log/LogManager.h"
#include "engine/platform/SurfacePresenter.h"
#include "engine/platform/Window.h"

namespace {

// Makes a window once per table row, with the row's request in the environment, and searches the
// text gathered by an open debug window for the row's sentence. The environment and the log must
// both be ready before the window is created. A separate test checks the GLX wording directly,
// without a window.
struct LogCase {
  const char* name;
  const char* asked;  // VERDALIA_PRESENT; empty for none
  const char* line;
};

// GoogleTest finds this by argument type, so it stays in LogCase's namespace; failures then print
// the row's name instead of raw bytes.
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

// Names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
const LogCase kCases[] = {
    {"NothingAsked", "", "Presenting by single buffer: the offscreen driver draws into one buffer"},
    {"AskedAndOffered", "swap",
     "Presenting by swap, as VERDALIA_PRESENT asks (the offscreen driver draws into one buffer)"},
    {"AskedAndNotOffered", "age",
     "VERDALIA_PRESENT=age is not offered here (the offscreen driver draws into one buffer); presenting by single "
     "buffer"},
};

class PresentingLog : public testing::TestWithParam<LogCase> {
 protected:
  // Runs even after a failed ASSERT, so one row's request can't leak into later tests in the
  // process.
  void TearDown() override { unsetenv("VERDALIA_PRESENT"); }
};

TEST_P(PresentingLog, NamesTheWayAndWhatWasOffered) {
  const LogCase& c = GetParam();
  unsetenv("VERDALIA_LOG");
  // An empty request removes the variable rather than setting it to an empty string.
  if (*c.asked) {
    setenv("VERDALIA_PRESENT", c.asked, 1);
  } else {
    unsetenv("VERDALIA_PRESENT");
  }
  Orvik::LogManager log;
  log.OpenDebugWindow();
  const std::unique_ptr<Orvik::Platform::Window> window = Orvik::Platform::Window::Create("presenting", 64, 48);
  ASSERT_TRUE(window) << Orvik::Platform::Window::LastError();
  EXPECT_NE(log.mDebugWindow->mText.find(c.line), std::string::npos) << log.mDebugWindow->mText;
}

INSTANTIATE_TEST_SUITE_P(Asked, PresentingLog, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// The words say what is offered and what is not, whichever of the two it is.
TEST(PresentingLogWords, SayWhichOfBufferAgeAndCopySubBufferGlxOffers) {
  using Orvik::Platform::SurfacePresenter;
  EXPECT_EQ(SurfacePresenter::GlxOffers(true, true), "GLX offers buffer age and copy-sub-buffer");
  // The two mixed cases would catch swapped arguments: buffer age comes first, copy-sub-buffer
  // second.
  EXPECT_EQ(SurfacePresenter::GlxOffers(true, false), "GLX offers buffer age but no copy-sub-buffer");
  EXPECT_EQ(SurfacePresenter::GlxOffers(false, true), "GLX offers copy-sub-buffer but no buffer age");
  EXPECT_EQ(SurfacePresenter::GlxOffers(false, false), "GLX offers neither buffer age nor copy-sub-buffer");
}

}  // namespace

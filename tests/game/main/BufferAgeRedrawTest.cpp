// Where the window system says how old the back buffer's picture is (buffer
// age, which most desktops' drivers offer), each frame is drawn only where
// it can differ from that picture: the changes of every frame since it was
// shown, or all of it when the picture is lost or older than the redraw
// keeps track of. The window presents through back buffers of its own that
// stand in for the driver's, each frame into one as old as the case's list
// of ages says; after each frame what the screen shows must match byte for
// byte the same frame drawn whole straight onto the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FrameDamage.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/SurfacePresenter.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/FixedRandClock.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"
#include "tests/support/PartialRedrawFrames.h"

namespace {

using TestSupport::GameDriver;
using TestSupport::GameScreen;

constexpr int kFrames = 60;  // a second at 60 frames a second
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The second the menu seeds the random numbers from, the same every run.
constexpr int64_t kRandClock = 1765800000;

struct AgeCase {
  const char* name;
  // The age of the back buffer each frame draws into, in turn.
  std::vector<int> ages;
  // Straight into the window, as the game draws into a window of the
  // picture's size; else through the picture and its copy onto the window.
  bool direct;
  const char* screens;  // names in the table of screens, by commas
  // The back buffer is drawn in part; else every frame draws it whole.
  bool inPart;
};

void PrintTo(const AgeCase& c, std::ostream* os) { *os << c.name; }

const AgeCase kCases[] = {
    {"Lost", {0}, true, "Map", false},
    {"OneFrameOld", {1}, false, "MainMenuRewards", true},
    {"TwoFramesOld", {2}, true, "Level7", true},
    {"ThreeFramesOld", {3}, false, "MapShop", true},
    {"FourFramesOld", {4}, true, "MainMenuRewards,StorehouseShop", true},
    {"OlderThanKept", {5}, true, "Map", false},
    // No age 1 among the jumps: a frame over the last picture needs nothing
    // kept of the frames before it, so it is drawn in part even by a redraw
    // that forgets what a frame drawn whole changed, and would let it pass.
    {"Jumping", {2, 4, 3, 0, 4, 2, 2, 5, 4, 3, 2}, true, "Level9,Map", true},
    {"JumpingThroughThePicture", {3, 2, 4, 2, 0, 2, 3}, false, "CutScene", true},
};

class BufferAgeRedraw : public testing::TestWithParam<AgeCase> {};

void CompareOnTheScreen(const AgeCase& c, const GameScreen& screen) {
  const TestSupport::FixedRandClock clock(kRandClock);
  TestSupport::AssertionRecorder reports;
  GameDriver::Options options;
  options.window = true;
  GameDriver game(options);
  ASSERT_TRUE(game.Open());
  game.mWindow->PresentThroughStandIns(c.ages);
  game.mDrawDirect = c.direct;
  ASSERT_TRUE(game.ToMenu());
  ASSERT_TRUE(screen.reach(game)) << screen.name;
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
  ASSERT_EQ(game.mWindow->GetPresentKind(), Orvik::Platform::SurfacePresenter::Kind::BufferAge);
  Orvik::RenderSystem& render = *Orvik::RenderSystem::Instance();
  auto& device = static_cast<Orvik::Platform::GlGraphicsDevice&>(*render.mDevice);
  ASSERT_TRUE(device.GetPartialRedraw());
  // The frames that drew the back buffer in part, counted as each is read.
  int inPart = 0;
  bool drawnWhole = false;
  const auto shown = [&] {
    game.WaitForPresent();
    std::vector<Orvik::Platform::FrameDamage::Box> rects;
    if (!std::exchange(drawnWhole, false) && device.GetLastDamage(0, rects)) ++inPart;
    return game.ReadShown(0, 0, kWidth, kHeight);
  };
  TestSupport::ComparePartialFramesWithWhole(game, kFrames, kWidth, shown, screen.name, [&] {
    game.DrawAgainWholeOnTheScreen();
    drawnWhole = true;
  });
  if (testing::Test::HasFatalFailure()) return;
  if (c.inPart) {
    EXPECT_GT(inPart, 0) << screen.name << ": the back buffer was never drawn in part";
  } else {
    EXPECT_EQ(inPart, 0) << screen.name << ": the back buffer was drawn in part over a picture lost or too old";
  }
}

TEST_P(BufferAgeRedraw, ShowsWhatWholeFramesShow) {
  std::istringstream list(GetParam().screens);
  for (std::string name; std::getline(list, name, ',');) {
    const std::optional<GameScreen> screen = TestSupport::ScreenNamed(name);
    ASSERT_TRUE(screen) << name << " is not in the table of screens";
    CompareOnTheScreen(GetParam(), *screen);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Ages, BufferAgeRedraw, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AgeCase>& info) { return std::string(info.param.name); });

}  // namespace

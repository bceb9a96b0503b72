// Every screen of the game, drawn each frame only where it changed, shows
// what drawing every frame whole shows: after each step of a second and a
// half of simulated motion, with the mouse moving over the screen, the same frame
// is drawn again whole, and the window it is presented in (the picture,
// letterbox and cursor) must match byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/FixedRandClock.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"
#include "tests/support/PartialRedrawFrames.h"

namespace {

using TestSupport::GameDriver;
using TestSupport::GameScreen;

constexpr int kFrames = 90;  // 1.5 s at 60 frames a second
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The second the menu seeds the random numbers from, the same every run.
constexpr int64_t kRandClock = 1765800000;

// Plays the screen, and compares each frame drawn in part with the same
// frame drawn whole. direct: the picture is drawn straight into a window of
// its size, as the game's own window draws; else through the render
// texture, letterboxed into the window.
void CompareWithWholeFrames(const GameScreen& screen, bool direct, int64_t randClock = kRandClock) {
  const TestSupport::FixedRandClock clock(randClock);
  GameDriver::Options options;
  options.window = true;
  TestSupport::AssertionRecorder reports;
  GameDriver game(options);
  ASSERT_TRUE(game.Open());
  game.mDrawDirect = direct;
  ASSERT_TRUE(game.ToMenu());
  ASSERT_TRUE(screen.reach(game)) << screen.name;
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
  Orvik::RenderSystem& render = *Orvik::RenderSystem::Instance();
  ASSERT_TRUE(render.mDevice->GetPartialRedraw());
  const auto drawn = render.mDevice->GetRedrawCount();
  // The window shows the picture with the cursor over it: a pixel left
  // behind in either shows here.
  TestSupport::ComparePartialFramesWithWhole(
      game, kFrames, kWidth, [&] { return game.ReadShown(0, 0, kWidth, kHeight); }, screen.name);
  if (testing::Test::HasFatalFailure()) return;
  // The screen moved, and moving it was drawn in part.
  const auto after = render.mDevice->GetRedrawCount();
  EXPECT_LT(after.drawn - drawn.drawn, after.whole - drawn.whole);
}

// Every screen and window that shows no particular level, and a level of
// each kind: the first with its tutorial, the busiest two, and the map and
// task window of one with a new buyer.
std::vector<GameScreen> Screens() {
  std::vector<GameScreen> screens = TestSupport::FixedScreens();
  for (std::vector<GameScreen> more : {TestSupport::MapHintScreens({6}), TestSupport::TaskScreens({6}),
                                       TestSupport::LevelScreens({1, 7, 9})})
    screens.insert(screens.end(), more.begin(), more.end());
  return screens;
}

// A few screens a run (a run of a suite's cases is one process with a time
// limit): each screen is reached by its route and drawn twice a frame.
constexpr std::size_t kPerPart = 3;
constexpr std::size_t kParts = 11;           // THROUGH_THE_PICTURE below
constexpr std::size_t kStraightParts = 3;    // STRAIGHT_INTO_THE_WINDOW below

std::vector<GameScreen> Part(const std::vector<GameScreen>& screens, std::size_t part) {
  const std::size_t first = std::min(screens.size(), part * kPerPart);
  const std::size_t last = std::min(screens.size(), first + kPerPart);
  return std::vector<GameScreen>(screens.begin() + static_cast<std::ptrdiff_t>(first),
                                 screens.begin() + static_cast<std::ptrdiff_t>(last));
}

// A screen added to the table past the last part would go untested.
TEST(PartialRedrawParts, HoldEveryScreen) {
  EXPECT_LE(Screens().size(), kParts * kPerPart) << "add a THROUGH_THE_PICTURE part";
}

class PartialRedrawThroughThePicture : public testing::TestWithParam<GameScreen> {};

TEST_P(PartialRedrawThroughThePicture, ShowsWhatWholeFramesShow) { CompareWithWholeFrames(GetParam(), false); }

#define THROUGH_THE_PICTURE(part)                                                                         \
  INSTANTIATE_TEST_SUITE_P(Screens##part, PartialRedrawThroughThePicture, testing::ValuesIn(Part(Screens(), part)), \
                           TestSupport::ScreenParamName<testing::TestParamInfo<GameScreen>>)
THROUGH_THE_PICTURE(0);
THROUGH_THE_PICTURE(1);
THROUGH_THE_PICTURE(2);
THROUGH_THE_PICTURE(3);
THROUGH_THE_PICTURE(4);
THROUGH_THE_PICTURE(5);
THROUGH_THE_PICTURE(6);
THROUGH_THE_PICTURE(7);
THROUGH_THE_PICTURE(8);
THROUGH_THE_PICTURE(9);
THROUGH_THE_PICTURE(10);

// Straight into the window, as the game draws when its window is the
// picture's size: the screens where the most moves.
constexpr const char* kBusiest[] = {"MainMenuRewards", "Map",    "MapShop", "StorehouseShop", "Reward",
                                    "CutScene",        "Level1", "Level7",  "Level9"};

std::vector<GameScreen> BusiestScreens() {
  std::vector<GameScreen> screens;
  for (const char* name : kBusiest)
    if (std::optional<GameScreen> screen = TestSupport::ScreenNamed(name)) screens.push_back(*screen);
  return screens;
}

TEST(PartialRedrawParts, HoldEveryBusyScreenByItsName) {
  EXPECT_EQ(BusiestScreens().size(), std::size(kBusiest)) << "a screen's name is not in the table";
  EXPECT_LE(BusiestScreens().size(), kStraightParts * kPerPart) << "add a STRAIGHT_INTO_THE_WINDOW part";
}

class PartialRedrawStraightIntoTheWindow : public testing::TestWithParam<GameScreen> {};

TEST_P(PartialRedrawStraightIntoTheWindow, ShowsWhatWholeFramesShow) { CompareWithWholeFrames(GetParam(), true); }

#define STRAIGHT_INTO_THE_WINDOW(part)                                                                        \
  INSTANTIATE_TEST_SUITE_P(Screens##part, PartialRedrawStraightIntoTheWindow,                                 \
                           testing::ValuesIn(Part(BusiestScreens(), part)),                                   \
                           TestSupport::ScreenParamName<testing::TestParamInfo<GameScreen>>)
STRAIGHT_INTO_THE_WINDOW(0);
STRAIGHT_INTO_THE_WINDOW(1);
STRAIGHT_INTO_THE_WINDOW(2);

// Seconds whose random numbers once made a frame drawn in part differ
// from the whole: the cut scene's dust crossing the picture's left edge in
// the batch of a rectangle drawn in part.
struct SeedCase {
  const char* screen;
  bool direct;
  int64_t randClock;
};

const SeedCase kSeedsThatFailed[] = {
    {"CutScene", true, 1700000000},
    {"CutScene", true, 1797364318},
};

class PartialRedrawAtASecondThatFailed : public testing::TestWithParam<SeedCase> {};

TEST_P(PartialRedrawAtASecondThatFailed, ShowsWhatWholeFramesShow) {
  const std::optional<GameScreen> screen = TestSupport::ScreenNamed(GetParam().screen);
  ASSERT_TRUE(screen) << GetParam().screen << " is not in the table of screens";
  CompareWithWholeFrames(*screen, GetParam().direct, GetParam().randClock);
}

INSTANTIATE_TEST_SUITE_P(Seconds, PartialRedrawAtASecondThatFailed, testing::ValuesIn(kSeedsThatFailed),
                         [](const testing::TestParamInfo<SeedCase>& info) {
                           return std::string(info.param.screen) + (info.param.direct ? "Straight" : "Through") +
                                  std::to_string(info.param.randClock);
                         });

}  // namespace

// Every screen of the game, drawn each frame only where it changed, shows
// what drawing every frame whole shows: after each step of a few simulated
// seconds of motion, with the mouse moving over the screen, the same frame
// is drawn again whole, and the window it is presented in (the picture,
// letterbox and cursor) must match byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/profile/Profile.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

using TestSupport::GameDriver;

constexpr int kFrames = 120;  // 2 s at 60 frames a second
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

bool ToMap(GameDriver& game) {
  _GetProfile()->mPendingClip = 0;  // past the introduction
  game.Step(2);
  game.Click(850, 156);  // "Play"
  return game.StepUntil([&] { return game.TheMain().mCurrent == Map::kMapScreen; }, 50);
}

bool InLevel(GameDriver& game, uint16_t number) {
  if (!game.StartLevel(number)) return false;
  GameDriver::LetTheLevelRun();
  return game.Step(2);
}

bool WithDialog(GameDriver& game, GameMenuType dialog) {
  if (!InLevel(game, 1)) return false;
  game.TheMain().GetGameGuiManager()->Show(dialog);
  return game.Step(1);
}

struct Screen {
  const char* name;
  std::function<bool(GameDriver&)> reach;  // from the main menu
};

void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

const Screen kScreens[] = {
    {"MainMenu", [](GameDriver&) { return true; }},
    {"Map", ToMap},
    {"Level1", [](GameDriver& game) { return InLevel(game, 1); }},
    {"Level7", [](GameDriver& game) { return InLevel(game, 7); }},
    {"Level9", [](GameDriver& game) { return InLevel(game, 9); }},
    {"StorehouseWindow", [](GameDriver& game) { return WithDialog(game, GMT_STORE_HOUSE); }},
    {"PauseMenu", [](GameDriver& game) { return WithDialog(game, GMT_GAME_MENU); }},
};

// Where two read-backs first differ, or an empty text.
std::string FirstDifference(const std::vector<uint8_t>& partial, const std::vector<uint8_t>& whole) {
  if (partial.size() != whole.size()) return "sizes differ";
  for (std::size_t i = 0; i < partial.size(); ++i) {
    if (partial[i] == whole[i]) continue;
    const std::size_t pixel = i / 4;
    return "(" + std::to_string(pixel % kWidth) + ", " + std::to_string(pixel / kWidth) + "): " +
           std::to_string(partial[i]) + " drawn in part, " + std::to_string(whole[i]) + " drawn whole";
  }
  return {};
}

// Plays the screen, and compares each frame drawn in part with the same
// frame drawn whole. direct: the picture is drawn straight into a window of
// its size, as the game's own window draws; else through the render
// texture, letterboxed into the window.
void CompareWithWholeFrames(const Screen& screen, bool direct) {
  GameDriver::Options options;
  options.present = true;
  options.direct = direct;
  TestSupport::AssertionRecorder reports;
  GameDriver game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(screen.reach(game)) << screen.name;
  Orvik::RenderSystem& render = *Orvik::RenderSystem::Instance();
  ASSERT_TRUE(render.mDevice->GetPartialRedraw());
  const auto drawn = render.mDevice->GetRedrawCount();
  int differing = 0;
  for (int frame = 0; frame < kFrames && differing < 3; ++frame) {
    // The mouse crosses the screen: hovers, cursor and what follows it.
    game.MoveMouse(40 + frame * 6, 700 - frame * 4);
    ASSERT_TRUE(game.Step());
    // The window shows the picture with the cursor over it: a pixel left
    // behind in either shows here.
    const std::vector<uint8_t> window = game.ReadShown(0, 0, kWidth, kHeight);
    game.DrawAgainWhole();
    const std::string difference = FirstDifference(window, game.ReadShown(0, 0, kWidth, kHeight));
    EXPECT_EQ(difference, "") << "frame " << frame;
    differing += difference.empty() ? 0 : 1;
  }
  // The screen moved, and moving it was drawn in part.
  const auto after = render.mDevice->GetRedrawCount();
  EXPECT_LT(after.drawn - drawn.drawn, after.whole - drawn.whole);
}

std::string NameOf(const testing::TestParamInfo<Screen>& info) { return info.param.name; }

class PartialRedrawThroughThePicture : public testing::TestWithParam<Screen> {};

TEST_P(PartialRedrawThroughThePicture, ShowsWhatWholeFramesShow) { CompareWithWholeFrames(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Game, PartialRedrawThroughThePicture, testing::ValuesIn(kScreens), NameOf);

class PartialRedrawStraightIntoTheWindow : public testing::TestWithParam<Screen> {};

TEST_P(PartialRedrawStraightIntoTheWindow, ShowsWhatWholeFramesShow) { CompareWithWholeFrames(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Game, PartialRedrawStraightIntoTheWindow, testing::ValuesIn(kScreens), NameOf);

}  // namespace

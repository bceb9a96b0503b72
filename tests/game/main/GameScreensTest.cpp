// The table of screens other tests walk: each route ends on the screen and
// dialog its entry names, over a picture that shows something, without a
// report on the way; and an element's drawn rectangle is found by its name.
#include <gtest/gtest.h>

#include <set>

#include "engine/gui/GuiContainer.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace {

using TestSupport::GameScreen;

// Distinct colours on a coarse grid of the picture: a blank or one-colour
// frame (a loading screen, a screen that drew nothing) has one or two.
std::size_t Colours(TestSupport::GameDriver& game) {
  const std::vector<uint8_t> picture = game.ReadPicture(0, 0, 1024, 768);
  std::set<uint32_t> colours;
  for (int y = 4; y < 768; y += 16)
    for (int x = 4; x < 1024; x += 16) {
      const std::size_t at = (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 4;
      if (at + 2 < picture.size())
        colours.insert(uint32_t{picture[at]} << 16 | uint32_t{picture[at + 1]} << 8 | picture[at + 2]);
    }
  return colours.size();
}

class ScreenRoutes : public testing::TestWithParam<GameScreen> {};

TEST_P(ScreenRoutes, EndOnTheirScreenAndDialog) {
  const GameScreen& screen = GetParam();
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(screen.reach(game)) << screen.name;
  EXPECT_EQ(game.TheMain().mCurrent, screen.screen);
  EXPECT_EQ(game.TheMain().GetGameGuiManager()->GetCurrentId(), screen.dialog);
  if (screen.level > 0 && screen.screen == 0) {
    EXPECT_EQ(LevelTaskInfo::Instance()->mLevel, screen.level);
  }
  if (screen.dialog != GMT_NONE) {
    EXPECT_FALSE(TestSupport::ShownContainers(game).empty()) << "the dialog's window";
  }
  game.Step();
  EXPECT_GT(Colours(game), 20u) << "the picture shows the screen";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Fixed, ScreenRoutes, testing::ValuesIn(TestSupport::FixedScreens()),
                         TestSupport::ScreenParamName<testing::TestParamInfo<GameScreen>>);
// The first level, one with a new buyer and goods from the shop, the last.
INSTANTIATE_TEST_SUITE_P(MapHints, ScreenRoutes, testing::ValuesIn(TestSupport::MapHintScreens({1, 6, 67})),
                         TestSupport::ScreenParamName<testing::TestParamInfo<GameScreen>>);
INSTANTIATE_TEST_SUITE_P(Tasks, ScreenRoutes, testing::ValuesIn(TestSupport::TaskScreens({1, 6, 67})),
                         TestSupport::ScreenParamName<testing::TestParamInfo<GameScreen>>);
INSTANTIATE_TEST_SUITE_P(Levels, ScreenRoutes, testing::ValuesIn(TestSupport::LevelScreens({2, 67})),
                         TestSupport::ScreenParamName<testing::TestParamInfo<GameScreen>>);

TEST(ScreenTable, NamesAreUniqueAndEveryLevelHasItsThree) {
  const std::vector<GameScreen> all = TestSupport::AllScreens();
  std::set<std::string> names;
  int perLevel[TestSupport::kCampaignLevels + 1] = {};
  for (const GameScreen& screen : all) {
    EXPECT_TRUE(names.insert(screen.name).second) << screen.name;
    for (char c : screen.name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << screen.name;
    if (screen.level > 0 && screen.name.find(std::to_string(screen.level)) != std::string::npos) ++perLevel[screen.level];
  }
  for (int level = 1; level <= TestSupport::kCampaignLevels; ++level) EXPECT_GE(perLevel[level], 3) << level;
  ASSERT_TRUE(TestSupport::ScreenNamed("Task67"));
  EXPECT_EQ(TestSupport::ScreenNamed("Task67")->level, 67);
  EXPECT_FALSE(TestSupport::ScreenNamed("Task68"));
}

TEST(ScreenTable, AnElementsRectangleIsWhereItsClickLands) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  const std::optional<Orvik::Rect> play = TestSupport::ElementRect(game, "MAINMENU_PLAY");
  ASSERT_TRUE(play);
  EXPECT_GT(play->Width(), 40.0f);
  EXPECT_GT(play->Height(), 20.0f);
  EXPECT_FALSE(TestSupport::ElementRect(game, "NO_SUCH_ELEMENT"));
  EXPECT_FALSE(TestSupport::ElementRect(game, "OPT_OK_BUTTON")) << "the options are not shown";
  ASSERT_TRUE(TestSupport::ScreenNamed("Options")->reach(game));
  const std::optional<Orvik::Rect> ok = TestSupport::ElementRect(game, "OPT_OK_BUTTON");
  ASSERT_TRUE(ok);
  const Orvik::Rect window = TestSupport::DrawnRect(*TestSupport::ShownContainers(game).front());
  EXPECT_TRUE(window.left <= ok->left && ok->right <= window.right && window.top <= ok->top && ok->bottom <= window.bottom)
      << "the button lies in its window";
  // A click in the middle of that rectangle closes the options.
  ASSERT_TRUE(game.Click(static_cast<int>((ok->left + ok->right) / 2), static_cast<int>((ok->top + ok->bottom) / 2)));
  EXPECT_TRUE(game.StepUntil([&] { return game.TheMain().GetGameGuiManager()->GetCurrentId() == GMT_NONE; }, 60));
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

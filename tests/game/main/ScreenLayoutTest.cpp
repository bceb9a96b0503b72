// Every screen and window the player meets, each looked at whole: no text
// runs out of its box, no picture lies partly over another of its window
// or over a text, no field object reaches into the HUD. One case per level
// walks its map hint, its task window and its HUD in one game.
#include <gtest/gtest.h>

#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"
#include "tests/support/LayoutWalk.h"
#include "tests/support/ScreenLayout.h"

namespace {

void ExpectTidy(TestSupport::GameDriver& game, const std::string& name) {
  for (const std::string& fault : TestSupport::LayoutFaults(game)) ADD_FAILURE() << name << ": " << fault;
}

TEST(ScreenLayout, ScreensWithoutALevel) {
  TestSupport::AssertionRecorder reports;
  std::vector<std::string> seen;
  const std::vector<std::string> missed = TestSupport::WalkFixedScreens([&](TestSupport::GameDriver& game, const std::string& name) {
    seen.push_back(name);
    ExpectTidy(game, name);
  });
  EXPECT_TRUE(missed.empty()) << missed.size() << " not reached, the first " << missed.front();
  EXPECT_EQ(seen.size(), TestSupport::FixedScreens().size());
}

class LevelLayout : public testing::TestWithParam<int> {};

TEST_P(LevelLayout, MapHintTaskWindowAndHud) {
  TestSupport::AssertionRecorder reports;
  int seen = 0;
  const std::vector<std::string> missed =
      TestSupport::WalkLevel(GetParam(), [&](TestSupport::GameDriver& game, const std::string& name) {
        ++seen;
        ExpectTidy(game, name);
      });
  for (const std::string& name : missed) ADD_FAILURE() << name << " not reached";
  EXPECT_EQ(seen, 3);
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelLayout, testing::Range(1, TestSupport::kCampaignLevels + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace

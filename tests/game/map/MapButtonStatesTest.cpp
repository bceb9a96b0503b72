// The level states the map gives its buttons, as a table over the levels
// done, the results, the last cut-scene seen and the shop's goods.
#include <gtest/gtest.h>

#include "game/map/Map.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"

namespace {

struct StatesCase {
  const char* name;
  int levels;
  int32_t clip;
  std::vector<LevelPassType> passes;  // levels 1, 2, ...; the rest none
  std::vector<int32_t> before;        // the states left from another player
  std::vector<int32_t> expected;      // buttons 0 to 5
};

class ButtonStates : public testing::TestWithParam<StatesCase> {};

TEST_P(ButtonStates, FollowProgressResultsAndGoods) {
  const StatesCase& c = GetParam();
  GameInfo info;
  Profile profile;
  profile.mPendingClip = c.clip;
  Map map;
  for (int i = 0; i < 6; ++i) {
    map.mButtons.push_back(new MapButton());
    map.mButtons.back()->mLevelState = i < static_cast<int>(c.before.size()) ? c.before[i] : 0;
    // Level 5 wants a good nobody has bought (no cost table here).
    map.mSettings.mItems.push_back({-1, i == 4 ? std::vector<MapShopUpgrade>{{30, 0}} : std::vector<MapShopUpgrade>{}});
  }
  info.mLevelsCompleted = static_cast<uint16_t>(c.levels);
  for (std::size_t i = 0; i < info.mLevelPass.size(); ++i) info.mLevelPass[i] = kNotPassed;
  for (std::size_t i = 0; i < c.passes.size(); ++i) info.mLevelPass[i] = c.passes[i];
  map.UpdateButtonStates();
  std::vector<int32_t> states;
  for (MapButton* button : map.mButtons) states.push_back(button->mLevelState);
  EXPECT_EQ(states, c.expected);
}

constexpr int32_t L = MapButton::kLocked, N = MapButton::kNext, D = MapButton::kDone, G = MapButton::kGold,
                  S = MapButton::kSilver, B = MapButton::kNeedsShop;

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonStates,
    testing::Values(
        StatesCase{"NewPlayer", 0, -1, {}, {}, {N, L, L, L, L, L}},
        StatesCase{"CupsAndPlainWins", 3, 0, {kGoldCup, kSilverCup, kPassed}, {}, {G, S, D, N, L, L}},
        StatesCase{"NextWantsGoods", 4, 0, {kPassed, kPassed, kPassed, kPassed}, {}, {D, D, D, D, B, L}},
        // A level counted done without a result shows done; a later one
        // keeps nothing of another player's map.
        StatesCase{"NoResultKeepsNothingOld", 2, 5, {kPassed}, {G, G, G, G, G, G}, {D, D, L, L, L, L}},
        // After the last cut-scene every result shows, past the count too.
        StatesCase{"AfterTheEnding", 1, 5, {kPassed, kGoldCup, kNotPassed, kSilverCup}, {}, {D, G, L, S, L, L}}),
    [](const testing::TestParamInfo<StatesCase>& info) { return info.param.name; });

}  // namespace

// The picture of every demo level and of the menu after the same fixed
// steps, drawn three ways from the same seeds (the storehouse flag advances
// its swing while it draws, so each way is a run of its own): straight into
// the window with the level's layer cache and without it must give the same
// bytes, with the cache really used; through the render texture, as before,
// the same picture but for a few pixels on edges: Mesa turns the window's
// rows over and mirrors its fill rule with them, so a pixel centre lying
// exactly on a scaled sprite's edge (a bird's) may fall to the other side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/LayerCache.h"
#include "engine/util/Random.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/main/Game.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

using Picture = std::vector<uint8_t>;

// How a run draws: straight into the window or through the render texture,
// with the level's layer cache or without it, promoted after that many
// frames still (soon enough to be seen in the looks).
struct Way {
  bool direct;
  bool cached;
  uint32_t promoteAfter = 4;
};

// Acts on the game after each frame from the level's start on, given the
// frame's number.
using Script = std::function<void(TestSupport::GameDriver&, int)>;

// Where two pictures first differ, for the failure message.
std::string FirstDifference(const Picture& a, const Picture& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  int count = 0;
  std::size_t first = a.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (first == a.size()) first = i;
    ++count;
  }
  if (count == 0) return "none";
  const std::size_t pixel = first / 4;
  return std::to_string(count) + " bytes, first at (" + std::to_string(pixel % 1024) + ", " +
         std::to_string(pixel / 1024) + "): " + std::to_string(a[first]) + " against " + std::to_string(b[first]);
}

// Such edge pixels are a row or a column of a sprite at most.
bool AlmostSame(const Picture& a, const Picture& b) {
  if (a.size() != b.size()) return false;
  constexpr int kMostPixels = 64;
  int pixels = 0;
  for (std::size_t i = 0; i < a.size(); i += 4)
    if (std::memcmp(a.data() + i, b.data() + i, 4) != 0 && ++pixels > kMostPixels) return false;
  return true;
}

// The levels written by hand, and one of the campaign table's for each of
// its layouts not among them (a high floor, three floors): the others are
// drawn from the same pieces.
std::vector<int> DemoLevels() {
  std::vector<int> levels = {3, 40};
  const std::filesystem::path sources = std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "media" / "levels";
  for (const auto& entry : std::filesystem::directory_iterator(sources)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 9 && name.rfind("lev", 0) == 0 && name.substr(5) == ".txt")
      levels.push_back(std::stoi(name.substr(3, 2)));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

class LevelPicture : public testing::TestWithParam<int> {
 protected:
  ~LevelPicture() override { Orvik::FixRandClock(-1); }

  // The same seeds for every run.
  static void Seed() {
    std::srand(1);
    Orvik::SeedRand(1);
    // The main menu seeds from the clock as it is made.
    Orvik::FixRandClock(1);
  }
  struct Seen {
    bool started = false;
    std::vector<Picture> pictures;
    std::vector<bool> cacheUsed;
    std::vector<unsigned> compositions;
  };
  // Frame 30: a few steps in, past the wells' first winding; frame 46: past
  // the sky's first change of frame (4 s), so the picture was composed again.
  static constexpr int kLooks[] = {30, 46};
  // The game on a fixed step of 0.1 s, each frame drawn onto the window as
  // the game draws it: level `level` (0 for the menu) from the second frame
  // on, the window read back at each frame of `looks`. The menu's name
  // window is left up, as a first start shows it.
  static Seen Play(int level, Way way, std::vector<int> looks = {std::begin(kLooks), std::end(kLooks)},
                   const Script& script = {}) {
    Seed();
    TestSupport::GameDriver game(TestSupport::GameDriver::Options{.framesPerSecond = 10, .playerName = "", .window = true});
    Seen seen;
    if (!game.Open()) {
      ADD_FAILURE() << "the game did not open";
      return seen;
    }
    game.mDrawDirect = way.direct;
    game.Step(2);
    if (level > 0) {
      seen.started = game.StartLevel(static_cast<uint16_t>(level));
      Game* started = Game::Instance();
      started->mLayerCache->mEnabled = way.cached;
      started->mLayerCache->mPromoteAfter = way.promoteAfter;
      // Over the field, so that what the mouse hovers glows.
      game.MoveMouse(600, 560);
    }
    while (game.Frames() < looks.back() && !game.Ended()) {
      if (std::find(looks.begin(), looks.end(), game.Frames() + 1) != looks.end()) {
        seen.pictures.push_back(game.ReadWindow(0, 0, 1024, 768));
        const Game* played = Game::Instance();
        seen.cacheUsed.push_back(played && played->mLayerCache->mUsedLastFrame);
        seen.compositions.push_back(played ? played->mLayerCache->mCompositions : 0u);
      } else {
        game.Step();
      }
      if (script) script(game, game.Frames());
    }
    return seen;
  }

  TestSupport::AssertionRecorder mReports;
};

TEST_P(LevelPicture, IsTheSameFromTheCacheAndStraightIntoTheWindow) {
  const int level = GetParam();
  const Seen before = Play(level, {.direct = false, .cached = false});
  const Seen uncached = Play(level, {.direct = true, .cached = false});
  const Seen cached = Play(level, {.direct = true, .cached = true});
  if (level > 0) {
    ASSERT_TRUE(before.started && uncached.started && cached.started);
  }
  for (const Seen* seen : {&before, &uncached, &cached}) {
    ASSERT_EQ(seen->pictures.size(), std::size(kLooks));
    for (const Picture& picture : seen->pictures) ASSERT_EQ(picture.size(), 1024u * 768u * 4u);
  }
  bool used = false;
  for (std::size_t look = 0; look < std::size(kLooks); ++look) {
    SCOPED_TRACE("frame " + std::to_string(kLooks[look]));
    EXPECT_TRUE(cached.pictures[look] == uncached.pictures[look])
        << "cached against uncached: " << FirstDifference(cached.pictures[look], uncached.pictures[look]);
    used = used || cached.cacheUsed[look];
    EXPECT_TRUE(AlmostSame(uncached.pictures[look], before.pictures[look]))
        << "window against render texture: " << FirstDifference(uncached.pictures[look], before.pictures[look]);
  }
  // A frame may fall while the picture is being composed again (a worker at
  // his door changes his building's front), but not every one.
  if (level > 0) {
    EXPECT_TRUE(used) << "the layer cache was not used";
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// Level 9: a rope bought at frame 20 writes new ground tiles, and the window
// goes full screen at frame 34; after each the picture is composed again
// (nothing else is learnt as still here) and equals the one drawn without
// the cache.
TEST_F(LevelPicture, IsComposedAgainWhenARopeIsBoughtAndWhenTheModeSwitches) {
  bool bought = false;
  const Script script = [&bought](TestSupport::GameDriver& game, int frame) {
    if (frame == 20) {
      auto* rope = dynamic_cast<EntityRope*>(Level::Instance()->mEntityManager->GetByKind(TE_ROPE));
      if (rope && !rope->mPoints.empty()) {
        rope->mClicked = 1;
        bought = rope->OnPanelElement("TABROPE_BUY");
      }
    }
    if (frame == 34) game.ResetDevice(false);
  };
  // Never promoted: nothing is learnt as still here.
  constexpr uint32_t kNever = 1u << 30;
  const std::vector<int> looks = {16, 30, 40};
  const Seen uncached = Play(9, {.direct = true, .cached = false, .promoteAfter = kNever}, looks, script);
  ASSERT_TRUE(bought);
  bought = false;
  const Seen cached = Play(9, {.direct = true, .cached = true, .promoteAfter = kNever}, looks, script);
  ASSERT_TRUE(bought);
  ASSERT_EQ(cached.pictures.size(), looks.size());
  ASSERT_EQ(uncached.pictures.size(), looks.size());
  for (std::size_t look = 0; look < looks.size(); ++look) {
    SCOPED_TRACE("frame " + std::to_string(looks[look]));
    EXPECT_TRUE(cached.cacheUsed[look]);
    EXPECT_TRUE(cached.pictures[look] == uncached.pictures[look])
        << FirstDifference(cached.pictures[look], uncached.pictures[look]);
  }
  EXPECT_GT(cached.compositions[1], cached.compositions[0]) << "not composed again after the rope";
  EXPECT_GT(cached.compositions[2], cached.compositions[1]) << "not composed again after the mode switch";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(DemoLevelsAndMenu, LevelPicture, testing::ValuesIn([] {
                           std::vector<int> cases = DemoLevels();
                           cases.insert(cases.begin(), 0);
                           return cases;
                         }()),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("Menu") : "Level" + std::to_string(info.param);
                         });

}  // namespace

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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/TimerManager.h"
#include "engine/platform/EventInjector.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/LayerCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/util/Random.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/main/Game.h"
#include "game/main/GameApplication.h"
#include "game/main/LogoScreen.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

using Picture = std::vector<uint8_t>;

class QuietScreen : public ProgressScreen {
 public:
  void DrawProgress(float) override {}
};

// The game on a fixed step of 0.1 s: level `level` (0 for the menu) from
// the second frame on, its picture read back at each frame of `looks`; the
// script, if any, runs each frame after the update.
class PictureGame : public GameApplication {
 public:
  PictureGame(int level, std::vector<int> looks, bool direct, bool cached)
      : mLevel(level), mLooks(std::move(looks)), mDirect(direct), mCached(cached) {}

  std::function<void(PictureGame&, int)> mScript;
  uint32_t mPromoteAfter = 4;  // promoted soon enough to be seen in the looks

  bool Init() override {
    GameApplication::Init();
    mLogoScreen->mActive = false;
    mWindow->SetFramePacing(false);
    mDrawDirect = mDirect;
    return true;
  }
  bool Update() override {
    Orvik::_GetTimerManager()->mDeltaTime = 0.1f;
    const bool going = GameApplication::Update();
    if (!mFirstFrameDone) return going;
    ++mFrame;
    if (mFrame == 2 && mLevel > 0) {
      Game* game = Game::Instance();
      game->mMakeLevelLoadScreen = [] { return std::make_unique<QuietScreen>(); };
      mStarted = game->StartLevel(static_cast<uint16_t>(mLevel));
      game->mLayerCache->mEnabled = mCached;
      game->mLayerCache->mPromoteAfter = mPromoteAfter;
      // Over the field, so that what the mouse hovers glows.
      Orvik::Platform::EventInjector::MouseMotion(600, 560);
    }
    if (mScript) mScript(*this, mFrame);
    return going && mFrame <= mLooks.back();
  }
  void Render() override {
    GameApplication::Render();
    if (std::find(mLooks.begin(), mLooks.end(), mFrame) == mLooks.end()) return;
    Game* game = Game::Instance();
    mCacheUsed.push_back(game && game->mLayerCache->mUsedLastFrame);
    mCompositions.push_back(game ? game->mLayerCache->mCompositions : 0u);
    mPictures.emplace_back();
    mRenderSystem->mDevice->ReadPixels(0, 0, 0, 1024, 768, mPictures.back());
  }

  int mLevel;
  std::vector<int> mLooks;
  bool mDirect;
  bool mCached;
  int mFrame = 0;
  bool mStarted = false;
  std::vector<Picture> mPictures;
  std::vector<bool> mCacheUsed;
  std::vector<unsigned> mCompositions;
};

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
  LevelPicture() {
    std::filesystem::create_directory_symlink(MEDIA_DIR, mHere.Dir().Path() / "media");
    setenv("XDG_DATA_HOME", (mHere.Dir().Path() / "data").c_str(), 1);
  }
  ~LevelPicture() override {
    unsetenv("XDG_DATA_HOME");
    Orvik::FixRandClock(-1);
    gGamePaused = gClickLocked = gSelectLocked = false;
  }

  // The same seeds for every run, and the storehouse flag's swing (one for
  // the whole process) at rest.
  static void Seed() {
    std::srand(1);
    Orvik::SeedRand(1);
    // The main menu seeds from the clock as it is made.
    Orvik::FixRandClock(1);
    EntityStorehouse::Swing() = EntityStorehouse::FlagSwing{};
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
  static Seen Play(int level, bool direct, bool cached, std::vector<int> looks = {std::begin(kLooks), std::end(kLooks)},
                   const std::function<void(PictureGame&)>& setUp = {}) {
    Seed();
    PictureGame game(level, std::move(looks), direct, cached);
    if (setUp) setUp(game);
    game.Configure();
    Profile profile;
    EXPECT_EQ(game.Run(game.GetTitle(), true), 0);
    return Seen{game.mStarted, std::move(game.mPictures), std::move(game.mCacheUsed), std::move(game.mCompositions)};
  }

  TestSupport::ScopedCurrentDir mHere;
  TestSupport::AssertionRecorder mReports;
};

TEST_P(LevelPicture, IsTheSameFromTheCacheAndStraightIntoTheWindow) {
  const int level = GetParam();
  const Seen before = Play(level, false, false);
  const Seen uncached = Play(level, true, false);
  const Seen cached = Play(level, true, true);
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
  if (level > 0) EXPECT_TRUE(used) << "the layer cache was not used";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// Level 9: a rope bought at frame 20 writes new ground tiles, and the window
// goes full screen at frame 34; after each the picture is composed again
// (nothing else is learnt as still here) and equals the one drawn without
// the cache.
TEST_F(LevelPicture, IsComposedAgainWhenARopeIsBoughtAndWhenTheModeSwitches) {
  bool bought = false;
  const auto setUp = [&bought](PictureGame& game) {
    game.mPromoteAfter = 1u << 30;
    game.mScript = [&bought](PictureGame& app, int frame) {
      if (frame == 20) {
        auto* rope = dynamic_cast<EntityRope*>(Level::Instance()->mEntityManager->GetByKind(TE_ROPE));
        if (rope && !rope->mPoints.empty()) {
          rope->mClicked = 1;
          bought = rope->OnPanelElement("TABROPE_BUY");
        }
      }
      if (frame == 34) app.ResetDevice(false);
    };
  };
  const std::vector<int> looks = {16, 30, 40};
  const Seen uncached = Play(9, true, false, looks, setUp);
  ASSERT_TRUE(bought);
  bought = false;
  const Seen cached = Play(9, true, true, looks, setUp);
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

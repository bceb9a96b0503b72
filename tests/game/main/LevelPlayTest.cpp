// Levels in the real game over the demo data: "Play" on the menu starts
// level 1 with its field, background, HUD and music; a level saved mid-way,
// continued and saved again gives the same bytes; a save that does not fit
// is dropped and the level starts afresh with its task shown; a level file
// that is missing leaves an empty level and the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GuiContainer.h"
#include "engine/platform/EventInjector.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/main/Game.h"
#include "game/main/GameApplication.h"
#include "game/main/LogoScreen.h"
#include "game/main/Main.h"
#include "game/pers/Pers.h"
#include "game/pers/PersManager.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

using Injector = Orvik::Platform::EventInjector;
using Bytes = std::vector<char>;

class QuietScreen : public ProgressScreen {
 public:
  void DrawProgress(float) override {}
};

// The game from the menu on; the script runs once per frame after the menu
// has come up and says whether to go on.
class LevelApp : public GameApplication {
 public:
  std::function<bool(LevelApp&, int)> mScript;
  int mMenuFrames = 0;

  bool Init() override {
    GameApplication::Init();
    mLogoScreen->mActive = false;
    return true;
  }
  bool Update() override {
    const bool going = GameApplication::Update();
    if (!mFirstFrameDone) return going;
    return going && mScript(*this, mMenuFrames++) && mMenuFrames < 400;
  }
  Main& TheMain() { return *mMain; }
};

class LevelPlay : public testing::Test {
 protected:
  LevelPlay() {
    std::filesystem::create_directory_symlink(MEDIA_DIR, mHere.Dir().Path() / "media");
    setenv("XDG_DATA_HOME", (mHere.Dir().Path() / "data").c_str(), 1);
  }
  ~LevelPlay() override {
    unsetenv("XDG_DATA_HOME");
    gGamePaused = gClickLocked = gSelectLocked = false;
    gUsersLoaded = false;
  }

  void Play(std::function<bool(LevelApp&, int)> script) {
    LevelApp app;
    app.mScript = std::move(script);
    app.Configure();
    Profile profile;
    ASSERT_EQ(app.Run(app.GetTitle(), true), 0);
  }

  // A user of our own, so that the level has a save file.
  static void BecomeUser(Profile& profile) {
    gUsersLoaded = true;
    profile.mUserId = 3;
  }
  static Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  TestSupport::ScopedCurrentDir mHere;
  TestSupport::AssertionRecorder mReports;
};

TEST_F(LevelPlay, PlayOnTheMenuStartsLevelOneWithFieldBackgroundHudAndMusic) {
  bool started = false;
  std::string music;
  bool musicPlaying = false;
  bool hud = false;
  bool field = false;
  uint16_t level = 0;
  Play([&](LevelApp& app, int frame) {
    Main& main = app.TheMain();
    if (frame == 2) Injector::MouseButton(1, true, 512, 604);
    if (frame == 3) Injector::MouseButton(1, false, 512, 604);
    if (frame < 5 || main.mCurrent != 0) return frame < 200;
    started = true;
    level = _GetLevelTaskInfo()->mLevel;
    field = _GetLevel()->Find("GameField") && _GetLevel()->Find("Background");
    hud = _GetGamePanel()->mEnabled && !_GetGamePanel()->mTopInfo.empty() && _GetGamePanel()->mTopInfo[0]->mVisible;
    if (main.mCurrentMusic) {
      musicPlaying = main.mCurrentMusic->IsPlaying();
      music = main.mCurrentMusic == Orvik::SoundManager::Instance()->GetSound("Track2") ? "Track2" : "other";
    }
    return false;
  });
  EXPECT_TRUE(started) << "the game screen never came";
  EXPECT_EQ(level, 1);
  EXPECT_TRUE(field);
  EXPECT_TRUE(hud);
  EXPECT_EQ(music, "Track2") << "level n plays Track(n mod 3 + 1)";
  EXPECT_TRUE(musicPlaying);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(LevelPlay, SavedContinuedAndSavedAgainGivesTheSameBytes) {
  Bytes first, second;
  bool continued = false;
  Play([&](LevelApp&, int frame) {
    Game* game = _GetGame();
    Profile* profile = _GetProfile();
    if (frame == 1) {
      BecomeUser(*profile);
      game->mMakeLevelLoadScreen = [] { return std::make_unique<QuietScreen>(); };
      EXPECT_TRUE(game->StartLevel(2));
    }
    if (frame == 10) _GetLevelTaskInfo()->AddMoney(123);
    if (frame == 20) {
      const int32_t money = _GetLevelTaskInfo()->mMoney;
      const float time = _GetLevelTaskInfo()->mTime;
      EXPECT_TRUE(profile->SaveLevel());
      first = ReadAll(profile->GetSlotFileName(Profile::kLevel, profile->mUserId));
      profile->mLevelIndex = 1;
      EXPECT_TRUE(profile->LoadLevel());
      continued = _GetLevelTaskInfo()->mMoney == money && _GetLevelTaskInfo()->mTime == time && time > 0.0f;
      EXPECT_TRUE(profile->SaveLevel());
      second = ReadAll(profile->GetSlotFileName(Profile::kLevel, profile->mUserId));
      // The seller's and the characters' animations start again when a
      // level is continued: their play times are the one thing that may
      // differ.
      std::vector<std::string> playing;
      if (auto* shop = dynamic_cast<EntityShop*>(Level::Instance()->mEntityManager->GetByKind(17)))
        playing.push_back(shop->GetSellerAnimation());
      for (const auto& pers : Level::Instance()->mPersManager->mPers)
        playing.emplace_back(pers->CurrentAnimation());
      for (const std::string& current : playing) {
        if (current.empty()) continue;
        Bytes name(50, 0);
        std::copy(current.begin(), current.end(), name.begin());
        for (auto at = std::search(second.begin(), second.end(), name.begin(), name.end()); at != second.end();
             at = std::search(at + 1, second.end(), name.begin(), name.end())) {
          const auto time = static_cast<std::size_t>(at - second.begin()) + 50 + 8;
          if (time + 4 <= first.size() && time + 4 <= second.size())
            std::copy(second.begin() + time, second.begin() + time + 4, first.begin() + time);
        }
      }
      return false;
    }
    return true;
  });
  EXPECT_TRUE(continued);
  ASSERT_GT(first.size(), 12u + 14u) << "the header and at least the goals' record";
  EXPECT_EQ(first, second);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(LevelPlay, ASaveThatDoesNotFitIsDroppedAndTheLevelStartsAfreshWithItsTask) {
  std::string slot;
  bool gone = false;
  int dialog = -1;
  int32_t money = -1;
  uint16_t level = 0;
  int screen = -1;
  Play([&](LevelApp& app, int frame) {
    Game* game = _GetGame();
    Profile* profile = _GetProfile();
    if (frame == 1) {
      BecomeUser(*profile);
      game->mMakeLevelLoadScreen = [] { return std::make_unique<QuietScreen>(); };
      slot = profile->GetSlotFileName(Profile::kLevel, profile->mUserId);
      std::filesystem::create_directories(std::filesystem::path(slot).parent_path());
      // The goals' record says 11 bytes where 10 were written.
      std::ofstream out(slot, std::ios::binary);
      const unsigned char bytes[] = {0x6D, 3, 0, 0, 0, 0, 0, 0, 0, 0,    0,  0, 0x45, 0x23, 1, 0,
                                     0,    0, 0, 0, 0, 0x41, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
      out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    if (frame == 2) {
      profile->mLevelIndex = 0;
      profile->LoadLevel();
      gone = !std::filesystem::exists(slot);
      dialog = app.TheMain().GetGameGuiManager()->GetCurrentId();
      money = _GetLevelTaskInfo()->mMoney;
      level = _GetLevelTaskInfo()->mLevel;
      screen = app.TheMain().mCurrent;
      return false;
    }
    return true;
  });
  EXPECT_TRUE(gone);
  EXPECT_EQ(dialog, GMT_TASK_LEVEL);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(screen, 0);
  EXPECT_NE(money, 0x12345) << "nothing of the dropped save";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(LevelPlay, AMissingLevelIsNotPlayedAndTheMapShows) {
  bool started = true;
  bool empty = false;
  bool hud = true;
  int screen = -1;
  Play([&](LevelApp& app, int frame) {
    if (frame != 1) return true;
    Game* game = _GetGame();
    game->mMakeLevelLoadScreen = [] { return std::make_unique<QuietScreen>(); };
    started = game->StartLevel(3);
    empty = !_GetLevel()->Find("GameField");
    hud = _GetGamePanel()->mEnabled;
    screen = app.TheMain().mCurrent;
    return false;
  });
  EXPECT_FALSE(started);
  EXPECT_TRUE(empty);
  EXPECT_FALSE(hud);
  EXPECT_EQ(screen, 1);
  EXPECT_TRUE(mReports.Saw("file not found")) << "the missing file is reported";
}

}  // namespace

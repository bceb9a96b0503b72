// Levels in the real game over the demo data: "Play" on the menu starts
// level 1 with its field, background, HUD and music; a level saved mid-way,
// continued and saved again gives the same bytes; a save that does not fit
// is dropped and the level starts afresh with its task shown; a level file
// that is missing leaves an empty level and the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gui/GuiContainer.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/pers/Pers.h"
#include "game/pers/PersManager.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

using Bytes = std::vector<char>;

// Each case plays a game of its own from the main menu; the driver puts
// the game-wide flags back when it is gone.
class LevelPlay : public testing::Test {
 protected:
  // A user of our own, so that the level has a save file.
  void BecomeUser() {
    gUsersLoaded = true;
    mGame.TheProfile().mUserId = 3;
  }
  static Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
};

TEST_F(LevelPlay, PlayOnTheMenuStartsLevelOneWithFieldBackgroundHudAndMusic) {
  ASSERT_TRUE(mGame.Start());
  // The level's own loading screen, as the player sees it.
  _GetGame()->mMakeLevelLoadScreen = nullptr;
  mGame.Step(2);
  mGame.Click(512, 604);  // "Play"
  Main& main = mGame.TheMain();
  ASSERT_TRUE(mGame.StepUntil([&] { return main.mCurrent == 0; }, 200)) << "the game screen never came";
  EXPECT_EQ(_GetLevelTaskInfo()->mLevel, 1);
  EXPECT_TRUE(_GetLevel()->Find("GameField") && _GetLevel()->Find("Background"));
  GamePanel* hud = _GetGamePanel();
  EXPECT_TRUE(hud->mEnabled && !hud->mTopInfo.empty() && hud->mTopInfo[0]->mVisible);
  ASSERT_NE(main.mCurrentMusic, nullptr);
  EXPECT_EQ(main.mCurrentMusic, Orvik::SoundManager::Instance()->GetSound("Track2"))
      << "level n plays Track(n mod 3 + 1)";
  EXPECT_TRUE(main.mCurrentMusic->IsPlaying());
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(LevelPlay, SavedContinuedAndSavedAgainGivesTheSameBytes) {
  ASSERT_TRUE(mGame.Start());
  BecomeUser();
  ASSERT_TRUE(mGame.StartLevel(2));
  mGame.Step(9);
  _GetLevelTaskInfo()->AddMoney(123);
  mGame.Step(10);

  Profile& profile = mGame.TheProfile();
  const int32_t money = _GetLevelTaskInfo()->mMoney;
  const float time = _GetLevelTaskInfo()->mTime;
  EXPECT_TRUE(profile.SaveLevel());
  Bytes first = ReadAll(profile.GetSlotFileName(Profile::kLevel, profile.mUserId));
  profile.mLevelIndex = 1;
  EXPECT_TRUE(profile.LoadLevel());
  EXPECT_EQ(_GetLevelTaskInfo()->mMoney, money);
  EXPECT_EQ(_GetLevelTaskInfo()->mTime, time);
  EXPECT_GT(time, 0.0f);
  EXPECT_TRUE(profile.SaveLevel());
  const Bytes second = ReadAll(profile.GetSlotFileName(Profile::kLevel, profile.mUserId));
  // The seller's and the characters' animations start again when a level
  // is continued: their play times are the one thing that may differ.
  std::vector<std::string> playing;
  if (auto* shop = dynamic_cast<EntityShop*>(Level::Instance()->mEntityManager->GetByKind(17)))
    playing.push_back(shop->GetSellerAnimation());
  for (const auto& pers : Level::Instance()->mPersManager->mPers) playing.emplace_back(pers->CurrentAnimation());
  for (const std::string& current : playing) {
    if (current.empty()) continue;
    Bytes name(50, 0);
    std::copy(current.begin(), current.end(), name.begin());
    for (auto at = std::search(second.begin(), second.end(), name.begin(), name.end()); at != second.end();
         at = std::search(at + 1, second.end(), name.begin(), name.end())) {
      const auto played = static_cast<std::size_t>(at - second.begin()) + 50 + 8;
      if (played + 4 <= first.size() && played + 4 <= second.size())
        std::copy(second.begin() + played, second.begin() + played + 4, first.begin() + played);
    }
  }
  ASSERT_GT(first.size(), 12u + 14u) << "the header and at least the goals' record";
  EXPECT_EQ(first, second);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(LevelPlay, ASaveThatDoesNotFitIsDroppedAndTheLevelStartsAfreshWithItsTask) {
  ASSERT_TRUE(mGame.Start());
  BecomeUser();
  Profile& profile = mGame.TheProfile();
  const std::string slot = profile.GetSlotFileName(Profile::kLevel, profile.mUserId);
  std::filesystem::create_directories(std::filesystem::path(slot).parent_path());
  {
    // The goals' record says 11 bytes where 10 were written.
    std::ofstream out(slot, std::ios::binary);
    const unsigned char bytes[] = {0x6D, 3, 0, 0, 0, 0, 0, 0, 0, 0,    0,  0, 0x45, 0x23, 1, 0,
                                   0,    0, 0, 0, 0, 0x41, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  mGame.Step();
  profile.mLevelIndex = 0;
  profile.LoadLevel();
  EXPECT_FALSE(std::filesystem::exists(slot));
  EXPECT_EQ(mGame.TheMain().GetGameGuiManager()->GetCurrentId(), GMT_TASK_LEVEL);
  EXPECT_EQ(_GetLevelTaskInfo()->mLevel, 1);
  EXPECT_EQ(mGame.TheMain().mCurrent, 0);
  EXPECT_NE(_GetLevelTaskInfo()->mMoney, 0x12345) << "nothing of the dropped save";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(LevelPlay, AMissingLevelIsNotPlayedAndTheMapShows) {
  ASSERT_TRUE(mGame.Start());
  EXPECT_FALSE(mGame.StartLevel(3));
  EXPECT_FALSE(_GetLevel()->Find("GameField"));
  EXPECT_FALSE(_GetGamePanel()->mEnabled);
  EXPECT_EQ(mGame.TheMain().mCurrent, 1);
  EXPECT_TRUE(mReports.Saw("file not found")) << "the missing file is reported";
}

}  // namespace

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
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/pers/Pers.h"
#include "game/pers/PersManager.h"
#include "game/profile/Profile.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"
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
  // An empty save folder: the menu asks for a name first, typed key by key.
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(gUsersLoaded);
  EXPECT_EQ(_GetGameInfo()->mPlayerName, u"Tester");
  // A player who has seen the introduction: Play opens the map, level 1's
  // button the start dialog, and its OK the level.
  _GetProfile()->mPendingClip = 0;
  // The level's own loading screen, as the player sees it.
  _GetGame()->mMakeLevelLoadScreen = nullptr;
  mGame.Step(2);
  mGame.Click(850, 156);  // "Play"
  Main& main = mGame.TheMain();
  ASSERT_TRUE(mGame.StepUntil([&] { return main.mCurrent == 1; }, 50)) << "the map never came";
  const Orvik::Vector2 first = Map::Instance()->mButtons[0]->mPos;
  mGame.Step(2);
  mGame.Click(static_cast<int>(first.x) + 17, static_cast<int>(first.y) + 25);
  ASSERT_TRUE(mGame.StepUntil([&] { return main.GetGameGuiManager()->GetCurrentId() == GMT_START_LEVEL; }, 50));
  mGame.Step(30);                 // the dialog fades in
  mGame.Click(308 + 96, 424 + 24);  // "STARTNEW_OK"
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
  if (auto* shop = Level::Instance()->GetShop())
    playing.push_back(shop->GetSellerAnimation());
  for (const auto& pers : Level::Instance()->mPersManager->mPersList) playing.emplace_back(pers->CurrentAnimation());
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
  EXPECT_FALSE(mGame.StartLevel(99));
  EXPECT_FALSE(_GetLevel()->Find("GameField"));
  EXPECT_FALSE(_GetGamePanel()->mEnabled);
  EXPECT_EQ(mGame.TheMain().mCurrent, 1);
  EXPECT_TRUE(mReports.Saw("file not found")) << "the missing file is reported";
}

// Resting the mouse on the storehouse, its flag, the shop, the mill and the
// rope's board brings up that object's hint after two seconds, framed on
// the picture, anchored on the object and opening toward the screen's
// middle; moving off takes it away.
TEST_F(LevelPlay, RestingOnAnObjectShowsItsHintAfterTwoSeconds) {
  ASSERT_TRUE(mGame.Start());
  // Tips off: a waiting tip holds the hover hints back.
  mGame.TheMain().mEducation->mEnabled = 0;
  ASSERT_TRUE(mGame.StartLevel(1));
  mGame.TheMain().GetGameGuiManager()->Show(GMT_NONE);
  mGame.Step(2);
  EntityManager& objects = *Level::Instance()->mEntityManager;
  auto* house = Level::Instance()->GetStorehouse();
  auto* mill = dynamic_cast<EntityBuilding*>(objects.GetByKind(TE_MILL));
  auto* rope = dynamic_cast<EntityRope*>(objects.GetByKind(TE_ROPE));
  Entity* shop = Level::Instance()->GetShop();
  ASSERT_TRUE(house && mill && rope && !rope->mPoints.empty() && shop);
  const EntityRope::RopeTable& board = rope->mPoints.front();
  struct Target {
    std::string hint;
    Orvik::Rect area;
  };
  const std::vector<Target> targets = {
      {"StorehouseHint", house->mRect},
      {"FlagHint", house->mFlagRect},
      {"ShopHint", shop->mRect},
      {mill->GetHintName(), mill->mRect},
      {"BuyTableRopeHint", Orvik::Rect(board.x, board.y, board.x + 74.0f, board.y + 90.0f)}};
  constexpr float kStep = 1.0f / 60.0f;
  HintManager& hints = *mGame.TheMain().mHintManager;

  for (const Target& target : targets) {
    SCOPED_TRACE(target.hint);
    const Orvik::Rect& r = target.area;
    // Off the middle, where the mill's worker and the flag's pole stand.
    mGame.MoveMouse(static_cast<int>(r.left + r.Width() * 0.35f), static_cast<int>(r.top + r.Height() * 0.55f));
    const int restFrom = mGame.Frames();
    ASSERT_TRUE(mGame.StepUntil([&] { return hints.mCurrent != nullptr; }, 200)) << "never came up";
    const float seconds = static_cast<float>(mGame.Frames() - restFrom) * kStep;
    EXPECT_TRUE(seconds >= 1.95f && seconds <= 2.15f) << "up after " << seconds << " s";
    EXPECT_EQ(hints.mCurrent, hints.GetByName(target.hint)) << "another hint came up";

    mGame.Step(8);
    ASSERT_NE(hints.mCurrent, nullptr);
    EXPECT_GE(HintManager::Opacity(hints.mCurrent->wait), 1.0f) << "not opaque 0.13 s later";
    const Hint& hint = *hints.mCurrent->hint;
    const Orvik::Vector2 middle(512.0f, 384.0f);
    const Orvik::Vector2 window = hint.mWindowPos + Orvik::Vector2(hint.mWidth / 2.0f, hint.mHeight / 2.0f);
    EXPECT_TRUE(r.Contains(hint.mAnchor.x, hint.mAnchor.y)) << "anchored off the object";
    EXPECT_FALSE((window.x - hint.mAnchor.x) * (middle.x - hint.mAnchor.x) < 0.0f ||
                 (window.y - hint.mAnchor.y) * (middle.y - hint.mAnchor.y) < 0.0f)
        << "opens away from the middle";
    // Inside the frame's top edge, above the text: the bubble's paper.
    const Orvik::Vector2 probe = hint.mWindowPos + Orvik::Vector2(hint.mWidth / 2.0f, 7.0f);
    const TestSupport::Rgba paper = mGame.PixelAt(static_cast<int>(probe.x), static_cast<int>(probe.y));
    EXPECT_TRUE(paper.r > 245 && paper.g > 238 && paper.b > 208 && paper.b < 236)
        << "no bubble on the picture: " << testing::PrintToString(paper);

    mGame.MoveMouse(900, 230);  // the sky
    mGame.Step(3);
    EXPECT_EQ(hints.mCurrent, nullptr) << "still up after the mouse left";
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace

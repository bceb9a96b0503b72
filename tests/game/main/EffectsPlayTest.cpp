// Every effect the game starts on the menu, the map, the reward window, the
// statistics window and a building's completion, seen as the player sees
// it: the game is driven to where the effect plays, it holds live
// particles, and the picture with it differs from the same frame without
// it, the changed pixels lying where the effect belongs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/Text.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/LevelStatisticsWindow.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/menu/MainMenu.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"
#include "tests/support/SteppingTimer.h"

namespace {

using TestSupport::GameDriver;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Sparkles of 10 pixels and more: a handful of them changes this many.
constexpr std::size_t kMinChanged = 40;
// The level 1 mill and the wheat it grinds.
constexpr uint8_t kMillKind = 26;
constexpr uint8_t kWheat = 88;

Orvik::Rect Grown(const Orvik::Rect& r, float by) {
  return Orvik::Rect(r.left - by, r.top - by, r.right + by, r.bottom + by);
}

Orvik::Rect Union(const Orvik::Rect& a, const Orvik::Rect& b) {
  return Orvik::Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom));
}

GameGuiManager& Dialogs(GameDriver& game) { return *game.TheMain().GetGameGuiManager(); }
MainMenu& Menu(GameDriver& game) { return *dynamic_cast<MainMenu*>(game.TheMain().Find("MainMenu")); }
LevelStatisticsWindow& Statistics(GameDriver& game) {
  return *dynamic_cast<LevelStatisticsWindow*>(Dialogs(game).Get(GMT_LEVEL_STATISTICS));
}
RewardAlertSystemGui& Rewards(GameDriver& game) { return *Dialogs(game).GetRewardWindow(); }

// Runs frames until the effect shows some particles; it is returned then.
Orvik::ParticleSystem* UntilLive(GameDriver& game, Orvik::ParticleSystem* effect, int cap, std::size_t live = 3) {
  if (!effect) return nullptr;
  return game.StepUntil([&] { return effect->GetLiveCount() >= live; }, cap) ? effect : nullptr;
}

std::optional<Orvik::Rect> Element(GameDriver& game, const char* name) { return TestSupport::ElementRect(game, name); }

// ---- the menu

// Reward 0 earned and taken during play; back on the menu (by way of the
// map, as the player comes back) its shelf reveals it.
MainMenu::MenuReward* RewardComingOnTheShelf(GameDriver& game) {
  Achievement* achievement = AchievementSystem::Instance()->GetAchievement(0);
  if (!achievement) return nullptr;
  achievement->mFlags |= Achievement::kCompleted | Achievement::kRewardTaken;
  if (!TestSupport::ToMap(game) || !TestSupport::ClickElement(game, "MAP_MENU")) return nullptr;
  MainMenu& menu = Menu(game);
  return menu.mShelf.empty() ? nullptr : menu.mShelf.front()->mReward;
}

Orvik::Rect RewardArea(GameDriver& game, float by) {
  return Grown(Menu(game).mShelf.front()->mReward->mHitRect, by);
}

bool Revealed() { return AchievementSystem::Instance()->GetAchievement(0)->mFlags & Achievement::kRevealed; }

// ---- the map

// Levels 1 and 2 won with gold and silver, level 3 the next: the map.
Map* MapWithCups(GameDriver& game) {
  GameInfo::Instance()->mLevelPass[0] = kGoldCup;
  GameInfo::Instance()->mLevelPass[1] = kSilverCup;
  TestSupport::SetProgress(game, 2);
  return TestSupport::ToMap(game) ? Map::Instance() : nullptr;
}

Orvik::Rect Signpost(int level) {
  const Orvik::Vector2 at = Map::Instance()->mButtons[static_cast<std::size_t>(level - 1)]->mPos;
  return Orvik::Rect(at.x - 10.0f, at.y - 10.0f, at.x + 60.0f, at.y + 70.0f);
}

// ---- the reward window

bool RewardWindowOpens(GameDriver& game) {
  AchievementSystem* achievements = AchievementSystem::Instance();
  achievements->AddProgress(1, achievements->GetAchievement(1)->MaxProgress);
  return game.StepUntil([&] { return Dialogs(game).GetCurrentId() == GMT_REWARD; }, 10);
}

Orvik::Rect RewardPicture(GameDriver& game) {
  const RewardAlertSystemGui& rewards = Rewards(game);
  const Orvik::Rect frame = rewards.mPictures->GetFrameRect(0);
  const Orvik::Vector2& at = rewards.mPicturePos;
  return Orvik::Rect(at.x - frame.Width() / 2.0f, at.y - frame.Height() / 2.0f, at.x + frame.Width() / 2.0f,
                     at.y + frame.Height() / 2.0f);
}

// ---- the statistics window

// Level 1 won on a clock of `seconds` (gold up to 4:00, silver to 6:00);
// an achievement completed during the level brings the window's link.
bool LevelWonAt(GameDriver& game, float seconds, bool achievement = false) {
  if (!TestSupport::ToLevel(game, 1)) return false;
  LevelTaskInfo::Instance()->mTime = seconds;
  if (achievement) AchievementSystem::Instance()->mCompletions = 1;
  LevelTaskInfo& task = *LevelTaskInfo::Instance();
  for (LevelTaskInfo::Obj* goal : task.mGoals)
    while (goal->remaining > 0) task.UpdateTask(-1, goal->good);
  return game.StepUntil([&] { return Dialogs(game).GetCurrentId() == GMT_LEVEL_STATISTICS; }, 300);
}

Orvik::Rect Lines(GameDriver& game, std::initializer_list<const char*> names) {
  std::optional<Orvik::Rect> all;
  for (const char* name : names)
    if (std::optional<Orvik::Rect> line = Element(game, name)) all = all ? Union(*all, *line) : *line;
  return all ? Grown(*all, 24.0f) : Orvik::Rect();
}

// The cup stands in the middle of the window, between the bonus line and OK.
Orvik::Rect CupArea(GameDriver& game) {
  const Orvik::Rect window = TestSupport::DrawnRect(*Statistics(game).Window());
  const float middle = (window.left + window.right) / 2.0f;
  const std::optional<Orvik::Rect> bonus = Element(game, "LEV_STAT_BONUS_TEXT");
  const std::optional<Orvik::Rect> ok = Element(game, LevelStatisticsWindow::kOkButton);
  if (!bonus || !ok) return Orvik::Rect();
  return Orvik::Rect(middle - 110.0f, bonus->bottom, middle + 110.0f, ok->top);
}

// ---- a building

// Level 1 as the player plays it: the rope up to the mill, one wheat in
// the storehouse, the mill's flour order; the boy brings the wheat in and
// the mill works the batch off.
EntityBuilding* MillFinishingFlour(GameDriver& game) {
  game.TheMain().mEducation->mEnabled = 0;
  if (!TestSupport::ToLevel(game, 1)) return nullptr;
  EntityManager& objects = *Level::Instance()->mEntityManager;
  auto* rope = dynamic_cast<EntityRope*>(objects.GetByKind(1));
  auto* mill = dynamic_cast<EntityBuilding*>(objects.GetByKind(kMillKind));
  if (!rope || rope->mPoints.empty() || !mill) return nullptr;
  const EntityRope::RopeTable& board = rope->mPoints.front();
  game.Click(static_cast<int>(board.x) + 37, static_cast<int>(board.y) + 45);
  game.Step(2);
  if (!TestSupport::ClickElement(game, "TABROPE_BUY")) return nullptr;
  // Bought in the storehouse window elsewhere; here it is simply there.
  if (!Level::Instance()->GetStorehouse()->mCells.PutItem(kWheat)) return nullptr;
  game.Step(2);
  game.Click(static_cast<int>(mill->mRect.left + mill->mRect.Width() * 0.35f),
             static_cast<int>(mill->mRect.top + mill->mRect.Height() * 0.55f));
  game.Step(2);
  if (!TestSupport::ClickElement(game, "BUILDING_TASK1")) return nullptr;
  return mill;
}

Orvik::Rect PanelArea(const EntityBuilding& building) {
  const Orvik::Vector2& at = building.mPanelPos;
  return Orvik::Rect(at.x - 40.0f, at.y - 80.0f, at.x + 110.0f, at.y + 90.0f);
}

// ---- the table

struct EffectCase {
  const char* name;
  int framesPerSecond;
  // Takes a started game to where the effect plays and returns the effect
  // once it shows particles; null when it never got there.
  std::function<Orvik::ParticleSystem*(GameDriver&)> play;
  // Where the player sees the effect, in the picture's pixels.
  std::function<Orvik::Rect(GameDriver&)> area;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

const EffectCase kEffects[] = {
    {"MenuPlaySparkle", 60,
     [](GameDriver& game) {
       MainMenu& menu = Menu(game);
       menu.mPlayGlowTime = menu.mPlayGlowInterval;
       return UntilLive(game, menu.mPlayGlow.get(), 60, 5);
     },
     [](GameDriver& game) { return Grown(Element(game, "MAINMENU_PLAY").value_or(Orvik::Rect()), 24.0f); }},
    {"MenuRewardAppears", 60,
     [](GameDriver& game) {
       MainMenu::MenuReward* reward = RewardComingOnTheShelf(game);
       return reward ? UntilLive(game, reward->mAdd, 60, 5) : nullptr;
     },
     [](GameDriver& game) { return RewardArea(game, 60.0f); }},
    {"MenuRewardGlints", 60,
     [](GameDriver& game) {
       MainMenu::MenuReward* reward = RewardComingOnTheShelf(game);
       if (!reward || !game.StepUntil(Revealed, 300)) return static_cast<Orvik::ParticleSystem*>(nullptr);
       return UntilLive(game, reward->mShine, 60);
     },
     [](GameDriver& game) { return RewardArea(game, 32.0f); }},
    {"MenuRewardUnderTheMouse", 60,
     [](GameDriver& game) {
       MainMenu::MenuReward* reward = RewardComingOnTheShelf(game);
       if (!reward || !game.StepUntil(Revealed, 300)) return static_cast<Orvik::ParticleSystem*>(nullptr);
       // The glint over, the mouse comes to rest on the reward.
       reward->mShine->Stop();
       reward->mShineWait = 100.0f;
       const Orvik::Rect& hit = reward->mHitRect;
       game.MoveMouse(static_cast<int>((hit.left + hit.right) / 2), static_cast<int>((hit.top + hit.bottom) / 2));
       return UntilLive(game, reward->mSelect, 120, 8);
     },
     [](GameDriver& game) { return RewardArea(game, 24.0f); }},
    {"MapNextLevelSparkle", 60,
     [](GameDriver& game) {
       Map* map = MapWithCups(game);
       return map ? UntilLive(game, map->mNextLevelEffect.get(), 60) : nullptr;
     },
     [](GameDriver&) { return Signpost(3); }},
    {"MapGoldCupTwinkle", 60,
     [](GameDriver& game) {
       Map* map = MapWithCups(game);
       return map ? UntilLive(game, map->mCupEffects[0][0].effect.get(), 300) : nullptr;
     },
     [](GameDriver&) { return Signpost(1); }},
    {"MapSilverCupTwinkle", 60,
     [](GameDriver& game) {
       Map* map = MapWithCups(game);
       return map ? UntilLive(game, map->mCupEffects[1][1].effect.get(), 300) : nullptr;
     },
     [](GameDriver&) { return Signpost(2); }},
    {"RewardWindowSparkles", 60,
     [](GameDriver& game) {
       return RewardWindowOpens(game) ? UntilLive(game, Rewards(game).mRewardEffect.get(), 120, 5) : nullptr;
     },
     [](GameDriver& game) { return Grown(RewardPicture(game), 120.0f); }},
    {"RewardWindowGlow", 60,
     [](GameDriver& game) {
       return RewardWindowOpens(game) ? UntilLive(game, Rewards(game).mFrameEffect.get(), 120, 5) : nullptr;
     },
     [](GameDriver& game) {
       const Orvik::Rect picture = Grown(RewardPicture(game), 40.0f);
       return Union(picture, TestSupport::DrawnRect(*Rewards(game).mRewardWindow));
     }},
    {"StatisticsLevelTime", 60,
     [](GameDriver& game) {
       return LevelWonAt(game, 10.0f) ? UntilLive(game, Statistics(game).mStatistics1.get(), 120) : nullptr;
     },
     [](GameDriver& game) { return Lines(game, {"LEV_STAT_LEVEL_TIME_TEXT", "LEV_STAT_LEVEL_TIME_VALUE_TEXT"}); }},
    {"StatisticsBonus", 60,
     [](GameDriver& game) {
       return LevelWonAt(game, 10.0f) ? UntilLive(game, Statistics(game).mStatistics2.get(), 180) : nullptr;
     },
     [](GameDriver& game) { return Lines(game, {"LEV_STAT_BONUS_TEXT", "LEV_STAT_BONUS_COUNT_TEXT"}); }},
    {"StatisticsGoldCup", 60,
     [](GameDriver& game) {
       return LevelWonAt(game, 10.0f) ? UntilLive(game, Statistics(game).mCupEffect, 480, 8) : nullptr;
     },
     CupArea},
    {"StatisticsSilverCup", 60,
     [](GameDriver& game) {
       return LevelWonAt(game, 300.0f) ? UntilLive(game, Statistics(game).mCupEffect, 480, 8) : nullptr;
     },
     CupArea},
    {"StatisticsNormalCup", 60,
     [](GameDriver& game) {
       return LevelWonAt(game, 400.0f) ? UntilLive(game, Statistics(game).mCupEffect, 480, 8) : nullptr;
     },
     CupArea},
    {"StatisticsExtraPoints", 60,
     [](GameDriver& game) {
       return LevelWonAt(game, 10.0f) ? UntilLive(game, Statistics(game).mExtraEffect.get(), 420) : nullptr;
     },
     [](GameDriver& game) { return Grown(Statistics(game).mExtraText->mTextArea, 30.0f); }},
    {"StatisticsBestTime", 60,
     [](GameDriver& game) {
       return LevelWonAt(game, 400.0f) ? UntilLive(game, Statistics(game).mStatistics3.get(), 480) : nullptr;
     },
     [](GameDriver& game) {
       return Lines(game, {"LEV_STAT_BEST_TIME_TEXT", "LEV_STAT_BEST_TIME_VALUE_TEXT", "LEV_STAT_NAME_TEXT"});
     }},
    {"StatisticsAchievementsLink", 60,
     [](GameDriver& game) {
       return LevelWonAt(game, 400.0f, true) ? UntilLive(game, Statistics(game).mStatistics4.get(), 540) : nullptr;
     },
     [](GameDriver& game) {
       const LevelStatisticsWindow& window = Statistics(game);
       const Orvik::Vector2 at = window.Window()->GetPos();
       const Orvik::Rect& link = window.mLinkRect;
       return Grown(Orvik::Rect(at.x + link.left, at.y + link.top, at.x + link.right, at.y + link.bottom), 24.0f);
     }},
    {"BuildingCompleted", 20,
     [](GameDriver& game) {
       EntityBuilding* mill = MillFinishingFlour(game);
       return mill ? UntilLive(game, mill->mCompletedPS.get(), 60 * 20, 5) : nullptr;
     },
     [](GameDriver&) {
       return PanelArea(*dynamic_cast<EntityBuilding*>(Level::Instance()->mEntityManager->GetByKind(kMillKind)));
     }},
};

class Effects : public testing::TestWithParam<EffectCase> {};

TEST_P(Effects, PlayWithLiveParticlesThatChangeThePictureWhereTheyBelong) {
  const EffectCase& c = GetParam();
  TestSupport::AssertionRecorder reports;
  GameDriver::Options options;
  options.framesPerSecond = c.framesPerSecond;
  GameDriver game(options);
  ASSERT_TRUE(game.Start());
  Orvik::ParticleSystem* effect = c.play(game);
  ASSERT_NE(effect, nullptr) << "never got to the effect, or it held no particles";
  EXPECT_GT(effect->GetLiveCount(), 0u);

  // The same frame twice, nothing moving, the second without the effect.
  // A picture a loader thread finishes may land in any frame: each side is
  // read once two frames in a row agree.
  const auto settled = [&game] {
    std::vector<uint8_t> last;
    for (int frame = 0; frame < 60; ++frame) {
      game.Step();
      std::vector<uint8_t> now = game.ReadPicture(0, 0, kWidth, kHeight);
      if (now == last) break;
      last = std::move(now);
    }
    return last;
  };
  game.Timer().Hold(true);
  const std::vector<uint8_t> with = settled();
  effect->Stop();
  const std::vector<uint8_t> without = settled();
  game.Timer().Hold(false);
  ASSERT_EQ(with.size(), without.size());
  ASSERT_EQ(with.size(), std::size_t{kWidth} * kHeight * 4);

  const Orvik::Rect area = c.area(game);
  std::size_t inside = 0;
  std::size_t outside = 0;
  Orvik::Rect strays(kWidth, kHeight, 0, 0);  // bounds of the changes outside
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
      if (std::equal(with.begin() + static_cast<std::ptrdiff_t>(at), with.begin() + static_cast<std::ptrdiff_t>(at + 3),
                     without.begin() + static_cast<std::ptrdiff_t>(at)))
        continue;
      const bool in = area.left <= x && x < area.right && area.top <= y && y < area.bottom;
      ++(in ? inside : outside);
      if (!in) strays = Orvik::Rect(std::min<float>(strays.left, x), std::min<float>(strays.top, y),
                                    std::max<float>(strays.right, x + 1), std::max<float>(strays.bottom, y + 1));
    }
  EXPECT_GE(inside, kMinChanged) << "pixels the effect changed in its area (" << area.left << ", " << area.top << ", "
                                 << area.right << ", " << area.bottom << "); outside it: " << outside;
  EXPECT_LE(outside * 10, inside) << "the effect draws away from where it belongs: " << outside << " outside ("
                                  << strays.left << ", " << strays.top << ", " << strays.right << ", "
                                  << strays.bottom << "), " << inside << " inside";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(EveryEffectTheGameStarts, Effects, testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

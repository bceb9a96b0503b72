// Tutorial levels played for the first time by the player in the suite,
// looked at as a new player looks at them: on level 2, the objects' hints
// come up under the resting mouse whenever no tip is on its way, with and
// without a selection; on level 4, a tip or an arrow leads to every tab the
// player opens while its tutorial runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Random.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/main/Main.h"
#include "game/pers/Pers.h"
#include "game/records/GameInfo.h"
#include "game/records/TypeEntity.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/CampaignProgress.h"
#include "tests/support/FixedRandClock.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PlayerBot.h"
#include "tests/support/PlayerView.h"

namespace {

using TestSupport::GameDriver;
using TestSupport::PlayerBot;
using TestSupport::PlayerView;

// Long enough for a hover hint's two seconds and its fade.
constexpr int kRestFrames = 3 * 60;
// A rest that characters keep crossing is given up after this.
constexpr int kRestCap = 12 * 60;

std::string CurrentHint(const HintManager& hints) {
  for (const auto& [name, entry] : hints.mEntries)
    if (&entry == hints.mCurrent) return name;
  return {};
}

// The bubble's paper inside its frame's top edge, on the picture.
bool BubbleDrawn(GameDriver& game, const Hint& hint) {
  const Orvik::Vector2 probe = hint.mWindowPos + Orvik::Vector2(hint.mWidth / 2.0f, 7.0f);
  const TestSupport::Rgba paper = game.PixelAt(static_cast<int>(probe.x), static_cast<int>(probe.y));
  return paper.r > 245 && paper.g > 238 && paper.b > 208 && paper.b < 236;
}

// A point of the field that no object, character or HUD element takes: a
// click there lets the selection go.
std::optional<Orvik::Vector2> EmptyPoint(const PlayerView& view) {
  for (float y = 120.0f; y < 560.0f; y += 20.0f)
    for (float x = 20.0f; x < 1000.0f; x += 20.0f) {
      const Orvik::Vector2 p(x, y);
      if (!view.FieldAt(p).object && !view.GuiAt(p, true)) return p;
    }
  return std::nullopt;
}

// Level 2's first play, its tips followed, from the gardener's hire to the
// end of its sixth minute: every 40 seconds of game time while no tip is on
// its way, the mouse rests on the juice press, the well, the rope's board
// (while it is for sale) and the storehouse, in turns with the garden
// selected and with nothing selected, and each one's own hint must come up
// and be drawn.
TEST(TutorialFirstPlay, LevelTwosObjectsShowTheirHintsWhileItsTipsWait) {
  constexpr float kFirstLook = 15.0f;
  constexpr float kLookEvery = 40.0f;
  constexpr float kLastLook = 330.0f;
  TestSupport::AssertionRecorder reports;
  const TestSupport::FixedRandClock fixedClock(52);
  GameDriver::Options options = PlayerBot::DriverOptions();
  options.playerName = "Player";
  GameDriver game(options);
  ASSERT_TRUE(game.Start());
  TestSupport::GrantProgress(game, 1);
  ASSERT_EQ(game.TheMain().mGameInfo->mLevelsCompleted, 1) << "level 2's first play, with its tutorial";
  PlayerView view(game);
  PlayerBot bot(game);
  HintManager& hints = *game.TheMain().mHintManager;

  float hired = -1.0f;
  float nextLook = 0.0f;
  int rounds = 0;
  std::vector<std::string> missed;
  std::map<std::string, int> seen;
  bot.mOnStep = [&] {
    Level* level = view.TheLevel();
    if (!level) return;
    Entity* garden = level->mEntityManager->GetByKind(TE_GARDEN);
    const float now = view.Clock();
    if (hired < 0.0f) {
      if (!garden || !garden->mWorker || !garden->mWorker->mIsActive) return;
      hired = now;
      nextLook = now + kFirstLook;
    }
    if (now < nextLook || now > kLastLook) return;
    // A tip on its way keeps the hover hints out, as it should.
    if (view.TutorialLocks() || view.Dialog() != GMT_NONE) return;
    nextLook = now + kLookEvery;
    const bool selecting = rounds % 2 == 0;
    ++rounds;
    TestSupport::BotHands& hands = bot.Hands();
    if (selecting) {
      if (!hands.ClickObject(*garden, 0) || level->mSelected != garden) return;
    } else if (const std::optional<Orvik::Vector2> empty = EmptyPoint(view)) {
      hands.ClickAt(*empty);
    }
    struct Target {
      Clickable* object;
      int part;
      std::string hint;
    };
    std::vector<Target> targets;
    if (auto* press = dynamic_cast<EntityBuilding*>(level->mEntityManager->GetByKind(TE_JUICER)))
      targets.push_back({press, 0, press->GetHintName()});
    if (Entity* well = level->mEntityManager->GetByKind(TE_WATERWELL)) targets.push_back({well, 0, "WaterwellHint"});
    if (auto* rope = dynamic_cast<EntityRope*>(level->mEntityManager->GetByKind(TE_ROPE)); rope && !rope->mPoints.empty())
      targets.push_back({rope, 1, "BuyTableRopeHint"});
    if (EntityStorehouse* store = level->GetStorehouse()) targets.push_back({store, 0, "StorehouseHint"});
    for (const Target& target : targets) {
      const std::optional<Orvik::Vector2> at = view.PointOn(*target.object, target.part);
      if (!at) continue;
      game.MoveMouse(static_cast<int>(at->x), static_cast<int>(at->y));
      // A character walking past under the mouse takes the hover from the
      // object: the rest starts again once he has gone.
      const PlayerView::FieldTarget rested{target.object, target.part};
      bool tip = false;
      bool up = false;
      for (int still = 0, frames = 0; still < kRestFrames && frames < kRestCap && !up && !tip; ++frames) {
        game.Step();
        still = view.FieldAt(*at) == rested ? still + 1 : 0;
        tip = view.TutorialLocks();
        up = hints.mCurrent && CurrentHint(hints) == target.hint && HintManager::Opacity(hints.mCurrent->wait) >= 1.0f;
      }
      if (tip) break;
      const std::string where = target.hint + " at " + std::to_string(static_cast<int>(now)) + " s" +
                                (selecting ? " with the garden selected" : " with nothing selected");
      if (!up || !BubbleDrawn(game, *hints.mCurrent->hint)) {
        missed.push_back(where + ": " + (up ? "not drawn" : "shown \"" + CurrentHint(hints) + "\""));
        continue;
      }
      ++seen[target.hint];
    }
    hands.Rest();
  };
  bot.mStopWhen = [&] { return view.Clock() > kLastLook; };
  bot.PlayLevel(2);

  ASSERT_GE(hired, 0.0f) << "the gardener was never hired\n" << bot.Report();
  EXPECT_GE(rounds, 4) << "too few looks between the tips";
  std::string all;
  for (const std::string& line : missed) all += line + "\n";
  EXPECT_TRUE(missed.empty()) << all;
  for (const char* hint : {"WaterwellHint", "StorehouseHint"}) EXPECT_GE(seen[hint], 2) << hint;
  EXPECT_EQ(bot.Reports().size(), 0u) << bot.Report();
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// Level 4's first play by the player in the suite, who opens an object's
// tab only where a tip or the level's hire arrow leads while the tutorial
// has tips to give: the plot bought, the press's worker hired by its
// arrows, then back on the press's own page for its first juice. The level
// is won, the juice tip was read, and the player never wanted a tab that
// nothing led to.
TEST(TutorialFirstPlay, LevelFourIsLedToEveryTabItOpens) {
  TestSupport::AssertionRecorder reports;
  const TestSupport::FixedRandClock fixedClock(52);
  GameDriver::Options options = PlayerBot::DriverOptions();
  options.playerName = "Player";
  GameDriver game(options);
  ASSERT_TRUE(game.Start());
  TestSupport::GrantProgress(game, 3);
  PlayerView view(game);
  PlayerBot bot(game);
  bot.FollowLeads(true);
  std::vector<std::string> tips;
  bot.mOnStep = [&] {
    if (const std::optional<PlayerView::Tip> tip = view.CurrentTip(); tip && (tips.empty() || tips.back() != tip->name))
      tips.push_back(tip->name);
  };
  const bool won = bot.PlayLevel(4);

  std::string seen;
  for (const std::string& tip : tips) seen += " " + tip;
  EXPECT_TRUE(won) << "tips seen:" << seen << "\n" << bot.Report();
  EXPECT_NE(std::find(tips.begin(), tips.end(), "Edu4Juice"), tips.end()) << "tips seen:" << seen;
  EXPECT_EQ(bot.Reports().size(), 0u) << "tips seen:" << seen << "\n" << bot.Report();
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

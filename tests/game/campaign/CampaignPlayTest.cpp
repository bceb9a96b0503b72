// The campaign played by the player bot from a fresh profile, as a new
// player plays it: the name window, the introduction skipped, the map, each
// level's start dialog and task window, the tips followed where they
// point, the statistics, reward and new-character windows, the cut-scenes
// and the map shop once it opens and when a level needs its rope or a
// building. Every level must be won, and the watchdog must have nothing to
// report: no character stuck with work, no money standing still, no click
// that did nothing (also on what a tip names, while it shows), no tip
// pointing elsewhere than at what it names, at a control that cannot be
// used yet or at nothing, no tip covering what it names or the money, the
// way back or OK, no purchase or building a level needed that no tip or
// arrow led to, and no level that brings a buyer kind without introducing
// it once.
//
// The suite plays the first six levels. VERDALIA_CAMPAIGN=all plays the
// whole campaign (CI does); VERDALIA_CAMPAIGN=<seed> plays levels 1 to 10
// and a few later ones the seed picks, each from a profile that won the
// levels before it. VERDALIA_CAMPAIGN_FIRST=<n> plays fewer first levels
// (the instrumented build does).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/util/Random.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/entity/StoreCell.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/Pers.h"
#include "game/pers/PersManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/CampaignProgress.h"
#include "tests/support/FixedRandClock.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PlayerBot.h"

namespace {

using TestSupport::GameDriver;
using TestSupport::PlayerBot;

constexpr int kFirstLevels = 6;
constexpr int kCampaignLevels = 67;
// Played in full before the seed's picks.
constexpr int kAlwaysPlayed = 10;
constexpr int kPicked = 5;

std::string Results(const PlayerBot& bot) {
  std::string out;
  for (const PlayerBot::LevelResult& r : bot.Results())
    out += "level " + std::to_string(r.level) + (r.won ? " won" : " lost") + " at " +
           std::to_string(static_cast<int>(r.seconds)) + " s of game time, " + std::to_string(r.clicks) +
           " clicks\n";
  return out;
}

// A fresh profile played through level `last`.
void PlayFresh(int last, uint32_t seed) {
  TestSupport::AssertionRecorder reports;
  // The buyers', thieves' and scenes' chances repeat from run to run.
  const TestSupport::FixedRandClock fixedClock(seed);
  GameDriver game(PlayerBot::DriverOptions());
  ASSERT_TRUE(game.Start());
  PlayerBot bot(game);
  bot.FollowLeads(true);
  bot.PlayThrough(last);
  ASSERT_EQ(bot.Results().size(), static_cast<std::size_t>(last)) << Results(bot) << bot.Report();
  for (const PlayerBot::LevelResult& result : bot.Results())
    EXPECT_TRUE(result.won) << "level " << result.level << "\n" << Results(bot);
  EXPECT_EQ(bot.Reports().size(), 0u) << bot.Report();
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

int EnvNumber(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : otherwise;
}

TEST(CampaignPlay, ANewPlayerWinsTheFirstLevelsByClicksAlone) {
  PlayFresh(EnvNumber("VERDALIA_CAMPAIGN_FIRST", kFirstLevels), 52);
}

TEST(CampaignPlay, TheWholeCampaignOrTheSeedsLevels) {
  const char* campaign = std::getenv("VERDALIA_CAMPAIGN");
  if (!campaign || !*campaign) GTEST_SKIP() << "VERDALIA_CAMPAIGN=all or =<seed> plays it";
  if (std::string(campaign) == "all") {
    PlayFresh(kCampaignLevels, 67);
    return;
  }
  const auto seed = static_cast<uint32_t>(std::strtoul(campaign, nullptr, 10));
  std::printf("campaign seed %u (VERDALIA_CAMPAIGN=%u replays it)\n", seed, seed);
  PlayFresh(kAlwaysPlayed, seed);
  std::mt19937 pick(seed);
  std::set<int> later;
  while (later.size() < kPicked)
    later.insert(std::uniform_int_distribution<int>(kAlwaysPlayed + 1, kCampaignLevels)(pick));
  for (int level : later) {
    SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
    TestSupport::AssertionRecorder reports;
    const TestSupport::FixedRandClock fixedClock(seed);
    GameDriver::Options options = PlayerBot::DriverOptions();
    options.playerName = "Player";
    GameDriver game(options);
    ASSERT_TRUE(game.Start());
    TestSupport::GrantProgress(game, level - 1);
    PlayerBot bot(game);
    bot.FollowLeads(true);
    EXPECT_TRUE(bot.PlayLevel(level)) << Results(bot) << bot.Report();
    EXPECT_EQ(bot.Reports().size(), 0u) << bot.Report();
    EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
  }
}

// What the level shows: the money and clock, every object's orders and
// cells, every character's cell, load and animation.
std::string Fingerprint() {
  const Level* level = Level::Instance();
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!level || !task) return "no level";
  std::string out = std::to_string(task->mMoney) + " " + std::to_string(task->mTime) + "\n";
  for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
    out += std::to_string(kind) + ":" + std::to_string(entity->mOrders.size());
    if (const auto* store = dynamic_cast<const EntityStorehouse*>(entity))
      for (const StoreCell& cell : store->mCells.mCells) out += "," + std::to_string(cell.mGood);
    out += " ";
  }
  for (const auto& pers : level->mPersManager->mPersList) {
    int column = 0, row = 0;
    pers->GetIJ(column, row);
    out += "\n" + std::to_string(pers->mTypeCode) + " " + std::to_string(pers->mIsActive) + " (" +
           std::to_string(column) + "," + std::to_string(row) + ") " + std::to_string(pers->mCarriedGood) + " " +
           std::string(pers->CurrentAnimation());
  }
  return out;
}

// The bot plays level 5 (buyers, a thief, the storehouse window) for a
// while twice: once drawing every frame, once drawing the level only when
// read. The level must come out the same: nothing it plays hangs on its
// picture.
TEST(CampaignPicture, ALevelPlaysTheSameWhetherItsPictureIsDrawnOrNot) {
  constexpr float kPlayed = 15.0f;
  std::string seen[2];
  int drawn[2] = {};
  for (int run = 0; run < 2; ++run) {
    const TestSupport::FixedRandClock fixedClock(5);
    GameDriver::Options options = PlayerBot::DriverOptions();
    options.playerName = "Player";
    options.drawLevelOnlyWhenRead = run == 1;
    GameDriver game(options);
    ASSERT_TRUE(game.Start());
    TestSupport::GrantProgress(game, 4);
    PlayerBot bot(game);
    bot.mOnStep = [&] {
      if (LevelTaskInfo::Instance() && LevelTaskInfo::Instance()->mTime >= kPlayed && seen[run].empty()) {
        seen[run] = Fingerprint();
        drawn[run] = game.DrawnFrames();
      }
    };
    // Played until the fingerprint is taken; the level need not be won.
    bot.mStopWhen = [&] { return !seen[run].empty(); };
    bot.PlayLevel(5);
  }
  ASSERT_FALSE(seen[0].empty());
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_GT(drawn[0], drawn[1] + 60 * static_cast<int>(kPlayed) / 2) << "the second run left out the level's frames";
}

}  // namespace

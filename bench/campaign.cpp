// The campaign played by the player bot (tests/support/PlayerBot.h) in one
// run, headless, on simulated time, from a fresh profile: the name window,
// the introduction, the map, every level to its end, the map shop when a
// level needs it. Prints per level whether it was won, the cup, the game
// time it took, the level's money at its end and the player's money after
// it, the clicks, and the processor time; then the total processor time
// (all threads of the process) and whatever the bot's watchdog reported.
//
//   build/bench/bench_campaign               # levels 1 to 67
//   build/bench/bench_campaign 10            # levels 1 to 10
//   build/bench/bench_campaign --from 30 40  # levels 30 to 40, from a
//                                            # profile that won 1 to 29
//   build/bench/bench_campaign --seed 7      # another run of chance
//
// Exits with 1 unless every level played was won.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/util/Random.h"
#include "tests/support/CampaignProgress.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PlayerBot.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const char* CupName(int cup) {
  switch (cup) {
    case 2: return "gold";
    case 1: return "silver";
    case 0: return "normal";
    default: return "-";
  }
}

std::string Clock(float seconds) {
  char text[16];
  const int whole = static_cast<int>(seconds);
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int last = 67;
  int seed = 1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--from") && i + 1 < argc)
      first = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
      seed = std::atoi(argv[++i]);
    else
      last = std::atoi(argv[i]);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  // A folder of its own, so that runs side by side keep their saves apart:
  // the demo data beside it, saves under it.
  std::string pattern = (std::filesystem::temp_directory_path() / "verdalia_bench_campaign-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 2;
  }
  const std::filesystem::path room = pattern;
  std::filesystem::create_directory_symlink(MEDIA_DIR, room / "media");
  setenv("XDG_DATA_HOME", (room / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", room.c_str(), 0);
  std::filesystem::current_path(room);

  // The buyers', thieves' and scenes' chances repeat for a seed.
  Orvik::FixRandClock(seed);
  bool ok = true;
  double total = 0.0;
  {
    TestSupport::GameDriver::Options options = TestSupport::PlayerBot::DriverOptions();
    // A later start is a profile that won the levels before: it is named.
    if (first > 1) options.playerName = "Player";
    TestSupport::GameDriver game(options);
    if (!game.Start()) {
      std::fprintf(stderr, "the game did not start\n");
      return 2;
    }
    if (first > 1) TestSupport::GrantProgress(game, first - 1);
    TestSupport::PlayerBot bot(game);
    std::printf("levels %d to %d, seed %d, step 1/60 s\n", first, last, seed);
    std::printf("%5s %5s %6s %8s %9s %9s %7s %8s\n", "level", "won", "cup", "time", "money", "player", "clicks",
                "cpu s");
    double before = CpuSeconds();
    const double start = before;
    bot.mOnLevel = [&](const TestSupport::PlayerBot::LevelResult& r) {
      const double now = CpuSeconds();
      std::printf("%5d %5s %6s %8s %9lld %9d %7d %8.1f\n", r.level, r.won ? "yes" : "no", CupName(r.cup),
                  Clock(r.seconds).c_str(), static_cast<long long>(r.levelMoney), r.playerMoney, r.clicks,
                  now - before);
      std::fflush(stdout);
      before = now;
    };
    bot.PlayThrough(last);
    total = CpuSeconds() - start;
    int won = 0;
    for (const TestSupport::PlayerBot::LevelResult& r : bot.Results()) won += r.won;
    ok = won == last - first + 1;
    std::printf("won %d of %d levels; processor time %.1f s (%.1f min)\n", won, last - first + 1, total,
                total / 60.0);
    if (!bot.Reports().empty()) std::printf("the watchdog reported:\n%s", bot.Report().c_str());
  }
  Orvik::FixRandClock(-1);
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(room);
  return ok ? 0 : 1;
}

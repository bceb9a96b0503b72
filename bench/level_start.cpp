// Starting a level from the menu: `Game::StartLevel` of "levNN.lev" behind
// its loading screen, in the real game over the demo data, headless, driven
// by the tests' game driver. The loading screen runs on the driver's
// simulated time: it draws the same frames every run (its easing and
// ending animations, 60 a simulated second) as fast as they are drawn.
// Prints per run the wall time, the time the loading screen spends drawing
// its steps, and the work time: the wall time without the screen's; the
// same for the processor time of the process (all its threads), which a
// busy machine inflates less than the wall time. Then the medians.
//
// With a previous level, each timed start follows an untimed start of that
// one, as a player's next level follows the last: the pictures the two
// share are kept, the others read. Without, the level follows itself.
//
//   build/bench/bench_level_start [runs [level [previous]]]    levels 1..67, level 1 when left out
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "game/main/Game.h"
#include "game/main/LevelLoadScreen.h"
#include "tests/support/GameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

double gScreenSeconds = 0.0;
double gScreenCpuSeconds = 0.0;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The level's own loading screen, timed from outside.
class TimedLoadScreen : public LevelLoadScreen {
 public:
  void DrawProgress(float p) override {
    const auto start = Clock::now();
    const double cpu = CpuSeconds();
    LevelLoadScreen::DrawProgress(p);
    gScreenSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    gScreenCpuSeconds += CpuSeconds() - cpu;
  }
};

struct Timing {
  double wall = 0.0;
  double screen = 0.0;
  double cpu = 0.0;
  double screenCpu = 0.0;
  bool started = false;
};

Timing StartLevelOnce(TestSupport::GameDriver& game, int level) {
  gScreenSeconds = 0.0;
  gScreenCpuSeconds = 0.0;
  const auto start = Clock::now();
  const double cpu = CpuSeconds();
  Timing run;
  run.started = game.StartLevel(static_cast<uint16_t>(level));
  run.wall = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpu = CpuSeconds() - cpu;
  run.screen = gScreenSeconds;
  run.screenCpu = gScreenCpuSeconds;
  return run;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int level = argc > 2 ? std::atoi(argv[2]) : 1;
  const int previous = argc > 3 ? std::atoi(argv[3]) : 0;
  if (level < 1 || level > 67 || (argc > 3 && (previous < 1 || previous > 67))) {
    std::fprintf(stderr, "level %s: not a level 1..67\n", argc > 3 ? argv[3] : argv[2]);
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);

  std::vector<Timing> results;
  {
    TestSupport::GameDriver::Options options;
    options.levelLoadScreen = true;
    TestSupport::GameDriver game(options);
    if (!game.Start()) return 1;
    Game::Instance()->mMakeLevelLoadScreen = [] { return std::make_unique<TimedLoadScreen>(); };
    for (int i = 0; i < runs; ++i) {
      if (previous > 0) {
        StartLevelOnce(game, previous);
        game.Step();
      }
      results.push_back(StartLevelOnce(game, level));
      game.Step();
    }
  }
  std::vector<double> walls, screens, works, cpuWorks;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Timing& r = results[i];
    std::printf("run %zu: %s wall %.1f ms, loading screen %.1f ms, work %.1f ms; processor: work %.1f ms\n", i + 1,
                r.started ? "started," : "NOT STARTED,", r.wall * 1e3, r.screen * 1e3, (r.wall - r.screen) * 1e3,
                (r.cpu - r.screenCpu) * 1e3);
    walls.push_back(r.wall);
    screens.push_back(r.screen);
    works.push_back(r.wall - r.screen);
    cpuWorks.push_back(r.cpu - r.screenCpu);
  }
  if (previous > 0) std::printf("after level %d: ", previous);
  std::printf("level %d, median of %zu: wall %.1f ms, loading screen %.1f ms, work %.1f ms (goal: work at most 150 ms); "
              "processor: work %.1f ms\n",
              level, results.size(), Median(walls) * 1e3, Median(screens) * 1e3, Median(works) * 1e3,
              Median(cpuWorks) * 1e3);
  return results.empty() ? 1 : 0;
}

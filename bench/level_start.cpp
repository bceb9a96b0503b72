// Starting a level from the menu: `Game::StartLevel` of "lev01.lev" behind
// its loading screen, in the real game over the demo data, headless. Prints
// per run the wall time, the time the loading screen spends easing and
// drawing its steps (0.2 s per step at least), and the work time: the wall
// time without the screen's. Then the medians.
//
//   build/bench/bench_level_start [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/main/Game.h"
#include "game/main/GameApplication.h"
#include "game/main/LevelLoadScreen.h"
#include "game/main/LogoScreen.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"

namespace {

using Clock = std::chrono::steady_clock;

double gScreenSeconds = 0.0;

// The level's own loading screen, timed from outside.
class TimedLoadScreen : public LevelLoadScreen {
 public:
  void DrawProgress(float p) override {
    const auto start = Clock::now();
    LevelLoadScreen::DrawProgress(p);
    gScreenSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
};

struct Timing {
  double wall = 0.0;
  double screen = 0.0;
  bool started = false;
};

class LevelStartBench : public GameApplication {
 public:
  explicit LevelStartBench(int runs) : mRuns(runs) {}

  bool Init() override {
    GameApplication::Init();
    mLogoScreen->mActive = false;
    return true;
  }

  bool Update() override {
    const bool going = GameApplication::Update();
    if (!mFirstFrameDone) return going;
    if (static_cast<int>(mResults.size()) >= mRuns) return false;
    Game* game = Game::Instance();
    if (!game) return false;
    game->mMakeLevelLoadScreen = [] { return std::make_unique<TimedLoadScreen>(); };
    gScreenSeconds = 0.0;
    const auto start = Clock::now();
    Timing run;
    run.started = game->StartLevel(1);
    run.wall = std::chrono::duration<double>(Clock::now() - start).count();
    run.screen = gScreenSeconds;
    mResults.push_back(run);
    return going && static_cast<int>(mResults.size()) < mRuns;
  }

  int mRuns;
  std::vector<Timing> mResults;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  // A folder of its own: the demo data beside it, saves under it.
  const std::filesystem::path room = std::filesystem::temp_directory_path() / "verdalia_bench_level_start";
  std::filesystem::remove_all(room);
  std::filesystem::create_directories(room);
  std::filesystem::create_directory_symlink(MEDIA_DIR, room / "media");
  setenv("XDG_DATA_HOME", (room / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", room.c_str(), 1);
  std::filesystem::current_path(room);

  std::vector<Timing> results;
  {
    LevelStartBench app(runs);
    app.Configure();
    Profile profile;
    app.Run(app.GetTitle(), true);
    results = app.mResults;
  }
  std::vector<double> walls, screens, works;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Timing& r = results[i];
    std::printf("run %zu: %s wall %.1f ms, loading screen %.1f ms, work %.1f ms\n", i + 1,
                r.started ? "started," : "NOT STARTED,", r.wall * 1e3, r.screen * 1e3, (r.wall - r.screen) * 1e3);
    walls.push_back(r.wall);
    screens.push_back(r.screen);
    works.push_back(r.wall - r.screen);
  }
  std::printf("median of %zu: wall %.1f ms, loading screen %.1f ms, work %.1f ms (goal: work at most 150 ms)\n",
              results.size(), Median(walls) * 1e3, Median(screens) * 1e3, Median(works) * 1e3);
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(room);
  return results.empty() ? 1 : 0;
}

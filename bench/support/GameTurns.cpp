/*
 * Plays the running game in alternating ways and tallies time, draw calls and pixels for each.
 * Play warms up, then turn by turn applies a way, lets it settle and counts a block; Print and
 * Ratio read the totals it leaves. WholeAgainstChanged runs all this for full against partial
 * redraw.
 */
#include "bench/support/GameTurns.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

#include "engine/render/RenderSystem.h"
#include "tests/support/GameDriver.h"

namespace Bench {

namespace {

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

// mWays is declared before mTotals, so it is already filled when the totals take their size from
// it.
GameTurns::GameTurns(std::vector<GameWay> ways, int frames)
    : mWays(std::move(ways)), mFrames(frames), mTotals(mWays.size()) {}

bool GameTurns::Play(TestSupport::GameDriver& game) {
  // Without ways the loop would find itself done at once and report success.
  if (mWays.empty() || !game.Step(kWarmUp)) return false;
  Orvik::RenderSystem& render = *Orvik::RenderSystem::Instance();
  for (int turn = 0;; ++turn) {
    bool done = true;
    // Blocks are never cut short: with 120 frames asked, each way ends with 150.
    for (const WayTotals& totals : mTotals) done = done && totals.frames >= mFrames;
    if (done) return true;
    const std::size_t way = static_cast<std::size_t>(turn) % mWays.size();
    mWays[way].apply(game);
    if (!game.Step(kSettle)) return false;
    // These counters run on without a reset, so each is read before the block and the difference
    // added after it.
    const auto redrawn = render.mDevice->GetRedrawCount();
    const uint64_t draws = render.GetDeviceDraws();
    const double all = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double main = Seconds(CLOCK_THREAD_CPUTIME_ID);
    if (!game.Step(kBlock)) return false;
    WayTotals& totals = mTotals[way];
    totals.all += Seconds(CLOCK_PROCESS_CPUTIME_ID) - all;
    totals.main += Seconds(CLOCK_THREAD_CPUTIME_ID) - main;
    totals.draws += render.GetDeviceDraws() - draws;
    const auto after = render.mDevice->GetRedrawCount();
    totals.drawnPixels += after.drawn - redrawn.drawn;
    totals.wholePixels += after.whole - redrawn.whole;
    totals.frames += kBlock;
  }
}

void GameTurns::Print(const std::string& title) const {
  std::printf("%s, %d frames each way, step 1/60 s, no pacing\n", title.c_str(), mFrames);
  std::printf("  %-46s %12s %12s %11s %14s\n", "", "all threads", "main thread", "draw calls", "pixels drawn");
  for (std::size_t i = 0; i < mWays.size(); ++i) {
    const WayTotals& t = mTotals[i];
    std::printf("  %-46s %9.2f ms %9.3f ms %11.1f %13.0f%%\n", mWays[i].name.c_str(), t.AllMs(), t.MainMs(),
                t.Draws(), t.Share() * 100.0);
  }
}

double GameTurns::Ratio(std::size_t way, std::size_t over) const {
  const double base = mTotals[over].AllMs();
  // 6 ms over a base of 20 ms gives 0.3; a base without time gives 0.
  return base > 0.0 ? mTotals[way].AllMs() / base : 0.0;
}

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in KiB, so 204800 becomes 200 MiB.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool WholeAgainstChanged(TestSupport::GameDriver& game, int frames, const std::string& title) {
  const auto way = [](const char* name, bool partial) {
    // partial is captured by value because the stored function outlives this call.
    return GameWay{name, [partial](TestSupport::GameDriver&) {
                     Orvik::RenderSystem::Instance()->mDevice->SetPartialRedraw(partial);
                   }};
  };
  GameTurns turns({way("whole (before)", false), way("what changed (now)", true)}, frames);
  if (!turns.Play(game)) return false;
  turns.Print(title);
  // The indexes follow the order of the list above: 1 is partial redraw, 0 the whole picture.
  std::printf("  all threads, now / before: %.2fx (goal: at most 0.3x)\n", turns.Ratio(1, 0));
  std::printf("  peak resident memory: %.0f MiB\n", PeakResidentMiB());
  return true;
}

}  // namespace Bench

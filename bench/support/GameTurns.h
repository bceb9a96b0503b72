#pragma once
// The real game through the tests' driver (demo data, a folder of its own,
// a step of 1/60 s a frame, no pacing, the picture presented as the game
// presents it), drawn several ways that take turns in blocks of frames, so
// that all of them see the same machine load. Per way: the CPU time per
// frame of all threads (the software rasterizer's included) and of the
// main thread, the device's draw calls per frame, and the share of the
// targets' pixels drawn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {
class GameDriver;
}

namespace Bench {

struct GameWay {
  std::string name;
  // Puts the game into this way at the start of its turn.
  std::function<void(TestSupport::GameDriver&)> apply;
};

struct WayTotals {
  double all = 0.0;   // seconds of all threads
  double main = 0.0;  // seconds of the main thread
  uint64_t draws = 0;
  uint64_t drawnPixels = 0;
  uint64_t wholePixels = 0;
  int frames = 0;
  double AllMs() const { return frames ? all / frames * 1e3 : 0.0; }
  double MainMs() const { return frames ? main / frames * 1e3 : 0.0; }
  double Draws() const { return frames ? static_cast<double>(draws) / frames : 0.0; }
  double Share() const { return wholePixels ? static_cast<double>(drawnPixels) / wholePixels : 1.0; }
};

class GameTurns {
 public:
  static constexpr int kBlock = 50;    // frames a way draws in one turn
  static constexpr int kSettle = 5;    // frames after a change of way, not counted
  static constexpr int kWarmUp = 300;  // frames on the screen before counting: what holds still is learnt

  // Each way draws `frames` counted frames.
  GameTurns(std::vector<GameWay> ways, int frames);

  // Plays the screen the game shows now until every way has its frames;
  // false when the game ended first.
  bool Play(TestSupport::GameDriver& game);
  const std::vector<WayTotals>& Totals() const { return mTotals; }
  // The table of the ways' figures, under a title.
  void Print(const std::string& title) const;
  // All threads' time per frame of one way over another's.
  double Ratio(std::size_t way, std::size_t over) const;

 private:
  std::vector<GameWay> mWays;
  int mFrames;
  std::vector<WayTotals> mTotals;
};

// The process's peak resident memory so far, in MiB.
double PeakResidentMiB();

// The screen the game shows now, drawn whole and drawn only where it
// changed, taking turns; prints both under the title with their ratio
// against a goal of 0.3x and the peak resident memory. False when the game
// ended first.
bool WholeAgainstChanged(TestSupport::GameDriver& game, int frames, const std::string& title);

}  // namespace Bench

#pragma once
// The real game over the demo data, headless, on simulated time (a step of
// 1/60 s a frame) without pacing, drawn several ways that take turns in
// blocks of frames, so that all of them see the same machine load. Per way:
// the CPU time per frame of all threads (the software rasterizer's
// included) and of the main thread, the device's draw calls per frame, and
// the share of the targets' pixels drawn.
#include <functional>
#include <string>
#include <vector>

#include "game/main/GameApplication.h"

namespace Bench {

struct GameWay {
  std::string name;
  // Puts the game into this way at the start of its turn.
  std::function<void(GameApplication&)> apply;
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

class GameTurns : public GameApplication {
 public:
  static constexpr int kBlock = 50;   // frames a way draws in one turn
  static constexpr int kSettle = 5;   // frames after a change of way, not counted
  static constexpr int kWarmUp = 300; // frames on the screen before counting: what holds still is learnt

  // reach runs once the screens are loaded and gets the game to the screen
  // measured; false when it cannot. Each way draws `frames` counted frames.
  GameTurns(std::vector<GameWay> ways, int frames, std::function<bool(GameTurns&)> reach);

  bool Init() override;
  bool Update() override;

  // Runs the game in a folder of its own (the demo data linked in, saves
  // under it) until every way has its frames; false when it did not.
  bool Play();
  const std::vector<WayTotals>& Totals() const { return mTotals; }
  // The table of the ways' figures, under a title.
  void Print(const std::string& title) const;
  // All threads' time per frame of one way over another's.
  double Ratio(std::size_t way, std::size_t over) const;

 private:
  void Start();
  void Stop();
  bool Done() const;

  std::vector<GameWay> mWays;
  int mFrames;
  std::function<bool(GameTurns&)> mReach;
  bool mReached = false;
  bool mFailed = false;
  int mFrame = 0;
  std::size_t mWay = 0;
  bool mCounting = false;
  double mAll = 0.0;
  double mMain = 0.0;
  uint64_t mDraws = 0;
  uint64_t mDrawn = 0;
  uint64_t mWhole = 0;
  std::vector<WayTotals> mTotals;
};

// Sets the game's data and save folders up in a room of its own for the
// benchmark called name, and removes it once the run is over.
class GameRoom {
 public:
  explicit GameRoom(const std::string& name);
  ~GameRoom();

 private:
  std::string mPath;
};

}  // namespace Bench

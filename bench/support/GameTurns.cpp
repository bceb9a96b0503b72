#include "bench/support/GameTurns.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "game/main/LogoScreen.h"
#include "game/profile/Profile.h"
#include "tests/support/SteppingTimer.h"

namespace Bench {

namespace {

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

GameTurns::GameTurns(std::vector<GameWay> ways, int frames, std::function<bool(GameTurns&)> reach)
    : mWays(std::move(ways)), mFrames(frames), mReach(std::move(reach)), mTotals(mWays.size()) {}

bool GameTurns::Init() {
  // Simulated time, before anything reads the timer: every frame moves the
  // game one step on, however long it took to draw.
  mTimerManager.reset();
  mTimerManager = std::make_unique<TestSupport::SteppingTimer>();
  GameApplication::Init();
  mLogoScreen->mActive = false;
  mWindow->SetFramePacing(false);
  // A player known already: the menu asks no name.
  gUsersLoaded = true;
  return true;
}

bool GameTurns::Update() {
  const bool going = GameApplication::Update();
  if (!mFirstFrameDone || !going) return going;
  if (!mReached) {
    mReached = true;
    mFailed = !mReach(*this);
    return !mFailed;
  }
  if (++mFrame < kWarmUp) return true;
  // Turns: kSettle frames to settle into the way, then kBlock counted.
  const int inTurn = (mFrame - kWarmUp) % (kSettle + kBlock);
  if (inTurn == 0) {
    if (mCounting) Stop();
    mWays[mWay].apply(*this);
  } else if (inTurn == kSettle) {
    Start();
  }
  return !Done();
}

void GameTurns::Start() {
  mCounting = true;
  const auto count = mRenderSystem->mDevice->GetRedrawCount();
  mDrawn = count.drawn;
  mWhole = count.whole;
  mDraws = mRenderSystem->GetDeviceDraws();
  mAll = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  mMain = Seconds(CLOCK_THREAD_CPUTIME_ID);
}

void GameTurns::Stop() {
  mCounting = false;
  WayTotals& totals = mTotals[mWay];
  totals.all += Seconds(CLOCK_PROCESS_CPUTIME_ID) - mAll;
  totals.main += Seconds(CLOCK_THREAD_CPUTIME_ID) - mMain;
  totals.draws += mRenderSystem->GetDeviceDraws() - mDraws;
  const auto count = mRenderSystem->mDevice->GetRedrawCount();
  totals.drawnPixels += count.drawn - mDrawn;
  totals.wholePixels += count.whole - mWhole;
  totals.frames += kBlock;
  mWay = (mWay + 1) % mWays.size();
}

bool GameTurns::Done() const {
  for (const WayTotals& totals : mTotals)
    if (totals.frames < mFrames) return false;
  return true;
}

bool GameTurns::Play() {
  Configure();
  Profile profile;
  Run(GetTitle(), true);
  return !mFailed && Done();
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
  return base > 0.0 ? mTotals[way].AllMs() / base : 0.0;
}

GameRoom::GameRoom(const std::string& name) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  const std::filesystem::path room =
      std::filesystem::temp_directory_path() / ("verdalia_" + name + "_" + std::to_string(getpid()));
  mPath = room.string();
  std::filesystem::remove_all(room);
  std::filesystem::create_directories(room);
  std::filesystem::create_directory_symlink(MEDIA_DIR, room / "media");
  setenv("XDG_DATA_HOME", (room / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", room.c_str(), 1);
  std::filesystem::current_path(room);
}

GameRoom::~GameRoom() {
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

}  // namespace Bench

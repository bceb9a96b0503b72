// Level 9 left running, headless and paced as the game runs (a frame per
// display refresh, the render thread sending them): prints the resident
// memory each minute of play, what the C library's heaps hold (in use and
// free, over all arenas), and at the end the growth from minute 2 to the
// last.
//
//   build/bench/bench_level_soak [minutes] [seconds per sample]
//
// The default is 20 minutes, sampled each 60 s. Goal: growth under 2 %.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GameDriver.h"

namespace {

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heaps' totals from malloc_info: bytes in use and bytes kept free.
void HeapMiB(double& used, double& kept) {
  char* text = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  if (!out) return;
  malloc_info(0, out);
  std::fclose(out);
  const std::string xml(text, length);
  std::free(text);
  // The last <system type="current"> is the total over all arenas; the
  // last <total type="fast"/"rest"> pair the free bytes.
  const auto total = [&xml](const char* tag) {
    const std::size_t at = xml.rfind(tag);
    if (at == std::string::npos) return 0.0;
    const std::size_t size = xml.find("size=\"", at);
    return size == std::string::npos ? 0.0 : std::atof(xml.c_str() + size + 6);
  };
  const double system = total("<system type=\"current\"");
  const double free = total("<total type=\"fast\"") + total("<total type=\"rest\"");
  used = (system - free) / (1024.0 * 1024.0);
  kept = free / (1024.0 * 1024.0);
}

// The real game through the test driver, paced as the game runs; simulated
// time moves a 60th of a second a frame, so the minutes are the game's.
class SoakBench {
 public:
  static constexpr double kFramesPerSecond = 60.0;

  SoakBench(double minutes, double sampleSeconds) : mMinutes(minutes), mSample(sampleSeconds) {}

  // Level 9 started after the loading frame, then frames until the minutes
  // have passed; false when the level did not start or the game ended.
  bool Run() {
    if (!mGame.Open() || !mGame.Step() || !mGame.StartLevel(9)) return false;
    TestSupport::GameDriver::LetTheLevelRun();
    const int start = mGame.Frames();
    Sample(0.0);
    for (;;) {
      const double seconds = static_cast<double>(mGame.Frames() - start) / kFramesPerSecond;
      if (seconds >= mSample * static_cast<double>(mSamples.size())) Sample(seconds);
      if (seconds >= mMinutes * 60.0) return true;
      if (!mGame.Step()) return false;
    }
  }

  void Sample(double seconds) {
    double used = 0.0, kept = 0.0;
    HeapMiB(used, kept);
    const double rss = ResidentMiB();
    mSamples.push_back(rss);
    std::printf("%7.1f min  resident %7.1f MiB   heap in use %6.1f MiB, kept free %6.1f MiB\n", seconds / 60.0, rss,
                used, kept);
    std::fflush(stdout);
  }

  TestSupport::GameDriver mGame{TestSupport::GameDriver::Options{
      .framesPerSecond = static_cast<int>(kFramesPerSecond), .playerName = "", .window = true, .paced = true}};
  double mMinutes;
  double mSample;
  std::vector<double> mSamples;
};

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 20.0;
  const double sample = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 60.0;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  std::vector<double> samples;
  {
    SoakBench app(minutes, sample);
    if (!app.Run()) std::printf("level 9 did not run to the end\n");
    samples = app.mSamples;
  }
  // From the sample at minute 2 (or the nearest after it) to the last.
  const std::size_t from = std::min(samples.size() - 1, static_cast<std::size_t>(120.0 / sample + 0.5));
  if (samples.size() < 2 || from + 1 >= samples.size()) {
    std::printf("too short to tell the growth\n");
    return samples.empty() ? 1 : 0;
  }
  const double growth = 100.0 * (samples.back() - samples[from]) / samples[from];
  std::printf("growth from %.1f to %.1f MiB: %+.2f %% (goal: under 2 %%)\n", samples[from], samples.back(), growth);
  return 0;
}

// Start-up, from exec to the first presented frame: the game (`verdalia`,
// run from its build folder with the demo data) against a bare SDL2 +
// OpenGL program that opens the same window, context and audio device and
// presents one cleared frame. Runs alternate between the two so that both
// see the same machine; the same probe (LD_PRELOAD) stamps the first swap
// and ends either program there. Prints the medians and their ratio.
//
//   build/bench/bench_start_up [runs] [game binary]
//
// A second game binary (another build's `verdalia`, run from its own
// folder) compares two builds on the same machine state.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from exec to the first swap, or a negative value when the
// program ended without presenting.
double TimeToFirstFrame(const std::string& binary, const std::string& stampFile) {
  std::filesystem::remove(stampFile);
  const long long start = NowNs();
  const pid_t pid = fork();
  if (pid < 0) return -1.0;
  if (pid == 0) {
    // Run where the game expects its data: next to the binary.
    if (chdir(std::filesystem::path(binary).parent_path().c_str()) != 0) _exit(126);
    setenv("LD_PRELOAD", PROBE_LIBRARY, 1);
    setenv("FIRST_FRAME_FILE", stampFile.c_str(), 1);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(stampFile);
  long long stamp = 0;
  if (!(in >> stamp)) return -1.0;
  return static_cast<double>(stamp - start) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string gameBinary = argc > 2 ? std::filesystem::absolute(argv[2]).string() : VERDALIA_BINARY;
  // Headless unless told otherwise; both programs see the same drivers.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  const std::string stampFile =
      (std::filesystem::temp_directory_path() / ("verdalia-first-frame-" + std::to_string(getpid()))).string();

  std::vector<double> game;
  std::vector<double> bare;
  for (int i = 0; i < runs; ++i) {
    const double g = TimeToFirstFrame(gameBinary, stampFile);
    const double b = TimeToFirstFrame(PEER_BINARY, stampFile);
    if (g < 0 || b < 0) {
      std::fprintf(stderr, "run %d: a program ended before its first frame\n", i + 1);
      return 1;
    }
    game.push_back(g);
    bare.push_back(b);
  }
  std::filesystem::remove(stampFile);
  const double g = Median(game);
  const double b = Median(bare);
  std::printf("exec to first presented frame, median of %d alternating runs\n", runs);
  std::printf("%-32s %8.1f ms\n", gameBinary == VERDALIA_BINARY ? "verdalia" : gameBinary.c_str(), g);
  std::printf("%-32s %8.1f ms\n", "bare SDL2 + OpenGL program", b);
  std::printf("ratio verdalia/bare: %.2fx\n", g / b);
  return 0;
}

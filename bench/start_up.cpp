// Start-up, from exec to the first presented frame: the game (`verdalia`,
// run from its build folder with the demo data) against a bare SDL2 +
// OpenGL program that opens the same window, context and audio device and
// presents one cleared frame. Runs alternate between the two so that both
// see the same machine; the same probe (LD_PRELOAD) stamps the first swap
// and ends either program there. Prints the medians and their ratio.
//
// Then the resident memory of the game at the main menu and in level 9
// (run in a process of its own, headless): what the textures, the decoded
// sound and the rest of the heap hold, the other anonymous pages (stacks,
// heap kept free but still resident) and the pages of code and data mapped
// from files, the shader compiler's among them, against the bare program's
// at its first frame. The same bare program drawing one textured quad shows
// what any program that draws with a shader pays this driver for it.
//
//   build/bench/bench_start_up [runs] [game binary]
//
// With 0 runs only the memory is accounted, in this process (no bare
// program, no fork): a heap profiler run over it sees the game's blocks.
//
// A second game binary (another build's `verdalia`, run from its own
// folder) compares two builds on the same machine state.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundManager.h"
#include "tests/support/GameDriver.h"

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from exec to the first swap, or a negative value when the
// program ended without presenting; residentKb takes its memory then.
double TimeToFirstFrame(const std::string& binary, const std::string& stampFile, long& residentKb,
                        const char* argument = nullptr) {
  std::filesystem::remove(stampFile);
  const long long start = NowNs();
  const pid_t pid = fork();
  if (pid < 0) return -1.0;
  if (pid == 0) {
    // Run where the game expects its data: next to the binary.
    if (chdir(std::filesystem::path(binary).parent_path().c_str()) != 0) _exit(126);
    setenv("LD_PRELOAD", PROBE_LIBRARY, 1);
    setenv("FIRST_FRAME_FILE", stampFile.c_str(), 1);
    execl(binary.c_str(), binary.c_str(), argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(stampFile);
  long long stamp = 0;
  if (!(in >> stamp >> residentKb)) return -1.0;
  return static_cast<double>(stamp - start) / 1e6;
}

constexpr double kMiB = 1024.0 * 1024.0;

// Where a process's resident memory goes, in MiB.
struct Accounts {
  double resident = 0.0;
  double peak = 0.0;
  double textures = 0.0;
  double sound = 0.0;
  double heapUsed = 0.0;  // all of it, textures and sound included
  double heapFree = 0.0;  // kept by the C library for later blocks, resident or not
  double anonymous = 0.0;  // resident pages not backed by a file: heaps, stacks
  double compiler = 0.0;   // resident pages of the shader compiler's library
};

// Resident memory by where it comes from, from /proc/self/smaps: pages no
// file backs (the heaps, the driver's blocks, stacks) and the pages of the
// LLVM library the driver compiles shaders with.
void MappedMiB(double& anonymous, double& compiler) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool fileBacked = false;
  bool llvm = false;
  double anonymousKb = 0.0, compilerKb = 0.0;
  while (std::getline(smaps, line)) {
    if (line.empty()) continue;
    const char first = line[0];
    const bool header = (first >= '0' && first <= '9') || (first >= 'a' && first <= 'f');
    if (header && line.find('-') < line.find(' ')) {
      // address perms offset device inode [path]; inode 0 is no file.
      char inode[32] = {};
      char path[512] = {};
      std::sscanf(line.c_str(), "%*s %*s %*s %*s %31s %511[^\n]", inode, path);
      fileBacked = std::strcmp(inode, "0") != 0;
      llvm = std::strstr(path, "libLLVM") != nullptr;
    } else if (line.rfind("Rss:", 0) == 0) {
      const double kb = std::atof(line.c_str() + 4);
      if (!fileBacked) anonymousKb += kb;
      if (llvm) compilerKb += kb;
    }
  }
  anonymous = anonymousKb / 1024.0;
  compiler = compilerKb / 1024.0;
}

double StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field));
  return 0.0;
}

Accounts Account() {
  // The driver's frames in flight are finished first: what they hold is
  // given back when they are.
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) {
    std::vector<uint8_t> pixel;
    render->mDevice->ReadPixels(0, 0, 0, 1, 1, pixel);
  }
  Accounts a;
  a.resident = StatusKb("VmRSS:") / 1024.0;
  a.peak = StatusKb("VmHWM:") / 1024.0;
  if (const Orvik::RenderSystem* render = Orvik::RenderSystem::Instance())
    a.textures = static_cast<double>(render->mDevice->GetTextureBytes()) / kMiB;
  if (const Orvik::SoundManager* sounds = Orvik::SoundManager::Instance())
    a.sound = static_cast<double>(sounds->GetPcmBytes()) / kMiB;
  const struct mallinfo2 info = mallinfo2();
  a.heapUsed = static_cast<double>(info.uordblks + info.hblkhd) / kMiB;
  a.heapFree = static_cast<double>(info.fordblks) / kMiB;
  MappedMiB(a.anonymous, a.compiler);
  return a;
}

// The game without its logos through the test driver, on simulated time:
// the menu for a second, then level 9 for three.
struct Accounted {
  bool started = false;
  Accounts menu;
  Accounts level;
};

Accounted AccountGame() {
  Accounted a;
  // The menu's name window stays up, as on a first start.
  TestSupport::GameDriver game(TestSupport::GameDriver::Options{.playerName = "", .window = true});
  if (!game.Open() || !game.Step(60)) return a;
  a.menu = Account();
  a.started = game.StartLevel(9);
  TestSupport::GameDriver::LetTheLevelRun();
  if (!game.Step(180)) a.started = false;
  a.level = Account();
  return a;
}

// Runs in a child, so that the game's memory is its own. drawingMiB is the
// bare program's when it draws a textured quad, 0 when not measured.
void PrintAccounts(double bareMiB, double drawingMiB) {
  // In a folder of the driver's own, the demo data beside it, saves under it.
  const Accounted game = AccountGame();
  const Accounts& menu = game.menu;
  const Accounts& level = game.level;
  const bool started = game.started;
  if (!started) {
    std::printf("level 9 did not start\n");
    return;
  }
  std::printf("\nresident memory, MiB                     main menu    level 9\n");
  const auto row = [](const char* name, double a, double b) { std::printf("  %-36s %9.1f %10.1f\n", name, a, b); };
  row("resident", menu.resident, level.resident);
  row("peak resident so far", menu.peak, level.peak);
  row("textures (the driver's copies)", menu.textures, level.textures);
  row("decoded sound", menu.sound, level.sound);
  row("heap in use besides those", menu.heapUsed - menu.textures - menu.sound,
      level.heapUsed - level.textures - level.sound);
  // Free heap the C library has given back to the system is counted here
  // as well: only the anonymous row below says what is resident.
  row("heap kept free (resident or not)", menu.heapFree, level.heapFree);
  row("other anonymous pages (stacks, ...)", menu.anonymous - menu.heapUsed, level.anonymous - level.heapUsed);
  row("mapped from files (code and data)", menu.resident - menu.anonymous, level.resident - level.anonymous);
  row("  of which the shader compiler", menu.compiler, level.compiler);
  std::printf("  bare program at its first frame: %.1f MiB\n", bareMiB);
  if (drawingMiB > 0.0)
    std::printf("  the same drawing one textured quad: %.1f MiB (+%.1f MiB: the driver's shader compiler)\n",
                drawingMiB, drawingMiB - bareMiB);
  for (const auto& [name, a] : {std::pair<const char*, Accounts>{"main menu", menu}, {"level 9", level}}) {
    const double budget = bareMiB + a.textures + a.sound + 32.0;
    std::printf("  %s: resident %.1f MiB against bare + textures + sound + 32 MiB = %.1f MiB (%s)\n", name,
                a.resident, budget, a.resident <= budget ? "within" : "OVER");
    if (drawingMiB > 0.0)
      std::printf("    %.1f MiB above the drawing bare program + textures + sound\n",
                  a.resident - drawingMiB - a.textures - a.sound);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(0, std::atoi(argv[1])) : 10;
  const std::string gameBinary = argc > 2 ? std::filesystem::absolute(argv[2]).string() : VERDALIA_BINARY;
  // Headless unless told otherwise; both programs see the same drivers.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  if (runs == 0) {
    PrintAccounts(0.0, 0.0);
    return 0;
  }
  const std::string stampFile =
      (std::filesystem::temp_directory_path() / ("verdalia-first-frame-" + std::to_string(getpid()))).string();

  std::vector<double> game;
  std::vector<double> bare;
  std::vector<double> bareResident;
  for (int i = 0; i < runs; ++i) {
    long gameKb = 0;
    long bareKb = 0;
    const double g = TimeToFirstFrame(gameBinary, stampFile, gameKb);
    const double b = TimeToFirstFrame(PEER_BINARY, stampFile, bareKb);
    if (g < 0 || b < 0) {
      std::fprintf(stderr, "run %d: a program ended before its first frame\n", i + 1);
      return 1;
    }
    game.push_back(g);
    bare.push_back(b);
    bareResident.push_back(static_cast<double>(bareKb) / 1024.0);
  }
  // The drawing bare program's memory, untimed, after the timed runs.
  std::vector<double> drawingResident;
  for (int i = 0; i < std::min(runs, 5); ++i) {
    long kb = 0;
    if (TimeToFirstFrame(PEER_BINARY, stampFile, kb, "draw") >= 0) drawingResident.push_back(static_cast<double>(kb) / 1024.0);
  }
  std::filesystem::remove(stampFile);
  const double g = Median(game);
  const double b = Median(bare);
  std::printf("exec to first presented frame, median of %d alternating runs\n", runs);
  std::printf("%-32s %8.1f ms\n", gameBinary == VERDALIA_BINARY ? "verdalia" : gameBinary.c_str(), g);
  std::printf("%-32s %8.1f ms\n", "bare SDL2 + OpenGL program", b);
  std::printf("ratio verdalia/bare: %.2fx (goal: at most 1.5x)\n", g / b);
  std::fflush(stdout);

  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    PrintAccounts(Median(bareResident), drawingResident.empty() ? 0.0 : Median(drawingResident));
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

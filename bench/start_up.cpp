// Start-up, from exec to the first presented frame: the game (`verdalia`,
// run from its build folder with the demo data) against a bare SDL2 +
// OpenGL program that opens the same window, context and audio device and
// presents one cleared frame. Runs alternate between the two so that both
// see the same machine; the same probe (LD_PRELOAD) stamps the first swap
// and ends either program there. Prints the medians and their ratio.
//
// Then the resident memory of the game at the main menu and in level 9
// (run in a process of its own, headless): what the textures, the decoded
// sound and the rest of the heap hold, and the rest (code, the driver,
// stacks), against the bare program's at its first frame.
//
//   build/bench/bench_start_up [runs] [game binary]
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
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundManager.h"
#include "game/main/Game.h"
#include "game/main/GameApplication.h"
#include "game/main/LogoScreen.h"
#include "game/profile/Profile.h"
#include "game/util/ProgressScreen.h"

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from exec to the first swap, or a negative value when the
// program ended without presenting; residentKb takes its memory then.
double TimeToFirstFrame(const std::string& binary, const std::string& stampFile, long& residentKb) {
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
  double heapFree = 0.0;  // kept by the C library for later blocks
};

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
  return a;
}

class QuietScreen : public ProgressScreen {
 public:
  void DrawProgress(float) override {}
};

// The game without its logos: the menu for a second, then level 9 for three.
class AccountedGame : public GameApplication {
 public:
  bool Init() override {
    GameApplication::Init();
    mLogoScreen->mActive = false;
    mWindow->SetFramePacing(false);
    return true;
  }
  bool Update() override {
    const bool going = GameApplication::Update();
    if (!mFirstFrameDone || !going) return going;
    ++mFrame;
    if (mFrame == 60) {
      mMenu = Account();
      Game* game = Game::Instance();
      game->mMakeLevelLoadScreen = [] { return std::make_unique<QuietScreen>(); };
      mStarted = game->StartLevel(9);
    }
    if (mFrame == 240) {
      mLevel = Account();
      return false;
    }
    return going;
  }
  int mFrame = 0;
  bool mStarted = false;
  Accounts mMenu;
  Accounts mLevel;
};

// Runs in a child, so that the game's memory is its own.
void PrintAccounts(double bareMiB) {
  const std::filesystem::path room = std::filesystem::temp_directory_path() /
                                     ("verdalia_bench_start_up_" + std::to_string(getpid()));
  std::filesystem::remove_all(room);
  std::filesystem::create_directories(room);
  std::filesystem::create_directory_symlink(MEDIA_DIR, room / "media");
  setenv("XDG_DATA_HOME", (room / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", room.c_str(), 1);
  std::filesystem::current_path(room);
  Accounts menu, level;
  bool started = false;
  {
    AccountedGame game;
    game.Configure();
    Profile profile;
    game.Run(game.GetTitle(), true);
    menu = game.mMenu;
    level = game.mLevel;
    started = game.mStarted;
  }
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(room);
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
  row("heap kept free", menu.heapFree, level.heapFree);
  row("the rest (code, driver, stacks)", menu.resident - menu.heapUsed - menu.heapFree,
      level.resident - level.heapUsed - level.heapFree);
  std::printf("  bare program at its first frame: %.1f MiB\n", bareMiB);
  for (const auto& [name, a] : {std::pair<const char*, Accounts>{"main menu", menu}, {"level 9", level}}) {
    const double budget = bareMiB + a.textures + a.sound + 32.0;
    std::printf("  %s: resident %.1f MiB against bare + textures + sound + 32 MiB = %.1f MiB (%s)\n", name,
                a.resident, budget, a.resident <= budget ? "within" : "OVER");
  }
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
    PrintAccounts(Median(bareResident));
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

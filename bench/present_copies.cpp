// How frames reach an X server: the real game's busiest menu (its rewards
// glinting, the mouse on the last) on an Xvfb of its own, full screen as a
// fresh profile starts, paced as the game runs, presented by copying the
// box around what changed and by swapping whole frames, taking turns. For
// each way it prints the frames a second, the share of frame intervals
// over 18 ms, and the processor time a frame of the game (all its threads)
// and of the X server.
//
//   build/bench/bench_present_copies [seconds [turns [openbox]]]
//
// Needs Xvfb (and openbox when asked); DISPLAY is not used.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SurfacePresenter.h"
#include "engine/platform/Window.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kWarmUpFrames = 120;
// A frame interval past this is a frame the display showed late.
constexpr double kLateSeconds = 0.018;

pid_t Spawn(const std::vector<std::string>& arguments, int keepFd) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) close(fd);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Starts Xvfb on a free display; returns its number, or an empty text.
std::string StartServer(pid_t& pid) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
  pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
              fds[1]);
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return number;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// User and system time of another process, from /proc.
double OtherCpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  if (end == std::string::npos) return 0.0;
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  // utime and stime are the 14th and 15th fields; the state is the 3rd.
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14) user = std::stoull(field);
    if (index == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Figures {
  int frames = 0;
  double wall = 0.0;
  int late = 0;
  double gameCpu = 0.0;
  double serverCpu = 0.0;
  std::string kind;
};

Figures RunMenu(const char* present, double seconds, pid_t server) {
  Figures figures;
  setenv("VERDALIA_PRESENT", present, 1);
  TestSupport::GameDriver::Options options;
  options.window = true;
  options.paced = true;
  options.windowModeFromSettings = true;
  TestSupport::GameDriver game(options);
  const std::optional<TestSupport::GameScreen> screen = TestSupport::ScreenNamed("MainMenuRewards");
  if (!screen || !game.Start() || !screen->reach(game) || !game.Step(kWarmUpFrames)) {
    std::printf("the menu did not start\n");
    return figures;
  }
  figures.kind = Orvik::Platform::SurfacePresenter::Name(game.mWindow->GetPresentKind());
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const double cpuStart = ProcessCpuSeconds();
  const double serverStart = OtherCpuSeconds(server);
  Clock::time_point last = start;
  do {
    if (!game.Step()) break;
    ++figures.frames;
    const Clock::time_point now = Clock::now();
    if (std::chrono::duration<double>(now - last).count() > kLateSeconds) ++figures.late;
    last = now;
    figures.wall = std::chrono::duration<double>(now - start).count();
  } while (figures.wall < seconds);
  figures.gameCpu = ProcessCpuSeconds() - cpuStart;
  figures.serverCpu = OtherCpuSeconds(server) - serverStart;
  return figures;
}

void Print(const char* asked, const Figures& f) {
  if (f.frames == 0) return;
  std::printf("%-5s (presenting by %-5s) %6.1f fps   %5.1f %% of intervals over 18 ms   game %6.2f ms   "
              "X server %6.2f ms of processor a frame\n",
              asked, f.kind.c_str(), f.frames / f.wall, 100.0 * f.late / f.frames, 1000.0 * f.gameCpu / f.frames,
              1000.0 * f.serverCpu / f.frames);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5.0;
  const int turns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
  const bool openbox = argc > 3 && std::string(argv[3]) == "openbox";
  pid_t server = -1;
  const std::string number = StartServer(server);
  if (number.empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    Stop(server);
    return 1;
  }
  const std::string display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  pid_t manager = -1;
  if (openbox) {
    manager = Spawn({"openbox", "--sm-disable"}, -1);
    // Only a head start: the game looks for a window manager when it
    // places its window, and a late one makes the first turn full screen
    // by the game's own hand instead.
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  std::printf("the main menu with its rewards glinting, full screen on Xvfb %dx%d%s, %.0f s a turn\n",
              kScreenWidth, kScreenHeight, openbox ? " with openbox" : "", seconds);
  Figures copies, swaps;
  const auto add = [](Figures& sum, const Figures& f) {
    sum.frames += f.frames;
    sum.wall += f.wall;
    sum.late += f.late;
    sum.gameCpu += f.gameCpu;
    sum.serverCpu += f.serverCpu;
    if (!f.kind.empty()) sum.kind = f.kind;
  };
  for (int turn = 0; turn < turns; ++turn) {
    const Figures copy = RunMenu("copy", seconds, server);
    Print("copy", copy);
    add(copies, copy);
    const Figures swap = RunMenu("swap", seconds, server);
    Print("swap", swap);
    add(swaps, swap);
  }
  std::printf("all turns:\n");
  Print("copy", copies);
  Print("swap", swaps);
  Stop(manager);
  Stop(server);
  return 0;
}

/*
 * Puts an OK/Cancel question to the user from a separate process, and takes OK whenever the
 * question cannot be put or the wait for it fails. AskOkCancel chooses the command, StartBox
 * spawns it, and WaitForBox polls it while pumping system events, so that a close request can cut
 * the wait short. ServeBox is the other end: it either turns this process into the box, whose exit
 * status is the answer, or sets the flag that lets AskOkCancel start the program again.
 */
#include "engine/platform/MessageBox.h"

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/platform/Events.h"

extern char** environ;

namespace Orvik::Platform {

namespace {
constexpr const char* kServeArgument = "--report-box";
constexpr int kAnswerOk = 1;
// Also an exit status: a box that ends with 2 means Cancel, and any other ending counts as OK.
constexpr int kAnswerCancel = 2;

// Until ServeBox has run, nothing shows that main handles kServeArgument, so AskOkCancel shows its
// box in this process instead.
std::atomic<bool> gServed{false};

bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

int ShowInProcess(const char* caption, const char* text) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerOk, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerCancel, "Cancel"},
  };
  const SDL_MessageBoxData data = {SDL_MESSAGEBOX_ERROR, nullptr, caption, text, 2, buttons, nullptr};
  int answer = kAnswerOk;
  if (SDL_ShowMessageBox(&data, &answer) != 0) return kAnswerOk;
  return answer == kAnswerCancel ? kAnswerCancel : kAnswerOk;
}

// The box's process and whatever it started (SDL shows its box from a child
// of its own) are one process group, taken away together.
pid_t StartBox(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow from args, which must stay unchanged until the spawn returns.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return -1;
  sigset_t none, ending;
  // A child inherits the caller's signal mask and ignored signals across exec; the empty mask and
  // the default actions let SIGTERM and SIGINT end the box.
  sigemptyset(&none);
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Group 0 makes a new group numbered by the child's own pid, which is what lets WaitForBox kill
  // by -pid.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &ending);
  pid_t pid = -1;
  // posix_spawn returns its error instead of setting errno, and takes argv[0] as a path without
  // searching PATH.
  if (posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  return pid;
}

int WaitForBox(pid_t pid) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // Exit status 2 gives Cancel; a box killed by a signal has not exited in this sense and gives
    // OK.
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == kAnswerCancel ? kAnswerCancel : kAnswerOk;
    if (done < 0 && errno != EINTR) return kAnswerOk;
    // On the window's thread nobody else lets the window system's events in.
    Events::PumpSystem();
    if (Events::CloseRequested()) {
      // The negative pid reaches the whole group, and the blocking wait after it reaps the child
      // so that no zombie stays.
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return kAnswerOk;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
}  // namespace

bool MessageBox::IsHeadless() {
  if (EnvIs("VERDALIA_HEADLESS", "1")) return true;
  if (EnvIs("SDL_VIDEODRIVER", "offscreen") || EnvIs("SDL_VIDEODRIVER", "dummy")) return true;
  // SDL may have picked its driver without the environment variable, so the one in use is asked
  // too.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) return true;
  }
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

int MessageBox::AskOkCancel(const std::string& caption, const std::string& text) {
  // The program is on its way out, saving: nothing more to ask.
  if (Events::CloseRequested()) return kAnswerOk;
  std::vector<std::string> box;
  // Looked up before the headless test, so a named program is run even without a display.
  const char* program = std::getenv("VERDALIA_REPORT_BOX");
  if (program && *program) {
    box = {program, caption, text};
  } else if (IsHeadless()) {
    return kAnswerOk;
  } else if (gServed) {
    box = {"/proc/self/exe", kServeArgument, caption, text};
  } else {
    return ShowInProcess(caption.c_str(), text.c_str());
  }
  const pid_t pid = StartBox(box);
  return pid > 0 ? WaitForBox(pid) : kAnswerOk;
}

void MessageBox::Inform(const std::string& caption, const std::string& text) {
  if (IsHeadless()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

bool MessageBox::ServeBox(int argc, char** argv, int& status) {
  // Four arguments: the program, kServeArgument, the caption and the text.
  if (argc != 4 || std::strcmp(argv[1], kServeArgument) != 0) {
    gServed = true;
    return false;
  }
  // A program that ends without taking its box away (killed) takes it with
  // it: the box and SDL's child showing it are this process group.
  const pid_t parent = getppid();
  // When the parent dies this process gets another one, so a changed getppid tells of it within
  // about 100 ms; kill(0) then ends the group, this process included.
  std::thread([parent] {
    while (getppid() == parent) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(0, SIGKILL);
  }).detach();
  status = ShowInProcess(argv[2], argv[3]);
  return true;
}

}  // namespace Orvik::Platform

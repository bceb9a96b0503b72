#include "tests/support/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/Watchdog.h"
#include "tests/support/XDesktop.h"

namespace TestSupport {

namespace {

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& display, int keepFd) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: quiet, in a process group of its own, so that a signal to
  // the test's group does not reach it twice.
  setpgid(0, 0);
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) close(fd);
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Both programs end on SIGTERM; the wait is for their exit, not for a
// time. One that hangs instead is killed once the watchdog fires.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (process >= 0) {
    Watchdog watchdog("the end of a program on SIGTERM", Watchdog::kStillLooks, pid);
    pollfd fd = {process, POLLIN, 0};
    for (;;) {
      const int ready = poll(&fd, 1, Watchdog::kLookMilliseconds);
      if (ready > 0 || (ready < 0 && errno != EINTR) || (ready == 0 && watchdog.StoodStill())) break;
    }
    if (!fd.revents) kill(pid, SIGKILL);
    close(process);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
}

}  // namespace

XServer::XServer(int width, int height, bool windowManager) {
  StartServer(width, height);
  if (Ok() && windowManager) StartWindowManager();
}

XServer::~XServer() {
  Stop(mManager);
  Stop(mServer);
}

void XServer::StartServer(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    mError = "no pipe for Xvfb";
    return;
  }
  // Xvfb picks a free display and writes its number once it takes
  // connections.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  mServer = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                   "-noreset"},
                  "", fds[1]);
  close(fds[1]);
  // Waits until the server writes its number, or ends and so closes the
  // pipe.
  Watchdog watchdog("Xvfb's display number", Watchdog::kStillLooks, mServer);
  std::string number;
  char c = 0;
  for (;;) {
    pollfd fd = {fds[0], POLLIN, 0};
    const int ready = poll(&fd, 1, Watchdog::kLookMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && !watchdog.StoodStill()) continue;
    if (ready <= 0) {
      mError = watchdog.Report(mServer);
      break;
    }
    const ssize_t got = read(fds[0], &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!mError.empty() || number.empty()) {
    if (mError.empty()) mError = "Xvfb did not start (is the xvfb package installed?)";
    Stop(mServer);
    return;
  }
  mName = ":" + number;
}

void XServer::StartWindowManager() {
  mManager = Spawn({"openbox", "--sm-disable"}, mName, -1);
  // Woken by the root's properties or by openbox's end, whichever first.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, mManager, 0));
  Watchdog watchdog("openbox naming itself on the root", Watchdog::kStillLooks, mManager);
  XDesktop desktop(mName.c_str());
  const bool ready = desktop.Ok() && desktop.WaitForWindowManager(process, watchdog);
  if (process >= 0) close(process);
  if (ready) return;
  int status = 0;
  if (waitpid(mManager, &status, WNOHANG) == mManager) {
    mManager = -1;
    mError = "openbox did not start (is the openbox package installed?)";
  } else {
    mError = watchdog.Report(mManager);
  }
}

}  // namespace TestSupport

#include "tests/support/XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/XDesktop.h"

namespace TestSupport {

namespace {

// Only a guard against a server that never comes up; it answers in well
// under a second.
constexpr auto kMostWait = std::chrono::seconds(60);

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

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  // A server that does not stop when asked is stopped.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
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
  std::string number;
  char c = 0;
  const auto deadline = std::chrono::steady_clock::now() + kMostWait;
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  while (std::chrono::steady_clock::now() < deadline) {
    const ssize_t got = read(fds[0], &c, 1);
    if (got == 1) {
      if (c == '\n') break;
      number += c;
      continue;
    }
    if (got == 0) break;  // the server ended
    if (errno != EAGAIN) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  close(fds[0]);
  if (number.empty()) {
    mError = "Xvfb did not start (is the xvfb package installed?)";
    Stop(mServer);
    return;
  }
  mName = ":" + number;
}

void XServer::StartWindowManager() {
  mManager = Spawn({"openbox", "--sm-disable"}, mName, -1);
  XDesktop desktop(mName.c_str());
  const auto deadline = std::chrono::steady_clock::now() + kMostWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (desktop.Ok() && desktop.HasWindowManager()) return;
    int status = 0;
    if (waitpid(mManager, &status, WNOHANG) == mManager) {
      mManager = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  mError = "openbox did not start (is the openbox package installed?)";
}

}  // namespace TestSupport

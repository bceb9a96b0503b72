#include "tests/support/CommandRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "tests/support/CrashStacks.h"
#include "tests/support/LifeSign.h"

namespace TestSupport {

CommandRun RunCommand(const std::string& command, const std::string& waitingFor, int stillLooks) {
  CommandRun run;
  // The command's environment, made before the fork: the sign of life it
  // may give and the stacks it prints on a crash.
  LifeSign sign;
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  if (sign.Ok()) variables.push_back(sign.Environment());
  variables.push_back(std::string(CrashStacks::kVariable) + "=1");
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return run;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (child == 0) {
    // A group of its own, so that a hung command goes with everything it
    // started.
    setpgid(0, 0);
    dup2(fds[1], STDOUT_FILENO);
    if (sign.Ok()) fcntl(sign.Descriptor(), F_SETFD, 0);
    execle("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr), environment.data());
    _exit(127);
  }
  setpgid(child, child);
  close(fds[1]);
  Watchdog watchdog(waitingFor.empty() ? "the end of \"" + command + "\"" : waitingFor, stillLooks, child, &sign);
  // Woken by output, by the end of the output, and by the command's end
  // (it may leave a program behind that holds the pipe open); it looks
  // on schedule however much the command prints.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  bool open = true;
  int raw = 0;
  bool ended = false;
  while (!ended) {
    const int timer = watchdog.LookTimer();
    pollfd fd[3] = {{open ? fds[0] : -1, POLLIN, 0}, {process, POLLIN, 0}, {timer, POLLIN, 0}};
    const int ready = poll(fd, 3, timer >= 0 ? -1 : Watchdog::kLookMilliseconds);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && fd[0].revents) {
      char buffer[4096];
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got > 0) {
        run.output.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        open = false;
      }
    }
    // Without a pidfd the end of the output stands for the command's.
    if (ready > 0 && (fd[1].revents || (process < 0 && !open)))
      ended = waitpid(child, &raw, process < 0 ? 0 : WNOHANG) == child;
    const bool due = timer >= 0 ? watchdog.LookDue() : ready == 0;
    if (!ended && due && watchdog.StoodStill()) break;
  }
  // What is still buffered in the pipe belongs to the output.
  if (ended) {
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(got));
  }
  if (!ended) {
    run.hung = true;
    run.output += "\n" + watchdog.Report(child);
    kill(-child, SIGKILL);
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
  } else {
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  }
  if (process >= 0) close(process);
  close(fds[0]);
  return run;
}

}  // namespace TestSupport

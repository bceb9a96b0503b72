#include "tests/support/GameProcess.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/CommandRun.h"
#include "tests/support/Watchdog.h"

namespace TestSupport {

namespace {

// In the child, before the game starts: root loses what lets it ignore
// modes, for good (the bounding set), so that the game it becomes has none
// of it.
void DropModeOverrides() {
  if (geteuid() != 0) return;
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return;
  const unsigned mask = ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  data[0].effective &= mask;
  data[0].permitted &= mask;
  data[0].inheritable &= mask;
  syscall(SYS_capset, &header, data);
}

// The test program's environment with the options' over it.
std::vector<std::string> EnvironmentOf(const GameProcess::Options& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const auto& pair : options.environment) replaced |= text.rfind(pair.first + "=", 0) == 0;
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [name, value] : options.environment) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace

GameProcess::GameProcess(const Options& options) {
  // Made before the fork: the child of a program with threads may only
  // make calls that take no locks.
  const std::vector<std::string> entries = EnvironmentOf(options);
  std::vector<char*> environment;
  for (const std::string& entry : entries) environment.push_back(const_cast<char*>(entry.c_str()));
  environment.push_back(nullptr);
  const char* binary = VERDALIA_BINARY;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (child == 0) {
    setpgid(0, 0);
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    // As a shell starts a program: the test program may ignore signals
    // (SIGXFSZ, for its own writes) that the game must meet as it is.
    for (const int signal : {SIGXFSZ, SIGPIPE}) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (options.modesBind) DropModeOverrides();
    // A crash leaves a core beside it (where the system keeps cores in the
    // folder a process runs in), for its threads' stacks.
    rlimit core{};
    if (getrlimit(RLIMIT_CORE, &core) == 0) {
      core.rlim_cur = core.rlim_max;
      setrlimit(RLIMIT_CORE, &core);
    }
    if (options.fileSizeLimit) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = *options.fileSizeLimit;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (chdir(options.folder.c_str()) != 0) _exit(126);
    char* const arguments[] = {const_cast<char*>(binary), nullptr};
    execve(binary, arguments, environment.data());
    _exit(127);
  }
  setpgid(child, child);
  close(fds[1]);
  mPid = child;
  mOut = fds[0];
  mFolder = options.folder;
}

GameProcess::~GameProcess() {
  if (mPid > 0) Kill();
  if (mOut >= 0) close(mOut);
}

void GameProcess::Kill() {
  kill(-mPid, SIGKILL);
  while (waitpid(mPid, nullptr, 0) < 0 && errno == EINTR) {
  }
  mPid = -1;
}

GameProcess::Read GameProcess::ReadMore(Watchdog& watchdog) {
  for (;;) {
    if (mOut < 0 || mHung) return Read::kEnded;
    pollfd fd = {mOut, POLLIN, 0};
    const int ready = poll(&fd, 1, Watchdog::kLookMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (!watchdog.StoodStill()) return Read::kNothing;
      mHung = true;
      mOutput += "\n" + watchdog.Report(mPid);
      return Read::kEnded;
    }
    char buffer[4096];
    const ssize_t got = ready < 0 ? -1 : read(mOut, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(mOut);
      mOut = -1;
      return Read::kEnded;
    }
    mOutput.append(buffer, static_cast<std::size_t>(got));
    return Read::kSome;
  }
}

bool GameProcess::WaitFor(const std::string& text, int looks) {
  if (mPid <= 0 || mHung) return false;
  Watchdog watchdog("the game to print \"" + text + "\"");
  std::size_t from = 0;
  for (int look = 0;;) {
    if (mOutput.find(text, from) != std::string::npos) return true;
    from = mOutput.size() > text.size() ? mOutput.size() - text.size() : 0;
    const Read read = ReadMore(watchdog);
    if (read == Read::kEnded) return mOutput.find(text, from) != std::string::npos;
    if (read == Read::kNothing && looks > 0 && ++look >= looks) return false;
  }
}

GameProcess::End GameProcess::Finish() {
  End end;
  if (mPid <= 0) return end;
  Watchdog watchdog("the game's end");
  while (ReadMore(watchdog) != Read::kEnded) {
  }
  // Its output ended with it, unless something it started holds the pipe:
  // the end of the process is waited on, under the same watchdog.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, mPid, 0));
  int raw = 0;
  bool reaped = false;
  while (!mHung && !reaped) {
    pollfd fd = {process, POLLIN, 0};
    if (process >= 0 && poll(&fd, 1, Watchdog::kLookMilliseconds) == 0) {
      if (watchdog.StoodStill()) {
        mHung = true;
        mOutput += "\n" + watchdog.Report(mPid);
      }
      continue;
    }
    const pid_t done = waitpid(mPid, &raw, process >= 0 ? WNOHANG : 0);
    reaped = done == mPid;
    if (done < 0 && errno != EINTR) break;
  }
  if (process >= 0) close(process);
  end.hung = mHung;
  if (mHung) {
    Kill();
    return end;
  }
  if (!reaped) return end;
  const pid_t pid = mPid;
  mPid = -1;
  end.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  end.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  if (end.signal != 0 && end.signal != SIGKILL) mOutput += "\n" + StacksFromCore(pid, WCOREDUMP(raw));
  return end;
}

std::string GameProcess::StacksFromCore(pid_t pid, bool dumped) const {
  std::error_code error;
  for (const std::string& name : {std::string("core"), "core." + std::to_string(pid)}) {
    const std::filesystem::path core = mFolder / name;
    if (!std::filesystem::is_regular_file(core, error)) continue;
    const CommandRun run = RunCommand("exec gdb -batch -nx -ex 'thread apply all bt' '" + std::string(VERDALIA_BINARY) +
                                      "' '" + core.string() + "' 2>&1");
    // Cores are large; the folder is the test's.
    std::filesystem::remove(core, error);
    return "--- the game's threads at its end, from its core:\n" + run.output;
  }
  std::string pattern;
  if (FILE* file = std::fopen("/proc/sys/kernel/core_pattern", "r")) {
    char line[256] = {};
    if (std::fgets(line, sizeof line, file)) pattern = line;
    std::fclose(file);
  }
  return std::string("--- no core of the game to show its threads") + (dumped ? " (the system keeps it: " : " (") +
         "core_pattern " + pattern + ")\n";
}

}  // namespace TestSupport

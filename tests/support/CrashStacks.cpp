#include "tests/support/CrashStacks.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/platform/CrashHandler.h"

namespace TestSupport {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// gdb reads a large program's symbols in seconds; one that cannot attach
// must not become the hang.
constexpr unsigned kMostSeconds = 120;

struct sigaction gBefore[NSIG];
// gdb's full path, found before any fault; empty when there is none.
char gGdb[512];
std::atomic<bool> gPrinted{false};

// Signal-safe text.
void Put(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t done = write(STDERR_FILENO, text, left);
    if (done <= 0) return;
    text += done;
    left -= static_cast<std::size_t>(done);
  }
}

void Digits(uint64_t value, char (&text)[24]) {
  char reversed[24];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value && n < 23);
  int k = 0;
  while (n > 0) text[k++] = reversed[--n];
  text[k] = 0;
}

void FindGdb() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/gdb";
    if (candidate.size() < sizeof gGdb && access(candidate.c_str(), X_OK) == 0) {
      std::strcpy(gGdb, candidate.c_str());
      return;
    }
  }
}

void OnFault(int signal, siginfo_t*, void*) {
  CrashStacks::Print(signal);
  // Then what was there before (the default: the end by the signal; or a
  // sanitizer's report).
  sigaction(signal, &gBefore[signal], nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
}

}  // namespace

void CrashStacks::InstallIfAsked() {
  const char* asked = std::getenv(kVariable);
  if (asked && *asked && std::strcmp(asked, "0") != 0) Install();
}

void CrashStacks::Install() {
  // Once: a second time would keep this handler as the one before it.
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  FindGdb();
  // Where the system lets only ancestors attach, gdb is this process's
  // child.
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  // A stack overflow's handler needs a stack of its own.
  Orvik::Platform::CrashHandler::AddThreadStack();
  Orvik::Platform::CrashHandler::SetAfterRecord(&CrashStacks::Print);
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (const int signal : kSignals) sigaction(signal, &action, &gBefore[signal]);
}

void CrashStacks::Print(int signal) {
  // Once: faults in two threads, or the game's handler and this one.
  if (gPrinted.exchange(true)) return;
  char number[24];
  char pid[24];
  Digits(static_cast<uint64_t>(signal), number);
  Digits(static_cast<uint64_t>(getpid()), pid);
  Put("--- signal ");
  Put(number);
  Put(": the stacks of every thread of process ");
  Put(pid);
  if (!gGdb[0]) {
    Put(": none, gdb is not installed\n");
    return;
  }
  Put(", by gdb:\n");
  char batch[] = "-batch", nx[] = "-nx", attach[] = "-p", ex[] = "-ex", all[] = "thread apply all bt";
  char* const argv[] = {gGdb, batch, nx, attach, pid, ex, all, nullptr};
  // A fork without the library's handlers around it: the fault may have
  // come while a lock they take was held.
  const long child = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
  if (child == 0) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Survives the exec, and ends a gdb that never finishes.
    alarm(kMostSeconds);
    execve(gGdb, argv, environ);
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(static_cast<pid_t>(child), &status, 0) < 0 && errno == EINTR) {
    }
  }
  Put("--- the end of the stacks\n");
}

}  // namespace TestSupport

/*
 * Lets one process per name hold an flock, and lets another process reach it with SIGUSR1. Acquire
 * takes the lock, then writes the process id and installs the handler; SignalOwner reads that id
 * back from the file. The handler only sets a flag, which TakeRaiseRequest clears when polled.
 */
#include "engine/platform/SingleInstance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace Orvik::Platform {

namespace {
int gLockFd = -1;
volatile sig_atomic_t gRaiseRequested = 0;

void OnRaiseSignal(int) { gRaiseRequested = 1; }
}  // namespace

std::string SingleInstance::LockPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/" + name + ".lock";
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = (tmp && *tmp) ? tmp : "/tmp";
  // The temporary folder may be shared between users, so the user id keeps their locks apart.
  return folder + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}

bool SingleInstance::Acquire(const std::string& name) {
  // Opening the file again would make a second lock holder, which the first would shut out even
  // within this process.
  if (gLockFd >= 0) return true;
  const std::string path = LockPath(name);
  // Close-on-exec matters: a child that inherited the descriptor would keep the lock after this
  // process ended.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Without a lock file there is no way to tell: run rather than refuse.
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  gLockFd = fd;
  const std::string pid = std::to_string(getpid()) + "\n";
  // Emptied only once the lock is held, so a copy that loses never wipes the holder's id.
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
  }
  struct sigaction action = {};
  action.sa_handler = OnRaiseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
  return true;
}

void SingleInstance::Release() {
  if (gLockFd < 0) return;
  flock(gLockFd, LOCK_UN);
  close(gLockFd);
  gLockFd = -1;
}

bool SingleInstance::SignalOwner(const std::string& name) {
  const std::string path = LockPath(name);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[32] = {};
  // The last byte stays zero to end the string for strtol.
  const ssize_t got = read(fd, text, sizeof(text) - 1);
  close(fd);
  if (got <= 0) return false;
  const long pid = std::strtol(text, nullptr, 10);
  // kill takes 0 and negative numbers as process groups, so these must not get through.
  if (pid <= 0 || pid == getpid()) return false;
  return kill(static_cast<pid_t>(pid), SIGUSR1) == 0;
}

bool SingleInstance::TakeRaiseRequest() {
  if (!gRaiseRequested) return false;
  gRaiseRequested = 0;
  return true;
}

}  // namespace Orvik::Platform

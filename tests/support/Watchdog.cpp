#include "tests/support/Watchdog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "tests/support/LifeSign.h"

namespace TestSupport {

namespace {

// A file of /proc, read whole with plain calls: a process that ends
// between the open and the read (ESRCH) or before the open is gone, and its
// file reads as empty; nothing here throws.
std::string ReadWhole(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      text.clear();
      break;
    }
  }
  close(fd);
  return text;
}

std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  pclose(pipe);
  return text;
}

// The fields of /proc/<pid>/stat after the name (which may hold blanks and
// parentheses), from the state on: [1] is the parent, [2] the group.
std::vector<long long> StatFields(pid_t pid) {
  const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  std::vector<long long> fields;
  if (close == std::string::npos) return fields;
  std::istringstream in(stat.substr(close + 1));
  std::string state;
  in >> state;
  fields.push_back(0);
  long long value = 0;
  while (fields.size() < 3 && in >> value) fields.push_back(value);
  return fields;
}

pid_t GroupOf(pid_t pid) {
  const std::vector<long long> fields = StatFields(pid);
  return fields.size() > 2 ? static_cast<pid_t>(fields[2]) : -1;
}

// The process and every other process of the group it leads.
std::vector<pid_t> Family(pid_t process) {
  std::vector<pid_t> pids{process};
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
      if (pid > 0 && pid != process && GroupOf(pid) == process) pids.push_back(pid);
    }
    closedir(proc);
  }
  std::sort(pids.begin() + 1, pids.end());
  return pids;
}

// Where each thread waits, as the kernel has it: enough to tell a lock
// from a read when gdb cannot attach.
std::string ThreadsFromProc(pid_t pid) {
  std::string text;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      const std::string task = tasks + "/" + entry->d_name;
      std::string name = ReadWhole(task + "/comm");
      if (!name.empty() && name.back() == '\n') name.pop_back();
      text += "  thread " + std::string(entry->d_name) + " (" + name + ") waits in " + ReadWhole(task + "/wchan") + "\n";
    }
    closedir(dir);
  }
  return text;
}

}  // namespace

Watchdog::Watchdog(std::string waitingFor, int stillLooks, pid_t watched, const LifeSign* sign)
    : mWaitingFor(std::move(waitingFor)),
      mStillLooks(std::max(stillLooks, 1)),
      mWatched(watched),
      mSign(sign),
      mMotion(Motion()),
      mTimer(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (mTimer < 0) return;
  itimerspec every{};
  every.it_interval.tv_sec = kLookMilliseconds / 1000;
  every.it_interval.tv_nsec = (kLookMilliseconds % 1000) * 1000000L;
  every.it_value = every.it_interval;
  if (timerfd_settime(mTimer, 0, &every, nullptr) != 0) {
    close(mTimer);
    mTimer = -1;
  }
}

Watchdog::~Watchdog() {
  if (mTimer >= 0) close(mTimer);
}

bool Watchdog::StoodStill() {
  LifeSign::Give();
  if (mSign) mSign->Looked();
  const uint64_t motion = Motion();
  mStill = motion == mMotion ? mStill + 1 : 0;
  mMotion = motion;
  return mStill >= mStillLooks;
}

bool Watchdog::LookDue() {
  // Several periods missed on a busy machine still make one look: the
  // count of looks, not of seconds, bounds a hang.
  uint64_t expirations = 0;
  return mTimer >= 0 && read(mTimer, &expirations, sizeof expirations) == sizeof expirations && expirations > 0;
}

uint64_t Watchdog::Motion() const {
  // Once the program gives its own sign, nothing else counts: its threads
  // that still read and write while its loop stands still would hide the
  // hang.
  if (mSign && mSign->Count() > 0) return mSign->Count();
  // Each process's parent, to find those below the watched one.
  std::map<pid_t, pid_t> parents;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
      if (pid <= 0) continue;
      const std::vector<long long> fields = StatFields(pid);
      if (fields.size() > 1) parents[pid] = static_cast<pid_t>(fields[1]);
    }
    closedir(proc);
  }
  const pid_t top = mWatched > 0 ? mWatched : getpid();
  uint64_t motion = 0;
  for (const auto& [pid, parent] : parents) {
    pid_t up = pid == mWatched ? top : parent;
    // Bounded: a parent recycled into a loop ends the walk.
    for (std::size_t steps = 0; up > 1 && up != top && steps < parents.size(); ++steps) {
      const auto it = parents.find(up);
      up = it == parents.end() ? 0 : it->second;
    }
    if (up != top) continue;
    // Its pid, so that a process that starts or ends counts too, and the
    // bytes it read and wrote through any call (a file, the X connection,
    // a pipe). Not processor time: a thread that still runs (the sound's)
    // would hide a hung one, and a program that spins without reading or
    // writing is a hang too.
    motion += static_cast<uint64_t>(pid);
    std::istringstream io(ReadWhole("/proc/" + std::to_string(pid) + "/io"));
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
      if (key == "rchar:" || key == "wchar:") motion += value;
  }
  return motion;
}

std::string Watchdog::Report(pid_t process) const {
  return "watchdog: " + mWaitingFor + " did not happen: what it waits on stood still for " +
         std::to_string(mStillLooks) + (mStillLooks == 1 ? " look" : " looks") +
         " in a row (a hang, not a slow run); the stacks of what it waited on:\n" + Stacks(process);
}

std::string Watchdog::Stacks(pid_t process) {
  std::string text;
  for (const pid_t pid : Family(process)) {
    std::string command = ReadWhole("/proc/" + std::to_string(pid) + "/cmdline");
    std::replace(command.begin(), command.end(), '\0', ' ');
    text += "--- process " + std::to_string(pid) + ": " + command + "\n";
    // Bounded too: a gdb that cannot attach must not become the hang.
    const std::string stacks = Output("timeout -s KILL 120 gdb -batch -nx -p " + std::to_string(pid) +
                                      " -ex 'thread apply all bt' 2>&1");
    text += stacks.find("Thread ") != std::string::npos ? stacks : stacks + ThreadsFromProc(pid);
  }
  return text;
}

}  // namespace TestSupport

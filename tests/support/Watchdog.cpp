#include "tests/support/Watchdog.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace TestSupport {

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// The process group field of /proc/<pid>/stat (after the name, which may
// hold blanks and parentheses).
pid_t GroupOf(pid_t pid) {
  const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  long parent = 0, group = 0;
  fields >> state >> parent >> group;
  return fields ? static_cast<pid_t>(group) : -1;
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

Watchdog::Watchdog(std::string waitingFor, int seconds)
    : mWaitingFor(std::move(waitingFor)),
      mSeconds(seconds),
      mEnd(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {}

int Watchdog::MillisecondsLeft() const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(mEnd - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<long long>(left.count(), 0));
}

std::string Watchdog::Report(pid_t process) const {
  return "watchdog: " + mWaitingFor + " did not happen within " + std::to_string(mSeconds) +
         " s (a hang, not a slow run); the stacks of what it waited on:\n" + Stacks(process);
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

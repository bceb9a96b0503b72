#include "engine/log/ReportAssertion.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"

namespace Orvik {

namespace {
std::mutex gHandlerMutex;
AssertionHandler gHandler;
AssertionPrompt gPrompt = nullptr;
DebugBreakHook gBreakHook = nullptr;
CancelHook gCancelHook = nullptr;
std::atomic<bool> gCancelled{false};

// How often each report (its text and place) came this run. A check that
// fails every frame is shown once; its repeats only count. Bounded so that
// texts built from damaged data cannot grow it without end: past the bound a
// new text is shown only from a place that showed none yet, and the places
// are the program's own check sites.
constexpr std::size_t kRememberedReports = 1024;
constexpr std::size_t kRememberedPlaces = 4096;
std::mutex gSeenMutex;
std::unordered_map<std::string, uint64_t> gSeen;
std::unordered_map<std::string, uint64_t> gPlaces;

// 1 for a report to show, else its count so far.
uint64_t CountReport(std::string_view module, const char* file, std::string_view description, int line) {
  std::string place;
  place.reserve(module.size() + 48);
  place.append(module).append(1, '\0').append(file ? file : "").append(1, '\0').append(std::to_string(line));
  std::string key = place;
  key.append(1, '\0').append(description);
  std::lock_guard lock(gSeenMutex);
  if (const auto it = gSeen.find(key); it != gSeen.end()) return ++it->second;
  if (gSeen.size() < kRememberedReports) {
    gSeen.emplace(std::move(key), 1);
    ++gPlaces[std::move(place)];
    return 1;
  }
  if (const auto it = gPlaces.find(place); it != gPlaces.end()) return ++it->second;
  if (gPlaces.size() < kRememberedPlaces) gPlaces.emplace(std::move(place), 1);
  return 1;
}

void ForgetReports() {
  std::lock_guard lock(gSeenMutex);
  gSeen.clear();
  gPlaces.clear();
}
}  // namespace

std::string FormatAssertion(std::string_view module, const char* file,
                            std::string_view description, int line) {
  std::string text = "DLL Name:\n  ";
  text += module;
  text += "\n\nDeSrciption:\n  ";
  text += description;
  text += "\n\nFile:\n  ";
  text += file ? file : "";
  text += "\n\nLine:\n  " + std::to_string(line);
  return text;
}

void SetAssertionHandler(AssertionHandler handler) {
  {
    std::lock_guard lock(gHandlerMutex);
    gHandler = std::move(handler);
  }
  // Whoever answers now has been shown nothing yet, nor cancelled.
  gCancelled = false;
  ForgetReports();
}

void SetAssertionPrompt(AssertionPrompt prompt, DebugBreakHook breakHook, CancelHook cancelHook) {
  {
    std::lock_guard lock(gHandlerMutex);
    gPrompt = prompt;
    gBreakHook = breakHook;
    gCancelHook = cancelHook;
  }
  gCancelled = false;
  ForgetReports();
}

bool AssertionCancelled() { return gCancelled; }

namespace {
// The report; shown is false for a repeat, which nobody is asked about.
int Report(std::string_view module, const char* file, std::string_view description, int line, bool& shown) {
  const uint64_t times = CountReport(module, file, description, line);
  shown = times == 1;
  if (!shown) {
    // The log hears of a repeat at 2, 4, 8, ... times: a count that keeps
    // growing without a line a frame.
    if ((times & (times - 1)) == 0) {
      LogManager::LogAlways("Assertion failed again, %llu times now: %.*s (%s, line %d)",
                            static_cast<unsigned long long>(times), static_cast<int>(description.size()),
                            description.data(), file ? file : "", line);
    }
    return kAssertOk;
  }
  const std::string text = FormatAssertion(module, file, description, line);

  if (FILE* out = std::fopen("Assert.txt", "w")) {
    std::fputs(text.c_str(), out);
    std::fputs("\n", out);
    std::fclose(out);
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (FileSysManager* files = FileSysManager::Instance(); files && !ec) {
      files->NoteWritten((here / "Assert.txt").string());
    }
  }
  LogManager::LogAlways("Assertion failed: %.*s (%s, line %d)", static_cast<int>(description.size()),
                        description.data(), file ? file : "", line);

  // Cancelled already: the program is on its way out, saving.
  if (gCancelled) return kAssertCancel;

  AssertionHandler handler;
  AssertionPrompt prompt;
  CancelHook cancelHook;
  {
    std::lock_guard lock(gHandlerMutex);
    handler = gHandler;
    prompt = gPrompt;
    cancelHook = gCancelHook;
  }
  int answer = kAssertOk;
  if (handler) {
    answer = handler(text);
  } else if (prompt) {
    answer = prompt("ERROR NOTIFICATION...", text);
  }
  if (answer != kAssertCancel) return kAssertOk;
  // The session is not thrown away: the game ends as a quit ends it, its
  // players' files saved, and only then exits with -1.
  gCancelled = true;
  LogManager::LogAlways("Assertion cancelled: the program ends");
  if (cancelHook && cancelHook()) return kAssertCancel;
  std::fflush(nullptr);
  std::_Exit(-1);
}
}  // namespace

int ReportAssertion(std::string_view module, const char* file,
                    std::string_view description, int line) {
  bool shown = false;
  return Report(module, file, description, line, shown);
}

bool Verify(bool condition, std::string_view module, const char* file,
            std::string_view description, int line) {
  if (condition) return true;
  bool shown = false;
  // A repeat does not stop in the debugger again either.
  if (Report(module, file, description, line, shown) == kAssertOk && shown) BreakIfDebugged();
  return false;
}

void BreakIfDebugged() {
  DebugBreakHook hook;
  {
    std::lock_guard lock(gHandlerMutex);
    hook = gBreakHook;
  }
  if (hook) hook();
}

}  // namespace Orvik

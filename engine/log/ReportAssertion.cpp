#include "engine/log/ReportAssertion.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"

namespace Orvik {

namespace {
std::mutex gHandlerMutex;
AssertionHandler gHandler;
AssertionPrompt gPrompt = nullptr;
DebugBreakHook gBreakHook = nullptr;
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
  std::lock_guard lock(gHandlerMutex);
  gHandler = std::move(handler);
}

void SetAssertionPrompt(AssertionPrompt prompt, DebugBreakHook breakHook) {
  std::lock_guard lock(gHandlerMutex);
  gPrompt = prompt;
  gBreakHook = breakHook;
}

int ReportAssertion(std::string_view module, const char* file,
                    std::string_view description, int line) {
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

  AssertionHandler handler;
  AssertionPrompt prompt;
  {
    std::lock_guard lock(gHandlerMutex);
    handler = gHandler;
    prompt = gPrompt;
  }
  int answer = kAssertOk;
  if (handler) {
    answer = handler(text);
  } else if (prompt) {
    answer = prompt("ERROR NOTIFICATION...", text);
  }
  if (answer == kAssertCancel) {
    std::fflush(nullptr);
    std::_Exit(-1);
  }
  return kAssertOk;
}

bool Verify(bool condition, std::string_view module, const char* file,
            std::string_view description, int line) {
  if (!condition && ReportAssertion(module, file, description, line) == kAssertOk) {
    BreakIfDebugged();
  }
  return condition;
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

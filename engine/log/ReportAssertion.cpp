#include "engine/log/ReportAssertion.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/Debugger.h"
#include "engine/platform/MessageBox.h"

namespace Orvik {

namespace {
std::mutex gHandlerMutex;
AssertionHandler gHandler;
}  // namespace

std::string FormatAssertion(const std::string& module, const char* file,
                            const std::string& description, int line) {
  std::string text = "DLL Name:\n  " + module;
  text += "\n\nDeSrciption:\n  " + description;
  text += "\n\nFile:\n  ";
  text += file ? file : "";
  text += "\n\nLine:\n  " + std::to_string(line);
  return text;
}

void SetAssertionHandler(AssertionHandler handler) {
  std::lock_guard lock(gHandlerMutex);
  gHandler = std::move(handler);
}

int ReportAssertion(const std::string& module, const char* file,
                    const std::string& description, int line) {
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
  LogManager::LogAlways("Assertion failed: %s (%s, line %d)", description.c_str(),
                        file ? file : "", line);

  AssertionHandler handler;
  {
    std::lock_guard lock(gHandlerMutex);
    handler = gHandler;
  }
  const int answer = handler ? handler(text)
                             : Platform::MessageBox::AskOkCancel("ERROR NOTIFICATION...", text);
  if (answer == kAssertCancel) {
    std::fflush(nullptr);
    std::_Exit(-1);
  }
  return kAssertOk;
}

bool Verify(bool condition, const char* module, const char* file,
            const std::string& description, int line) {
  if (!condition && ReportAssertion(module, file, description, line) == kAssertOk) {
    BreakIfDebugged();
  }
  return condition;
}

void BreakIfDebugged() {
  Platform::Debugger::BreakIfAttached();
}

}  // namespace Orvik

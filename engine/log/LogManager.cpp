#include "engine/log/LogManager.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

namespace Orvik {

namespace {
// One shared buffer, as every log call formats into the same place; the
// mutex keeps the main and loader threads from writing it together.
std::mutex gBufferMutex;
char gBuffer[LogManager::kMessageBufferSize];

// The line last written and how often it has come again since. One run of
// lines for the log manager and the stderr echo before and after it.
struct RepeatedLine {
  std::string text;
  uint64_t repeats = 0;
};
RepeatedLine gRepeated;

std::string RepeatsLine(const RepeatedLine& line) {
  return "message repeated " + std::to_string(line.repeats) + (line.repeats == 1 ? " time: [" : " times: [") +
         line.text + "]";
}

// True when the text only repeats the last line (it is then counted); the
// count of a run that ends goes out first through write.
template <class Write>
bool Collapse(const std::string& text, Write&& write) {
  if (text == gRepeated.text && !text.empty()) {
    ++gRepeated.repeats;
    return true;
  }
  if (gRepeated.repeats > 0) write(RepeatsLine(gRepeated));
  gRepeated.text = text;
  gRepeated.repeats = 0;
  return false;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d: ", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}
}  // namespace

void WatchWindow::SetValue(const std::string& key, const std::string& value) {
  mValues[key] = value;
}

std::string WatchWindow::GetText() const {
  std::string text;
  for (const auto& [key, value] : mValues) text += key + " = " + value + "\n";
  return text;
}

LogManager::LogManager() = default;

LogManager::~LogManager() {
  {
    std::lock_guard lock(gBufferMutex);
    if (gRepeated.repeats > 0) WriteSinks(RepeatsLine(gRepeated));
    gRepeated = RepeatedLine{};
  }
  delete mDebugWindow;
  delete mWatchWindow;
  mStreams.clear();
}

std::string LogManager::FormatV(const char* format, va_list args) {
  std::lock_guard lock(gBufferMutex);
  std::vsnprintf(gBuffer, sizeof gBuffer, format, args);
  return gBuffer;
}

void LogManager::Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  Write(text);
}

void LogManager::Write(const std::string& text) {
  std::lock_guard lock(gBufferMutex);
  // A line that reaches nobody is no line of the run.
  if (!mDebugWindow && !mStreams.count("log.log") && !EchoToStderr()) return;
  if (Collapse(text, [this](const std::string& line) { WriteSinks(line); })) return;
  WriteSinks(text);
}

void LogManager::WriteSinks(const std::string& text) {
  auto stream = mStreams.find("log.log");
  if (mDebugWindow) {
    mDebugWindow->mText += text + "\n";
    ++mDebugWindow->mLines;
  }
  if (stream != mStreams.end() && stream->second) WriteLogLine(*stream->second, text);
  if (EchoToStderr()) WriteStderr(text);
}

void LogManager::LogAlways(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[kMessageBufferSize];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (LogManager* log = Instance()) {
    // A line nobody reads costs no string.
    if (log->mDebugWindow || !log->mStreams.empty() || EchoToStderr()) log->Write(text);
  } else if (EchoToStderr()) {
    std::lock_guard lock(gBufferMutex);
    if (!Collapse(text, &WriteStderr)) WriteStderr(text);
  }
}

bool LogManager::IsRead() {
  if (EchoToStderr()) return true;
  LogManager* log = Instance();
  if (!log) return false;
  std::lock_guard lock(gBufferMutex);
  return log->mDebugWindow || log->mStreams.count("log.log") != 0;
}

bool LogManager::OpenStream(const std::string& name, const std::string& path) {
  auto stream = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*stream) return false;
  std::lock_guard lock(gBufferMutex);
  mStreams[name] = std::move(stream);
  return true;
}

void LogManager::OpenDebugWindow() {
  if (!mDebugWindow) mDebugWindow = new DebugWindow;
}

void LogManager::OpenWatchWindow() {
  if (!mWatchWindow) mWatchWindow = new WatchWindow;
}

bool LogManager::EchoToStderr() {
  const char* value = std::getenv("VERDALIA_LOG");
  return value && std::strcmp(value, "1") == 0;
}

void LogManager::WriteStderr(const std::string& text) {
  std::string line = TimeStamp() + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void WriteLogLine(std::ostream& stream, const std::string& text) {
  stream << TimeStamp() << text << '\n';
  stream.flush();
}

}  // namespace Orvik

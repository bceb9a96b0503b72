#include "engine/log/LogManager.h"

#include <cstdarg>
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
    WriteStderr(text);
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

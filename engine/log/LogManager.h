#pragma once
// The sink of diagnostic messages. Lines go to the "log.log" stream and the
// debug window when a developer opens them; with VERDALIA_LOG=1 they also go
// to stderr, so that a user can see them. A line that comes again in a row
// is written once; its repeats become one line with their count, written
// when another line comes or the log closes (as system loggers do).
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "engine/util/Singleton.h"

namespace Orvik {

class WatchWindow {
 public:
  void SetValue(const std::string& key, const std::string& value);
  const std::map<std::string, std::string>& GetValues() const { return mValues; }
  // The lines of its list, "key = value" in key order.
  std::string GetText() const;

 private:
  std::map<std::string, std::string> mValues;
};

class LogManager : public Singleton<LogManager> {
 public:
  static constexpr std::size_t kMessageBufferSize = 4096;

  struct DebugWindow {
    int mLines = 0;
    std::string mText;
  };

  LogManager();
  ~LogManager();

  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Write(const std::string& text);

  // Formats and writes through the log manager when it exists, otherwise
  // only to stderr when VERDALIA_LOG=1. Safe before and after every manager.
  static void LogAlways(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // Whether a line logged now would reach anyone (stderr, "log.log" or the
  // debug window), so costly report values can be skipped when not.
  static bool IsRead();

  // Developer hooks: a named stream ("log.log" is the one Write uses) and the
  // two windows. Nothing in the program calls them.
  bool OpenStream(const std::string& name, const std::string& path);
  void OpenDebugWindow();
  void OpenWatchWindow();

  DebugWindow* mDebugWindow = nullptr;
  WatchWindow* mWatchWindow = nullptr;
  std::map<std::string, std::unique_ptr<std::ofstream>> mStreams;

 private:
  static bool EchoToStderr();
  static void WriteStderr(const std::string& text);
  // To every sink open now; the caller holds the buffer's lock.
  void WriteSinks(const std::string& text);
  std::string FormatV(const char* format, va_list args);
};

// "HH:MM:SS: text" and a line end, then flush.
void WriteLogLine(std::ostream& stream, const std::string& text);

inline LogManager* _GetLogManager() {
  return Singleton<LogManager>::Get("Orvik.dll", "Source\\Log\\LogManager", 16, "LogManager");
}

}  // namespace Orvik

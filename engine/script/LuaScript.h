#pragma once
// One Lua state that runs data files. Data files are data: the state offers
// only the base library (without dofile, loadfile, load and require), string
// (without dump), table and math; precompiled chunks are refused; a run may
// allocate at most kMemoryLimit bytes and execute about kInstructionBudget
// virtual-machine instructions within kTimeLimit of wall-clock time, so a
// runaway file ends with a logged error instead of a hang. Once a limit is
// hit every further instruction raises again, so pcall cannot swallow it.
// Work done inside the libraries' C functions never reaches the instruction
// hook, so those that could run long are bounded by size: string.rep and
// table.concat build at most kMaxBuiltString bytes, and the pattern
// functions take only literal patterns of up to kMaxPatternLength bytes (or
// plain finds) on strings of up to kMaxPatternSubject bytes. See LuaObject.h
// for how to read what a file leaves.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/script/LuaObject.h"

struct lua_State;
struct lua_Debug;

namespace Orvik {

class LuaScript {
 public:
  static constexpr std::size_t kMemoryLimit = 64u * 1024u * 1024u;
  static constexpr int64_t kInstructionBudget = 50'000'000;
  static constexpr std::chrono::milliseconds kTimeLimit{3000};
  static constexpr std::size_t kMaxBuiltString = 4u * 1024u * 1024u;
  static constexpr std::size_t kMaxPatternLength = 32;
  static constexpr std::size_t kMaxPatternSubject = 1024u * 1024u;

  LuaScript();
  ~LuaScript();
  LuaScript(const LuaScript&) = delete;
  LuaScript& operator=(const LuaScript&) = delete;

  // Reads the file (its name lower-cased) through the file system and runs
  // it. Returns true when it failed: missing (an assertion report when
  // reportIfMissing, a log line otherwise), refused, or a compile or run
  // error (logged with Lua's message). The globals set before an error stay.
  bool DoFile(const std::string& name, bool reportIfMissing = true);
  // Runs text held in memory under the same rules; chunkName names it in
  // messages. True when it failed.
  bool DoString(const std::string& text, const std::string& chunkName = "string");

  // Pushes the global of that name (raw) and returns it; nil when missing.
  LuaObject GetGlobal(const char* name);
  LuaObject GetGlobal(const std::string& name) { return GetGlobal(name.c_str()); }

  lua_State* GetState() const { return mState; }
  // Lua's message of the last failed run, empty after a good one.
  const std::string& GetLastError() const { return mLastError; }
  // The last DoFile's file was reported as it was read (missing, when told
  // to report that, or empty): its reader has nothing to add.
  bool FileReported() const { return mFileReported; }

  // Limits of the runs that follow; tests lower them.
  void SetMemoryLimit(std::size_t bytes) { mMemoryLimit = bytes; }
  void SetInstructionBudget(int64_t count) { mInstructionBudget = count; }
  void SetTimeLimit(std::chrono::milliseconds limit) { mTimeLimit = limit; }
  std::size_t GetMemoryUsed() const { return mMemoryUsed; }

 private:
  static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
  static void CountHook(lua_State* state, lua_Debug* info);
  void OpenLibraries();
  bool Run(const char* text, std::size_t length, const std::string& chunkName);

  lua_State* mState = nullptr;
  bool mOwnsState = false;
  bool mLimitMemory = false;
  std::size_t mMemoryUsed = 0;
  std::size_t mMemoryLimit = kMemoryLimit;
  int64_t mInstructionsRun = 0;
  int64_t mInstructionBudget = kInstructionBudget;
  std::chrono::milliseconds mTimeLimit = kTimeLimit;
  std::chrono::steady_clock::time_point mDeadline;
  // Why the current run was stopped; null while it may go on.
  const char* mStopReason = nullptr;
  std::string mLastError;
  bool mFileReported = false;
};

}  // namespace Orvik

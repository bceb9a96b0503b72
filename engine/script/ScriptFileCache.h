#pragma once
// Data files read again and again while something loads: a sprite file
// holds the tables of many sprites, and each sprite used to run the whole
// file in a state of its own. While a loading phase is open on a thread,
// each file that runs without error runs once there, and its state answers
// every later read on that thread; the states go when the phase closes.
// Outside a phase, and for a file that fails, every read runs the file
// afresh, as before. Readers only read what the file leaves.
#include <cstdint>
#include <functional>
#include <string>

namespace Orvik {

class LuaScript;

class ScriptFileCache {
 public:
  // Opens a loading phase on the calling thread (phases nest) and closes it
  // when it goes.
  class Phase {
   public:
    Phase();
    ~Phase();
    Phase(const Phase&) = delete;
    Phase& operator=(const Phase&) = delete;
  };

  // Hands `read` a state that has run the file, as LuaScript::DoFile runs
  // it (a missing file reported when reportIfMissing); the stack top is put
  // back afterwards.
  static void Read(const std::string& file, bool reportIfMissing, const std::function<void(LuaScript&)>& read);

  // Runs of that file (in any case) in this process, on every thread.
  static uint64_t GetRuns(const std::string& file);
};

}  // namespace Orvik

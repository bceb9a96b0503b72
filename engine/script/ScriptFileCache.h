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
#include <memory>
#include <string>
#include <typeinfo>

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

  // What a reader makes of a file (a table parsed into its own records),
  // made once a phase: while a phase is open on this thread, the value that
  // `make` made from the file's state for this name is handed out again,
  // shared; outside a phase, and for a file that fails, it is made afresh
  // on every call. The value must not change once made.
  template <class T>
  static std::shared_ptr<const T> Made(const std::string& file, const std::string& name, bool reportIfMissing,
                                       const std::function<std::shared_ptr<const T>(LuaScript&)>& make) {
    return std::static_pointer_cast<const T>(
        MadeAny(file, name + '\0' + typeid(T).name(), reportIfMissing,
                [&make](LuaScript& script) -> std::shared_ptr<const void> { return make(script); }));
  }

  // Runs of that file (in any case) in this process, on every thread.
  static uint64_t GetRuns(const std::string& file);

 private:
  using Maker = std::function<std::shared_ptr<const void>(LuaScript&)>;
  static std::shared_ptr<const void> MadeAny(const std::string& file, const std::string& key, bool reportIfMissing,
                                             const Maker& make);
  // Read, telling whether the file's state was kept for the phase.
  static bool ReadKept(const std::string& file, bool reportIfMissing, const std::function<void(LuaScript&)>& read);
};

}  // namespace Orvik

#pragma once
// Data files read again and again while something loads: a sprite file
// holds the tables of many sprites, and each sprite used to run the whole
// file in a state of its own. While a loading phase is open on a thread,
// each file runs once there, and its state answers every later read on
// that thread; the states go when the phase closes. A file that stops with
// an error is kept as it stopped (its error logged once, as it ran): a
// damaged file that runs into its limits would cost every read its whole
// budget. Outside a phase, for a missing file, and past kMaxKeptBytes of
// states kept on the thread, every read runs the file afresh, as before.
// Readers only read what the file leaves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace Orvik {

class LuaScript;

class ScriptFileCache {
 public:
  // What the kept states of a thread may hold together: far more than a
  // level's data, far less than files that each fill LuaScript's limit.
  static constexpr std::size_t kMaxKeptBytes = 256u * 1024u * 1024u;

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
  // `make` made from the file's kept state for this name is handed out
  // again, shared; where the state is not kept, it is made afresh on every
  // call. The value must not change once made.
  template <class T>
  static std::shared_ptr<const T> Made(const std::string& file, const std::string& name, bool reportIfMissing,
                                       const std::function<std::shared_ptr<const T>(LuaScript&)>& make) {
    return std::static_pointer_cast<const T>(
        MadeAny(file, name + '\0' + typeid(T).name(), reportIfMissing,
                [&make](LuaScript& script) -> std::shared_ptr<const void> { return make(script); }));
  }

  // Drops what the open phase keeps of the file on this thread: a file
  // written anew while a phase is open runs again at its next read.
  static void Forget(const std::string& file);
  // Drops every value made in the open phase on this thread, the states
  // staying: for a phase that outlives what the values point into.
  static void ForgetMade();

  // The bound on this thread's kept states (kMaxKeptBytes); tests lower it.
  static void SetMaxKeptBytes(std::size_t bytes);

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

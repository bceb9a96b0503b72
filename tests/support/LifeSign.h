#pragma once
// A sign of life that only the program a test waits on can give: a count
// it raises as it gets on (each picture its game presents, each look of its
// own waits), kept in a small block of memory the waiting test shares with
// it. A game whose main loop stands still gives none, however busy its
// other threads are (a render thread presenting, a log writing, music
// streaming).
//
// The waiting side makes one, hands Environment() to the program's
// environment and reads Count(); the program's side (every test program,
// at its start) claims the block the environment names, and raises it.
#include <atomic>
#include <cstdint>
#include <string>

namespace TestSupport {

class LifeSign {
 public:
  // The environment variable that names the block (its descriptor).
  static constexpr const char* kVariable = "VERDALIA_LIFE_SIGN";

  LifeSign();
  ~LifeSign();
  LifeSign(const LifeSign&) = delete;
  LifeSign& operator=(const LifeSign&) = delete;

  bool Ok() const { return mCount != nullptr; }
  // "VERDALIA_LIFE_SIGN=<descriptor>", for the program's environment; the
  // descriptor stays open across exec.
  std::string Environment() const;
  // That descriptor; a forked child clears its close-on-exec flag.
  int Descriptor() const { return mFd; }
  // 0 until the program claimed the block; from then on it only grows.
  uint64_t Count() const { return mCount ? mCount[0].load(std::memory_order_relaxed) : 0; }
  // The waiting side's looks, which the program may read (LooksSeen): a
  // program that must be slow without being still paces itself by them.
  void Looked() const {
    if (mCount) mCount[1].fetch_add(1, std::memory_order_relaxed);
  }

  // The program's side: takes the block the environment names, if any,
  // and hooks the game's presents to it. Once, at the program's start.
  static void Claim();
  // One more step (thread- and signal-safe; nothing without a block).
  static void Give();
  // Whether this program claimed a block (it runs for a test that waits on
  // it).
  static bool Claimed();
  // How many times the waiting side has looked so far (0 without a block).
  static uint64_t LooksSeen();

 private:
  int mFd = -1;
  std::atomic<uint64_t>* mCount = nullptr;
};

}  // namespace TestSupport

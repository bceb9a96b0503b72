#pragma once
// The hand-shake between the main thread and a loader thread. The main
// thread releases the GL context and only pumps window messages until the
// loader clears gLoading; the loader takes the context, draws its progress
// screen, gives the context back and clears the flag last. The thread is
// always joined.
#include <functional>
#include <thread>

class LoaderThread {
 public:
  // Runs work on a new thread and returns once it has cleared gLoading.
  void Run(std::function<void()> work);
  // Joins a loader that still runs (the window was destroyed meanwhile).
  // True when there was one.
  bool Finish();
  bool IsRunning() const { return mThread.joinable(); }
  // True on the main thread while some Run waits for its loader: whatever
  // a message handled then would delete may be in use by the waiting caller.
  static bool IsWaiting() { return sWaiting > 0; }

  // On the loader: waits until no other loader uses the render device,
  // takes it and the GL context.
  static void AcquireDevice();
  // On the loader: gives the GL context back and clears gLoaderBusy.
  static void ReleaseDevice();

 private:
  std::thread mThread;
  static inline int sWaiting = 0;
};

// Removes and dispatches every pending window message; returns false.
bool PumpMessages();

#pragma once
// The thread that owns the window's GL context while the game runs: the
// main thread records a frame and hands it over, and the thread sends it to
// GL and swaps while the main thread goes on with the next one. Work is done
// in the order it is given. Stopped, it holds no context and everything runs
// on the calling thread, as a loader that takes the context needs.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Orvik::Platform {

class RenderThread {
 public:
  // take makes the context current on the calling thread; release lets go.
  RenderThread(std::function<bool()> take, std::function<void()> release);
  ~RenderThread();
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  // Moves the context from the calling thread to the render thread. False
  // (and the context back on the caller) when the thread cannot take it.
  bool Start();
  // Finishes what was given, lets go of the context on the thread and ends
  // it. The context is current nowhere afterwards.
  void Stop();
  bool IsRunning() const;

  // Runs the work on the render thread, after everything given before, and
  // returns when it is done. Runs it in place when the thread is stopped or
  // when called from the thread itself.
  void Call(const std::function<void()>& work);
  // Gives work to the thread without waiting; in place when stopped.
  void Post(std::function<void()> work);
  // Returns once everything given so far is done.
  void Wait();

 private:
  void Loop();

  std::function<bool()> mTake;
  std::function<void()> mRelease;
  mutable std::mutex mMutex;
  std::condition_variable mWake;  // work arrived, or stop
  std::condition_variable mIdle;  // the queue ran dry
  std::deque<std::function<void()>> mQueue;
  bool mBusy = false;  // a piece of work is running
  bool mRunning = false;
  bool mStopping = false;
  std::thread mThread;
  std::thread::id mId;
};

}  // namespace Orvik::Platform

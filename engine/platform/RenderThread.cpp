/*
 * Runs queued work in order on one thread that holds the GL context, with one mutex guarding the
 * queue and the state flags. Start hands the context over and waits for the thread's answer; Call,
 * Post and Wait then go through the queue until Stop lets Loop drain it. mWake tells the thread of
 * work or a stop, and mIdle tells callers of progress.
 */
#include "engine/platform/RenderThread.h"

#include <utility>

#include "engine/platform/CrashHandler.h"

namespace Orvik::Platform {

RenderThread::RenderThread(std::function<bool()> take, std::function<void()> release)
    : mTake(std::move(take)), mRelease(std::move(release)) {}

RenderThread::~RenderThread() { Stop(); }

bool RenderThread::Start() {
  if (IsRunning()) return true;
  // A GL context can be current on only one thread, so the caller lets go before the new thread
  // takes it.
  mRelease();
  bool taken = false;
  bool answered = false;
  std::unique_lock lock(mMutex);
  mStopping = false;
  mThread = std::thread([this, &taken, &answered] {
    // A fault while drawing is recorded like one on the main thread.
    CrashHandler::AddThreadStack();
    const bool ok = mTake();
    {
      std::lock_guard guard(mMutex);
      taken = ok;
      answered = true;
      mRunning = ok;
      mId = std::this_thread::get_id();
    }
    mIdle.notify_all();
    if (ok) Loop();
  });
  // The thread writes to taken and answered on this stack, so Start may not return before the
  // answer is in.
  mIdle.wait(lock, [&answered] { return answered; });
  lock.unlock();
  if (!taken) {
    mThread.join();
    // The thread is over by now, so the caller can take the context back.
    mTake();
  }
  return taken;
}

void RenderThread::Stop() {
  {
    std::lock_guard guard(mMutex);
    if (!mRunning) return;
    mStopping = true;
  }
  mWake.notify_all();
  mThread.join();
}

bool RenderThread::IsRunning() const {
  std::lock_guard guard(mMutex);
  return mRunning;
}

void RenderThread::Loop() {
  std::unique_lock lock(mMutex);
  for (;;) {
    mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
    // The queue is looked at before the stop, so work given earlier still runs.
    if (mQueue.empty()) {
      // Stopping, and nothing left to do: from here work runs in place.
      mRunning = false;
      mId = {};
      break;
    }
    std::function<void()> work = std::move(mQueue.front());
    mQueue.pop_front();
    // Set under the same lock as the pop, or Wait could see an empty queue while this work has yet
    // to run.
    mBusy = true;
    // Work runs unlocked because it may itself use Call or Post, which lock the mutex.
    lock.unlock();
    work();
    lock.lock();
    mBusy = false;
    if (mQueue.empty()) mIdle.notify_all();
  }
  lock.unlock();
  mRelease();
}

void RenderThread::Call(const std::function<void()>& work) {
  std::unique_lock lock(mMutex);
  if (!mRunning || std::this_thread::get_id() == mId) {
    lock.unlock();
    work();
    return;
  }
  bool done = false;
  mQueue.emplace_back([&work, &done, this] {
    work();
    std::lock_guard guard(mMutex);
    done = true;
  });
  mWake.notify_all();
  // The queue is empty once this work is done: nothing else gives work while
  // the caller waits, so waiting for idle waits for it.
  mIdle.wait(lock, [this, &done] { return done && mQueue.empty() && !mBusy; });
}

void RenderThread::Post(std::function<void()> work) {
  std::unique_lock lock(mMutex);
  if (!mRunning || std::this_thread::get_id() == mId) {
    lock.unlock();
    work();
    return;
  }
  mQueue.push_back(std::move(work));
  lock.unlock();
  mWake.notify_all();
}

void RenderThread::Wait() {
  std::unique_lock lock(mMutex);
  // On the render thread itself mBusy is set by the running work, so waiting here would never end.
  if (!mRunning || std::this_thread::get_id() == mId) return;
  mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
}

}  // namespace Orvik::Platform

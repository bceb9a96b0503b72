#include "game/util/LoaderThread.h"

#include <chrono>

#include "engine/app/Application.h"
#include "engine/platform/CrashHandler.h"
#include "engine/platform/HugePageHeap.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/sound/SoundManager.h"
#include "game/util/GameFlags.h"

namespace {
// A polling wait gives the processor away between looks.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
}  // namespace

bool PumpMessages() {
  if (Orvik::Application* app = Orvik::Application::mInstance) app->PumpMessages();
  return false;
}

void LoaderThread::Run(std::function<void()> work) {
  Orvik::Application* app = Orvik::Application::mInstance;
  if (app) app->ReleaseGraphics();
  struct Waiting {
    Waiting() { ++sWaiting; }
    ~Waiting() { --sWaiting; }
  } waiting;
  gLoading = 1;
  // Who waits for a load to start wakes as who waits for it to end does.
  gLoading.notify_all();
  mThread = std::thread([work = std::move(work)] {
    // A fault on the loader is recorded like one on the main thread.
    Orvik::Platform::CrashHandler::AddThreadStack();
    if (Orvik::SoundManager* sound = Orvik::SoundManager::Instance()) sound->RaiseStreamThreadPriority();
    {
      // The data files the work reads many times run once.
      Orvik::ScriptFileCache::Phase phase;
      work();
    }
    gLoading = 0;
    gLoading.notify_all();
  });
  // Messages waiting from before are taken here too, however short the
  // load: a close the player asked for comes before what the load leads to.
  do {
    PumpMessages();
    if (gLoading) Pause();
  } while (gLoading);
  if (mThread.joinable()) mThread.join();
  // What loading needed and no longer does goes back to the system.
  Orvik::Platform::HugePageHeap::GiveBack();
  if (app && app->TakeGraphics()) app->ResumeRenderThread();
}

bool LoaderThread::Finish() {
  if (!mThread.joinable()) return false;
  if (mThread.get_id() == std::this_thread::get_id()) return false;
  mThread.join();
  return true;
}

void LoaderThread::AcquireDevice() {
  bool expected = false;
  while (!Orvik::gLoaderBusy.compare_exchange_weak(expected, true)) {
    expected = false;
    Pause();
  }
  if (Orvik::Application* app = Orvik::Application::mInstance) app->TakeGraphics();
}

void LoaderThread::ReleaseDevice() {
  if (Orvik::Application* app = Orvik::Application::mInstance) app->ReleaseGraphics();
  Orvik::gLoaderBusy = false;
}

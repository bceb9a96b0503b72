#include "engine/app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/file/FileSysManager.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiManager.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/particle/ParticleManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Debugger.h"
#include "engine/platform/Events.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/HugePageHeap.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Window.h"
#include "engine/platform/XWindowSystem.h"
#include "engine/render/CursorManager.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PngImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonManager.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/sound/SoundManager.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\App\\Application";

template <class T>
void Release(std::unique_ptr<T>& owned) {
  owned.reset();
}

// The timer hands the main thread its processor mask back before it goes.
void Release(std::unique_ptr<TimerManager>& timer) {
  if (timer) timer->RestoreAffinity();
  timer.reset();
}
}  // namespace

Application* Application::mInstance = nullptr;
int Application::sFpsFrames = 0;
float Application::sFpsLastReport = 0.0f;

Application::Application() {
  mInstance = this;
  Platform::Events::Clear();
  SetAssertionPrompt(&Platform::MessageBox::AskOkCancel, &Platform::Debugger::BreakIfAttached,
                     &Platform::Events::RequestClose);
  Platform::XWindowSystem::SetEnding(&Application::CloseWithoutServer);
  mLocaleManager = std::make_unique<LocaleManager>();
  mLogManager = std::make_unique<LogManager>();
  mFileSysManager = std::make_unique<FileSysManager>();
}

Application::~Application() {
  DeleteManagers();
  if (mInstance == this) {
    mInstance = nullptr;
    Platform::XWindowSystem::SetEnding(nullptr);
  }
}

void Application::DeleteManagers() {
  // The teardown order. Whatever draws goes before the render system, and
  // the GL context goes with the window after everything drawn through it;
  // the sound thread ends with the sound manager; the log and the strings
  // stay to the end for whatever the others report on their way out.
  // Skeletons and particle effects give their sprites back, so both go
  // before the sprite manager.
  auto teardown = std::tie(mInputManager, mFileSysManager, mSkeletonManager, mGuiManager, mFontManager,
                           mParticleManager, mSpriteManager, mCursorManager, mRenderSystem, mWindow, mSoundManager,
                           mTimerManager, mLogManager, mLocaleManager);
  std::apply([](auto&... owned) { (Release(owned), ...); }, teardown);
}

int Application::Run(const std::string& title, bool windowed) {
  int exitCode = 0;
  if (!Start(title, windowed, exitCode)) return ExitStatus(exitCode);

  Message msg;
  for (;;) {
    if (mQuitPending) {
      mRunning = false;
      break;
    }
    if (Platform::Events::Peek(msg)) {
      StaticWndProc(mWindow.get(), msg.message, msg.wparam, msg.lparam);
    } else {
      msg = Message{};
      if (!Frame()) break;
    }
    if (msg.message == WM_QUIT) {
      mRunning = false;
      break;
    }
  }
  // A report's Cancel ended it: saved as on a quit, but not a clean end.
  return ExitStatus(AssertionCancelled() ? -1 : 0);
}

bool Application::Start(const std::string& title, bool windowed, int& exitCode) {
  // Before the driver and the first pictures take their large blocks.
  Platform::HugePageHeap::Prepare();
  mTimerManager = std::make_unique<TimerManager>();
  mTitle = title;
  mWindowed = windowed;
  mWidth = 1024;
  mHeight = 768;
  exitCode = 1;
  if (!CreateMainWindow()) return false;

  mInputManager = std::make_unique<InputManager>();
  mSpriteManager = std::make_unique<SpriteManager>();
  mSoundManager = std::make_unique<SoundManager>(mWindow.get(), false);
  mGuiManager = std::make_unique<GuiManager>();
  mFontManager = std::make_unique<FontManager>();
  mParticleManager = std::make_unique<ParticleManager>();
  mCursorManager = std::make_unique<CursorManager>();
  mSkeletonManager = std::make_unique<SkeletonManager>();

  exitCode = 0;
  if (!Init()) return false;
  mTimerManager->Reset();
  return true;
}

void Application::ApplyIcon() {
  if (mIcon.empty() || !mWindow) return;
  std::vector<uint8_t> bytes;
  if (!ImageFile::Read(mIcon, bytes)) {
    LogManager::LogAlways("File not found: %s", mIcon.c_str());
    return;
  }
  const std::unique_ptr<PngImage> image = DecodePng(bytes.data(), bytes.size());
  if (image) mWindow->SetIcon(image->mWidth, image->mHeight, image->mPixels.get());
}

void Application::PumpMessages() {
  Message msg;
  while (!mQuitPending && Platform::Events::Peek(msg)) {
    if (msg.message == WM_QUIT) {
      mQuitPending = true;
      break;
    }
    StaticWndProc(mWindow.get(), msg.message, msg.wparam, msg.lparam);
  }
}

bool Application::TakeGraphics() { return mWindow && mWindow->MakeCurrent(); }

void Application::ResumeRenderThread() {
  if (mWindow) mWindow->StartRenderThread();
}

void Application::ReleaseGraphics() {
  if (mRenderSystem) mRenderSystem->Flush();
  if (mWindow) mWindow->ReleaseCurrent();
}

bool Application::CreateMainWindow() {
  mWindow = Platform::Window::Create(mTitle, static_cast<int>(mWidth), static_cast<int>(mHeight));
  if (!mWindow) {
    Verify(false, kModule, kSource, "Unable to create the window: " + Platform::Window::LastError(), 0);
    return false;
  }
  PlaceWindow();
  Platform::SystemInfo::LogSystemInfo();
  LogManager::LogAlways("Creating OpenGL device");
  mRenderSystem = std::make_unique<RenderSystem>(std::make_unique<Platform::GlGraphicsDevice>(mWindow.get()),
                                                 mWindow.get(), mWidth, mHeight, mWindowed);
  if (!mRenderSystem->IsUsable()) return false;
  ApplyIcon();
  mWindow->Show();
  // Frames go to GL on their own thread once the first one is out (moving
  // the context would delay it); where the thread cannot take the context
  // they are sent from this one, as before.
  mRenderThreadPending = true;
  return true;
}

void Application::PlaceWindow() {
  if (!mWindow) return;
  if (mWindowed) {
    int areaX = 0, areaY = 0, workW = 0, workH = 0;
    if (!Platform::Window::GetWorkArea(areaX, areaY, workW, workH)) {
      workW = static_cast<int>(mWidth);
      workH = static_cast<int>(mHeight);
    }
    int frame = 0, caption = 0;
    mWindow->GetFrameSize(frame, caption);
    uint32_t w = mWidth, h = mHeight;
    const auto W = static_cast<uint32_t>(workW), H = static_cast<uint32_t>(workH);
    if (w + 2u * frame > W || h + caption + frame > H) {
      const uint32_t oldH = h;
      h = H - caption + frame;
      w = static_cast<uint32_t>(static_cast<float>(w) / static_cast<float>(oldH) * static_cast<float>(h));
    }
    const int outerW = static_cast<int>(w) + 2 * frame;
    const int outerH = static_cast<int>(h) + caption + frame;
    const int x = workW / 2 - outerW / 2;
    const int y = workH / 2 - outerH / 2;
    mWindow->PlaceWindowed(x + frame, y + caption, static_cast<int>(w), static_cast<int>(h));
  } else {
    mWindow->PlaceFullscreen();
  }
  SendMessage(WM_ACTIVATEAPP, 1, 0);
}

void Application::ResetDevice(bool windowed) {
  if (gLoaderBusy) return;
  if (!mRenderSystem) {
    Verify(false, kModule, kSource, "mRenderSystem==NULL (Application::ResetDevice)", 236);
    return;
  }
  if (windowed == mWindowed) return;
  mWindowed = windowed;
  PlaceWindow();
  mRenderSystem->Reset(windowed);
  Platform::Clock::SleepMs(100);
}

bool Application::Frame() {
  const bool haveInput = Verify(mInputManager != nullptr, kModule, kSource, "mInputManager==NULL", 440);
  const bool haveGui = Verify(mGuiManager != nullptr, kModule, kSource, "mGuiManager==NULL", 441);
  const bool haveTimer = Verify(mTimerManager != nullptr, kModule, kSource, "mTimerManager==NULL", 442);
  if (!haveInput || !haveGui || !haveTimer) return false;

  // A second copy of the program asked this one to come to the front.
  if (Platform::SingleInstance::TakeRaiseRequest() && mWindow) mWindow->Raise();
  mTimerManager->Update();
  UpdateFps(mTimerManager->mElapsed);

  // Taken before the input: a button seen up now was up after this frame
  // was seen.
  mInputManager->mShownBeforeRead = mRenderSystem ? mRenderSystem->GetShownFrame() : 0;
  if (mActive) {
    if (mLogManager && mLogManager->mWatchWindow) mLogManager->mWatchWindow->SetValue("fdf", "true");
    mInputManager->Update();
  } else {
    if (mLogManager && mLogManager->mWatchWindow) mLogManager->mWatchWindow->SetValue("fdf", "false");
    mInputManager->ClearAll();
  }

  mGuiManager->ProcessInput();
  if (!Update()) return false;
  mGuiManager->Update();
  if (!mGuiManager->mMessages.empty()) mGuiManager->mMessages.pop_front();

  if (mRenderSystem) {
    mRenderSystem->BeginFrame();
    Render();
    mRenderSystem->Present();
    if (mRenderThreadPending) {
      mRenderThreadPending = false;
      if (mWindow && !mWindow->StartRenderThread())
        LogManager::LogAlways("No render thread: frames are drawn on the main thread");
      AfterFirstFrame();
    }
  } else {
    Render();
  }
  _GetCursorManager();

  mRunning = true;
  return true;
}

void Application::AfterFirstFrame() {
  if (mSoundManager) mSoundManager->LoadEngineList();
}

void Application::UpdateFps(float elapsed) {
  ++sFpsFrames;
  const float span = elapsed - sFpsLastReport;
  if (span > 1.0f) {
    mFps = static_cast<int>(static_cast<float>(sFpsFrames) / span);
    sFpsLastReport = elapsed;
    sFpsFrames = 0;
    mFpsText = "Fps: " + std::to_string(mFps);
  }
}

intptr_t Application::StaticWndProc(Platform::Window* window, uint32_t message, uintptr_t wparam,
                                    intptr_t lparam) {
  if (!mInstance) return 0;
  return mInstance->WndProc(window, message, wparam, lparam);
}

intptr_t Application::SendMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return StaticWndProc(mWindow.get(), message, wparam, lparam);
}

intptr_t Application::WndProc(Platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case WM_DESTROY:
      OnDestroy();
      Platform::Events::PostQuit(0);
      break;
    case WM_ACTIVATE:
      if (mActive) PlaceWindow();
      break;
    case WM_KILLFOCUS:
      mActive = false;
      break;
    case WM_ACTIVATEAPP:
      if (wparam == 1) {
        if (!mActive) {
          mActive = true;
          if (mSoundManager) mSoundManager->RestoreVolumes();
        }
      } else if (wparam == 0) {
        if (mActive) {
          mActive = false;
          if (mSoundManager) mSoundManager->MuteAll();
          if (!mWindowed) SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
      }
      break;
    case WM_SETCURSOR: {
      // Over the client area the game draws its own cursor unless the
      // arrow is both wanted and allowed.
      CursorManager* cursor = CursorManager::Instance();
      const bool arrow = cursor ? cursor->UpdateSystemCursor(mActive, (lparam & 0xFFFF) == HTCLIENT) : true;
      Platform::Window::ShowSystemCursor(arrow);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

intptr_t Application::DefWindowProc(Platform::Window*, uint32_t message, uintptr_t wparam, intptr_t) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      break;
    case WM_SYSCOMMAND:
      if (wparam == SC_MINIMIZE && mWindow) mWindow->Minimise();
      break;
    default:
      break;
  }
  return 0;
}

void Application::DestroyWindow() {
  if (mWindowDestroyed) return;
  mWindowDestroyed = true;
  // The SDL window itself stays until the render system that draws into its
  // context is gone; the player sees it close now.
  if (mWindow) mWindow->Hide();
  SendMessage(WM_DESTROY, 0, 0);
  if (Platform::XWindowSystem::ConnectionLost()) EndWithoutServer();
}

void Application::EndWithoutServer() {
  // The render thread presents on the lost connection and reads what the
  // frames recorded: it finishes and stops first.
  if (mWindow) mWindow->ReleaseCurrent();
  LogManager::LogAlways("The X server is gone: the game ends with what it keeps saved");
  const int status = ExitStatus(AssertionCancelled() ? -1 : 0);
  std::fflush(nullptr);
  std::_Exit(status);
}

void Application::CloseWithoutServer() {
  Application* app = mInstance;
  if (app) {
    // As a close does: a loader it asks to stop ends before what it fills
    // goes.
    app->SendMessage(WM_CLOSE, 0, 0);
    app->DestroyWindow();
  }
  // Here only when the window was closed before: its saves are made.
  const int status = AssertionCancelled() ? -1 : 0;
  const int ending = app ? app->ExitStatus(status) : status;
  std::fflush(nullptr);
  std::_Exit(ending);
}

}  // namespace Orvik

#pragma once
// The engine's spine: owns the window and every engine manager, runs the
// message loop and one frame whenever no message is pending. The game plugs
// in by deriving and overriding the hooks.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Message.h"

namespace Orvik {

namespace Platform { class Window; }
class TimerManager;
class LogManager;
class FileSysManager;
class SpriteManager;
class RenderSystem;
class SoundManager;
class InputManager;
class GuiManager;
class FontManager;
class CursorManager;
class ParticleManager;
class SkeletonManager;
class LocaleManager;

// Set while a loader thread draws through the render device; mode switches
// are dropped meanwhile.
inline std::atomic<bool> gLoaderBusy{false};

class Application {
 public:
  Application();
  virtual ~Application();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  virtual void Configure() {}
  virtual bool Init() { return true; }
  virtual void OnDestroy() {}
  virtual void Render() {}
  virtual bool Update() { return true; }
  // Once the first frame is presented: work its picture did not need (the
  // engine's sound list) is done here, not before it.
  virtual void AfterFirstFrame();
  virtual intptr_t WndProc(Platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
  // The status the program ends with, given the engine's own (0, or -1 when
  // a report's Cancel ended it): the game may say what became of its files.
  // Asked on every way out, the ends without the X server among them, once
  // the window's close has saved what it keeps.
  virtual int ExitStatus(int status) { return status; }

  // Starts the engine and runs the loop to its end. 0, 1 when the window or
  // its graphics could not be made, -1 when a report's Cancel ended it; as
  // ExitStatus makes it.
  int Run(const std::string& title, bool windowed);
  // Run's first half: the timer, the window and the managers, Init and the
  // timer's reset. False when the loop must not run; exitCode is then Run's
  // result. A driver that steps frames itself starts with this.
  bool Start(const std::string& title, bool windowed, int& exitCode);
  void ResetDevice(bool windowed);

  bool Frame();
  // Dispatches every pending message (a loader's starter does nothing else
  // while it waits). A quit message met here ends the loop afterwards.
  void PumpMessages();
  // The GL context changes threads while a loader draws: the starter
  // releases it, the loader takes it, and back.
  bool TakeGraphics();
  void ReleaseGraphics();
  // On the main thread once it holds the context again: hands it back to
  // the render thread that ReleaseGraphics stopped.
  void ResumeRenderThread();
  void UpdateFps(float elapsed);
  bool CreateMainWindow();
  void PlaceWindow();
  static intptr_t StaticWndProc(Platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

  // The default handling of a message (DefWindowProc).
  intptr_t DefWindowProc(Platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
  // SendMessage to the application's window: handled at once.
  intptr_t SendMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);

  std::string mTitle = "Window";
  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
  uint32_t mStyle = 0x10CA0000;
  std::unique_ptr<Platform::Window> mWindow;
  // The image file of the window's icon (PNG); none when empty.
  std::string mIcon;
  void ApplyIcon();

  // The engine's managers. The constructor and Run make them in their
  // order; DeleteManagers tears them down from one list.
  std::unique_ptr<TimerManager> mTimerManager;
  std::unique_ptr<LogManager> mLogManager;
  std::unique_ptr<FileSysManager> mFileSysManager;
  std::unique_ptr<SpriteManager> mSpriteManager;
  std::unique_ptr<RenderSystem> mRenderSystem;
  std::unique_ptr<SoundManager> mSoundManager;
  std::unique_ptr<InputManager> mInputManager;
  std::unique_ptr<GuiManager> mGuiManager;
  std::unique_ptr<FontManager> mFontManager;
  std::unique_ptr<ParticleManager> mParticleManager;
  std::unique_ptr<CursorManager> mCursorManager;
  std::unique_ptr<SkeletonManager> mSkeletonManager;
  std::unique_ptr<LocaleManager> mLocaleManager;

  bool mWindowed = true;
  bool mRunning = false;
  // The render thread starts after the first presented frame.
  bool mRenderThreadPending = false;
  int mFps = 0;
  std::string mFpsText;
  bool mActive = false;
  // Set once the window is destroyed (WM_DESTROY has been handled).
  bool mWindowDestroyed = false;
  // A quit message was dispatched by PumpMessages.
  bool mQuitPending = false;

  static Application* mInstance;
  // The frame-rate report's process-wide counters.
  static int sFpsFrames;
  static float sFpsLastReport;

 private:
  void DestroyWindow();
  void DeleteManagers();
  // Without the X server the close ends here, once the game has saved what
  // it keeps: the window, its GL context and SDL cannot be let go without
  // it, and nothing is freed, so no thread left meets freed state.
  [[noreturn]] void EndWithoutServer();
  // A lost connection that cannot return to the game closes it in place.
  [[noreturn]] static void CloseWithoutServer();
};

}  // namespace Orvik

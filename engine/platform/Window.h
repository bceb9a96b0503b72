#pragma once
// Stands in for the Win32 window of class "Verdalia" and the Direct3D
// device's swap chain: one SDL window with an OpenGL 3.3 core context.
// The context is current on the creating thread; StartRenderThread moves it
// to a render thread that then swaps and paces. A loader thread takes it
// with MakeCurrent after the main thread has called ReleaseCurrent (which
// stops the render thread).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/FrameDamage.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/RenderThread.h"
#include "engine/platform/StandInBackBuffers.h"
#include "engine/platform/SurfacePresenter.h"

struct SDL_Window;

namespace Orvik::Platform {

class Window {
 public:
  // Creates the window (hidden until Show) centred on the display, with a
  // client area of width x height and a current GL context; swaps are paced
  // to the display's refresh (see FramePacer).
  // Returns null and sets `LastError` when the window or context fails.
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height);
  static const std::string& LastError();

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Show();
  void Hide();
  void SetTitle(const std::string& title);
  // The window's icon from RGBA bytes, rows from the top.
  void SetIcon(int width, int height, const uint8_t* rgba);
  // Restores a minimised window and brings it to the front.
  void Raise();

  // Windowed: a client area of width x height at (x, y) of the desktop.
  void PlaceWindowed(int x, int y, int width, int height);
  // Full screen: a borderless window over the whole desktop.
  void PlaceFullscreen();
  void Minimise();

  // The client area's size as the window system has it, which after a
  // switch to full screen need not be the desktop's (no window manager made
  // it so, or one left room for a panel).
  void GetClientSize(int& width, int& height) const;
  // Where that size comes from: the window system (the X server on X), or
  // a stand-in a test installs for one that leaves a full-screen window
  // smaller than the desktop. Null puts the window system back.
  using SizeSource = bool (*)(int& width, int& height);
  static void SetSizeSource(SizeSource source);
  // The drawable size in pixels (differs from the client size on HiDPI).
  void GetDrawableSize(int& width, int& height) const;
  // The display's size and the usable work area (without panels).
  static bool GetDisplaySize(int& width, int& height);
  static bool GetWorkArea(int& x, int& y, int& width, int& height);
  // The window frame: border width and caption height, 0 when unknown.
  void GetFrameSize(int& frame, int& caption) const;

  // Presents the back buffer, then waits out the refresh period when vsync
  // did not. frame numbers the picture for ShownFrame.
  void SwapBuffers(uint32_t frame = 0);
  // Where the frame about to be presented changed the back buffer (drawable
  // pixels from the top-left corner), and the size it drew the back buffer
  // at (0 when it did not draw it); the next present shows only that where
  // the window presents by copying. On the context's thread.
  void SetPresentDamage(bool whole, const FrameDamage::Box* rects, std::size_t count, int width = 0,
                        int height = 0);
  // How many presents ago the back buffer held the picture it holds now: 1
  // for the last one, 0 when unknown (then a frame draws it whole). On the
  // context's thread.
  int GetBackBufferAge() const { return mStandIns ? mStandIns->Age() : mPresenter.BackBufferAge(); }
  SurfacePresenter::Kind GetPresentKind() const {
    return mStandIns ? SurfacePresenter::Kind::BufferAge : mPresenter.GetKind();
  }
  // From now on the window presents through back buffers of its own that
  // stand in for a window system's with buffer age, the ages following the
  // list (see StandInBackBuffers): for trying the redraw of what changed
  // since an older picture where the window system offers none.
  void PresentThroughStandIns(std::vector<int> ages);
  // The framebuffer a frame draws the back buffer into, for a back buffer
  // of width x height: 0 (the window's own) unless stand-ins present. On
  // the context's thread.
  unsigned BackBufferFramebuffer(int width, int height) {
    return mStandIns ? mStandIns->Framebuffer(width, height) : 0u;
  }
  // The framebuffer that holds what the screen shows: 0 (the window's own)
  // unless stand-ins present. On the context's thread.
  unsigned ShownFramebuffer() const { return mStandIns ? mStandIns->ScreenFramebuffer() : 0u; }
  // A frame that shows nothing new: nothing is swapped, but the loop is
  // paced as if it had been.
  void SkipSwap(uint32_t frame = 0);
  // The newest frame known to be wholly on the screen: swapped, and its
  // drawing finished. Any thread.
  uint32_t ShownFrame() const { return mShownFrame.load(std::memory_order_acquire); }
  // A renderer counting its frames from 0 again; where the context is.
  void RestartShownFrames() {
    mFencedFrame = 0;
    mShownFrame.store(0, std::memory_order_release);
  }
  // True while the screen still shows the last swapped picture: it was
  // swapped, and since then the window has not been exposed, shown, resized
  // or moved between modes (any of which may need a fresh picture), nor is
  // it still settling after it was shown or placed.
  bool KeepsPicture() const {
    return mPictureKept.load(std::memory_order_relaxed) && mSettlingSwaps.load(std::memory_order_relaxed) == 0;
  }
  void LosePicture() {
    mPictureKept.store(false, std::memory_order_relaxed);
    mSizeKnown.store(false, std::memory_order_relaxed);
  }
  // Swaps after the window is shown or placed that draw afresh even when
  // the picture repeats: a window manager maps, moves and resizes the
  // window when it likes, and may tell nobody.
  static constexpr int kSettlingSwaps = 30;
  // The window an SDL window id belongs to, or null.
  static Window* FromId(unsigned id);

  // Where the context next meets the window: bound to it, or presenting a
  // frame into it by a swap or a copy. A hook set here runs just before,
  // after the window was last found there: a test has another program
  // destroy the window at that point. Null runs nothing.
  enum class WindowUse { Bind, Swap, Copy };
  using WindowUseHook = void (*)(WindowUse use);
  static void SetWindowUseHook(WindowUseHook hook);

  // Pacing on asks for vsync and sleeps where it is not honoured; off asks
  // for no swap interval and never waits.
  void SetFramePacing(bool on);
  const FramePacer& GetFramePacer() const { return mPacer; }
  bool MakeCurrent();
  void ReleaseCurrent();
  // Moves the context from the calling thread to the render thread; false
  // when it stays on the caller. Swaps then go to that thread too.
  bool StartRenderThread();
  // The render thread while it holds the context, else null.
  RenderThread* GetRenderThread();

  // The system arrow over the client area; the game draws its own cursor.
  static void ShowSystemCursor(bool show);

  // The cursor position in client pixels.
  void GetMousePosition(float& x, float& y) const;

  SDL_Window* GetHandle() const { return mWindow; }
  unsigned GetId() const;

 private:
  Window() = default;
  SDL_Window* mWindow = nullptr;
  void* mContext = nullptr;
  FramePacer mPacer;
  std::atomic<bool> mPictureKept{false};  // the loader thread swaps too
  std::atomic<int> mSettlingSwaps{0};
  void Settle();
  // Shows the window without waiting on a window manager's answer.
  void ShowMapped();
  // The size the window system gives the window, asked for again after
  // anything that may change it.
  mutable std::atomic<bool> mSizeKnown{false};
  mutable std::mutex mSizeLock;
  mutable int mKnownWidth = 0;
  mutable int mKnownHeight = 0;
  bool RealSize(int& width, int& height) const;
  // The GL fence after the last swapped frame (a GLsync), on whichever
  // thread holds the context; it goes with the context.
  void* mSwappedFence = nullptr;
  // The frame that fence follows, and the newest one found finished.
  uint32_t mFencedFrame = 0;
  std::atomic<uint32_t> mShownFrame{0};
  // Waits for the frame before to be drawn, and fences the one swapped.
  void WaitForSwappedFrame(uint32_t frame);
  // Waits for the last swapped frame to be drawn; it is then shown.
  void FinishSwappedFrame();
  void NoteShown(uint32_t frame);

  std::unique_ptr<RenderThread> mRenderThread;
  SurfacePresenter mPresenter;
  std::unique_ptr<StandInBackBuffers> mStandIns;  // on the context's thread
  // The next present's damage; whole unless a frame said otherwise.
  bool mDamageWhole = true;
  std::vector<FrameDamage::Box> mDamage;

  // What the presents know of the back buffer, on the context's thread: the
  // size the frame to present drew it at, the size the driver gave it (0
  // while unknown: after a swap or a context made current the driver may
  // size it again), and the window's size at the last present.
  int mFrameWidth = 0, mFrameHeight = 0;
  int mBufferWidth = 0, mBufferHeight = 0;
  int mPresentedWidth = 0, mPresentedHeight = 0;
  bool mIntervalAccepted = false;
  enum class Present { Swap, Copied, Nothing };
  // Copies what changed when the back buffer is known to be the window's
  // size and the frame was drawn at it; else says to swap, or to show
  // nothing of a frame drawn for a size the window no longer has.
  Present PresentByCopies(bool sized, int width, int height);
  // Asks the window system for the window's size and keeps it for the
  // frames to come. False where it cannot say.
  bool FreshSize(int& width, int& height);
  void TookContext();
  void UpdateVsync();

  void ReadRefreshRate();
  // Runs work where the context is current (the pacer belongs there too).
  void OnContextThread(const std::function<void()>& work);
  void Swap(uint32_t frame);
  void PaceSkipped(uint32_t frame);
};

}  // namespace Orvik::Platform

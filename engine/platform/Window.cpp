#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/platform/Events.h"
#include "engine/platform/XWindowSystem.h"

namespace Orvik::Platform {

namespace {
std::string gLastError;
// Where each SDL window keeps a pointer to its Window.
constexpr const char* kWindowData = "Orvik.Window";

bool InitVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Before SDL's first request: an error it meets (a title longer than the
  // server takes) is a line in the log, not the end of the process.
  XWindowSystem::Install();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    gLastError = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  return true;
}

std::atomic<Window::SizeSource> gSizeSource{nullptr};

// The window's size as the window system has it, where SDL may not know it:
// on X, SDL takes a window switched to full screen for the desktop's size
// even when no window manager made it so.
bool ServerSize(SDL_Window* window, int& width, int& height) {
  if (const Window::SizeSource source = gSizeSource.load(std::memory_order_relaxed)) return source(width, height);
  return XWindowSystem::WindowSize(window, width, height);
}

std::atomic<Window::WindowUseHook> gWindowUseHook{nullptr};

void BeforeWindowUse(Window::WindowUse use) {
  if (const Window::WindowUseHook hook = gWindowUseHook.load(std::memory_order_acquire)) hook(use);
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

const std::string& Window::LastError() { return gLastError; }

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height) {
  if (!InitVideo()) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  std::unique_ptr<Window> window(new Window);
  window->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->mWindow) {
    gLastError = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowData(window->mWindow, kWindowData, window.get());
  // Errors on the window are the window's from now on, and a lost
  // connection returns to the game.
  XWindowSystem::Watch(window->mWindow);
  // A report box up on this thread still hears the window's close.
  Events::WatchForClose();
  window->mContext = SDL_GL_CreateContext(window->mWindow);
  if (!window->mContext) {
    gLastError = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    gLastError = "OpenGL 3.3 is not available";
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  window->mPresenter.Detect(driver ? driver : "");
  // The present paces the loop, which has no frame cap of its own.
  window->SetFramePacing(true);
  return window;
}

Window::~Window() {
  // Their GL objects go where the context is.
  if (mStandIns) OnContextThread([this] { mStandIns.reset(); });
  // The context is let go on the render thread before it is deleted here.
  mRenderThread.reset();
  XWindowSystem::Forget(mWindow);
  if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
  if (!mWindow) return;
  if (XWindowSystem::WindowLost()) {
    // SDL hides a window before destroying it and waits for the server to
    // unmap it: for ever when it is gone already. Its X window went with
    // it; what SDL keeps of it stays, no longer ours.
    SDL_SetWindowData(mWindow, kWindowData, nullptr);
    return;
  }
  SDL_DestroyWindow(mWindow);
}

Window* Window::FromId(unsigned id) {
  SDL_Window* window = SDL_GetWindowFromID(id);
  return window ? static_cast<Window*>(SDL_GetWindowData(window, kWindowData)) : nullptr;
}

void Window::Settle() {
  LosePicture();
  mSettlingSwaps.store(kSettlingSwaps, std::memory_order_relaxed);
}

void Window::Show() {
  Settle();
  ShowMapped();
}

void Window::ShowMapped() {
  // SDL's show waits for the window to be mapped, for as long as a window
  // manager takes. Once the server has it mapped, SDL's show only notes it
  // shown; a map that comes later reaches SDL as an event.
  if (XWindowSystem::Map(mWindow) != XWindowSystem::Mapping::Asked) SDL_ShowWindow(mWindow);
}

void Window::Hide() {
  LosePicture();
  // SDL's hide waits for the server to unmap the window: for ever once the
  // window is gone.
  if (!XWindowSystem::Withdraw(mWindow)) SDL_HideWindow(mWindow);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(mWindow, title.c_str()); }

void Window::PlaceWindowed(int x, int y, int width, int height) {
  Settle();
  SDL_SetWindowFullscreen(mWindow, 0);
  SDL_SetWindowBordered(mWindow, SDL_TRUE);
  SDL_SetWindowSize(mWindow, width, height);
  SDL_SetWindowPosition(mWindow, x, y);
  ShowMapped();
  ReadRefreshRate();
}

void Window::PlaceFullscreen() {
  Settle();
  SDL_Rect bounds;
  const int display = SDL_GetWindowDisplayIndex(mWindow);
  const bool known = SDL_GetDisplayBounds(display >= 0 ? display : 0, &bounds) == 0;
  // A borderless window over the desktop; the display mode never changes.
  SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
  // A window shown for the first time is in full screen from its first map:
  // SDL asks for full screen only once the window is mapped (and clears the
  // state of a hidden one), and a window manager shows it framed at its
  // first place until then.
  if (known && !(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN))
    XWindowSystem::AskFullScreenAtMap(mWindow, bounds.x, bounds.y, bounds.w, bounds.h);
  ShowMapped();
  // Only a window manager acts on the request; on a desktop without one the
  // window covers the display itself.
  if (known && !XWindowSystem::HasWindowManager(mWindow))
    XWindowSystem::Cover(mWindow, bounds.x, bounds.y, bounds.w, bounds.h);
  ReadRefreshRate();
}

void Window::Minimise() {
  LosePicture();
  SDL_MinimizeWindow(mWindow);
}

void Window::SetWindowUseHook(WindowUseHook hook) { gWindowUseHook.store(hook, std::memory_order_release); }

void Window::SetSizeSource(SizeSource source) { gSizeSource.store(source, std::memory_order_relaxed); }

bool Window::RealSize(int& width, int& height) const {
  const std::lock_guard<std::mutex> hold(mSizeLock);
  if (!mSizeKnown.load(std::memory_order_relaxed) || mSettlingSwaps.load(std::memory_order_relaxed) > 0) {
    // Asked again while the window settles: nothing may tell when it is done.
    if (!ServerSize(mWindow, mKnownWidth, mKnownHeight)) mKnownWidth = mKnownHeight = 0;
    mSizeKnown.store(true, std::memory_order_relaxed);
  }
  width = mKnownWidth;
  height = mKnownHeight;
  return width > 0 && height > 0;
}

void Window::GetClientSize(int& width, int& height) const {
  if (!RealSize(width, height)) SDL_GetWindowSize(mWindow, &width, &height);
}

void Window::GetDrawableSize(int& width, int& height) const {
  // X draws a window pixel for pixel: its drawable is its real size.
  if (!RealSize(width, height)) SDL_GL_GetDrawableSize(mWindow, &width, &height);
}

bool Window::GetDisplaySize(int& width, int& height) {
  if (!InitVideo()) return false;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

bool Window::GetWorkArea(int& x, int& y, int& width, int& height) {
  if (!InitVideo()) return false;
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) return false;
  x = area.x;
  y = area.y;
  width = area.w;
  height = area.h;
  return true;
}

void Window::GetFrameSize(int& frame, int& caption) const {
  int top = 0, left = 0, bottom = 0, right = 0;
  frame = caption = 0;
  if (SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) == 0) {
    frame = left;
    caption = top > bottom ? top - bottom : top;
  }
}

void Window::SwapBuffers(uint32_t frame) {
  if (RenderThread* thread = GetRenderThread()) {
    // Kept from now on: whatever loses the picture comes later, on this
    // thread, and a frame finished next waits for this swap anyway.
    mPictureKept.store(true, std::memory_order_relaxed);
    thread->Post([this, frame] { Swap(frame); });
    return;
  }
  Swap(frame);
}

void Window::Swap(uint32_t frame) {
  // The window's size now: a window manager or another program may have
  // changed it without a word yet.
  int width = 0, height = 0;
  // A window that is gone has nothing to show it in; the game is closing.
  bool lost = XWindowSystem::WindowLost();
  const bool sized = !lost && FreshSize(width, height);
  // The size's question is often where a window destroyed meanwhile first
  // shows: a swap into it would have the driver size a drawable it cannot
  // ask about any more.
  if (!sized) lost = lost || XWindowSystem::WindowLost();
  const double start = Now();
  Present present = Present::Swap;
  if (lost) {
    present = Present::Nothing;
  } else if (mPresenter.GetKind() == SurfacePresenter::Kind::CopyRegions) {
    present = PresentByCopies(sized, width, height);
  }
  if (present == Present::Swap) {
    if (mStandIns) mStandIns->Present();
    BeforeWindowUse(WindowUse::Swap);
    SDL_GL_SwapWindow(mWindow);
    mPresenter.Swapped();
    mBufferWidth = mBufferHeight = 0;
  }
  const double end = Now();
  if (sized) {
    mPresentedWidth = width;
    mPresentedHeight = height;
  }
  mDamageWhole = true;
  mDamage.clear();
  // A frame that showed nothing is not on the screen once it is drawn.
  WaitForSwappedFrame(present == Present::Nothing ? 0 : frame);
  // The window shows the picture when it got one drawn at its size.
  const bool fits = !sized || mFrameWidth == 0 || (mFrameWidth == width && mFrameHeight == height);
  mPictureKept.store(present != Present::Nothing && fits, std::memory_order_relaxed);
  if (mSettlingSwaps.load(std::memory_order_relaxed) > 0) mSettlingSwaps.fetch_sub(1, std::memory_order_relaxed);
  // Only the present itself may have waited for the display; waiting for
  // the frame before is the renderer's time.
  const double wait = mPacer.AfterSwap(start, end) - (Now() - end);
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

Window::Present Window::PresentByCopies(bool sized, int width, int height) {
  if (!sized) return Present::Swap;
  const bool frameFits = mFrameWidth == width && mFrameHeight == height;
  // The driver sizes the back buffer to the window when a frame first draws
  // after a swap: to the size of then, which is this one when the window
  // kept its size since the last present.
  if (mBufferWidth == 0 && frameFits && mPresentedWidth == width && mPresentedHeight == height) {
    mBufferWidth = width;
    mBufferHeight = height;
    mDamageWhole = true;
  }
  if (mBufferWidth != width || mBufferHeight != height) {
    // The window changed. Only a swap makes the driver take the window's
    // new size (Mesa's software renderer sizes its back buffer at a swap;
    // binding the context again does not), and the swap shows this frame,
    // drawn for the size before or into a buffer of it. It stays one frame:
    // the next starts from the new size, so it is no repeat of this one,
    // and it is drawn whole (the swap took the back buffer's picture) and
    // copied.
    return Present::Swap;
  }
  if (!frameFits) {
    // Drawn for a size the window no longer has; the next frame is whole.
    LosePicture();
    return Present::Nothing;
  }
  const FrameDamage::Box all{0, 0, width, height};
  const bool whole = mDamageWhole || !KeepsPicture();
  BeforeWindowUse(WindowUse::Copy);
  if (mPresenter.Copy(whole ? &all : mDamage.data(), whole ? 1 : mDamage.size(), mBufferWidth, mBufferHeight))
    return Present::Copied;
  // The server refused the copy: what the window shows is unknown, and so
  // is whether any later copy would do better.
  mPresenter.FallBack();
  UpdateVsync();
  LosePicture();
  return Present::Swap;
}

bool Window::FreshSize(int& width, int& height) {
  const std::lock_guard<std::mutex> hold(mSizeLock);
  if (!ServerSize(mWindow, width, height)) return false;
  mKnownWidth = width;
  mKnownHeight = height;
  mSizeKnown.store(true, std::memory_order_relaxed);
  return true;
}

void Window::PresentThroughStandIns(std::vector<int> ages) {
  OnContextThread([this, &ages] { mStandIns = std::make_unique<StandInBackBuffers>(std::move(ages)); });
  LosePicture();
}

void Window::SetPresentDamage(bool whole, const FrameDamage::Box* rects, std::size_t count, int width,
                              int height) {
  if (width > 0 && height > 0) {
    mFrameWidth = width;
    mFrameHeight = height;
  }
  mDamageWhole = whole;
  mDamage.assign(rects, rects + count);
}

void Window::WaitForSwappedFrame(uint32_t frame) {
  // A swap may return before its frame is drawn, and a software rasterizer
  // on an offscreen surface always does: unchecked, the frames queued in the
  // driver grow without bound, and whatever next waits for the GPU (a read
  // of pixels, a texture upload) waits for all of them. The frame before
  // the one just swapped must be done first.
  FinishSwappedFrame();
  mSwappedFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  mFencedFrame = frame;
}

void Window::FinishSwappedFrame() {
  constexpr GLuint64 kMostNanoseconds = 1'000'000'000;
  if (!mSwappedFence) return;
  GLsync fence = static_cast<GLsync>(mSwappedFence);
  glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kMostNanoseconds);
  glDeleteSync(fence);
  mSwappedFence = nullptr;
  NoteShown(mFencedFrame);
}

void Window::NoteShown(uint32_t frame) {
  // Swaps without a number (a loader's) say nothing of the frames.
  uint32_t shown = mShownFrame.load(std::memory_order_relaxed);
  while (frame > shown && !mShownFrame.compare_exchange_weak(shown, frame, std::memory_order_release)) {
  }
}

void Window::SkipSwap(uint32_t frame) {
  if (RenderThread* thread = GetRenderThread()) {
    thread->Post([this, frame] { PaceSkipped(frame); });
    return;
  }
  PaceSkipped(frame);
}

void Window::PaceSkipped(uint32_t frame) {
  // The screen keeps the last swapped picture, which this frame repeats:
  // once that is drawn, so is this.
  FinishSwappedFrame();
  NoteShown(frame);
  // A swap that returned at once: the pacer sleeps out the period, vsync or not.
  const double at = Now();
  const double wait = mPacer.AfterSwap(at, at);
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void Window::SetFramePacing(bool on) {
  ReadRefreshRate();
  // The swap interval belongs to the context, so it is set where that is.
  OnContextThread([this, on] {
    if (on) {
      mIntervalAccepted = SDL_GL_SetSwapInterval(1) == 0 || SDL_GL_SetSwapInterval(-1) == 0;
    } else {
      SDL_GL_SetSwapInterval(0);
      mIntervalAccepted = false;
    }
    UpdateVsync();
    mPacer.SetEnabled(on);
  });
}

void Window::UpdateVsync() {
  // Copies to the window, and a single buffer's swaps, never wait for the
  // display: the pacer's clock does.
  const SurfacePresenter::Kind kind = mPresenter.GetKind();
  const bool waits = kind == SurfacePresenter::Kind::Swap || kind == SurfacePresenter::Kind::BufferAge;
  mPacer.SetVsync(mIntervalAccepted && waits);
}

void Window::ReadRefreshRate() {
  SDL_DisplayMode mode{};
  const int display = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : -1;
  const bool known = display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0;
  const int rate = known ? mode.refresh_rate : 0;
  OnContextThread([this, rate] { mPacer.SetRefreshRate(rate); });
}

void Window::OnContextThread(const std::function<void()>& work) {
  if (RenderThread* thread = GetRenderThread()) {
    thread->Call(work);
  } else {
    work();
  }
}

void Window::SetIcon(int width, int height, const uint8_t* rgba) {
  if (!mWindow || !rgba || width <= 0 || height <= 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(mWindow, surface);
  SDL_FreeSurface(surface);
}

void Window::Raise() {
  if (!mWindow) return;
  Settle();
  // SDL's restore maps the window as its show does, waiting as long.
  if ((SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) &&
      XWindowSystem::Map(mWindow) != XWindowSystem::Mapping::Asked)
    SDL_RestoreWindow(mWindow);
  SDL_RaiseWindow(mWindow);
}

bool Window::MakeCurrent() {
  BeforeWindowUse(WindowUse::Bind);
  if (SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext)) != 0) return false;
  TookContext();
  return true;
}

void Window::TookContext() {
  // The driver may size the back buffer again for a context made current,
  // and what it holds then is unknown.
  mPresenter.Swapped();
  mBufferWidth = mBufferHeight = 0;
}

void Window::ReleaseCurrent() {
  if (RenderThread* thread = GetRenderThread()) {
    thread->Stop();
    return;
  }
  SDL_GL_MakeCurrent(mWindow, nullptr);
}

bool Window::StartRenderThread() {
  if (!mWindow || !mContext) return false;
  if (!mRenderThread) {
    mRenderThread = std::make_unique<RenderThread>(
        [this] { return MakeCurrent(); },
        [this] { SDL_GL_MakeCurrent(mWindow, nullptr); });
  }
  return mRenderThread->Start();
}

RenderThread* Window::GetRenderThread() {
  return mRenderThread && mRenderThread->IsRunning() ? mRenderThread.get() : nullptr;
}

void Window::ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void Window::GetMousePosition(float& x, float& y) const {
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  x = static_cast<float>(mx);
  y = static_cast<float>(my);
}

unsigned Window::GetId() const { return SDL_GetWindowID(mWindow); }

}  // namespace Orvik::Platform

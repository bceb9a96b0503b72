#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/CursorManager.h"
#include "engine/render/Texture.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Render\\RenderSystem";

constexpr int32_t kDefaultFilter = RenderData::kFilterLinear;
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<Platform::GraphicsDevice> device, Platform::Window* window,
                           unsigned width, unsigned height, bool windowed)
    : mDevice(std::move(device)), mWindow(window), mWindowed(windowed), mWidth(width), mHeight(height) {
  mVertexBuffer = std::make_unique<RenderVertex[]>(kMaxVertices);
  if (!mDevice) {
    Verify(false, kModule, kSource, "Error CreateDevice", 120);
    ComputeLetterbox(mWidth, mHeight);
    return;
  }
  if (!mDevice->IsReady()) {
    // The device or one of its buffers is missing: every later call checks
    // IsUsable and does nothing.
    Verify(false, kModule, kSource, "Can't create vertex buffer", 181);
  }
  Reset(mWindowed);
  Platform::SystemInfo::LogAdapterInfo(*mDevice);
  mTextureManager = std::make_unique<TextureManager>(mDevice.get());
  mState.mTexture = nullptr;
  mClearColour = Colour(0.0f, 0.3f, 0.6f, 0.0f);
}

RenderSystem::~RenderSystem() {
  mLockedVertices = nullptr;
  mTextureManager.reset();
  mDevice.reset();
}

void RenderSystem::Reset(bool windowed) {
  mLockedVertices = nullptr;
  mBatchVertices = 0;
  mBatchDraws = 0;
  mWindowed = windowed;
  LogManager::LogAlways("SETT %i,%i,", static_cast<int>(mWidth), static_cast<int>(mHeight));

  unsigned screenWidth = mWidth;
  unsigned screenHeight = mHeight;
  if (!windowed) {
    int w = 0;
    int h = 0;
    if (!Platform::Window::GetDisplaySize(w, h) || w <= 0 || h <= 0) {
      LogManager::LogAlways("Error GetAdapterDisplayMode");
      return;
    }
    screenWidth = static_cast<unsigned>(w);
    screenHeight = static_cast<unsigned>(h);
    LogManager::LogAlways("fdshfj %i x %i", std::max(w, static_cast<int>(mWidth)),
                          std::max(h, static_cast<int>(mHeight)));
  }
  ComputeLetterbox(screenWidth, screenHeight);

  if (IsUsable()) ApplyDefaultStates();
  // The device takes the cursor again, as after any reset.
  if (CursorManager* cursor = CursorManager::Instance()) cursor->ApplyCursor();
}

void RenderSystem::ApplyDefaultStates() {
  mState.mTexture = nullptr;
  mState.mBlendMode = RenderData::kBlendAlpha;
  mState.mFilter = kDefaultFilter;
  mState.mAddressMode = RenderData::kAddressWrap;
  mDevice->SetTexture(0);
  mDevice->SetBlend(Platform::GraphicsDevice::Blend::Alpha);
  mDevice->SetFilter(Platform::GraphicsDevice::Filter::Linear);
  mDevice->SetAddress(Platform::GraphicsDevice::Address::Wrap);
}

void RenderSystem::ComputeLetterbox(unsigned screenWidth, unsigned screenHeight) {
  if (mWindowed) {
    mOutputWidth = mWidth;
    mOutputHeight = mHeight;
    mLetterboxX = 0.0f;
    mLetterboxY = 0.0f;
    return;
  }
  mOutputWidth = screenWidth;
  mOutputHeight = screenHeight;
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  const float width = static_cast<float>(mWidth);
  const float height = static_cast<float>(mHeight);
  if (h > 0.0f && height > 0.0f && w / h > width / height) {
    mLetterboxX = (w - width * h / height) * 0.5f;
    mLetterboxY = 0.0f;
  } else {
    mLetterboxY = width > 0.0f ? (h - height * w / width) * 0.5f : 0.0f;
    mLetterboxX = 0.0f;
  }
}

void RenderSystem::GetBackBufferSize(unsigned& width, unsigned& height) const {
  int w = 0;
  int h = 0;
  if (mWindow) mWindow->GetDrawableSize(w, h);
  if (w > 0 && h > 0) {
    width = static_cast<unsigned>(w);
    height = static_cast<unsigned>(h);
  } else {
    width = mOutputWidth;
    height = mOutputHeight;
  }
}

int RenderSystem::BeginFrame() {
  if (!IsUsable()) return 0;
  // A full-screen window the desktop did not grow (or grew late) still gets
  // a picture that fits what is really shown.
  if (!mWindowed) {
    unsigned width = 0, height = 0;
    GetBackBufferSize(width, height);
    if (width != mOutputWidth || height != mOutputHeight) ComputeLetterbox(width, height);
  }
  mDevice->SetFixedStates();
  mState.mFilter = kDefaultFilter;
  return 0;
}

void RenderSystem::BeginScene(Texture* target) {
  if (!IsUsable()) return;
  if (mLockedVertices) {
    // A scene left open: close it, so the batch never spans two targets.
    EndScene();
  }
  if (target && target->GetDeviceTexture()) {
    target->mSurface = target->GetDeviceTexture();
    if (!mDevice->SetRenderTarget(target->mSurface)) {
      Verify(false, kModule, kSource, "Error: Could not set render target.", 266);
    }
    mTargetSet = true;
  } else {
    // No target, or one whose device texture is gone: the scene draws on the
    // back buffer rather than on a released surface.
    mDevice->SetRenderTarget(0);
  }
  SetMatrices(mWidth, mHeight);
  mDevice->Clear(mClearColour.ToARGB());
  mLockedVertices = mVertexBuffer.get();
  mBatchVertices = 0;
  mBatchDraws = 0;
}

void RenderSystem::EndScene() {
  if (!mLockedVertices) return;
  Flush();
  mLockedVertices = nullptr;
  if (mTargetSet && !mDevice->SetRenderTarget(0)) {
    Verify(false, kModule, kSource, "Error: Could not set back to previous render target.", 296);
  }
}

void RenderSystem::ApplyTexture(Texture* texture) {
  mDevice->SetTexture(texture ? texture->GetDeviceTexture() : 0);
  mState.mTexture = texture;
}

void RenderSystem::ForgetTexture(const Texture* texture) {
  if (!texture || mState.mTexture != texture) return;
  Flush();
  // The device falls back to "no texture" when the bound one goes.
  mState.mTexture = nullptr;
}

void RenderSystem::ApplyBlend(int32_t mode) {
  using Blend = Platform::GraphicsDevice::Blend;
  switch (mode) {
    case RenderData::kBlendAlpha: mDevice->SetBlend(Blend::Alpha); break;
    case RenderData::kBlendInvSrcColour: mDevice->SetBlend(Blend::InvSrcColour); break;
    case RenderData::kBlendAdd: mDevice->SetBlend(Blend::Add); break;
    default: break;  // other values leave the destination factor as it was
  }
  mState.mBlendMode = mode;
}

void RenderSystem::ApplyFilter(int32_t filter) {
  using Filter = Platform::GraphicsDevice::Filter;
  if (filter == RenderData::kFilterPoint) mDevice->SetFilter(Filter::Point);
  if (filter == RenderData::kFilterLinear) mDevice->SetFilter(Filter::Linear);
  mState.mFilter = filter;
}

void RenderSystem::ApplyAddress(int32_t mode) {
  using Address = Platform::GraphicsDevice::Address;
  if (mode == RenderData::kAddressWrap) mDevice->SetAddress(Address::Wrap);
  if (mode == RenderData::kAddressClamp) mDevice->SetAddress(Address::Clamp);
  mState.mAddressMode = mode;
}

void RenderSystem::Draw(const RenderData* data) {
  if (!data || !IsUsable()) return;
  const uint32_t count = data->mVertexCount;
  if (count > kMaxVertices) {
    Verify(false, kModule, kSource, "RenderData::mVertexCount>4000 (RenderSystem::Draw)", 330);
    return;
  }
  if (count > 0 && !data->mVertexData) {
    Verify(false, kModule, kSource, "mVertexData==NULL (RenderSystem::Draw)", 334);
    return;
  }

  const bool joins = data->mTexture == mState.mTexture && mBatchVertices < kMaxVertices - count &&
                     data->mPrimitive == mState.mPrimitive && data->mBlendMode == mState.mBlendMode &&
                     data->mFilter == mState.mFilter && data->mAddressMode == mState.mAddressMode;
  if (!joins) {
    Flush();
    if (data->mTexture != mState.mTexture) ApplyTexture(data->mTexture);
    if (data->mBlendMode != mState.mBlendMode) ApplyBlend(data->mBlendMode);
    if (data->mFilter != mState.mFilter) ApplyFilter(data->mFilter);
    if (data->mAddressMode != mState.mAddressMode) ApplyAddress(data->mAddressMode);
    mState.mPrimitive = data->mPrimitive;
  }

  if (mLockedVertices) {
    std::copy(data->mVertexData, data->mVertexData + count, mLockedVertices + mBatchVertices);
    mBatchVertices += count;
    mBatchDraws += 1;
  }
}

void RenderSystem::DrawLine(float x1, float y1, float x2, float y2, uint32_t colour) {
  if (!IsUsable()) return;
  if (mState.mTexture || mBatchVertices >= kMaxVertices - 2 || mState.mPrimitive != RenderData::kLines ||
      mState.mBlendMode != RenderData::kBlendAlpha) {
    Flush();
    if (mState.mTexture) ApplyTexture(nullptr);
    if (mState.mBlendMode != RenderData::kBlendAlpha) ApplyBlend(RenderData::kBlendAlpha);
    mState.mPrimitive = RenderData::kLines;
  }
  if (!mLockedVertices) return;
  RenderVertex* out = mLockedVertices + mBatchVertices;
  out[0] = RenderVertex{x1, y1, 0.5f, colour, 0.0f, 0.0f};
  out[1] = RenderVertex{x2, y2, 0.5f, colour, 0.0f, 0.0f};
  mBatchVertices += 2;
}

void RenderSystem::Flush() {
  if (mBatchVertices == 0) return;
  if (IsUsable() && mLockedVertices) {
    if (mState.mPrimitive == RenderData::kQuads) {
      // Counted by vertices, so a record of several quads draws them all.
      mDevice->DrawQuads(mLockedVertices, mBatchVertices / 4);
    } else if (mState.mPrimitive == RenderData::kLines) {
      mDevice->DrawLines(mLockedVertices, mBatchVertices / 2);
    }
    // any other primitive: its vertices are dropped undrawn
  }
  mBatchVertices = 0;
  mBatchDraws = 0;
}

const Vector2& RenderSystem::ScreenToVirtual(const Vector2& point) {
  const float width = static_cast<float>(mWidth);
  const float height = static_cast<float>(mHeight);
  if (mWindowed) {
    int clientWidth = static_cast<int>(mWidth);
    int clientHeight = static_cast<int>(mHeight);
    if (mWindow) mWindow->GetClientSize(clientWidth, clientHeight);
    mVirtualPoint.x = (clientWidth > 0 && static_cast<unsigned>(clientWidth) != mWidth)
                          ? width * point.x / static_cast<float>(clientWidth)
                          : point.x;
    mVirtualPoint.y = (clientHeight > 0 && static_cast<unsigned>(clientHeight) != mHeight)
                          ? height * point.y / static_cast<float>(clientHeight)
                          : point.y;
  } else {
    const float outputWidth = static_cast<float>(mOutputWidth ? mOutputWidth : 1u);
    const float outputHeight = static_cast<float>(mOutputHeight ? mOutputHeight : 1u);
    mVirtualPoint.x = (point.x - mLetterboxX) * width / (outputWidth - 2.0f * mLetterboxX);
    mVirtualPoint.y = (point.y - mLetterboxY) * height / (outputHeight - 2.0f * mLetterboxY);
  }
  return mVirtualPoint;
}

void RenderSystem::SetMatrices(unsigned width, unsigned height) {
  // Orthographic, y down, no half-pixel shift: GL pixel centres already sit
  // on texel centres. Column-major.
  std::fill(std::begin(mProjection), std::end(mProjection), 0.0f);
  mProjection[0] = 2.0f / static_cast<float>(width ? width : 1u);
  mProjection[5] = -2.0f / static_cast<float>(height ? height : 1u);
  mProjection[10] = 1.0f;
  mProjection[12] = -1.0f;
  mProjection[13] = 1.0f;
  mProjection[15] = 1.0f;
  if (IsUsable()) mDevice->SetProjection(mProjection);
}

void RenderSystem::Present() {
  if (!IsUsable()) return;
  // A frame that repeats the picture still on screen is neither drawn nor
  // swapped again; the window only paces the loop.
  const bool drawn = mDevice->FinishFrame(mWindow && mWindow->KeepsPicture());
  if (!mWindow) return;
  if (drawn) {
    mWindow->SwapBuffers();
  } else {
    mWindow->SkipSwap();
  }
}

}  // namespace Orvik

/*
 * Collects draw records into one vertex batch and sends it to the graphics device with as few draw
 * calls and state changes as it can. BeginFrame readies the device, BeginScene picks and clears a
 * target and opens the staging buffer, Draw and DrawLine fill it, and Flush empties it when a
 * state changes, the room runs out or EndScene closes the scene. Between BeginLayers and EndLayers
 * the records go to a LayerCache instead of the batch. mState holds the values of the current
 * batch, while the requested and applied blend and filter are tracked apart so that a batch can be
 * drawn with cheaper ones. Anything that changes the device's state in mid-scene must flush first,
 * or vertices already queued would be drawn with the new state.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/CursorManager.h"
#include "engine/render/LayerCache.h"
#include "engine/render/PresentWatch.h"
#include "engine/render/Texture.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Render\\RenderSystem";

// Must name the same filter as the Filter::Linear set beside it in ApplyDefaultStates and
// BeginFrame. If the two differed, Append would compare records with a filter the device does not
// have.
constexpr int32_t kDefaultFilter = RenderData::kFilterLinear;
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<Platform::GraphicsDevice> device, Platform::Window* window,
                           unsigned width, unsigned height, bool windowed)
    : mDevice(std::move(device)), mWindow(window), mWindowed(windowed), mWidth(width), mHeight(height) {
  mVertexBuffer = std::make_unique<RenderVertex[]>(kMaxVertices);
  if (mWindow) mWindow->RestartShownFrames();
  if (!mDevice) {
    // With no device at all the object still exists, but with a null mTextureManager. Only the
    // letterbox is worked out, so that ScreenToVirtual has an output size to work with.
    Verify(false, kModule, kSource, "Error CreateDevice", 120);
    ComputeLetterbox(mWidth, mHeight);
    return;
  }
  if (!mDevice->IsReady()) {
    // The device or one of its buffers is missing: every later call checks
    // IsUsable and does nothing.
    Verify(false, kModule, kSource, "Can't create vertex buffer", 181);
  }
  // Reset checks IsUsable itself, so it may run on a device that is not ready. The logging call
  // after it dereferences the device, which the early return above has made certain is not null.
  Reset(mWindowed);
  Platform::SystemInfo::LogAdapterInfo(*mDevice);
  mTextureManager = std::make_unique<TextureManager>(mDevice.get());
  mState.mTexture = nullptr;
  mClearColour = Colour(0.0f, 0.3f, 0.6f, 0.0f);
}

RenderSystem::~RenderSystem() {
  mLockedVertices = nullptr;
  // The texture manager was given the raw device pointer, so it is destroyed while the device
  // still exists.
  mTextureManager.reset();
  mDevice.reset();
}

// Abandons an open scene: queued vertices are dropped undrawn, and with mLockedVertices null a
// later EndScene returns at once. The logical size mWidth x mHeight does not change; only the
// output size, the letterbox and the device states are worked out again.
void RenderSystem::Reset(bool windowed) {
  ++mResetCount;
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
    // The larger of the desktop and logical sizes is only logged. The letterbox below uses the
    // window's drawable size, or the desktop's when the window reports none.
    LogManager::LogAlways("fdshfj %i x %i", std::max(w, static_cast<int>(mWidth)),
                          std::max(h, static_cast<int>(mHeight)));
    // The window's own size, which the desktop's need not be: without a
    // window manager a window switched to full screen keeps its size.
    int windowWidth = 0, windowHeight = 0;
    if (mWindow) mWindow->GetDrawableSize(windowWidth, windowHeight);
    const bool known = windowWidth > 0 && windowHeight > 0;
    screenWidth = static_cast<unsigned>(known ? windowWidth : w);
    screenHeight = static_cast<unsigned>(known ? windowHeight : h);
  } else if (mWindow) {
    int windowWidth = 0, windowHeight = 0;
    mWindow->GetDrawableSize(windowWidth, windowHeight);
    if (windowWidth > 0 && windowHeight > 0) {
      screenWidth = static_cast<unsigned>(windowWidth);
      screenHeight = static_cast<unsigned>(windowHeight);
    }
  }
  ComputeLetterbox(screenWidth, screenHeight);

  if (IsUsable()) {
    ApplyDefaultStates();
    // Nothing drawn before the switch is known to be on screen.
    mDevice->RedrawAll();
  }
  // The device takes the cursor again, as after any reset.
  if (CursorManager* cursor = CursorManager::Instance()) cursor->ApplyCursor();
}

// Sets the device and every record of its state together. The setters skip a value equal to the
// applied one, so a record left stale here would later suppress a change the device needs. Calls
// the device unchecked, so the caller tests IsUsable first.
void RenderSystem::ApplyDefaultStates() {
  mState.mTexture = nullptr;
  mState.mBlendMode = RenderData::kBlendAlpha;
  mState.mFilter = kDefaultFilter;
  mState.mAddressMode = RenderData::kAddressWrap;
  mDevice->SetTexture(0);
  mDevice->SetBlend(Blend::Alpha);
  mDevice->SetFilter(Filter::Linear);
  mDevice->SetAddress(Platform::GraphicsDevice::Address::Wrap);
  mDevice->SetShading(Platform::GraphicsDevice::Shading::Colour);
  mRequestedBlend = mAppliedBlend = Blend::Alpha;
  mRequestedFilter = mAppliedFilter = Filter::Linear;
  mAppliedShading = Platform::GraphicsDevice::Shading::Colour;
}

// Fits the logical picture into the screen at its own shape and splits the spare room into two
// equal bars. For 1024 x 768 on 1920 x 1080 the screen is wider in shape, so barX = (1920 - 1024 *
// 1080 / 768) / 2 = 240. On 1280 x 1024 it is narrower, so barY = (1024 - 768 * 1280 / 1024) / 2 =
// 32.
void RenderSystem::ComputeLetterbox(unsigned screenWidth, unsigned screenHeight) {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  const float width = static_cast<float>(mWidth);
  const float height = static_cast<float>(mHeight);
  float barX = 0.0f, barY = 0.0f;
  if (h > 0.0f && height > 0.0f && w / h > width / height) {
    barX = (w - width * h / height) * 0.5f;
  } else {
    barY = width > 0.0f ? (h - height * w / width) * 0.5f : 0.0f;
  }
  // A window of the picture's shape shows it stretched over it (at 1024 x
  // 768 it is the picture); one that another program gave another shape
  // shows it letterboxed as full screen does, not out of shape.
  if (mWindowed && static_cast<int>(barX) == 0 && static_cast<int>(barY) == 0) {
    // Bars of less than one pixel count as none. A 1023 x 767 window for a 1024 x 768 picture
    // gives barX of about 0.17, which truncates to 0. The zero offsets stored here also make
    // ScreenToVirtual scale by the client size.
    mOutputWidth = mWidth;
    mOutputHeight = mHeight;
    mLetterboxX = 0.0f;
    mLetterboxY = 0.0f;
    return;
  }
  mOutputWidth = screenWidth;
  mOutputHeight = screenHeight;
  mLetterboxX = barX;
  mLetterboxY = barY;
}

void RenderSystem::GetBackBufferSize(unsigned& width, unsigned& height) const {
  int w = 0;
  int h = 0;
  if (mWindow) mWindow->GetDrawableSize(w, h);
  if (w > 0 && h > 0) {
    width = static_cast<unsigned>(w);
    height = static_cast<unsigned>(h);
  } else {
    // Falls back on what ComputeLetterbox stored last. Feeding that size back into
    // ComputeLetterbox, as BeginFrame does, yields the same letterbox again, so an unknown window
    // size changes nothing.
    width = mOutputWidth;
    height = mOutputHeight;
  }
}

int RenderSystem::BeginFrame() {
  if (!IsUsable()) return 0;
  ++mFrameNumber;
  // A full-screen window the desktop did not grow (or grew late), or a
  // window another program resized, still gets a picture that fits what is
  // really shown.
  unsigned width = 0, height = 0;
  GetBackBufferSize(width, height);
  ComputeLetterbox(width, height);
  mDevice->SetFixedStates();
  // All three filter records go to linear with no SetFilter call, so this relies on SetFixedStates
  // leaving the device on linear filtering.
  mState.mFilter = kDefaultFilter;
  mRequestedFilter = mAppliedFilter = Filter::Linear;
  return 0;
}

void RenderSystem::BeginScene(Texture* target) {
  if (!IsUsable()) return;
  if (mLockedVertices) {
    // A scene left open: close it, so the batch never spans two targets.
    EndScene();
  }
  // Remembered for the whole scene so that RestoreSceneTarget can return to it after SwitchTarget.
  // A target without a device texture is stored as null, which means the back buffer.
  mSceneTarget = target && target->GetDeviceTexture() ? target : nullptr;
  if (mSceneTarget) {
    target->mSurface = target->GetDeviceTexture();
    if (!mDevice->SetRenderTarget(target->mSurface)) {
      Verify(false, kModule, kSource, "Error: Could not set render target.", 266);
    }
    mTargetSet = true;
    // Quads drawn at whole logical pixels match target pixels only when both sizes are equal.
    // Append starts each batch's mBatchOneToOne from this value.
    mSceneOneToOne = target->mWidth == static_cast<float>(mWidth) && target->mHeight == static_cast<float>(mHeight);
  } else {
    // No target, or one whose device texture is gone: the scene draws on the
    // back buffer rather than on a released surface.
    mDevice->SetRenderTarget(0);
    unsigned width = 0, height = 0;
    GetBackBufferSize(width, height);
    mSceneOneToOne = width == mWidth && height == mHeight;
  }
  SetMatrices(mWidth, mHeight);
  // Comes after the target is chosen, because it clears whatever target is set at that moment.
  mDevice->Clear(mClearColour.ToARGB());
  mSceneFresh = true;
  // Setting this pointer is what opens the scene: Append, DrawLine, Flush and BeginLayers all test
  // it.
  mLockedVertices = mVertexBuffer.get();
  mBatchVertices = 0;
  mBatchDraws = 0;
}

void RenderSystem::EndScene() {
  if (!mLockedVertices) return;
  // Layers left open are drawn as they came.
  if (mLayers) EndLayers();
  // Layers and batch must both be drawn before mLockedVertices is cleared. Without an open scene
  // Flush throws its vertices away and DrawQuadsDirect does nothing.
  Flush();
  mLockedVertices = nullptr;
  if (mTargetSet && !mDevice->SetRenderTarget(0)) {
    Verify(false, kModule, kSource, "Error: Could not set back to previous render target.", 296);
  }
}

// Binds at once, unlike blend and filter, so queued vertices must already have been flushed or
// they would be drawn with the new texture.
void RenderSystem::ApplyTexture(Texture* texture) {
  mDevice->SetTexture(texture ? texture->GetDeviceTexture() : 0);
  mState.mTexture = texture;
}

// Runs before the texture is held or bound, so that an evicted one has been restored by the time
// ApplyTexture asks for its device texture. The frame and screen stamps record its latest use.
void RenderSystem::Touch(Texture* texture) {
  if (!texture) return;
  if (texture->IsEvicted()) {
    LogManager::LogAlways("Texture read again: %s", texture->mKey.c_str());
    texture->Restore();
  }
  texture->mLastFrame = mFrameNumber;
  texture->mLastScreen = mScreen;
}

void RenderSystem::ForgetTexture(const Texture* texture) {
  if (!texture) return;
  // Held records that use it are drawn now, with everything held before.
  if (mLayers && mLayers->Uses(texture)) {
    LayerCache* layers = mLayers;
    // Cleared before the call so that anything the cache hands back to Draw or DrawLine goes into
    // the batch instead of being held again.
    mLayers = nullptr;
    layers->DrawAsHeld(*this);
  }
  // The open batch only ever uses mState.mTexture, so with another texture bound there is nothing
  // of this one left to draw.
  if (mState.mTexture != texture) return;
  Flush();
  // The device falls back to "no texture" when the bound one goes.
  mState.mTexture = nullptr;
}

// Only notes the request; ApplyBatchStates sends it to the device when the batch is drawn. An
// unknown mode is still stored in mState, so following records with the same value can join the
// batch.
void RenderSystem::ApplyBlend(int32_t mode) {
  switch (mode) {
    case RenderData::kBlendAlpha: mRequestedBlend = Blend::Alpha; break;
    case RenderData::kBlendInvSrcColour: mRequestedBlend = Blend::InvSrcColour; break;
    case RenderData::kBlendAdd: mRequestedBlend = Blend::Add; break;
    default: break;  // other values leave the destination factor as it was
  }
  mState.mBlendMode = mode;
}

void RenderSystem::ApplyFilter(int32_t filter) {
  if (filter == RenderData::kFilterPoint) mRequestedFilter = Filter::Point;
  if (filter == RenderData::kFilterLinear) mRequestedFilter = Filter::Linear;
  mState.mFilter = filter;
}

// Goes straight to the device, with no requested and applied pair, so callers flush first. An
// unknown mode is remembered but leaves the device's addressing as it was.
void RenderSystem::ApplyAddress(int32_t mode) {
  using Address = Platform::GraphicsDevice::Address;
  if (mode == RenderData::kAddressWrap) mDevice->SetAddress(Address::Wrap);
  if (mode == RenderData::kAddressClamp) mDevice->SetAddress(Address::Clamp);
  mState.mAddressMode = mode;
}

void RenderSystem::SetDeviceBlend(Blend blend) {
  if (blend == mAppliedBlend) return;
  mDevice->SetBlend(blend);
  mAppliedBlend = blend;
}

void RenderSystem::SetDeviceFilter(Filter filter) {
  if (filter == mAppliedFilter) return;
  mDevice->SetFilter(filter);
  mAppliedFilter = filter;
}

void RenderSystem::SetShading(Platform::GraphicsDevice::Shading shading) {
  if (!IsUsable() || shading == mAppliedShading) return;
  // The queued vertices were added under the old shading and have to be drawn with it.
  Flush();
  mDevice->SetShading(shading);
  mAppliedShading = shading;
}

// Overrides the device's values without touching the requested ones, so the next batch can go back
// to them. An opaque 1:1 batch under alpha and linear is drawn with Replace and Point; a following
// translucent, scaled batch gets Alpha and Linear again.
void RenderSystem::ApplyBatchStates(bool opaque, bool oneToOne) {
  SetDeviceBlend(opaque ? Blend::Replace : mRequestedBlend);
  SetDeviceFilter(oneToOne && mRequestedFilter == Filter::Linear ? Filter::Point : mRequestedFilter);
}

// With source alpha 1 everywhere the destination factor, inverse source alpha, is 0, so replacing
// gives the same pixels as blending. The top byte of diffuse is the alpha: one vertex of
// 0x80FFFFFF yields 0x80 and makes the whole record count as translucent.
bool RenderSystem::IsOpaqueRecord(const Texture* texture, int32_t primitive, int32_t blend,
                                  const RenderVertex* vertices, uint32_t count) {
  if (!texture || !texture->IsOpaque() || primitive != RenderData::kQuads || blend != RenderData::kBlendAlpha)
    return false;
  for (uint32_t i = 0; i < count; ++i)
    if ((vertices[i].diffuse >> 24) != 0xFFu) return false;
  return true;
}

// Reads each quad as BL, BR, TR, TL and fails on the first that does not fit. A 64 x 32 quad at
// (10, 20) with u and v from 0 to 0.25 on a 256 x 128 texture passes, since 0.25 * 256 = 64 and
// 0.25 * 128 = 32. The same quad at x 10.5 fails.
bool RenderSystem::IsOneToOne(const Texture* texture, const RenderVertex* vertices, uint32_t count) {
  if (!texture || count == 0 || count % 4 != 0) return false;
  const float width = texture->mWidth;
  const float height = texture->mHeight;
  // A thousandth of a texel off a centre weighs nothing in 8-bit filtering.
  const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  const auto whole = [&near](float value) { return near(value, std::round(value)); };
  for (uint32_t q = 0; q < count; q += 4) {
    const RenderVertex& bl = vertices[q];
    const RenderVertex& br = vertices[q + 1];
    const RenderVertex& tr = vertices[q + 2];
    const RenderVertex& tl = vertices[q + 3];
    const bool axisAligned = bl.x == tl.x && br.x == tr.x && bl.y == br.y && tl.y == tr.y && bl.u == tl.u &&
                             br.u == tr.u && bl.v == br.v && tl.v == tr.v;
    if (!axisAligned) return false;
    const float w = std::fabs(br.x - bl.x);
    const float h = std::fabs(bl.y - tl.y);
    if (w == 0.0f || h == 0.0f) return false;
    if (bl.x != std::floor(bl.x) || tl.y != std::floor(tl.y) || w != std::floor(w) || h != std::floor(h)) return false;
    if (!near(std::fabs(br.u - bl.u) * width, w) || !near(std::fabs(bl.v - tl.v) * height, h)) return false;
    // The right size is not enough: the quad must also start on a texel edge, or every sample
    // would fall off the texel centres.
    if (!whole(bl.u * width) || !whole(tl.v * height)) return false;
  }
  return true;
}

// Rejects bad records before any state changes. A record with no vertices is valid and still
// passes its texture and states on.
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
  Touch(data->mTexture);
  if (mLayers && mLockedVertices) {
    mLayers->Hold(data->mTexture, data->mPrimitive, data->mBlendMode, data->mFilter, data->mAddressMode,
                  data->mVertexData, count, mStillDepth > 0);
    return;
  }
  Append(data->mTexture, data->mPrimitive, data->mBlendMode, data->mFilter, data->mAddressMode, data->mVertexData,
         count);
}

// Joins the record to the open batch if every state matches and there is room; otherwise it
// flushes and starts a new batch. Draw has refused counts above kMaxVertices, so kMaxVertices -
// count cannot wrap below zero. The strict comparison means a record of exactly kMaxVertices never
// joins, but it fits once the buffer has been flushed.
void RenderSystem::Append(Texture* texture, int32_t primitive, int32_t blend, int32_t filter, int32_t address,
                          const RenderVertex* vertices, uint32_t count) {
  const bool joins = texture == mState.mTexture && mBatchVertices < kMaxVertices - count &&
                     primitive == mState.mPrimitive && blend == mState.mBlendMode && filter == mState.mFilter &&
                     address == mState.mAddressMode;
  if (!joins) {
    // Has to come before the Apply calls, because the old batch is drawn with the states still in
    // place.
    Flush();
    if (texture != mState.mTexture) ApplyTexture(texture);
    if (blend != mState.mBlendMode) ApplyBlend(blend);
    if (filter != mState.mFilter) ApplyFilter(filter);
    if (address != mState.mAddressMode) ApplyAddress(address);
    mState.mPrimitive = primitive;
    // Both flags start at their best case and can only be lowered as records join, so a single
    // translucent or scaled record decides for the whole batch.
    mBatchOpaque = true;
    mBatchOneToOne = mSceneOneToOne;
    // Outside a scene nothing is drawn, but the states still change.
    if (!mLockedVertices) ApplyBatchStates(false, false);
  }

  if (mLockedVertices) {
    mSceneFresh = false;
    // The vertices are copied, so the caller may change or free its own array once this returns.
    std::copy(vertices, vertices + count, mLockedVertices + mBatchVertices);
    mBatchVertices += count;
    mBatchDraws += 1;
    mBatchOpaque = mBatchOpaque && IsOpaqueRecord(texture, primitive, blend, vertices, count);
    mBatchOneToOne = mBatchOneToOne && primitive == RenderData::kQuads && IsOneToOne(texture, vertices, count);
  }
}

void RenderSystem::DrawLine(float x1, float y1, float x2, float y2, uint32_t colour) {
  if (!IsUsable()) return;
  if (mLayers && mLockedVertices) {
    const RenderVertex line[2] = {RenderVertex{x1, y1, 0.5f, colour, 0.0f, 0.0f},
                                  RenderVertex{x2, y2, 0.5f, colour, 0.0f, 0.0f}};
    mLayers->Hold(nullptr, RenderData::kLines, RenderData::kBlendAlpha, mState.mFilter, mState.mAddressMode, line, 2,
                  false);
    return;
  }
  // Filter and address are not compared, as untextured lines do not sample anything. Flushing at
  // kMaxVertices - 2 guarantees room for the two vertices written below.
  if (mState.mTexture || mBatchVertices >= kMaxVertices - 2 || mState.mPrimitive != RenderData::kLines ||
      mState.mBlendMode != RenderData::kBlendAlpha) {
    Flush();
    if (mState.mTexture) ApplyTexture(nullptr);
    if (mState.mBlendMode != RenderData::kBlendAlpha) ApplyBlend(RenderData::kBlendAlpha);
    mState.mPrimitive = RenderData::kLines;
    mBatchOpaque = mBatchOneToOne = false;
    if (!mLockedVertices) ApplyBatchStates(false, false);
  }
  if (!mLockedVertices) return;
  mSceneFresh = false;
  RenderVertex* out = mLockedVertices + mBatchVertices;
  out[0] = RenderVertex{x1, y1, 0.5f, colour, 0.0f, 0.0f};
  out[1] = RenderVertex{x2, y2, 0.5f, colour, 0.0f, 0.0f};
  mBatchVertices += 2;
}

// Draws the batch with the states in mState and empties it. The counters are cleared even when
// nothing could be drawn, so vertices never carry over into a later scene.
void RenderSystem::Flush() {
  if (mBatchVertices == 0) return;
  if (IsUsable() && mLockedVertices) {
    if (mState.mPrimitive == RenderData::kQuads) {
      ApplyBatchStates(mBatchOpaque, mBatchOneToOne);
      // Counted by vertices, so a record of several quads draws them all.
      mDevice->DrawQuads(mLockedVertices, mBatchVertices / 4);
      ++mDeviceDraws;
    } else if (mState.mPrimitive == RenderData::kLines) {
      ApplyBatchStates(false, false);
      mDevice->DrawLines(mLockedVertices, mBatchVertices / 2);
      ++mDeviceDraws;
    }
    // any other primitive: its vertices are dropped undrawn
  }
  mBatchVertices = 0;
  mBatchDraws = 0;
}

void RenderSystem::BeginLayers(LayerCache* cache) {
  // The cache's picture starts from the clear colour: only a scene with
  // nothing drawn yet can take it.
  if (!IsUsable() || !mLockedVertices || mLayers || !mSceneFresh) return;
  mLayers = cache;
}

void RenderSystem::EndLayers() {
  if (!mLayers) return;
  LayerCache* layers = mLayers;
  // Cleared before Finish for the same reason as in ForgetTexture: the cache must not be handed
  // its own records to hold.
  mLayers = nullptr;
  layers->Finish(*this);
}

// Sends the caller's vertices straight to the device without staging them. The blend is set past
// mRequestedBlend, so the record of it in mState no longer holds afterwards.
void RenderSystem::DrawQuadsDirect(Texture* texture, const RenderVertex* vertices, unsigned quadCount, Blend blend,
                                   int32_t filter, int32_t address) {
  if (!IsUsable() || !mLockedVertices || quadCount == 0) return;
  Touch(texture);
  Flush();
  if (texture != mState.mTexture) ApplyTexture(texture);
  if (address != mState.mAddressMode) ApplyAddress(address);
  ApplyFilter(filter);
  SetDeviceBlend(blend);
  SetDeviceFilter(mRequestedFilter);
  // The next record sets its blend afresh.
  mState.mBlendMode = -1;
  mSceneFresh = false;
  // Splits the quads into calls the device can take. If N quads fit in one call, 2N + 1 quads go
  // out as N, N and 1.
  for (unsigned first = 0; first < quadCount; first += kMaxVertices / 4) {
    const unsigned quads = std::min(quadCount - first, kMaxVertices / 4);
    mDevice->DrawQuads(vertices + 4 * first, quads);
    ++mDeviceDraws;
  }
}

// Flushes first so that queued vertices keep the old limits. The rectangle is widened to whole
// pixels: left 10.2 and right 20.5 become left 10 and width 21 - 10 = 11.
void RenderSystem::SetScissor(const Rect* rect) {
  if (!IsUsable()) return;
  Flush();
  if (!rect) {
    mDevice->SetScissor(0, 0, 0, 0);
    return;
  }
  const int left = static_cast<int>(std::floor(rect->left));
  const int top = static_cast<int>(std::floor(rect->top));
  mDevice->SetScissor(left, top, static_cast<int>(std::ceil(rect->right)) - left,
                      static_cast<int>(std::ceil(rect->bottom)) - top);
}

// Leaves mSceneTarget alone, which is how RestoreSceneTarget finds the way back. The flush puts
// what is queued on the old target before the switch.
void RenderSystem::SwitchTarget(Texture* target) {
  if (!IsUsable() || !target || !target->GetDeviceTexture()) return;
  Flush();
  mDevice->SetRenderTarget(target->GetDeviceTexture());
  SetMatrices(mWidth, mHeight);
}

void RenderSystem::RestoreSceneTarget() {
  if (!IsUsable()) return;
  // What was queued since SwitchTarget belongs to the other target, so it is drawn there first.
  Flush();
  mDevice->SetRenderTarget(mSceneTarget ? mSceneTarget->GetDeviceTexture() : 0);
  SetMatrices(mWidth, mHeight);
}

// Without bars the point is scaled by the client size: x 300 in a 2048 wide client area becomes
// 150 in a 1024 wide picture. With bars the offset is taken off first: x 960 on a 1920 wide output
// with 240 wide bars gives (960 - 240) * 1024 / 1440 = 512. Nothing is clamped, so a point on a
// bar lands outside the picture, for example below 0.
const Vector2& RenderSystem::ScreenToVirtual(const Vector2& point) {
  const float width = static_cast<float>(mWidth);
  const float height = static_cast<float>(mHeight);
  if (mWindowed && mLetterboxX == 0.0f && mLetterboxY == 0.0f) {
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
    // A zero output size counts as 1, so that without bars the divisor is not zero.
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
  // Maps logical pixels to the -1 to 1 range. With a width of 1024, x 0 gives -1 and x 1024 gives
  // 2 - 1 = 1. The negative y scale puts y 0 at the top.
  mProjection[0] = 2.0f / static_cast<float>(width ? width : 1u);
  mProjection[5] = -2.0f / static_cast<float>(height ? height : 1u);
  mProjection[10] = 1.0f;
  mProjection[12] = -1.0f;
  mProjection[13] = 1.0f;
  mProjection[15] = 1.0f;
  if (IsUsable()) mDevice->SetProjection(mProjection);
}

uint32_t RenderSystem::GetShownFrame() const { return mWindow ? mWindow->ShownFrame() : mFrameNumber; }

void RenderSystem::Present() {
  // The pointer is loaded once into a local, so the one tested is the one called even if it is
  // changed meanwhile. The callback runs even when the device is unusable.
  if (void (*const presented)() = PresentWatch::sOnPresent.load(std::memory_order_relaxed)) presented();
  if (!IsUsable()) return;
  // A frame that repeats the picture still on screen is neither drawn nor
  // swapped again; the window only paces the loop.
  const bool drawn = mDevice->FinishFrame(mWindow && mWindow->KeepsPicture());
  // The frame has been finished by now even without a window; there is just nothing to swap or
  // pace.
  if (!mWindow) return;
  if (drawn) {
    mWindow->SwapBuffers(mFrameNumber);
  } else {
    mWindow->SkipSwap(mFrameNumber);
  }
}

}  // namespace Orvik

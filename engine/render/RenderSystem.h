#pragma once
// The engine's only path to the graphics device. Everything on screen is a
// RenderData handed to Draw; records that share a texture and states are
// appended to one open batch and drawn together when something changes, the
// buffer would overflow, or the scene ends. Positions are in one logical
// space of mWidth x mHeight pixels (origin top left) whatever the window's
// size; the game draws into a render texture of that size and shows it
// letterboxed on the back buffer.
#include <cstdint>
#include <memory>

#include "engine/platform/GraphicsDevice.h"
#include "engine/render/RenderData.h"
#include "engine/render/TextureManager.h"
#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"

namespace Orvik {

namespace Platform {
class Window;
}
class LayerCache;

class RenderSystem : public Singleton<RenderSystem> {
 public:
  static constexpr unsigned kMaxVertices = Platform::GraphicsDevice::kMaxVertices;

  // Batches against the given device (the application makes it on the
  // window's context; tests hand in a recording one). The window may be
  // null: no present, and the logical size stands for the client size.
  RenderSystem(std::unique_ptr<Platform::GraphicsDevice> device, Platform::Window* window, unsigned width,
               unsigned height, bool windowed);
  ~RenderSystem();

  // The window-mode switch: takes the new mode, recomputes the letterbox and
  // sets the default states again. The caller places the window first.
  // Render textures keep their objects, sizes and pixels.
  void Reset(bool windowed);
  // Once per frame before anything is drawn: the fixed states.
  int BeginFrame();
  // Opens a scene on a render texture, or on the back buffer for null.
  void BeginScene(Texture* target);
  // Draws the open batch and closes the scene.
  void EndScene();
  void Draw(const RenderData* data);
  // One untextured line in colour A8R8G8B8.
  void DrawLine(float x1, float y1, float x2, float y2, uint32_t colour);
  void Flush();

  // A level's layers: from BeginLayers to EndLayers what is drawn is held
  // by the cache, and what is drawn inside a StillLayer counts as still;
  // EndLayers has the cache draw it all (the still part from its own
  // picture where it can). The picture is the same as without the cache.
  void BeginLayers(LayerCache* cache);
  void EndLayers();
  // Draws quads at once in the given device states (the layer cache's own
  // pictures); the open batch goes first.
  void DrawQuadsDirect(Texture* texture, const RenderVertex* vertices, unsigned quadCount,
                       Platform::GraphicsDevice::Blend blend, int32_t filter, int32_t address);
  void SetShading(Platform::GraphicsDevice::Shading shading);
  // Limits what follows to a rectangle of logical pixels; null lifts it.
  // Only for scenes drawn 1:1.
  void SetScissor(const Rect* rect);
  // Draws into another target in the middle of a scene, without clearing
  // it, and back to the scene's own.
  void SwitchTarget(Texture* target);
  void RestoreSceneTarget();
  // Whether quads drawn in logical pixels land 1:1 on the scene's target.
  bool SceneIsOneToOne() const { return mSceneOneToOne; }
  // A quad-per-four-vertices record drawn axis-aligned at whole pixels with
  // one texel per pixel: linear filtering samples texel centres there and
  // gives exactly what point filtering gives, at less cost.
  static bool IsOneToOne(const Texture* texture, const RenderVertex* vertices, uint32_t count);
  // A texture is about to lose its pixels: what is batched with it is drawn
  // now, and the next draw binds afresh.
  void ForgetTexture(const Texture* texture);
  // The screen the frames now show: each picture drawn remembers it, so the
  // texture manager can give back what other screens drew.
  void SetScreen(uint16_t screen) { mScreen = screen; }
  uint16_t GetScreen() const { return mScreen; }
  // Counts frames begun from 1.
  uint32_t GetFrameNumber() const { return mFrameNumber; }
  // The newest frame (by that count) known to be wholly on the screen: its
  // present swapped and its drawing done. Frames trail the ones begun by
  // one or two; without a window, whatever was presented.
  uint32_t GetShownFrame() const;
  // The window point in the logical space; the result is overwritten by the
  // next call, so callers copy it.
  const Vector2& ScreenToVirtual(const Vector2& point);
  void SetMatrices(unsigned width, unsigned height);
  // Finishes the frame and shows the back buffer (the application's present
  // after each frame); a frame that repeats the picture on screen is dropped.
  void Present();

  // The output size and letterbox offsets for the current mode, given the
  // size of what the picture is shown in: the screen in full-screen mode,
  // the window's client area in windowed mode.
  void ComputeLetterbox(unsigned screenWidth, unsigned screenHeight);
  // The back buffer's size in pixels (the window's drawable size).
  void GetBackBufferSize(unsigned& width, unsigned& height) const;
  // True when the device exists and has its buffers: nothing is drawn or
  // presented otherwise.
  bool IsUsable() const { return mDevice && mDevice->IsReady(); }
  bool IsValid() const { return IsUsable(); }
  // Draw calls sent to the device so far (benchmarks).
  uint64_t GetDeviceDraws() const { return mDeviceDraws; }
  // Counts mode switches: pictures kept from before one are made again.
  uint32_t GetResetCount() const { return mResetCount; }

  std::unique_ptr<Platform::GraphicsDevice> mDevice;
  std::unique_ptr<TextureManager> mTextureManager;
  Platform::Window* mWindow = nullptr;  // not owned
  bool mWindowed = true;
  unsigned mWidth = 0;
  unsigned mHeight = 0;
  unsigned mOutputWidth = 0;
  unsigned mOutputHeight = 0;
  float mLetterboxX = 0.0f;
  float mLetterboxY = 0.0f;
  bool mDeviceLost = false;  // never set under OpenGL; kept for the frame's checks

  RenderVertex* mLockedVertices = nullptr;  // non-null exactly while a scene is open
  uint32_t mBatchVertices = 0;
  uint32_t mBatchDraws = 0;
  RenderData mState;  // the values last set on the device; no vertices
  bool mTargetSet = false;
  Colour mClearColour{0.0f, 0.3f, 0.6f, 0.0f};
  Vector2 mVirtualPoint;
  float mProjection[16] = {};
  int mStillDepth = 0;  // StillLayer scopes open

 private:
  friend class LayerCache;
  using Blend = Platform::GraphicsDevice::Blend;
  using Filter = Platform::GraphicsDevice::Filter;

  // Adds a record to the open batch, or starts a new one.
  void Append(Texture* texture, int32_t primitive, int32_t blend, int32_t filter, int32_t address,
              const RenderVertex* vertices, uint32_t count);
  void ApplyDefaultStates();
  void ApplyTexture(Texture* texture);
  // Notes a picture's draw, reading it again when it was evicted.
  void Touch(Texture* texture);
  void ApplyBlend(int32_t mode);
  void ApplyFilter(int32_t filter);
  void ApplyAddress(int32_t mode);
  // Sets the blend and filter a batch is drawn with: an opaque batch
  // replaces what is under it, a 1:1 batch samples by point.
  void ApplyBatchStates(bool opaque, bool oneToOne);
  void SetDeviceBlend(Blend blend);
  void SetDeviceFilter(Filter filter);
  static bool IsOpaqueRecord(const Texture* texture, int32_t primitive, int32_t blend,
                             const RenderVertex* vertices, uint32_t count);

  std::unique_ptr<RenderVertex[]> mVertexBuffer;  // the scene's staging vertices
  LayerCache* mLayers = nullptr;                  // holding the level's layers, not owned
  uint32_t mFrameNumber = 0;
  uint16_t mScreen = 0;
  Texture* mSceneTarget = nullptr;                // the open scene's target; null: back buffer
  bool mSceneOneToOne = false;
  bool mSceneFresh = false;  // nothing drawn in the open scene since its clear
  bool mBatchOpaque = false;
  bool mBatchOneToOne = false;
  // The destination factor and filter the records ask for, and those the
  // device has now (an opaque or 1:1 batch changes the latter for itself).
  Blend mRequestedBlend = Blend::Alpha;
  Filter mRequestedFilter = Filter::Linear;
  Blend mAppliedBlend = Blend::Alpha;
  Filter mAppliedFilter = Filter::Linear;
  Platform::GraphicsDevice::Shading mAppliedShading = Platform::GraphicsDevice::Shading::Colour;
  uint64_t mDeviceDraws = 0;
  uint32_t mResetCount = 0;
};

inline RenderSystem* _GetRenderSystem() {
  return Singleton<RenderSystem>::Get("Orvik.dll", "Source\\Render\\RenderSystem", 24, "RenderSystem");
}

}  // namespace Orvik

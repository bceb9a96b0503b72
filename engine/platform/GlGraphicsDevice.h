#pragma once
// The graphics device on OpenGL 3.3 core: one streaming vertex buffer that
// batches fill one after another and that is orphaned only when full (about
// once a frame for a busy scene), so neither a draw waits for the previous
// one nor a flush reallocates; a static index buffer of kMaxQuads quads, one shader pair doing
// texture x vertex colour with the alpha test as discard, a sampler for the
// filter and address states, and framebuffer objects for render targets.
// Needs the window's GL context current on the calling thread.
#include <unordered_map>

#include "engine/platform/GraphicsDevice.h"

namespace Orvik::Platform {

class Window;

class GlGraphicsDevice : public GraphicsDevice {
 public:
  explicit GlGraphicsDevice(Window* window);
  ~GlGraphicsDevice() override;
  GlGraphicsDevice(const GlGraphicsDevice&) = delete;
  GlGraphicsDevice& operator=(const GlGraphicsDevice&) = delete;

  bool IsReady() const override { return mReady; }

  unsigned CreateTexture(int width, int height, const uint8_t* rgba) override;
  unsigned CreateRenderTarget(int width, int height) override;
  void DestroyTexture(unsigned texture) override;
  int GetMaxTextureSize() const override { return mMaxTextureSize; }

  void SetFixedStates() override;
  void SetTexture(unsigned texture) override;
  void SetBlend(Blend blend) override;
  void SetFilter(Filter filter) override;
  void SetAddress(Address address) override;

  bool SetRenderTarget(unsigned texture) override;
  void SetProjection(const float matrix[16]) override;
  void Clear(uint32_t argb) override;

  void DrawQuads(const RenderVertex* vertices, unsigned quadCount) override;
  void DrawLines(const RenderVertex* vertices, unsigned lineCount) override;

  bool ReadPixels(unsigned target, int x, int y, int width, int height, std::vector<uint8_t>& rgba) override;

  std::string GetVendor() const override;
  std::string GetRenderer() const override;
  std::string GetVersion() const override;

 private:
  unsigned MakeTexture(int width, int height, const uint8_t* rgba, int format);
  bool CreateProgram();
  bool CreateBuffers();
  void UploadProjection();
  // Copies a batch into the stream and returns the index of its first vertex.
  int Upload(const RenderVertex* vertices, unsigned count);

  Window* mWindow = nullptr;  // not owned; its context is ours
  bool mReady = false;
  unsigned mProgram = 0;
  int mProjectionLocation = -1;
  int mAlphaTestLocation = -1;
  unsigned mVertexArray = 0;
  unsigned mVertexBuffer = 0;
  // Room for four full batches. Measured on Mesa's software rasterizer: a
  // stream many times larger costs more per draw, and orphaning a batch-sized
  // buffer on every flush twice as much on scenes of one-quad batches.
  static constexpr long kStreamBytes = 4L * kMaxVertices * sizeof(RenderVertex);
  long mStreamOffset = 0;  // where the next batch goes
  unsigned mIndexBuffer = 0;
  unsigned mSampler = 0;
  unsigned mWhiteTexture = 0;  // bound for "no texture", so colour = diffuse
  unsigned mBoundTexture = 0;  // what SetTexture asked for; 0 for white
  int mMaxTextureSize = 0;
  unsigned mTarget = 0;        // render target texture, 0 for the back buffer
  float mProjection[16] = {};
  std::unordered_map<unsigned, unsigned> mFramebuffers;  // render target texture -> FBO
  std::unordered_map<unsigned, std::pair<int, int>> mTargetSizes;
};

}  // namespace Orvik::Platform

#pragma once
// The graphics device on OpenGL 3.3 core: a static index buffer of kMaxQuads
// quads, a shader pair doing texture x vertex colour (with the alpha test
// as discard only where a blend needs it; that variant and the coverage
// one are compiled when first used), a sampler for the filter and address
// states, and framebuffer objects for render targets.
//
// States and draws are recorded through the frame and sent to GL when the
// frame finishes (or earlier, when a read-back or a texture's end needs
// them), with no state set twice. Batches stream into one vertex buffer that
// is orphaned only when full, so no draw waits for the previous one. A frame that repeats the previous one call for call, vertex for
// vertex, and that reads nothing left over from earlier frames, would draw
// the same pixels again; it is dropped when the caller says the screen
// still shows the previous picture.
// Needs the window's GL context current on the calling thread, or on the
// window's render thread: then a finished frame is sent and swapped there
// while the next one is recorded (one frame in flight), and whatever else
// needs GL (textures, read-backs) waits for that thread and runs on it.
#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/platform/FrameDamage.h"
#include "engine/platform/FrameRecord.h"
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
  unsigned CreateLayerTarget(int width, int height) override;
  void DestroyTexture(unsigned texture) override;
  int GetMaxTextureSize() const override { return mMaxTextureSize; }
  std::size_t GetTextureBytes() const override;

  void SetFixedStates() override;
  void SetTexture(unsigned texture) override;
  void SetBlend(Blend blend) override;
  void SetFilter(Filter filter) override;
  void SetAddress(Address address) override;
  void SetShading(Shading shading) override;
  void SetScissor(int x, int y, int width, int height) override;

  bool SetRenderTarget(unsigned texture) override;
  void SetProjection(const float matrix[16]) override;
  void Clear(uint32_t argb) override;

  void DrawQuads(const RenderVertex* vertices, unsigned quadCount) override;
  void DrawLines(const RenderVertex* vertices, unsigned lineCount) override;

  bool ReadPixels(unsigned target, int x, int y, int width, int height, std::vector<uint8_t>& rgba) override;
  bool FinishFrame(bool mayRepeat) override;
  void SetPartialRedraw(bool on) override;
  bool GetPartialRedraw() const override { return mPartialRedraw; }
  void RedrawAll() override { mRedrawAll = true; }
  // The frame recorded from now on is drawn whole, its back buffer straight
  // onto what the screen shows (the window's own framebuffer, or what
  // stands in for the screen), past the back buffers that stand in for a
  // window system's: what the screen would show had that frame been drawn
  // whole, leaving the next frame the back buffer and what is known of it
  // as they were. Its render targets are learnt as drawn. Not presented;
  // for tests. Asked before the frame is recorded: parts of it may go to
  // GL before it is finished.
  void DrawNextFrameOnTheScreen() { mNextOnTheScreen = true; }
  RedrawCount GetRedrawCount() const override;
  // How the last frame drew into a target: false when it drew into it
  // whole or not at all, else true with the rectangles it drew inside.
  bool GetLastDamage(unsigned target, std::vector<FrameDamage::Box>& rects) const;

  std::string GetVendor() const override;
  std::string GetRenderer() const override;
  std::string GetVersion() const override;

 private:
  using Command = FrameCommand;
  using Frame = FrameRecord;
  // Beyond this many vertices a frame is drawn in parts as it goes.
  static constexpr std::size_t kMaxFrameVertices = 64u * kMaxVertices;
  static constexpr std::size_t kMaxFrameCommands = 65536;
  static constexpr uint32_t kUnknown = 0xFFFFFFFFu;

  // The shader programs by what they draw; only kModulate is made up front.
  enum ProgramKind { kModulate, kAlphaTest, kCoverage, kProgramKinds };
  struct Program {
    unsigned name = 0;
    int projectionLocation = -1;
    bool failed = false;  // compiled once and refused: never tried again
    float matrix[16] = {};  // the projection as uploaded
    bool matrixKnown = false;
  };

  unsigned MakeTexture(int width, int height, const uint8_t* rgba, int format);
  unsigned MakeTarget(int width, int height, int format);
  // The GL halves, run where the context is.
  unsigned MakeGlTexture(int width, int height, const uint8_t* rgba, int format);
  bool MakeFramebuffer(unsigned texture);
  bool ReadGlPixels(unsigned target, int x, int y, int width, int height, std::vector<uint8_t>& rgba);
  void DeleteGlObjects();
  bool CreateProgram(ProgramKind kind);
  // Binds the program the recorded shading and blend call for.
  void ApplyProgram();
  bool CreateBuffers();
  void Record(uint32_t kind, uint32_t value, uint32_t first = 0, uint32_t count = 0);
  // A new frame opens with the states it inherits, so two frames that match
  // also started alike.
  void StartFrame();
  // How a frame is sent: only where it changed the picture, whole (and
  // learnt for the next), as part of a frame sent in parts, or whole onto
  // the screen past the back buffer (DrawNextFrameOnTheScreen).
  enum class Sending { kChanged, kWhole, kPart, kOnTheScreen, kOnTheScreenPart };
  // Sends a recorded frame to GL; bind when it holds clears or draws.
  void Execute(const Frame& frame, bool bind, Sending sending);
  // Runs commands [begin, end); inside mClip only, when set, skipping the
  // draws the plan places outside it.
  void Run(const Frame& frame, uint32_t begin, uint32_t end, const FrameDamage::Plan* plan);
  // True when the segment's rectangles do not overlap.
  static bool Apart(const FrameDamage::Plan& plan, const FrameDamage::Segment& segment);
  // Runs the segment's commands once, each draw inside every rectangle it
  // reaches; for rectangles that do not overlap.
  void RunInRects(const Frame& frame, const FrameDamage::Segment& segment, const FrameDamage::Plan& plan);
  // The states a segment's commands start from, for its second and later
  // runs.
  void ApplyStart(const Frame& frame, const FrameDamage::Segment& segment);
  void RunState(const Frame& frame, const Command& command);
  // Some quad (or line) of the batch at or past mClipFirstItem reaches
  // into mClip. Such a batch is replayed whole, never the part of it inside
  // the clip: the software rasterizer may round a quad's filtered texels
  // differently by what else its draw call holds (a sprite crossing the
  // picture's edge turns the call's upright quads onto another path), so
  // only the same call as the whole frame's makes the same pixels.
  bool Reaches(const Command& command, uint32_t index, const FrameDamage::Plan& plan) const;
  // Runs GL work where the context is: on the render thread when there is
  // one, after the frame in flight, else here.
  void OnGl(const std::function<void()>& work) const;
  // Returns once the frame in flight is drawn and swapped.
  void WaitForGl() const;
  // Sends it now, mid-frame; such a frame is never dropped.
  void FlushNow();
  // Whether the next draw would read pixels this frame has not made.
  void CheckDrawReadsOnlyThisFrame();
  void ApplyTexture(unsigned texture);
  void ApplyBlend(uint32_t blend);
  void ApplyFilter(uint32_t filter);
  void ApplyAddress(uint32_t address);
  void ApplyShading(uint32_t shading);
  // x and y packed in value (16 bits each), width and height in first and
  // count; within mClip when set.
  void ApplyScissor(const Command& command);
  void ApplyTarget(unsigned texture, int width, int height);
  void ApplyProjection();
  void ForgetGlBindings();
  // Copies a batch into the stream and returns the index of its first vertex.
  int Upload(const RenderVertex* vertices, unsigned count);

  Window* mWindow = nullptr;  // not owned; its context is ours
  bool mReady = false;
  Program mPrograms[kProgramKinds];
  unsigned mVertexArray = 0;
  unsigned mVertexBuffer = 0;
  // Room for four full batches, filled one after another and orphaned only
  // when full. Measured on Mesa's software rasterizer: a stream many times
  // larger costs more per draw, and orphaning a batch-sized buffer on every
  // flush twice as much on scenes of one-quad batches.
  static constexpr long kStreamBytes = 4L * kMaxVertices * sizeof(RenderVertex);
  long mStreamOffset = 0;  // where the next batch goes
  unsigned mIndexBuffer = 0;
  unsigned mSampler = 0;
  unsigned mWhiteTexture = 0;  // bound for "no texture", so colour = diffuse
  int mMaxTextureSize = 0;
  std::unordered_map<unsigned, unsigned> mFramebuffers;  // render target texture -> FBO
  std::unordered_map<unsigned, std::pair<int, int>> mTargetSizes;
  // Four bytes a texel, as the driver keeps RGB and RGBA alike; loader
  // threads make textures too.
  mutable std::mutex mBytesMutex;
  std::unordered_map<unsigned, std::size_t> mTextureBytes;

  // The states as recorded: what the next recorded draw will use.
  unsigned mBoundTexture = 0;  // what SetTexture asked for; 0 for white
  bool mBoundIsTarget = false;
  uint32_t mBlend = kUnknown;
  uint32_t mFilter = kUnknown;
  uint32_t mAddress = kUnknown;
  uint32_t mShading = static_cast<uint32_t>(Shading::Colour);
  Command mScissor{Command::kScissor, 0, 0, 0};
  unsigned mTarget = 0;  // render target texture, 0 for the back buffer
  int mTargetWidth = 0;
  int mTargetHeight = 0;
  float mProjection[16] = {};

  Frame mFrame;
  Frame mPrevious;         // the last frame drawn whole, when it can be repeated
  bool mPreviousValid = false;
  bool mRepeatable = true;  // false once this frame cannot be dropped
  bool mBackBufferCleared = false;
  unsigned mPendingDraws = 0;  // clears and draws recorded and not yet sent
  std::vector<unsigned> mClearedTargets;  // render targets cleared this frame
  std::unordered_map<unsigned, uint32_t> mTargetWrites;  // clears and draws recorded into each render target

  // The states GL holds, kUnknown where GL may differ from what was last sent.
  uint32_t mGlTexture = kUnknown;
  uint32_t mGlBlend = kUnknown;
  uint32_t mGlFilter = kUnknown;
  uint32_t mGlAddress = kUnknown;
  uint32_t mGlShading = static_cast<uint32_t>(Shading::Colour);
  uint32_t mGlProgram = kUnknown;  // the ProgramKind bound
  uint32_t mGlFramebuffer = kUnknown;
  int mGlViewportWidth = -1;
  int mGlViewportHeight = -1;
  unsigned mGlTarget = 0;
  float mGlRecordedProjection[16] = {};
  Command mGlScissor{Command::kScissor, 0, 0, 0};  // the frame's own, before mClip

  // Drawing only what changed; these live where GL runs.
  bool mPartialRedraw = true;
  bool mRedrawAll = true;  // the next frame is drawn whole
  bool mNextOnTheScreen = false;  // the frame being recorded; see DrawNextFrameOnTheScreen
  bool mOnTheScreen = false;      // where GL runs: the frame sent draws its back buffer onto the screen
  FrameDamage mDamage;
  bool mClipping = false;
  FrameDamage::Box mClip;
  uint32_t mClipFirstItem = 0;  // draws before it are hidden inside mClip
};

}  // namespace Orvik::Platform

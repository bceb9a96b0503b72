/*
 * Records a frame's drawing calls as commands, vertices and matrices, and replays them as GL calls
 * later, on the render thread when the window has one. Setters and draws append to mFrame, which
 * is flushed early when it grows too long. FinishFrame compares it with mPrevious and either drops
 * it as a repeat or swaps the two and hands mPrevious to Execute. Execute asks FrameDamage which
 * parts of each target changed, and Run, RunInRects and RunState replay the commands there. The
 * Apply methods remember in the mGl members what GL was last told, so that unchanged state is not
 * sent again.
 */
#include "engine/platform/GlGraphicsDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/log/LogManager.h"
#include "engine/platform/RenderThread.h"
#include "engine/platform/Window.h"

namespace Orvik::Platform {

namespace {

// The vertex's own z is dropped, so the order of the draws alone decides what covers what. A
// diffuse of 0xFF112233 lies in little-endian memory as 33 22 11 FF and arrives as r=33, b=11; the
// swizzle puts 11 back into red and 33 into blue.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uProjection;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
  gl_Position = uProjection * vec4(aPosition.xy, 0.0, 1.0);
  // A8R8G8B8 lies in memory as B, G, R, A.
  vColour = aColour.bgra;
  vTexCoord = aTexCoord;
}
)";

// Texture times vertex colour. Without the alpha test: under the Alpha and
// Add blends a fragment of alpha 0 leaves the target as it was anyway, and
// the software rasterizer draws a shader that never discards much faster.
const char* const kModulateShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 oColour;
void main() {
  oColour = texture(uTexture, vTexCoord) * vColour;
}
)";

// The same with the alpha test, for the blend that changes the target even
// where the source is transparent (inverse source colour).
const char* const kAlphaTestShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 oColour;
void main() {
  vec4 c = texture(uTexture, vTexCoord) * vColour;
  // Alpha reference 1 with greater-or-equal: alpha 0 leaves no trace.
  if (c.a < 0.5 / 255.0) discard;
  oColour = c;
}
)";

// What a fragment would be as 8-bit alpha: opaque, partly transparent or
// clear (see Shading::Coverage).
const char* const kCoverageShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 oColour;
void main() {
  float a = floor((texture(uTexture, vTexCoord) * vColour).a * 255.0 + 0.5);
  if (a >= 255.0) {
    oColour = vec4(0.0, 1.0, 0.0, 1.0);
  } else if (a >= 1.0) {
    oColour = vec4(1.0 / 255.0, 0.0, 0.0, 0.0);
  } else {
    oColour = vec4(0.0);
  }
}
)";

// CreateProgram indexes this with a ProgramKind, so the order here has to follow that enum.
const char* const kFragmentShaders[] = {kModulateShader, kAlphaTestShader, kCoverageShader};

// Returns 0 after logging the driver's message when the source does not compile; CreateProgram
// takes 0 as the failure mark.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
    LogManager::LogAlways("Shader compile failed: %s", text);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// GL is called directly here, not through OnGl, so the context must be current on the constructing
// thread. Only the modulate program is built now; ApplyProgram builds the others when a blend or
// shading first asks for them. When something fails, mReady stays false and DrawQuads and
// DrawLines return without recording.
GlGraphicsDevice::GlGraphicsDevice(Window* window) : mWindow(window) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  mMaxTextureSize = maxSize;
  mReady = CreateProgram(kModulate) && CreateBuffers();
  if (mReady) {
    glUseProgram(mPrograms[kModulate].name);
    mGlProgram = kModulate;
  }
  if (!mReady) LogManager::LogAlways("Graphics device incomplete: nothing will be drawn");
  // Gives mProjection a defined value, the identity, since StartFrame copies it into the opening
  // of each later frame.
  SetProjection(nullptr);
}

// The GL names belong to the context, so they are deleted where that context runs.
GlGraphicsDevice::~GlGraphicsDevice() {
  OnGl([this] { DeleteGlObjects(); });
}

// mFramebuffers holds only render targets, whose texture goes together with its framebuffer.
// Textures from CreateTexture are not deleted here; DestroyTexture does that.
void GlGraphicsDevice::DeleteGlObjects() {
  for (auto& [texture, framebuffer] : mFramebuffers) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
  }
  if (mWhiteTexture) glDeleteTextures(1, &mWhiteTexture);
  if (mSampler) glDeleteSamplers(1, &mSampler);
  if (mIndexBuffer) glDeleteBuffers(1, &mIndexBuffer);
  if (mVertexBuffer) glDeleteBuffers(1, &mVertexBuffer);
  if (mVertexArray) glDeleteVertexArrays(1, &mVertexArray);
  for (Program& program : mPrograms)
    if (program.name) glDeleteProgram(program.name);
}

// Builds and links one variant into mPrograms[kind]. A failure is remembered in program.failed, so
// ApplyProgram does not compile the same broken source again at every change of state.
bool GlGraphicsDevice::CreateProgram(ProgramKind kind) {
  Program& program = mPrograms[kind];
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShaders[kind]);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    program.failed = true;
    return false;
  }
  GLuint name = glCreateProgram();
  glAttachShader(name, vertex);
  glAttachShader(name, fragment);
  glLinkProgram(name);
  // GL keeps a shader that is attached to a program until the program itself goes, so both can be
  // marked for deletion whether or not the link worked.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  if (!ok) {
    LogManager::LogAlways("Shader link failed");
    glDeleteProgram(name);
    program.failed = true;
    return false;
  }
  program.name = name;
  program.projectionLocation = glGetUniformLocation(name, "uProjection");
  // Setting the sampler needs the program bound; the caller binds the one
  // it wants next.
  glUseProgram(name);
  glUniform1i(glGetUniformLocation(name, "uTexture"), 0);
  // The new program is bound now, whichever one the caller wants. Marking the binding unknown
  // makes ApplyProgram bind its choice afresh.
  mGlProgram = kUnknown;
  return true;
}

// Chooses the program from the shading and blend last applied, so callers update mGlShading or
// mGlBlend before calling. Coverage shading wins over the blend: with Coverage and InvSrcColour
// together, the coverage program is used.
void GlGraphicsDevice::ApplyProgram() {
  ProgramKind kind = kModulate;
  if (mGlShading == static_cast<uint32_t>(Shading::Coverage)) {
    kind = kCoverage;
  } else if (mGlBlend == static_cast<uint32_t>(Blend::InvSrcColour)) {
    kind = kAlphaTest;
  }
  Program& program = mPrograms[kind];
  if (!program.name && !program.failed) CreateProgram(kind);
  // A variant that would not build falls back to the first one.
  if (!program.name) kind = kModulate;
  // Uniforms belong to a program object, so after a switch the newly bound one may still hold the
  // projection of an earlier use; ApplyProjection brings it up to date.
  if (mGlProgram == static_cast<uint32_t>(kind)) return;
  glUseProgram(mPrograms[kind].name);
  mGlProgram = kind;
  ApplyProjection();
}

// Makes one vertex array holding the attribute layout and the index buffer binding, one stream
// buffer that Upload fills, and the sampler and white texture that every draw can rely on.
bool GlGraphicsDevice::CreateBuffers() {
  glGenVertexArrays(1, &mVertexArray);
  glBindVertexArray(mVertexArray);

  glGenBuffers(1, &mVertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
  const GLsizei stride = sizeof(RenderVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, x)));
  glEnableVertexAttribArray(1);
  // Normalised: the bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(RenderVertex, diffuse)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, u)));

  // Quad k uses vertices 4k..4k+3: triangles (0, 1, 2) and (2, 3, 0).
  std::vector<uint16_t> indices(kMaxQuads * 6);
  // Quad 2 gets n = 8 and the indices 8, 9, 10, 10, 11, 8. The indices are 16 bits wide, so
  // kMaxQuads must not exceed 16384, whose last quad ends at vertex 65535.
  for (unsigned k = 0; k < kMaxQuads; ++k) {
    const uint16_t n = static_cast<uint16_t>(4 * k);
    const uint16_t quad[6] = {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n};
    std::copy(quad, quad + 6, indices.begin() + 6 * k);
  }
  glGenBuffers(1, &mIndexBuffer);
  // This binding is stored in the vertex array bound above, so binding that array brings the index
  // buffer back too.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);

  glGenSamplers(1, &mSampler);
  // A sampler object overrides the filter and wrap settings of whatever texture is on unit 0, so
  // SetFilter and SetAddress hold across texture changes.
  glBindSampler(0, mSampler);
  SetFilter(Filter::Linear);
  SetAddress(Address::Wrap);

  // Stands in for texture 0. Multiplying by white leaves the vertex colour as it is, so untextured
  // draws need no program of their own.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &mWhiteTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // Only level 0 exists; ending the range there keeps the texture complete under any minifying
  // filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // The cache holds the name that was asked for, so 0 here means that the white texture is bound.
  mGlTexture = 0;

  const GLenum error = glGetError();
  if (error != GL_NO_ERROR || !mVertexArray || !mVertexBuffer || !mIndexBuffer || !mSampler || !mWhiteTexture) {
    LogManager::LogAlways("Can't create the vertex and index buffers (GL error 0x%x)", error);
    return false;
  }
  return true;
}

unsigned GlGraphicsDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
  return MakeTexture(width, height, rgba, GL_RGBA8);
}

// Returns 0 for a size outside 1 to mMaxTextureSize or when GL refuses the texture. rgba may be
// null, as MakeTarget passes it, for storage without defined pixels.
unsigned GlGraphicsDevice::MakeTexture(int width, int height, const uint8_t* rgba, int format) {
  if (width <= 0 || height <= 0 || width > mMaxTextureSize || height > mMaxTextureSize) return 0;
  // A new texture may take a name a recorded frame knew as another one.
  mRepeatable = false;
  mPreviousValid = false;
  unsigned made = 0;
  OnGl([&] { made = MakeGlTexture(width, height, rgba, format); });
  if (made) {
    std::lock_guard lock(mBytesMutex);
    // Counted as four bytes a texel whatever the format, so a 256 x 128 texture adds 131072 bytes,
    // even as an RGB8 target.
    mTextureBytes[made] = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
  }
  return made;
}

// Sums under the lock that MakeTexture, MakeTarget and DestroyTexture hold while they change the
// map.
std::size_t GlGraphicsDevice::GetTextureBytes() const {
  std::lock_guard lock(mBytesMutex);
  std::size_t bytes = 0;
  for (const auto& [texture, size] : mTextureBytes) bytes += size;
  return bytes;
}

// Runs where GL runs. It also tells mDamage of the new name, because GL may hand out the name of a
// deleted texture again.
unsigned GlGraphicsDevice::MakeGlTexture(int width, int height, const uint8_t* rgba, int format) {
  // Errors left by earlier calls are drained first, so that the check after the upload speaks only
  // of this texture.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    texture = 0;
  }
  if (texture) {
    mDamage.Made(texture, false, width, height);
    mDamage.Opacity(texture, rgba);
  }
  // Making a texture never changes what the next draw samples.
  if (mGlTexture != kUnknown) glBindTexture(GL_TEXTURE_2D, mGlTexture ? mGlTexture : mWhiteTexture);
  return texture;
}

unsigned GlGraphicsDevice::CreateRenderTarget(int width, int height) {
  // Colour without alpha, like the back buffer it stands in for: the picture
  // drawn into it samples as opaque when it is shown.
  return MakeTarget(width, height, GL_RGB8);
}

// Keeps an alpha channel, unlike CreateRenderTarget, so parts of a layer that stay transparent
// remain so when the layer is sampled.
unsigned GlGraphicsDevice::CreateLayerTarget(int width, int height) { return MakeTarget(width, height, GL_RGBA8); }

// Makes the texture, then its framebuffer, then enters its size in mTargetSizes, which is where
// SetRenderTarget looks to decide whether a name is a target.
unsigned GlGraphicsDevice::MakeTarget(int width, int height, int format) {
  const unsigned texture = MakeTexture(width, height, nullptr, format);
  if (!texture) return 0;
  bool complete = false;
  OnGl([&] {
    complete = MakeFramebuffer(texture);
    // MakeGlTexture has already announced this name as a plain texture; the second call registers
    // it as a target.
    if (complete) mDamage.Made(texture, true, width, height);
  });
  // MakeFramebuffer has deleted the texture by now, so only the byte count is left to undo.
  if (!complete) {
    std::lock_guard lock(mBytesMutex);
    mTextureBytes.erase(texture);
    return 0;
  }
  mTargetSizes[texture] = {width, height};
  return texture;
}

// Attaches the texture to a new framebuffer and puts the earlier binding back, so creating a
// target in the middle of a frame does not redirect later draws. On failure it deletes both the
// framebuffer and the texture.
bool GlGraphicsDevice::MakeFramebuffer(unsigned texture) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (mGlFramebuffer != kUnknown) {
    glBindFramebuffer(GL_FRAMEBUFFER, mGlFramebuffer);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mGlFramebuffer = 0;
    mGlTarget = 0;
  }
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer);
    GLuint name = texture;
    glDeleteTextures(1, &name);
    return false;
  }
  // Written while the render thread is between frames: nothing reads it.
  mFramebuffers[texture] = framebuffer;
  return true;
}

// Removes a texture or render target from the recorded state, the bookkeeping and GL, in that
// order. 0 is ignored.
void GlGraphicsDevice::DestroyTexture(unsigned texture) {
  if (!texture) return;
  // Draws recorded with it still need it. Without pending draws nothing is
  // sent: the context may be elsewhere, as when a loader ends at exit.
  if (mPendingDraws) FlushNow();
  // The name may come back for another texture, and two records holding the same name would then
  // compare equal while showing different pixels.
  mRepeatable = false;
  mPreviousValid = false;
  if (mFramebuffers.count(texture)) {
    // Must come before the size is erased and the GL objects go: StartFrame records mTarget at the
    // head of every frame, and a deleted name there would be replayed.
    if (mTarget == texture) SetRenderTarget(0);
    mTargetSizes.erase(texture);
    std::erase(mClearedTargets, texture);
    mTargetWrites.erase(texture);
  }
  // StartFrame also records the bound texture, so it must not go on naming a deleted one.
  if (texture == mBoundTexture) SetTexture(0);
  {
    std::lock_guard lock(mBytesMutex);
    mTextureBytes.erase(texture);
  }
  OnGl([this, texture] {
    if (auto it = mFramebuffers.find(texture); it != mFramebuffers.end()) {
      // Deleting a bound framebuffer binds the back buffer's.
      if (mGlFramebuffer == it->second) mGlFramebuffer = kUnknown;
      glDeleteFramebuffers(1, &it->second);
      mFramebuffers.erase(it);
    }
    // GL falls back to texture 0 when a bound texture is deleted. The cache has to forget it, or
    // ApplyTexture would skip the bind if the name were reused.
    if (mGlTexture == texture) mGlTexture = kUnknown;
    mDamage.Destroyed(texture);
    GLuint name = texture;
    glDeleteTextures(1, &name);
  });
}

void GlGraphicsDevice::Record(uint32_t kind, uint32_t value, uint32_t first, uint32_t count) {
  mFrame.commands.push_back(Command{kind, value, first, count});
}

// Run clears the scissor when it meets this command. mScissor is cleared here as well, or the next
// StartFrame would bring the old rectangle back.
void GlGraphicsDevice::SetFixedStates() {
  Record(Command::kFixedStates, 0);
  mScissor = Command{Command::kScissor, 0, 0, 0};
  SetFilter(Filter::Linear);
}

// Recorded even when the texture is unchanged; ApplyTexture drops the repeats at replay.
// mBoundIsTarget is noted now for CheckDrawReadsOnlyThisFrame.
void GlGraphicsDevice::SetTexture(unsigned texture) {
  mBoundTexture = texture;
  mBoundIsTarget = texture && mFramebuffers.count(texture) != 0;
  Record(Command::kTexture, texture);
}

void GlGraphicsDevice::SetBlend(Blend blend) {
  mBlend = static_cast<uint32_t>(blend);
  Record(Command::kBlend, mBlend);
}

void GlGraphicsDevice::SetFilter(Filter filter) {
  mFilter = static_cast<uint32_t>(filter);
  Record(Command::kFilter, mFilter);
}

void GlGraphicsDevice::SetAddress(Address address) {
  mAddress = static_cast<uint32_t>(address);
  Record(Command::kAddress, mAddress);
}

// A width or height of 0 or less turns the scissor off rather than hiding everything. Otherwise
// the corner is packed into one value: x = 10 and y = 20 give 20 << 16 | 10 = 1310730. Each field
// is first clamped to 0..65535 so that it fits its 16 bits.
void GlGraphicsDevice::SetScissor(int x, int y, int width, int height) {
  const bool on = width > 0 && height > 0;
  const auto field = [](int value) { return static_cast<uint32_t>(std::clamp(value, 0, 0xFFFF)); };
  mScissor = Command{Command::kScissor, on ? field(x) | field(y) << 16 : 0u, on ? field(width) : 0u,
                     on ? field(height) : 0u};
  mFrame.commands.push_back(mScissor);
}

void GlGraphicsDevice::SetShading(Shading shading) {
  mShading = static_cast<uint32_t>(shading);
  Record(Command::kShading, mShading);
}

// Returns false and changes nothing when the texture is not a known render target; 0 selects the
// back buffer at the window's present size. The size goes into the command because the replay
// happens later, when the window may have another one.
bool GlGraphicsDevice::SetRenderTarget(unsigned texture) {
  int width = 0;
  int height = 0;
  if (texture) {
    auto it = mTargetSizes.find(texture);
    if (it == mTargetSizes.end()) return false;
    width = it->second.first;
    height = it->second.second;
  } else if (mWindow) {
    mWindow->GetDrawableSize(width, height);
  }
  mTarget = texture;
  mTargetWidth = width;
  mTargetHeight = height;
  Record(Command::kTarget, texture, static_cast<uint32_t>(std::max(width, 0)),
         static_cast<uint32_t>(std::max(height, 0)));
  return true;
}

// Null stands for the identity. mProjection is updated before the possible flush, so the
// StartFrame inside FlushNow already records the new matrix.
void GlGraphicsDevice::SetProjection(const float matrix[16]) {
  if (matrix) {
    std::copy(matrix, matrix + 16, mProjection);
  } else {
    std::fill(std::begin(mProjection), std::end(mProjection), 0.0f);
    mProjection[0] = mProjection[5] = mProjection[10] = mProjection[15] = 1.0f;
  }
  // A caller that never finishes its frames still gets them drawn in parts.
  if (mFrame.commands.size() > kMaxFrameCommands) FlushNow();
  // Taken after the flush, which empties the matrix list; an index read earlier would point past
  // its end.
  const auto first = static_cast<uint32_t>(mFrame.matrices.size());
  mFrame.matrices.insert(mFrame.matrices.end(), std::begin(mProjection), std::end(mProjection));
  Record(Command::kProjection, 0, first);
}

// Notes the target as cleared in this frame, which lets later draws into it, or from it, keep the
// frame repeatable. A clear counts as a pending draw, so DestroyTexture flushes for it too.
void GlGraphicsDevice::Clear(uint32_t argb) {
  if (mTarget) {
    ++mTargetWrites[mTarget];
    if (std::find(mClearedTargets.begin(), mClearedTargets.end(), mTarget) == mClearedTargets.end())
      mClearedTargets.push_back(mTarget);
  } else {
    mBackBufferCleared = true;
  }
  ++mPendingDraws;
  Record(Command::kClear, argb);
}

// Called before each draw is recorded. It keeps mRepeatable true only while the frame's pixels
// follow from its record alone; once false, the flag stays so until FinishFrame opens the next
// frame.
void GlGraphicsDevice::CheckDrawReadsOnlyThisFrame() {
  // Whatever this draw does, the target holds new pixels after it.
  if (mTarget) ++mTargetWrites[mTarget];
  if (!mRepeatable) return;
  const auto clearedThisFrame = [this](unsigned target) {
    return std::find(mClearedTargets.begin(), mClearedTargets.end(), target) != mClearedTargets.end();
  };
  // Blending reads the target: it holds pixels of an earlier frame unless
  // this frame cleared it first.
  const bool targetFresh = mTarget ? clearedThisFrame(mTarget) : mBackBufferCleared;
  if (!targetFresh) {
    mRepeatable = false;
    return;
  }
  // A sampled render target made in an earlier frame (a cache of still
  // layers) gives the same pixels as long as nothing has drawn into it
  // since: the count of its writes goes into the record, so a frame that
  // repeats the last one also read it unchanged.
  if (mBoundIsTarget && !clearedThisFrame(mBoundTexture)) {
    const auto it = mTargetWrites.find(mBoundTexture);
    // If the target had been written 3 times, the 3 goes into the record. A later frame that
    // samples it after another write records 4, so SameAs tells the two apart although their draws
    // are alike.
    Record(Command::kSampledTarget, mBoundTexture, it == mTargetWrites.end() ? 0u : it->second);
  }
}

// Copies the vertices, so the caller's array is free on return. Quads past the limit are dropped,
// not split into a second batch.
void GlGraphicsDevice::DrawQuads(const RenderVertex* vertices, unsigned quadCount) {
  quadCount = std::min({quadCount, kMaxQuads, kMaxVertices / 4});
  if (!mReady || quadCount == 0) return;
  // Flushing before the copy keeps a batch whole within one record.
  if (mFrame.vertices.size() + quadCount * 4 > kMaxFrameVertices || mFrame.commands.size() > kMaxFrameCommands)
    FlushNow();
  CheckDrawReadsOnlyThisFrame();
  // With 400 vertices recorded, a batch of 3 quads gets first = 400 and count = 3, and owns
  // vertices 400 to 411.
  const auto first = static_cast<uint32_t>(mFrame.vertices.size());
  mFrame.vertices.insert(mFrame.vertices.end(), vertices, vertices + quadCount * 4);
  ++mPendingDraws;
  Record(Command::kQuads, 0, first, quadCount);
}

// Works as DrawQuads does, with two vertices a line. Lines are drawn without the index buffer, so
// only kMaxVertices limits a batch.
void GlGraphicsDevice::DrawLines(const RenderVertex* vertices, unsigned lineCount) {
  lineCount = std::min(lineCount, kMaxVertices / 2);
  if (!mReady || lineCount == 0) return;
  if (mFrame.vertices.size() + lineCount * 2 > kMaxFrameVertices || mFrame.commands.size() > kMaxFrameCommands)
    FlushNow();
  CheckDrawReadsOnlyThisFrame();
  const auto first = static_cast<uint32_t>(mFrame.vertices.size());
  mFrame.vertices.insert(mFrame.vertices.end(), vertices, vertices + lineCount * 2);
  ++mPendingDraws;
  Record(Command::kLines, 0, first, lineCount);
}

// Opens an empty record with the whole current state. The replay then does not depend on what the
// frame before left set, and two records that compare equal also start from equal states.
void GlGraphicsDevice::StartFrame() {
  mFrame.Clear();
  mPendingDraws = 0;
  mRepeatable = true;
  mBackBufferCleared = false;
  mClearedTargets.clear();
  Record(Command::kTexture, mBoundTexture);
  Record(Command::kBlend, mBlend);
  Record(Command::kFilter, mFilter);
  Record(Command::kAddress, mAddress);
  Record(Command::kShading, mShading);
  mFrame.commands.push_back(mScissor);
  Record(Command::kTarget, mTarget, static_cast<uint32_t>(std::max(mTargetWidth, 0)),
         static_cast<uint32_t>(std::max(mTargetHeight, 0)));
  const auto first = static_cast<uint32_t>(mFrame.matrices.size());
  mFrame.matrices.insert(mFrame.matrices.end(), std::begin(mProjection), std::end(mProjection));
  Record(Command::kProjection, 0, first);
}

// Runs the work where the context is current: through the render thread's Call, or right here
// without one. Several callers capture locals by reference and read the results straight
// afterwards, so the work must be finished when this returns.
void GlGraphicsDevice::OnGl(const std::function<void()>& work) const {
  if (RenderThread* thread = mWindow ? mWindow->GetRenderThread() : nullptr) {
    thread->Call(work);
  } else {
    work();
  }
}

void GlGraphicsDevice::WaitForGl() const {
  if (RenderThread* thread = mWindow ? mWindow->GetRenderThread() : nullptr) thread->Wait();
}

// Ends the recorded frame and opens the next. Returns false when the frame was dropped because it
// repeats the last one sent. The comparison needs mRepeatable as well as equal bytes, since a
// record alone does not show that its draws blend over pixels of an earlier frame.
bool GlGraphicsDevice::FinishFrame(bool mayRepeat) {
  // One frame in flight: the last one is drawn and swapped before this one
  // goes, and its record is free to compare with and to reuse.
  WaitForGl();
  // The request holds for one frame only, so it is reset as it is read.
  const bool onTheScreen = std::exchange(mNextOnTheScreen, false);
  // A frame asked to be drawn whole is drawn, even when it repeats.
  const bool repeat =
      !onTheScreen && mayRepeat && !mRedrawAll && mRepeatable && mPreviousValid && mFrame.SameAs(mPrevious);
  if (!repeat) {
    // The frame sent stays whole in mPrevious until the next one is finished.
    std::swap(mFrame, mPrevious);
    // Read before StartFrame sets the count back to 0.
    const bool bind = mPendingDraws != 0;
    // A screen that lost its picture gets all of it again.
    Sending sending = mRedrawAll || !mayRepeat ? Sending::kWhole : Sending::kChanged;
    // mRedrawAll stays set in this case: the window's back buffer does not receive the frame, so
    // the next ordinary one still has to be drawn whole.
    if (onTheScreen) {
      sending = Sending::kOnTheScreen;
    } else {
      mRedrawAll = false;
    }
    if (RenderThread* thread = mWindow ? mWindow->GetRenderThread() : nullptr) {
      // The task reads mPrevious after this method has returned. Only the WaitForGl at the start
      // of the next FinishFrame allows that record to be touched again.
      thread->Post([this, bind, sending] { Execute(mPrevious, bind, sending); });
    } else {
      Execute(mPrevious, bind, sending);
    }
    // Only a frame drawn whole from its own start can stand for the screen.
    mPreviousValid = mRepeatable;
  }
  // Also needed after a dropped frame, whose commands would otherwise stay at the head of the next
  // one.
  StartFrame();
  return !repeat;
}

// Draws what is recorded so far and waits for it, because StartFrame empties mFrame straight
// afterwards. mNextOnTheScreen is only read here, so the rest of the frame goes to the same place.
void GlGraphicsDevice::FlushNow() {
  const bool bind = mPendingDraws != 0;
  const Sending sending = mNextOnTheScreen ? Sending::kOnTheScreenPart : Sending::kPart;
  OnGl([this, bind, sending] { Execute(mFrame, bind, sending); });
  mRepeatable = false;
  // The rest of the frame goes on in the same states, recorded afresh.
  const bool backBufferCleared = mBackBufferCleared;
  // StartFrame empties the list, but targets cleared in the first part still hold only pixels of
  // this frame.
  std::vector<unsigned> cleared;
  cleared.swap(mClearedTargets);
  StartFrame();
  // StartFrame has just set this to true, yet the new record holds only the rest of the frame and
  // cannot stand for the whole picture.
  mRepeatable = false;
  mBackBufferCleared = backBufferCleared;
  mClearedTargets.swap(cleared);
}

// Marks the cached state as unknown, so that the next Apply calls reach GL even for values it was
// given before. The projection is forgotten for each program, since each keeps a copy.
void GlGraphicsDevice::ForgetGlBindings() {
  mGlTexture = mGlBlend = mGlFilter = mGlAddress = mGlFramebuffer = mGlProgram = kUnknown;
  mGlViewportWidth = mGlViewportHeight = -1;
  for (Program& program : mPrograms) program.matrixKnown = false;
}

void GlGraphicsDevice::ApplyTexture(unsigned texture) {
  if (mGlTexture == texture) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : mWhiteTexture);
  mGlTexture = texture;
}

// Blending is switched on only when coming from Replace or from an unknown state; between two
// blending modes only the factors change.
void GlGraphicsDevice::ApplyBlend(uint32_t blend) {
  if (blend == kUnknown || mGlBlend == blend) return;
  const auto wanted = static_cast<Blend>(blend);
  if (wanted == Blend::Replace) {
    glDisable(GL_BLEND);
  } else if (mGlBlend == static_cast<uint32_t>(Blend::Replace) || mGlBlend == kUnknown) {
    glEnable(GL_BLEND);
  }
  switch (wanted) {
    case Blend::Alpha: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case Blend::InvSrcColour: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR); break;
    case Blend::Add: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    // Alpha has factors of its own so that coverage builds up in a layer. A source alpha of 0.5
    // over a stored 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the plain Alpha factors would give
    // 0.25 + 0.25 = 0.5.
    case Blend::Layer: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    // For sources whose colour is already multiplied by alpha; using GL_SRC_ALPHA would multiply
    // it a second time.
    case Blend::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case Blend::Replace: break;
  }
  // Set before ApplyProgram, which reads it to decide on the alpha test.
  mGlBlend = blend;
  ApplyProgram();
}

// Sets GL's scissor to the recorded rectangle, cut to mClip while a partial redraw is running. It
// relies on mGlTarget and mGlViewportHeight, so the target has to be applied first.
void GlGraphicsDevice::ApplyScissor(const Command& command) {
  const bool on = command.first != 0 && command.count != 0;
  int x = static_cast<int>(command.value & 0xFFFF);
  int y = static_cast<int>(command.value >> 16);
  int right = x + static_cast<int>(command.first);
  int bottom = y + static_cast<int>(command.count);
  if (mClipping) {
    if (on) {
      x = std::max(x, mClip.left);
      y = std::max(y, mClip.top);
      right = std::min(right, mClip.right);
      bottom = std::min(bottom, mClip.bottom);
    } else {
      x = mClip.left;
      y = mClip.top;
      right = mClip.right;
      bottom = mClip.bottom;
    }
  } else if (!on) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rectangles that do not meet give a size of 0. The test stays enabled with that empty box, so
  // nothing is drawn, which is not the same as having no scissor.
  const int width = std::max(right - x, 0);
  const int height = std::max(bottom - y, 0);
  // Render targets hold the picture top row first, the back buffer bottom
  // row first.
  const int low = mGlTarget ? y : mGlViewportHeight - y - height;
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, low, width, height);
}

void GlGraphicsDevice::ApplyShading(uint32_t shading) {
  if (mGlShading == shading) return;
  mGlShading = shading;
  ApplyProgram();
}

// Changes the one sampler object, so the mode applies to whichever texture is bound, now or later.
void GlGraphicsDevice::ApplyFilter(uint32_t filter) {
  if (filter == kUnknown || mGlFilter == filter) return;
  const GLint mode = static_cast<Filter>(filter) == Filter::Point ? GL_NEAREST : GL_LINEAR;
  glSamplerParameteri(mSampler, GL_TEXTURE_MAG_FILTER, mode);
  glSamplerParameteri(mSampler, GL_TEXTURE_MIN_FILTER, mode);
  mGlFilter = filter;
}

void GlGraphicsDevice::ApplyAddress(uint32_t address) {
  if (address == kUnknown || mGlAddress == address) return;
  const GLint mode = static_cast<Address>(address) == Address::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_S, mode);
  glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_T, mode);
  glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_R, mode);
  mGlAddress = address;
}

// Binds the framebuffer for a texture, or the window's for 0: the shown one while mOnTheScreen is
// set, else the back buffer of the recorded size. A size of 0 leaves the viewport as it was.
void GlGraphicsDevice::ApplyTarget(unsigned texture, int width, int height) {
  unsigned framebuffer = 0;
  if (texture) {
    auto it = mFramebuffers.find(texture);
    if (it == mFramebuffers.end()) return;
    framebuffer = it->second;
  } else if (mWindow) {
    framebuffer = mOnTheScreen ? mWindow->ShownFramebuffer() : mWindow->BackBufferFramebuffer(width, height);
  }
  if (mGlFramebuffer != framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    mGlFramebuffer = framebuffer;
  }
  mGlTarget = texture;
  if (width > 0 && height > 0 && (width != mGlViewportWidth || height != mGlViewportHeight)) {
    glViewport(0, 0, width, height);
    mGlViewportWidth = width;
    mGlViewportHeight = height;
  }
  // Whether y is turned over depends on mGlTarget, so the matrix may change even though no new
  // projection was recorded.
  ApplyProjection();
}

void GlGraphicsDevice::ApplyProjection() {
  // An unknown program falls outside the array. Nothing is lost by leaving now, because
  // ApplyProgram calls this again once it has bound one.
  if (mGlProgram >= kProgramKinds) return;
  Program& program = mPrograms[mGlProgram];
  if (!program.name) return;
  float matrix[16];
  std::copy(std::begin(mGlRecordedProjection), std::end(mGlRecordedProjection), matrix);
  // The matrix is stored by columns, so elements 1, 5, 9 and 13 form the row that yields y.
  if (mGlTarget) {
    // A framebuffer's first row is the bottom of clip space; turning y over
    // puts the logical top into the texture's first row, where images have
    // theirs, so render textures are sampled like any other texture.
    for (int column = 0; column < 4; ++column) matrix[column * 4 + 1] = -matrix[column * 4 + 1];
  }
  // Compared with this program's own copy, since a uniform set in one program is not seen by
  // another.
  if (program.matrixKnown && std::equal(std::begin(matrix), std::end(matrix), std::begin(program.matrix))) return;
  glUniformMatrix4fv(program.projectionLocation, 1, GL_FALSE, matrix);
  std::copy(std::begin(matrix), std::end(matrix), program.matrix);
  program.matrixKnown = true;
}

// Appends the vertices to the stream buffer and returns the index of the first: after 100 vertices
// the next batch gets 100. Quads use it as base vertex, so the fixed indices fit anywhere in the
// stream, and lines use it as their first vertex. A batch must fit into kStreamBytes by itself.
int GlGraphicsDevice::Upload(const RenderVertex* vertices, unsigned count) {
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(count) * static_cast<GLsizeiptr>(sizeof(RenderVertex));
  if (mStreamOffset + bytes > kStreamBytes) {
    // Orphaning hands the driver a fresh store, as a discard lock would;
    // draws still reading the old one keep it until they are done.
    glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
    mStreamOffset = 0;
  }
  const GLintptr offset = mStreamOffset;
  glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, vertices);
  mStreamOffset += bytes;
  return static_cast<int>(offset / static_cast<GLintptr>(sizeof(RenderVertex)));
}

// While partial redraw is off, Execute teaches mDamage nothing, so what it kept of the targets may
// be out of date. The next frame is therefore drawn whole, and learnt, before any is compared
// again.
void GlGraphicsDevice::SetPartialRedraw(bool on) {
  if (on == mPartialRedraw) return;
  // The frame in flight reads the flag where GL runs.
  WaitForGl();
  mPartialRedraw = on;
  mRedrawAll = true;
}

GraphicsDevice::RedrawCount GlGraphicsDevice::GetRedrawCount() const {
  WaitForGl();
  return RedrawCount{mDamage.DrawnPixels(), mDamage.WholePixels()};
}

// Copies the rectangles of the first segment in the last plan that draws into the target. False
// means that it was drawn whole or not at all; true with no rectangles means that it was planned
// but nothing in it changed.
bool GlGraphicsDevice::GetLastDamage(unsigned target, std::vector<FrameDamage::Box>& rects) const {
  WaitForGl();
  rects.clear();
  const FrameDamage::Plan& plan = mDamage.LastPlan();
  for (const FrameDamage::Segment& segment : plan.segments) {
    if (!segment.draws || segment.target != target) continue;
    if (segment.whole) return false;
    rects.assign(plan.rects.begin() + segment.firstRect, plan.rects.begin() + segment.firstRect + segment.rectCount);
    return true;
  }
  return false;
}

// Replays a record where GL runs, by one of three routes: straight onto the screen, whole without
// a plan, or segment by segment as FrameDamage planned it. The first two leave early; the last
// also passes the changed rectangles to the window for its present.
void GlGraphicsDevice::Execute(const Frame& frame, bool bind, Sending sending) {
  if (!mPrograms[kModulate].name) return;
  // The array buffer binding is not part of the vertex array, and Upload writes to whatever is
  // bound there, so both are bound.
  if (bind && mReady) {
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  }
  const auto count = static_cast<uint32_t>(frame.commands.size());
  // The size the frame draws the back buffer at, for the present.
  int backWidth = 0, backHeight = 0;
  // The last back buffer command in the record decides the size.
  for (const Command& command : frame.commands) {
    if (command.kind != Command::kTarget || command.value != 0) continue;
    backWidth = static_cast<int>(command.first);
    backHeight = static_cast<int>(command.count);
  }
  if (sending == Sending::kOnTheScreen || sending == Sending::kOnTheScreenPart) {
    // Its render targets are what the next frame samples; the window's back
    // buffer keeps what it holds for the next frame.
    if (mPartialRedraw && sending == Sending::kOnTheScreen) mDamage.WorkAside(frame);
    if (mPartialRedraw && sending == Sending::kOnTheScreenPart) mDamage.Unplanned(frame, true);
    mOnTheScreen = true;
    Run(frame, 0, count, nullptr);
    mOnTheScreen = false;
    return;
  }
  if (!mPartialRedraw || sending == Sending::kPart) {
    if (mPartialRedraw) mDamage.Unplanned(frame);
    Run(frame, 0, count, nullptr);
    // Skipped for a part, since the frame is not complete yet and is not about to be presented.
    if (mWindow && sending != Sending::kPart) mWindow->SetPresentDamage(true, nullptr, 0, backWidth, backHeight);
    return;
  }
  // The back buffer's age holds for the buffer of the frame's size.
  if (mWindow && backWidth > 0 && backHeight > 0) mWindow->BackBufferFramebuffer(backWidth, backHeight);
  const FrameDamage::Plan& plan =
      mDamage.Work(frame, mWindow ? mWindow->GetBackBufferAge() : 0, sending == Sending::kWhole);
  // Segments run in recorded order, because a later one may sample a target that an earlier one
  // draws.
  for (const FrameDamage::Segment& segment : plan.segments) {
    if (segment.whole) {
      Run(frame, segment.begin, segment.end, &plan);
      continue;
    }
    // Rectangles that overlap need the loop below instead: each pass replays the segment from its
    // clear on, so pixels in an overlap are made anew rather than blended twice.
    if (Apart(plan, segment)) {
      RunInRects(frame, segment, plan);
      continue;
    }
    // Nothing changed: its states still go to GL, for the segments after it.
    const uint32_t runs = std::max(segment.rectCount, 1u);
    for (uint32_t r = 0; r < runs; ++r) {
      mClipping = true;
      mClip = segment.rectCount ? plan.rects[segment.firstRect + r] : FrameDamage::Box{};
      mClipFirstItem = segment.rectCount ? plan.rectFirstItem[segment.firstRect + r] : 0;
      // The pass before left the states of the segment's end, so they are taken back to its start.
      // The first pass follows on from the previous segment and needs only the clip.
      if (r > 0) {
        ApplyStart(frame, segment);
      } else {
        ApplyScissor(mGlScissor);
      }
      Run(frame, segment.begin, segment.end, &plan);
    }
    mClipping = false;
    ApplyScissor(mGlScissor);
  }
  if (mWindow)
    mWindow->SetPresentDamage(plan.backBufferWhole, plan.backBufferRects.data(), plan.backBufferRects.size(),
                              backWidth, backHeight);
}

// True when no two of the segment's rectangles share a pixel, and so also for none or one. Right
// and bottom lie past the box, so columns 0 to 8 and 8 to 16 touch without overlapping. With
// kMostRects at 32 there are at most 496 pairs to test.
bool GlGraphicsDevice::Apart(const FrameDamage::Plan& plan, const FrameDamage::Segment& segment) {
  const FrameDamage::Box* rects = plan.rects.data() + segment.firstRect;
  for (uint32_t a = 0; a < segment.rectCount; ++a)
    for (uint32_t b = a + 1; b < segment.rectCount; ++b)
      if (rects[a].left < rects[b].right && rects[b].left < rects[a].right && rects[a].top < rects[b].bottom &&
          rects[b].top < rects[a].bottom)
        return false;
  return true;
}

void GlGraphicsDevice::RunInRects(const Frame& frame, const FrameDamage::Segment& segment,
                                  const FrameDamage::Plan& plan) {
  // Each draw goes into every rectangle it reaches before the next draw:
  // the rectangles do not overlap, so every pixel still sees the draws in
  // order, and the states between draws go to GL once rather than once a
  // rectangle.
  mClipping = true;
  // An empty clip until the first rectangle is chosen; each draw below sets its own before it
  // reaches GL.
  mClip = FrameDamage::Box{};
  mClipFirstItem = 0;
  ApplyScissor(mGlScissor);
  for (uint32_t index = segment.begin; index < segment.end; ++index) {
    const Command& command = frame.commands[index];
    const bool quads = command.kind == Command::kQuads;
    // Handled by Run, because RunState has no case for it.
    if (command.kind == Command::kFixedStates) {
      Run(frame, index, index + 1, &plan);
      continue;
    }
    if (command.kind != Command::kClear && !quads && command.kind != Command::kLines) {
      RunState(frame, command);
      continue;
    }
    // The batch is uploaded once for all the rectangles it reaches.
    int first = -1;
    for (uint32_t r = 0; r < segment.rectCount; ++r) {
      mClip = plan.rects[segment.firstRect + r];
      mClipFirstItem = plan.rectFirstItem[segment.firstRect + r];
      if (command.kind == Command::kClear) {
        const uint32_t item = plan.commandItem[index];
        const FrameDamage::Box& box = plan.boxes[item];
        // Skips a clear that later opaque draws hide inside this rectangle, or whose box does not
        // meet it.
        if (item < mClipFirstItem || !(box.left < mClip.right && mClip.left < box.right && box.top < mClip.bottom &&
                                       mClip.top < box.bottom))
          continue;
        // glClear obeys the scissor, so the clear stays inside the rectangle.
        ApplyScissor(mGlScissor);
        const uint32_t argb = command.value;
        glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        continue;
      }
      const unsigned perPrimitive = quads ? 4 : 2;
      if (!Reaches(command, index, plan)) continue;
      ApplyScissor(mGlScissor);
      const unsigned count = command.count;
      if (first < 0) first = Upload(frame.vertices.data() + command.first, count * perPrimitive);
      if (quads) {
        glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, count * 4 - 1, static_cast<GLsizei>(count * 6),
                                      GL_UNSIGNED_SHORT, nullptr, first);
      } else {
        glDrawArrays(GL_LINES, first, static_cast<GLsizei>(count * 2));
      }
    }
  }
  mClipping = false;
  ApplyScissor(mGlScissor);
}

// Puts back the states the segment began with, before another pass over it. States the frame had
// not set by then are left alone, except for the scissor.
void GlGraphicsDevice::ApplyStart(const Frame& frame, const FrameDamage::Segment& segment) {
  for (const Command& command : segment.start) {
    if (command.kind != FrameDamage::kNone) RunState(frame, command);
  }
  // An earlier pass may have set a scissor further on in the segment, so having none at the start
  // means turning it off.
  if (segment.start[FrameDamage::kStartScissor].kind == FrameDamage::kNone) {
    mGlScissor = Command{Command::kScissor, 0, 0, 0};
    ApplyScissor(mGlScissor);
  }
}

void GlGraphicsDevice::RunState(const Frame& frame, const Command& command) {
  switch (command.kind) {
    case Command::kTexture: ApplyTexture(command.value); break;
    case Command::kBlend: ApplyBlend(command.value); break;
    case Command::kFilter: ApplyFilter(command.value); break;
    case Command::kAddress: ApplyAddress(command.value); break;
    case Command::kShading: ApplyShading(command.value); break;
    case Command::kScissor:
      // Kept as recorded, before any clip is applied, so that it can be cut afresh for the next
      // rectangle.
      mGlScissor = command;
      ApplyScissor(command);
      break;
    case Command::kTarget:
      ApplyTarget(command.value, static_cast<int>(command.first), static_cast<int>(command.count));
      // The clip is in this target's pixels, rows counted its way.
      if (mClipping) ApplyScissor(mGlScissor);
      break;
    case Command::kProjection:
      // A matrix that does not lie wholly within the record is skipped and the projection before
      // it stays.
      if (command.first + 16 > frame.matrices.size()) break;
      std::copy(frame.matrices.begin() + command.first, frame.matrices.begin() + command.first + 16,
                mGlRecordedProjection);
      ApplyProjection();
      break;
    // kSampledTarget ends here: it exists for comparing records and draws nothing.
    default: break;
  }
}

// Tells whether any quad or line of the batch touches the current clip. With commandItem 40 and a
// count of 3 it looks at boxes 40, 41 and 42; a mClipFirstItem of 42 leaves only the last. One hit
// draws the whole batch, and the scissor cuts off the rest.
bool GlGraphicsDevice::Reaches(const Command& command, uint32_t index, const FrameDamage::Plan& plan) const {
  const uint32_t item = plan.commandItem[index];
  for (unsigned p = 0; p < command.count && item + p < plan.boxes.size(); ++p) {
    if (item + p < mClipFirstItem) continue;
    const FrameDamage::Box& box = plan.boxes[item + p];
    if (box.left < mClip.right && mClip.left < box.right && box.top < mClip.bottom && mClip.top < box.bottom)
      return true;
  }
  return false;
}

// Replays the commands [begin, end). Without a plan there are no boxes to test, so every draw is
// sent.
void GlGraphicsDevice::Run(const Frame& frame, uint32_t begin, uint32_t end, const FrameDamage::Plan* plan) {
  const bool clip = mClipping && plan;
  for (uint32_t index = begin; index < end; ++index) {
    const Command& command = frame.commands[index];
    switch (command.kind) {
      case Command::kFixedStates: {
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        mGlScissor = Command{Command::kScissor, 0, 0, 0};
        ApplyScissor(mGlScissor);
        glBindVertexArray(mVertexArray);
        glBindSampler(0, mSampler);
        // Blending and the program are set afresh from what was asked last.
        const uint32_t blend = mGlBlend;
        // With both marked unknown, ApplyBlend cannot take its early exit, sends the factors again
        // and has ApplyProgram bind the program.
        mGlBlend = mGlProgram = kUnknown;
        glEnable(GL_BLEND);
        if (blend != kUnknown) {
          ApplyBlend(blend);
        } else {
          ApplyProgram();
        }
        break;
      }
      case Command::kClear: {
        if (clip) {
          if (plan->commandItem[index] < mClipFirstItem) break;
          const FrameDamage::Box& box = plan->boxes[plan->commandItem[index]];
          if (!(box.left < mClip.right && mClip.left < box.right && box.top < mClip.bottom && mClip.top < box.bottom))
            break;
        }
        // The colour is 0xAARRGGBB: 0xFF804020 gives red 128/255, green 64/255, blue 32/255 and
        // alpha 1.
        const uint32_t argb = command.value;
        glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        break;
      }
      case Command::kQuads: {
        if (clip && !Reaches(command, index, *plan)) break;
        const RenderVertex* vertices = frame.vertices.data() + command.first;
        const unsigned count = command.count;
        // Each batch goes into the stream on its own: Mesa's software
        // rasterizer copies the whole buffer per draw, so a frame-sized one
        // costs more than many small uploads.
        const int first = Upload(vertices, count * 4);
        // The index range keeps the driver from fetching the whole stream.
        glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, count * 4 - 1, static_cast<GLsizei>(count * 6),
                                      GL_UNSIGNED_SHORT, nullptr, first);
        break;
      }
      case Command::kLines: {
        if (clip && !Reaches(command, index, *plan)) break;
        const RenderVertex* vertices = frame.vertices.data() + command.first;
        const unsigned count = command.count;
        const int first = Upload(vertices, count * 2);
        glDrawArrays(GL_LINES, first, static_cast<GLsizei>(count * 2));
        break;
      }
      default: RunState(frame, command); break;
    }
  }
}

// Returns false for an empty area. The flush cuts the frame in two, so a frame that is read from
// is never dropped as a repeat.
bool GlGraphicsDevice::ReadPixels(unsigned target, int x, int y, int width, int height,
                                  std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  // What is recorded is part of the picture being read.
  FlushNow();
  bool ok = false;
  OnGl([&] { ok = ReadGlPixels(target, x, y, width, height, rgba); });
  return ok;
}

// Fills rgba with rows from the top, four bytes a pixel; false for an unknown target. For the
// window, a height of 480 with y = 10 and 100 rows starts the read at 480 - 10 - 100 = 370.
bool GlGraphicsDevice::ReadGlPixels(unsigned target, int x, int y, int width, int height,
                                    std::vector<uint8_t>& rgba) {
  int targetHeight = 0;
  GLuint framebuffer = 0;
  if (target) {
    auto it = mFramebuffers.find(target);
    if (it == mFramebuffers.end()) return false;
    framebuffer = it->second;
  } else if (mWindow) {
    int targetWidth = 0;
    mWindow->GetDrawableSize(targetWidth, targetHeight);
    framebuffer = mWindow->ShownFramebuffer();
  }
  // The software rasterizer may still be drawing a render target whose
  // scene it has queued, and does not always wait for it before a read.
  glFinish();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  // Render targets hold the picture top row first; the back buffer bottom
  // row first, so its rows are read from the bottom and turned over.
  const int readY = target ? y : targetHeight - y - height;
  glReadPixels(x, readY, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (!target) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps the outermost rows and moves inwards; with an odd height the middle row stays where it
    // is.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(rgba.begin() + top * row, rgba.begin() + (top + 1) * row, rgba.begin() + bottom * row);
    }
  }
  const unsigned current = mGlFramebuffer != kUnknown ? mGlFramebuffer : 0;
  // mGlFramebuffer stands for the read and the draw binding alike, since the rest of the class
  // binds GL_FRAMEBUFFER, so the read side is put back.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, current);
  return glGetError() == GL_NO_ERROR;
}

// glGetString belongs to the context, so the text is copied where GL runs. It stays empty when GL
// returns null. GetRenderer and GetVersion work the same way.
std::string GlGraphicsDevice::GetVendor() const {
  std::string text;
  OnGl([&text] {
    if (const auto* gl = reinterpret_cast<const char*>(glGetString(GL_VENDOR))) text = gl;
  });
  return text;
}

std::string GlGraphicsDevice::GetRenderer() const {
  std::string text;
  OnGl([&text] {
    if (const auto* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) text = gl;
  });
  return text;
}

std::string GlGraphicsDevice::GetVersion() const {
  std::string text;
  OnGl([&text] {
    if (const auto* gl = reinterpret_cast<const char*>(glGetString(GL_VERSION))) text = gl;
  });
  return text;
}

}  // namespace Orvik::Platform

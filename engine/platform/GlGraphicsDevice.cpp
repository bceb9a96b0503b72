#include "engine/platform/GlGraphicsDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/log/LogManager.h"
#include "engine/platform/Window.h"

namespace Orvik::Platform {

namespace {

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

const char* const kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform int uAlphaTest;
out vec4 oColour;
void main() {
  vec4 c = texture(uTexture, vTexCoord) * vColour;
  // Alpha reference 1 with greater-or-equal: alpha 0 leaves no trace.
  if (uAlphaTest != 0 && c.a < 0.5 / 255.0) discard;
  oColour = c;
}
)";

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

GlGraphicsDevice::GlGraphicsDevice(Window* window) : mWindow(window) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  mMaxTextureSize = maxSize;
  mReady = CreateProgram() && CreateBuffers();
  if (!mReady) LogManager::LogAlways("Graphics device incomplete: nothing will be drawn");
  SetProjection(nullptr);
}

GlGraphicsDevice::~GlGraphicsDevice() {
  for (auto& [texture, framebuffer] : mFramebuffers) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
  }
  if (mWhiteTexture) glDeleteTextures(1, &mWhiteTexture);
  if (mSampler) glDeleteSamplers(1, &mSampler);
  if (mIndexBuffer) glDeleteBuffers(1, &mIndexBuffer);
  if (mVertexBuffer) glDeleteBuffers(1, &mVertexBuffer);
  if (mVertexArray) glDeleteVertexArrays(1, &mVertexArray);
  if (mProgram) glDeleteProgram(mProgram);
}

bool GlGraphicsDevice::CreateProgram() {
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return false;
  }
  mProgram = glCreateProgram();
  glAttachShader(mProgram, vertex);
  glAttachShader(mProgram, fragment);
  glLinkProgram(mProgram);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
  if (!ok) {
    LogManager::LogAlways("Shader link failed");
    glDeleteProgram(mProgram);
    mProgram = 0;
    return false;
  }
  glUseProgram(mProgram);
  mProjectionLocation = glGetUniformLocation(mProgram, "uProjection");
  mAlphaTestLocation = glGetUniformLocation(mProgram, "uAlphaTest");
  glUniform1i(glGetUniformLocation(mProgram, "uTexture"), 0);
  glUniform1i(mAlphaTestLocation, 1);
  return true;
}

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
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(RenderVertex, diffuse)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, u)));

  // Quad k uses vertices 4k..4k+3: triangles (0, 1, 2) and (2, 3, 0).
  std::vector<uint16_t> indices(kMaxQuads * 6);
  for (unsigned k = 0; k < kMaxQuads; ++k) {
    const uint16_t n = static_cast<uint16_t>(4 * k);
    const uint16_t quad[6] = {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n};
    std::copy(quad, quad + 6, indices.begin() + 6 * k);
  }
  glGenBuffers(1, &mIndexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);

  glGenSamplers(1, &mSampler);
  glBindSampler(0, mSampler);
  SetFilter(Filter::Linear);
  SetAddress(Address::Wrap);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &mWhiteTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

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

unsigned GlGraphicsDevice::MakeTexture(int width, int height, const uint8_t* rgba, int format) {
  if (width <= 0 || height <= 0 || width > mMaxTextureSize || height > mMaxTextureSize) return 0;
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
  // Making a texture never changes what the next draw samples.
  glBindTexture(GL_TEXTURE_2D, mBoundTexture ? mBoundTexture : mWhiteTexture);
  return texture;
}

unsigned GlGraphicsDevice::CreateRenderTarget(int width, int height) {
  // Colour without alpha, like the back buffer it stands in for: the picture
  // drawn into it samples as opaque when it is shown.
  const unsigned texture = MakeTexture(width, height, nullptr, GL_RGB8);
  if (!texture) return 0;
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  const unsigned current = mTarget ? mFramebuffers[mTarget] : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, current);
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer);
    GLuint name = texture;
    glDeleteTextures(1, &name);
    return 0;
  }
  mFramebuffers[texture] = framebuffer;
  mTargetSizes[texture] = {width, height};
  return texture;
}

void GlGraphicsDevice::DestroyTexture(unsigned texture) {
  if (!texture) return;
  if (auto it = mFramebuffers.find(texture); it != mFramebuffers.end()) {
    if (mTarget == texture) SetRenderTarget(0);
    glDeleteFramebuffers(1, &it->second);
    mFramebuffers.erase(it);
    mTargetSizes.erase(texture);
  }
  if (texture == mBoundTexture) SetTexture(0);
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

void GlGraphicsDevice::SetFixedStates() {
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glUseProgram(mProgram);
  glBindVertexArray(mVertexArray);
  glBindSampler(0, mSampler);
  glUniform1i(mAlphaTestLocation, 1);
  SetFilter(Filter::Linear);
}

void GlGraphicsDevice::SetTexture(unsigned texture) {
  mBoundTexture = texture;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : mWhiteTexture);
}

void GlGraphicsDevice::SetBlend(Blend blend) {
  switch (blend) {
    case Blend::Alpha: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case Blend::InvSrcColour: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR); break;
    case Blend::Add: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
  }
}

void GlGraphicsDevice::SetFilter(Filter filter) {
  const GLint mode = filter == Filter::Point ? GL_NEAREST : GL_LINEAR;
  glSamplerParameteri(mSampler, GL_TEXTURE_MAG_FILTER, mode);
  glSamplerParameteri(mSampler, GL_TEXTURE_MIN_FILTER, mode);
}

void GlGraphicsDevice::SetAddress(Address address) {
  const GLint mode = address == Address::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_S, mode);
  glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_T, mode);
  glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_R, mode);
}

bool GlGraphicsDevice::SetRenderTarget(unsigned texture) {
  int width = 0;
  int height = 0;
  if (texture) {
    auto it = mFramebuffers.find(texture);
    if (it == mFramebuffers.end()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, it->second);
    width = mTargetSizes[texture].first;
    height = mTargetSizes[texture].second;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (mWindow) mWindow->GetDrawableSize(width, height);
  }
  mTarget = texture;
  if (width > 0 && height > 0) glViewport(0, 0, width, height);
  UploadProjection();
  return true;
}

void GlGraphicsDevice::SetProjection(const float matrix[16]) {
  if (matrix) {
    std::copy(matrix, matrix + 16, mProjection);
  } else {
    std::fill(std::begin(mProjection), std::end(mProjection), 0.0f);
    mProjection[0] = mProjection[5] = mProjection[10] = mProjection[15] = 1.0f;
  }
  UploadProjection();
}

void GlGraphicsDevice::UploadProjection() {
  if (!mProgram) return;
  float matrix[16];
  std::copy(std::begin(mProjection), std::end(mProjection), matrix);
  if (mTarget) {
    // A framebuffer's first row is the bottom of clip space; turning y over
    // puts the logical top into the texture's first row, where images have
    // theirs, so render textures are sampled like any other texture.
    for (int column = 0; column < 4; ++column) matrix[column * 4 + 1] = -matrix[column * 4 + 1];
  }
  glUseProgram(mProgram);
  glUniformMatrix4fv(mProjectionLocation, 1, GL_FALSE, matrix);
}

void GlGraphicsDevice::Clear(uint32_t argb) {
  const float a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
  const float r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  const float g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>(argb & 0xFF) / 255.0f;
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

int GlGraphicsDevice::Upload(const RenderVertex* vertices, unsigned count) {
  glBindVertexArray(mVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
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

void GlGraphicsDevice::DrawQuads(const RenderVertex* vertices, unsigned quadCount) {
  quadCount = std::min({quadCount, kMaxQuads, kMaxVertices / 4});
  if (!mReady || quadCount == 0) return;
  const int first = Upload(vertices, quadCount * 4);
  // The index range keeps the driver from fetching the whole stream.
  glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, quadCount * 4 - 1, static_cast<GLsizei>(quadCount * 6),
                                GL_UNSIGNED_SHORT, nullptr, first);
}

void GlGraphicsDevice::DrawLines(const RenderVertex* vertices, unsigned lineCount) {
  lineCount = std::min(lineCount, kMaxVertices / 2);
  if (!mReady || lineCount == 0) return;
  const int first = Upload(vertices, lineCount * 2);
  glDrawArrays(GL_LINES, first, static_cast<GLsizei>(lineCount * 2));
}

bool GlGraphicsDevice::ReadPixels(unsigned target, int x, int y, int width, int height,
                                  std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  int targetHeight = 0;
  GLuint framebuffer = 0;
  if (target) {
    auto it = mFramebuffers.find(target);
    if (it == mFramebuffers.end()) return false;
    framebuffer = it->second;
  } else {
    int targetWidth = 0;
    if (mWindow) mWindow->GetDrawableSize(targetWidth, targetHeight);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  // Render targets hold the picture top row first; the back buffer bottom
  // row first, so its rows are read from the bottom and turned over.
  const int readY = target ? y : targetHeight - y - height;
  glReadPixels(x, readY, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (!target) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(rgba.begin() + top * row, rgba.begin() + (top + 1) * row, rgba.begin() + bottom * row);
    }
  }
  const unsigned current = mTarget ? mFramebuffers[mTarget] : 0;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, current);
  return glGetError() == GL_NO_ERROR;
}

std::string GlGraphicsDevice::GetVendor() const {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  return text ? text : "";
}

std::string GlGraphicsDevice::GetRenderer() const {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return text ? text : "";
}

std::string GlGraphicsDevice::GetVersion() const {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return text ? text : "";
}

}  // namespace Orvik::Platform

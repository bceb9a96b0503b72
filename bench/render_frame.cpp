// A busy frame drawn N times headless, by our render system and by SDL2's own
// renderer (SDL_RenderGeometry) on the same quads: 2,000 textured quads from
// 20 textures, 200 lines and 500 glyph-sized quads into a 1024 x 768 render
// texture, which is then shown letterboxed and presented. Each frame ends
// with a one-pixel read-back so that both pay for finished pictures; it also
// keeps our device from dropping the identical frames as repeats.
//
// The comparison is kept fair: SDL batches (its batching is on even though a
// driver is named), draws lines as GL lines as we do, and both present with
// no swap interval; neither side is pinned to a processor. Two scenes:
// "runs", where textures come in runs of 100 quads (the batcher's best
// case), and "interleaved", where neighbouring quads use different sheets,
// as depth-sorted sprites do. Ours runs as the game does, with frames sent
// to GL on the render thread, and once more sending them from the calling
// thread; a third run makes the timer before the window, in the order the
// game starts, to show the game's frame costs the same.
//
//   build/bench/bench_render_frame [frames] [runs|interleaved] [ours|sdl|bare]
//
// The last argument runs one side alone, for a profiler.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "engine/app/TimerManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/HugePageHeap.h"
#include "engine/platform/Window.h"
#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace {

// Also the index of the glyph sheet, which follows the ordinary textures; that is why the loops
// making textures run up to and including this number.
constexpr int kTextures = 20;
constexpr int kQuads = 2000;
constexpr int kLines = 200;
constexpr int kGlyphs = 500;
// The pixel formulas lean on this size: the last column gives 63 * 4 = 252, which still fits in a
// byte.
constexpr int kTextureSize = 64;

// An upright rectangle in picture pixels with y growing downwards: x and y are its top left
// corner, where u0 and v0 apply, and u1 and v1 belong to the opposite corner.
struct Quad {
  float x, y, w, h;
  int texture;  // 0..kTextures-1, or kTextures for the glyph sheet
  float u0, v0, u1, v1;
  uint32_t argb;
};

struct Line {
  float x1, y1, x2, y2;
  uint32_t argb;
};

// What is to be drawn, in drawing order: first all quads, then all lines. Each side gets the same
// scene by const reference, so none can alter it for the next.
struct Scene {
  std::vector<Quad> quads;
  std::vector<Line> lines;
};

// How textures are spread over the quads. Positions do not depend on it, so the two scenes differ
// only in how often the texture changes.
enum class Order { Runs, Interleaved };

Scene MakeScene(Order order) {
  Scene scene;
  // A fixed seed gives the same scene on every run and for every side, so figures can be compared.
  unsigned seed = 12345;
  // A linear congruential generator; the unsigned product wraps, as it should. The low bits of
  // such a generator repeat after short periods, so the upper 16 are used. The result lies in
  // 0..range-1.
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int i = 0; i < kQuads; ++i) {
    // With x at most 959 and y at most 699, a 64-pixel quad ends by 1023 and 763, so it lies
    // wholly inside the picture and no side gains by clipping.
    const float x = static_cast<float>(next(960));
    const float y = static_cast<float>(next(700));
    // Quad 250, for example, gets texture 250 / 100 = 2 in runs, but 250 % 20 = 10 when
    // interleaved, where its neighbours have 9 and 11.
    const int texture = order == Order::Runs ? (i / 100) % kTextures : i % kTextures;
    scene.quads.push_back({x, y, 64, 64, texture, 0, 0, 1, 1, 0xFFFFFFFFu});
  }
  for (int i = 0; i < kLines; ++i) {
    // Unlike the quads, a line may reach past the right or bottom edge: x can be 1023 and its end
    // 1073.
    const float x = static_cast<float>(next(1024));
    const float y = static_cast<float>(next(768));
    scene.lines.push_back({x, y, x + 50, y + 20, 0xFF00FF00u});
  }
  for (int i = 0; i < kGlyphs; ++i) {
    // Fifty glyphs to a row, ten rows. Glyph 127 is in column 27 of row 2, so it stands at x = 20
    // + 27 * 19 = 533 and y = 600 + 2 * 16 = 632.
    const float x = static_cast<float>(20 + (i % 50) * 19);
    const float y = static_cast<float>(600 + (i / 50) * 16);
    // The sheet is taken as 16 by 16 cells, used in turn. Glyph 127 shows column 15 of row 7, so u
    // = 15/16 and v = 7/16; after 256 glyphs the cells start again.
    const float u = static_cast<float>(i % 16) / 16.0f;
    const float v = static_cast<float>((i / 16) % 16) / 16.0f;
    // The glyphs come after all other quads and share one sheet, so they form a single run of 500
    // in both scenes.
    scene.quads.push_back({x, y, 10, 14, kTextures, u, v, u + 1.0f / 16, v + 1.0f / 16, 0xFFFFFFC0u});
  }
  return scene;
}

// Makes one sheet as bytes in the order red, green, blue, alpha, rows from v = 0 on. Red tells the
// sheets apart, green and blue are ramps over x and y.
std::vector<uint8_t> TexturePixels(int index) {
  std::vector<uint8_t> rgba(kTextureSize * kTextureSize * 4);
  for (int i = 0; i < kTextureSize * kTextureSize; ++i) {
    const int x = i % kTextureSize;
    const int y = i / kTextureSize;
    rgba[4 * i + 0] = static_cast<uint8_t>(index * 12);
    rgba[4 * i + 1] = static_cast<uint8_t>(x * 4);
    rgba[4 * i + 2] = static_cast<uint8_t>(y * 4);
    // Squares of 8 pixels are opaque and half transparent in turn, so blending has a visible
    // effect and cannot be left out.
    rgba[4 * i + 3] = ((x / 8 + y / 8) % 2) ? 255 : 128;
  }
  return rgba;
}

// A white sheet of 256 by 256 whose shape is in the alpha alone: of every seven columns in a row
// the first three are opaque. Being white, it takes on the colour of the quad's vertices.
std::vector<uint8_t> GlyphSheet() {
  std::vector<uint8_t> rgba(256 * 256 * 4);
  for (int i = 0; i < 256 * 256; ++i) {
    rgba[4 * i + 0] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
    rgba[4 * i + 3] = ((i % 256) % 7 < 3) ? 255 : 0;
  }
  return rgba;
}

// Averages over the measured frames. They stay at zero for a side that was not asked to run.
struct Result {
  double fps = 0;
  double cpuMsPerFrame = 0;
  double threadCpuMsPerFrame = 0;
};

// Times any callable that draws one whole frame, so all sides are measured by the same code. The
// frame has to wait for its own picture, or work still under way when the clock stops would be
// missed. The caller must pass at least one frame, since the figures are divided by the count.
template <class Frame>
Result Measure(int frames, Frame&& frame) {
  for (int i = 0; i < 10; ++i) frame();  // warm-up: shader compiles, first uploads
  const auto start = std::chrono::steady_clock::now();
  // Counts the processor time of the whole process, so a render thread or the driver's own threads
  // are included, and the sum can exceed the time that passed. The thread clock below sees only
  // the calling thread.
  const std::clock_t cpuStart = std::clock();
  const double threadStart = Bench::ThreadCpuSeconds();
  for (int i = 0; i < frames; ++i) frame();
  const double threadSeconds = Bench::ThreadCpuSeconds() - threadStart;
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // For 300 frames in 1.5 s that used 0.6 s of processor time this gives 200 fps and 2 ms a frame.
  return {frames / seconds, 1000.0 * cpuSeconds / frames, 1000.0 * threadSeconds / frames};
}

// Draws the scene through the game's render system and fills the result. Returns false, with the
// result untouched, when the window, the render system or the render thread cannot start.
// Everything is made anew for each call, so the three variants do not share textures or a window.
bool RunOurs(const Scene& scene, int frames, bool timerFirst, bool renderThread, Result& result) {
  // The game makes its timer before the window and keeps it to the end.
  std::unique_ptr<Orvik::TimerManager> timer;
  if (timerFirst) timer = std::make_unique<Orvik::TimerManager>();
  auto window = Orvik::Platform::Window::Create("bench ours", 1024, 768);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", Orvik::Platform::Window::LastError().c_str());
    return false;
  }
  // Pacing would hold the frames to a set rate and the fps figure would show that rate instead of
  // the cost.
  window->SetFramePacing(false);
  auto render = std::make_unique<Orvik::RenderSystem>(std::make_unique<Orvik::Platform::GlGraphicsDevice>(window.get()),
                                                      window.get(), 1024u, 768u, true);
  if (!render->IsUsable()) return false;
  // Skipped for the variant that sends its frames from the calling thread; there the driver's
  // calls count towards the main thread's time.
  if (renderThread && !window->StartRenderThread()) return false;
  Orvik::Platform::GraphicsDevice& device = *render->mDevice;

  std::vector<std::unique_ptr<Orvik::Texture>> textures;
  for (int i = 0; i <= kTextures; ++i) {
    auto texture = std::make_unique<Orvik::Texture>(&device);
    const bool glyphs = i == kTextures;
    const std::vector<uint8_t> pixels = glyphs ? GlyphSheet() : TexturePixels(i);
    const int size = glyphs ? 256 : kTextureSize;
    texture->CreateFromPixels(size, size, pixels.data());
    textures.push_back(std::move(texture));
  }
  Orvik::Texture* picture = render->mTextureManager->CreateRenderTexture("RenderTexture");

  // One block of four vertices is filled again for every quad, so Draw must have taken what it
  // needs from it by the time it returns.
  Orvik::RenderData data(4);
  std::vector<uint8_t> pixel;
  result = Measure(frames, [&] {
    render->BeginFrame();
    render->BeginScene(picture);
    for (const Quad& q : scene.quads) {
      // Corners go bottom left, bottom right, top right, top left, with v1 at the bottom. The
      // other two sides use the same order, so the triangles are split alike.
      data.mVertexData[0] = {q.x, q.y + q.h, 0.5f, q.argb, q.u0, q.v1};
      data.mVertexData[1] = {q.x + q.w, q.y + q.h, 0.5f, q.argb, q.u1, q.v1};
      data.mVertexData[2] = {q.x + q.w, q.y, 0.5f, q.argb, q.u1, q.v0};
      data.mVertexData[3] = {q.x, q.y, 0.5f, q.argb, q.u0, q.v0};
      data.mTexture = textures[q.texture].get();
      render->Draw(&data);
    }
    for (const Line& l : scene.lines) render->DrawLine(l.x1, l.y1, l.x2, l.y2, l.argb);
    Orvik::LetterboxPresenter::Present(*render, picture);
    // Read before presenting, because what the back buffer holds after a swap is not defined.
    device.ReadPixels(0, 0, 0, 1, 1, pixel);
    render->Present();
  });
  // Taken down in the reverse order of making: the textures hold a pointer to the device, and the
  // render system holds one to the window.
  textures.clear();
  render.reset();
  window.reset();
  // Gives the processor affinity back before returning; the sides measured next run on this same
  // thread and would otherwise inherit it.
  if (timer) timer->RestoreAffinity();
  return true;
}

// Splits a 0xAARRGGBB colour into its bytes; each cast keeps the low eight bits. The glyph colour
// 0xFFFFFFC0 becomes red 255, green 255, blue 192, alpha 255.
SDL_Color ToSdl(uint32_t argb) {
  return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
          static_cast<Uint8>(argb >> 24)};
}

// Draws the same scene through SDL's renderer, one geometry call per quad, and leaves the batching
// to SDL. The hints come first because SDL reads them when the renderer is made.
bool RunSdl(const Scene& scene, int frames, Result& result) {
  // Naming a driver turns SDL's batching off unless it is asked for.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");  // GL lines, not point lists
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Window* window = SDL_CreateWindow("bench sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window) return false;
  // Drawing into the picture texture needs a renderer that supports render targets, hence the
  // second flag.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) {
    std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);

  std::vector<SDL_Texture*> textures;
  for (int i = 0; i <= kTextures; ++i) {
    const bool glyphs = i == kTextures;
    const std::vector<uint8_t> pixels = glyphs ? GlyphSheet() : TexturePixels(i);
    const int size = glyphs ? 256 : kTextureSize;
    // This format names a packed 32-bit value, so on a little-endian machine its bytes lie in
    // memory as red, green, blue, alpha, just as the pixel makers write them.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, size, size);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Sprites filter linearly by default; ask SDL for the same.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textures.push_back(texture);
  }
  SDL_Texture* picture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1024, 768);
  SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);

  // Two triangles that share the diagonal from corner 0 to corner 2.
  const int indices[6] = {0, 1, 2, 2, 3, 0};
  SDL_Vertex vertices[4];
  Uint32 pixel = 0;
  const SDL_Rect probe{0, 0, 1, 1};
  result = Measure(frames, [&] {
    SDL_SetRenderTarget(renderer, picture);
    // The same background as the bare side clears to: 0.3 * 255 is about 77 and 0.6 * 255 is 153.
    SDL_SetRenderDrawColor(renderer, 0, 77, 153, 0);
    SDL_RenderClear(renderer);
    for (const Quad& q : scene.quads) {
      const SDL_Color c = ToSdl(q.argb);
      vertices[0] = {{q.x, q.y + q.h}, c, {q.u0, q.v1}};
      vertices[1] = {{q.x + q.w, q.y + q.h}, c, {q.u1, q.v1}};
      vertices[2] = {{q.x + q.w, q.y}, c, {q.u1, q.v0}};
      vertices[3] = {{q.x, q.y}, c, {q.u0, q.v0}};
      SDL_RenderGeometry(renderer, textures[q.texture], vertices, 4, indices, 6);
    }
    for (const Line& l : scene.lines) {
      const SDL_Color c = ToSdl(l.argb);
      // The draw colour is state of the renderer and stays set after the lines, which is why it is
      // set again before each clear.
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderDrawLineF(renderer, l.x1, l.y1, l.x2, l.y2);
    }
    // A null target turns drawing back to the window; from here on the finished picture is shown.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    // Makes SDL send what it has batched and wait for it, so the frame's work falls inside its own
    // measurement. The pitch of 4 bytes is one pixel's row.
    SDL_RenderReadPixels(renderer, &probe, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(renderer);
  });
  // Textures go before their renderer: destroying the renderer frees the textures it still has,
  // and these pointers would then be dangling.
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return true;
}

// The same frame through bare OpenGL calls: every quad's vertices written
// into one array, one draw per run of a texture, the lines in one draw, the
// picture shown with one more quad. The buffer is orphaned once a frame and
// each draw writes its own vertices into the next stretch of it and names
// that range (Mesa's software rasterizer reads a draw's whole range), so
// no renderer asks less of this driver: its main-thread time is the floor
// for both others.
const char* const kBareVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uProjection;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
  gl_Position = uProjection * vec4(aPosition.xy, 0.0, 1.0);
  vColour = aColour.bgra;
  vTexCoord = aTexCoord;
}
)";

// Multiplies the sheet by the vertex colour. A fragment whose alpha is below half a step of 1/255
// would round to zero and change nothing when blended, so it is dropped.
const char* const kBareFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 oColour;
void main() {
  vec4 c = texture(uTexture, vTexCoord) * vColour;
  if (c.a < 0.5 / 255.0) discard;
  oColour = c;
}
)";

// The layout the attribute pointers describe: 12 bytes of position, 4 of colour and 8 of texture
// coordinates, 24 in all. The shader ignores z, which is kept so that as much data is sent per
// vertex.
struct BareVertex {
  float x, y, z;
  uint32_t argb;
  float u, v;
};

// Builds the one program used for quads, lines and the final picture; it needs a current context.
// Returns 0 on failure. Only the link is checked, which is enough, as a shader that did not
// compile makes the link fail.
GLuint BareProgram() {
  auto compile = [](GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
  };
  const GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, kBareVertexShader));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, kBareFragmentShader));
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok ? program : 0;
}

// Fills a column-major matrix that takes pixels to clip space, so elements 12 and 13 are the
// shift. With a width of 1024, x = 512 gives 2 / 1024 * 512 - 1 = 0. With flipY, y = 0 lands at -1
// and y = height at 1; without it, the other way round.
void Ortho(float width, float height, bool flipY, float matrix[16]) {
  std::fill(matrix, matrix + 16, 0.0f);
  matrix[0] = 2.0f / width;
  matrix[5] = (flipY ? 2.0f : -2.0f) / height;
  matrix[10] = 1.0f;
  matrix[12] = -1.0f;
  matrix[13] = flipY ? -1.0f : 1.0f;
  matrix[15] = 1.0f;
}

// Sets up its own window, context and buffers, then draws the scene with as few calls as its
// texture changes allow. A frame is gathered in one array on the processor, and its parts keep the
// same offsets in the GL buffer.
bool RunBareGl(const Scene& scene, int frames, Result& result) {
  // The attributes apply to contexts made afterwards, so they must be set before the window and
  // the context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("bench bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window) return false;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    SDL_DestroyWindow(window);
    return false;
  }
  SDL_GL_SetSwapInterval(0);
  const GLuint program = BareProgram();
  if (!program) return false;
  glUseProgram(program);
  const GLint projection = glGetUniformLocation(program, "uProjection");
  // Unit 0 is the active one from the start, so binding a texture is all that is needed to switch
  // sheets later.
  glUniform1i(glGetUniformLocation(program, "uTexture"), 0);

  GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
  glGenVertexArrays(1, &vertexArray);
  // Bound before anything else because it records the attribute pointers and the index buffer
  // binding; the frames never have to set them again.
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  const GLsizei stride = sizeof(BareVertex);
  glEnableVertexAttribArray(0);
  // The pointer remembers the buffer bound at this moment. Giving that buffer new storage each
  // frame keeps its name, so the pointers remain valid.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BareVertex, x)));
  glEnableVertexAttribArray(1);
  // On a little-endian machine the packed colour is read as blue, green, red, alpha, and the
  // vertex shader's swizzle puts it right. 0xFFFFFFC0 arrives as (0.75, 1, 1, 1) and leaves as (1,
  // 1, 0.75, 1).
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(BareVertex, argb)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BareVertex, u)));
  // One more than the scene has, for the quad that shows the picture on the screen.
  const std::size_t quadCount = scene.quads.size() + 1;
  std::vector<uint16_t> indices;
  // Indices are 16 bits wide, so the loop stops before a vertex number would pass 65535. Here 2501
  // quads need numbers up to 10003.
  for (std::size_t k = 0; k < quadCount && 4 * k + 3 < 65536; ++k) {
    const auto n = static_cast<uint16_t>(4 * k);
    // Quad 1, for example, yields 4, 5, 6, 6, 7, 4.
    for (uint16_t i : {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n}) indices.push_back(i);
  }
  glGenBuffers(1, &indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);

  // Two beyond the ordinary textures: index 20 is the glyph sheet and 21 a single white pixel.
  std::vector<GLuint> textures(kTextures + 2, 0);
  glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
  for (int i = 0; i <= kTextures; ++i) {
    const bool glyphs = i == kTextures;
    const std::vector<uint8_t> pixels = glyphs ? GlyphSheet() : TexturePixels(i);
    const int size = glyphs ? 256 : kTextureSize;
    glBindTexture(GL_TEXTURE_2D, textures[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Tells GL that level 0 is the only one, so the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  // Lines are drawn with this bound: the shader multiplies their colour by one, so they need no
  // program of their own.
  const GLuint white = textures[kTextures + 1];
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  GLuint picture = 0, framebuffer = 0;
  glGenTextures(1, &picture);
  glBindTexture(GL_TEXTURE_2D, picture);
  // Without an alpha channel the picture reads back with alpha 1, so it covers the window fully
  // although blending stays on.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1024, 768, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Keeps linear filtering at the border from mixing in pixels from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  std::vector<BareVertex> vertices;
  // Room for the whole frame: 2501 * 4 + 200 * 2 = 10404 vertices. Clearing keeps that room, so
  // the frames never allocate here.
  vertices.reserve(quadCount * 4 + scene.lines.size() * 2);
  float toPicture[16], toScreen[16];
  // Flipped, so that the scene's top row lands in the texture's row v = 0; the last quad then has
  // v = 0 at its top and shows the picture upright.
  Ortho(1024.0f, 768.0f, true, toPicture);
  Ortho(1024.0f, 768.0f, false, toScreen);
  uint8_t pixel[4] = {};
  result = Measure(frames, [&] {
    vertices.clear();
    for (const Quad& q : scene.quads) {
      vertices.push_back({q.x, q.y + q.h, 0.5f, q.argb, q.u0, q.v1});
      vertices.push_back({q.x + q.w, q.y + q.h, 0.5f, q.argb, q.u1, q.v1});
      vertices.push_back({q.x + q.w, q.y, 0.5f, q.argb, q.u1, q.v0});
      vertices.push_back({q.x, q.y, 0.5f, q.argb, q.u0, q.v0});
    }
    // Counted in vertices, not bytes: the lines start at 2500 * 4 = 10000 and the screen quad at
    // 10400.
    const std::size_t lineStart = vertices.size();
    for (const Line& l : scene.lines) {
      vertices.push_back({l.x1, l.y1, 0.5f, l.argb, 0, 0});
      vertices.push_back({l.x2, l.y2, 0.5f, l.argb, 0, 0});
    }
    const std::size_t screenStart = vertices.size();
    vertices.push_back({0, 768, 0.5f, 0xFFFFFFFFu, 0, 1});
    vertices.push_back({1024, 768, 0.5f, 0xFFFFFFFFu, 1, 1});
    vertices.push_back({1024, 0, 0.5f, 0xFFFFFFFFu, 1, 0});
    vertices.push_back({0, 0, 0.5f, 0xFFFFFFFFu, 0, 0});
    const GLsizeiptr frameBytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(BareVertex));
    // Passing no data gives the buffer fresh storage, so the driver need not wait for draws that
    // still read the last frame's.
    glBufferData(GL_ARRAY_BUFFER, frameBytes, nullptr, GL_STREAM_DRAW);
    // The first vertex serves as offset in both the array and the buffer; the draws use the same
    // number as their base.
    const auto upload = [&](std::size_t first, std::size_t count) {
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(BareVertex)),
                      static_cast<GLsizeiptr>(count * sizeof(BareVertex)), vertices.data() + first);
    };

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, 1024, 768);
    glUniformMatrix4fv(projection, 1, GL_FALSE, toPicture);
    glClearColor(0.0f, 0.3f, 0.6f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Each turn takes the longest stretch of quads with one texture. The runs scene needs 21
    // draws, 20 of 100 quads and one of 500 glyphs; the interleaved one needs 2001, as only the
    // glyphs join up.
    for (std::size_t first = 0; first < scene.quads.size();) {
      std::size_t end = first + 1;
      while (end < scene.quads.size() && scene.quads[end].texture == scene.quads[first].texture) ++end;
      glBindTexture(GL_TEXTURE_2D, textures[scene.quads[first].texture]);
      const std::size_t count = end - first;
      upload(first * 4, count * 4);
      // Every draw reads the index buffer from its start and shifts it by the base vertex. For
      // quads 100 to 199 that is 600 indices in the range 0..399 with base 400; the range is given
      // without the base.
      glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, static_cast<GLuint>(count * 4 - 1), static_cast<GLsizei>(count * 6),
                                    GL_UNSIGNED_SHORT, nullptr, static_cast<GLint>(first * 4));
      first = end;
    }
    glBindTexture(GL_TEXTURE_2D, white);
    upload(lineStart, scene.lines.size() * 2);
    glDrawArrays(GL_LINES, static_cast<GLint>(lineStart), static_cast<GLsizei>(scene.lines.size() * 2));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The program has one projection for both targets, so it is set again with each change. The
    // viewport can stay, as the window and the picture are the same size.
    glUniformMatrix4fv(projection, 1, GL_FALSE, toScreen);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, picture);
    upload(screenStart, 4);
    glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, 3, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLint>(screenStart));
    // Waits until the picture is done, so this frame's drawing is not counted in the next.
    glFinish();
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    SDL_GL_SwapWindow(window);
  });
  // GL objects can be deleted only while their context is current, so they go first, then the
  // context, then its window.
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &picture);
  glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  glDeleteBuffers(1, &indexBuffer);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteProgram(program);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return true;
}

void Print(const char* name, const Result& r) {
  std::printf("%-28s %9.1f fps   %7.3f ms CPU/frame (all threads)   %7.3f ms CPU/frame (main thread)\n", name,
              r.fps, r.cpuMsPerFrame, r.threadCpuMsPerFrame);
}

}  // namespace

int main(int argc, char** argv) {
  // At least one frame, as Measure divides by the count; text that is no number counts as 0 and is
  // raised to 1.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  // The heap as the game has it, for all three sides: with glibc's default
  // trimming, the driver's per-scene blocks go back to the system and fault
  // in again, and the main-thread figures swing by a factor of five from
  // one run to the next.
  Orvik::Platform::HugePageHeap::Prepare();
  // Headless unless told otherwise; no vsync wait on the offscreen driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::printf("%d frames of %d quads (%d textures + glyphs), %d lines, 1024 x 768 render texture\n", frames,
              kQuads + kGlyphs, kTextures, kLines);
  struct Named {
    const char* name;
    Order order;
  };
  const std::string only = argc > 2 ? argv[2] : "";
  for (const Named& scene : {Named{"runs", Order::Runs}, Named{"interleaved", Order::Interleaved}}) {
    if (!only.empty() && only != scene.name) continue;
    // Made once per order and handed to all sides, so they draw exactly the same quads and lines.
    const Scene quads = MakeScene(scene.order);
    Result ours;
    Result callingThread;
    Result game;
    Result sdl;
    const std::string side = argc > 3 ? argv[3] : "";
    // The flags are timer first, then render thread. The runs follow one another and stop at the
    // first that fails; naming another side skips all three.
    if (side != "sdl" && side != "bare" && (!RunOurs(quads, frames, false, true, ours) || !RunOurs(quads, frames, false, false, callingThread) ||
         !RunOurs(quads, frames, true, true, game))) {
      std::fprintf(stderr, "our render system could not start\n");
      return 1;
    }
    Result bare;
    if (side != "ours" && side != "sdl" && !RunBareGl(quads, frames, bare)) {
      std::fprintf(stderr, "bare OpenGL could not start\n");
      return 1;
    }
    if (side != "ours" && side != "bare" && !RunSdl(quads, frames, sdl)) {
      std::fprintf(stderr, "SDL's renderer could not start\n");
      return 1;
    }
    std::printf("\nscene: textures %s\n", scene.name);
    Print("Orvik RenderSystem", ours);
    Print("Orvik, GL on calling thread", callingThread);
    Print("Orvik, timer made first", game);
    Print("SDL_RenderGeometry", sdl);
    Print("bare OpenGL (driver floor)", bare);
    // For the frame rate a ratio above 1 favours ours; for processor time a ratio below 1 does. At
    // 400 against 200 fps the first reads 2.00x.
    std::printf("ratio ours/SDL: %.2fx fps, %.2fx CPU time per frame (all threads), %.2fx (main thread)\n",
                ours.fps / sdl.fps, ours.cpuMsPerFrame / sdl.cpuMsPerFrame,
                ours.threadCpuMsPerFrame / sdl.threadCpuMsPerFrame);
    std::printf("  GL on the calling thread: %.2fx fps, %.2fx (main thread)\n", callingThread.fps / sdl.fps,
                callingThread.threadCpuMsPerFrame / sdl.threadCpuMsPerFrame);
    // The second number tells how many times the bare calls' main-thread time our render system
    // takes; 1.00x would mean it adds nothing to them.
    std::printf("driver floor, main thread: %.2fx SDL's, ours %.2fx the floor\n",
                bare.threadCpuMsPerFrame / sdl.threadCpuMsPerFrame, ours.threadCpuMsPerFrame / bare.threadCpuMsPerFrame);
  }
  // Comes last, after each side has destroyed its own window.
  SDL_Quit();
  return 0;
}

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
// as depth-sorted sprites do. A third run of ours makes the timer before the
// window, in the order the game starts, to show the game's frame costs the
// same.
//
//   build/bench/bench_render_frame [frames] [runs|interleaved] [ours|sdl]
//
// The last argument runs one side alone, for a profiler.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/TimerManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kTextures = 20;
constexpr int kQuads = 2000;
constexpr int kLines = 200;
constexpr int kGlyphs = 500;
constexpr int kTextureSize = 64;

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

struct Scene {
  std::vector<Quad> quads;
  std::vector<Line> lines;
};

enum class Order { Runs, Interleaved };

Scene MakeScene(Order order) {
  Scene scene;
  unsigned seed = 12345;
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int i = 0; i < kQuads; ++i) {
    const float x = static_cast<float>(next(960));
    const float y = static_cast<float>(next(700));
    const int texture = order == Order::Runs ? (i / 100) % kTextures : i % kTextures;
    scene.quads.push_back({x, y, 64, 64, texture, 0, 0, 1, 1, 0xFFFFFFFFu});
  }
  for (int i = 0; i < kLines; ++i) {
    const float x = static_cast<float>(next(1024));
    const float y = static_cast<float>(next(768));
    scene.lines.push_back({x, y, x + 50, y + 20, 0xFF00FF00u});
  }
  for (int i = 0; i < kGlyphs; ++i) {
    const float x = static_cast<float>(20 + (i % 50) * 19);
    const float y = static_cast<float>(600 + (i / 50) * 16);
    const float u = static_cast<float>(i % 16) / 16.0f;
    const float v = static_cast<float>((i / 16) % 16) / 16.0f;
    scene.quads.push_back({x, y, 10, 14, kTextures, u, v, u + 1.0f / 16, v + 1.0f / 16, 0xFFFFFFC0u});
  }
  return scene;
}

std::vector<uint8_t> TexturePixels(int index) {
  std::vector<uint8_t> rgba(kTextureSize * kTextureSize * 4);
  for (int i = 0; i < kTextureSize * kTextureSize; ++i) {
    const int x = i % kTextureSize;
    const int y = i / kTextureSize;
    rgba[4 * i + 0] = static_cast<uint8_t>(index * 12);
    rgba[4 * i + 1] = static_cast<uint8_t>(x * 4);
    rgba[4 * i + 2] = static_cast<uint8_t>(y * 4);
    rgba[4 * i + 3] = ((x / 8 + y / 8) % 2) ? 255 : 128;
  }
  return rgba;
}

std::vector<uint8_t> GlyphSheet() {
  std::vector<uint8_t> rgba(256 * 256 * 4);
  for (int i = 0; i < 256 * 256; ++i) {
    rgba[4 * i + 0] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
    rgba[4 * i + 3] = ((i % 256) % 7 < 3) ? 255 : 0;
  }
  return rgba;
}

struct Result {
  double fps = 0;
  double cpuMsPerFrame = 0;
  double threadCpuMsPerFrame = 0;
};

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Frame>
Result Measure(int frames, Frame&& frame) {
  for (int i = 0; i < 10; ++i) frame();  // warm-up: shader compiles, first uploads
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  const double threadStart = ThreadCpuSeconds();
  for (int i = 0; i < frames; ++i) frame();
  const double threadSeconds = ThreadCpuSeconds() - threadStart;
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {frames / seconds, 1000.0 * cpuSeconds / frames, 1000.0 * threadSeconds / frames};
}

bool RunOurs(const Scene& scene, int frames, bool timerFirst, Result& result) {
  // The game makes its timer before the window and keeps it to the end.
  std::unique_ptr<Orvik::TimerManager> timer;
  if (timerFirst) timer = std::make_unique<Orvik::TimerManager>();
  auto window = Orvik::Platform::Window::Create("bench ours", 1024, 768);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", Orvik::Platform::Window::LastError().c_str());
    return false;
  }
  window->SetFramePacing(false);
  auto render = std::make_unique<Orvik::RenderSystem>(std::make_unique<Orvik::Platform::GlGraphicsDevice>(window.get()),
                                                      window.get(), 1024u, 768u, true);
  if (!render->IsUsable()) return false;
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

  Orvik::RenderData data(4);
  std::vector<uint8_t> pixel;
  result = Measure(frames, [&] {
    render->BeginFrame();
    render->BeginScene(picture);
    for (const Quad& q : scene.quads) {
      data.mVertexData[0] = {q.x, q.y + q.h, 0.5f, q.argb, q.u0, q.v1};
      data.mVertexData[1] = {q.x + q.w, q.y + q.h, 0.5f, q.argb, q.u1, q.v1};
      data.mVertexData[2] = {q.x + q.w, q.y, 0.5f, q.argb, q.u1, q.v0};
      data.mVertexData[3] = {q.x, q.y, 0.5f, q.argb, q.u0, q.v0};
      data.mTexture = textures[q.texture].get();
      render->Draw(&data);
    }
    for (const Line& l : scene.lines) render->DrawLine(l.x1, l.y1, l.x2, l.y2, l.argb);
    Orvik::LetterboxPresenter::Present(*render, picture);
    device.ReadPixels(0, 0, 0, 1, 1, pixel);
    render->Present();
  });
  textures.clear();
  render.reset();
  window.reset();
  if (timer) timer->RestoreAffinity();
  return true;
}

SDL_Color ToSdl(uint32_t argb) {
  return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
          static_cast<Uint8>(argb >> 24)};
}

bool RunSdl(const Scene& scene, int frames, Result& result) {
  // Naming a driver turns SDL's batching off unless it is asked for.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");  // GL lines, not point lists
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Window* window = SDL_CreateWindow("bench sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window) return false;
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

  const int indices[6] = {0, 1, 2, 2, 3, 0};
  SDL_Vertex vertices[4];
  Uint32 pixel = 0;
  const SDL_Rect probe{0, 0, 1, 1};
  result = Measure(frames, [&] {
    SDL_SetRenderTarget(renderer, picture);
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
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderDrawLineF(renderer, l.x1, l.y1, l.x2, l.y2);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderReadPixels(renderer, &probe, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(renderer);
  });
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return true;
}

void Print(const char* name, const Result& r) {
  std::printf("%-28s %9.1f fps   %7.3f ms CPU/frame (all threads)   %7.3f ms CPU/frame (main thread)\n", name,
              r.fps, r.cpuMsPerFrame, r.threadCpuMsPerFrame);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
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
    const Scene quads = MakeScene(scene.order);
    Result ours;
    Result game;
    Result sdl;
    const std::string side = argc > 3 ? argv[3] : "";
    if (side != "sdl" && (!RunOurs(quads, frames, false, ours) || !RunOurs(quads, frames, true, game))) {
      std::fprintf(stderr, "our render system could not start\n");
      return 1;
    }
    if (side != "ours" && !RunSdl(quads, frames, sdl)) {
      std::fprintf(stderr, "SDL's renderer could not start\n");
      return 1;
    }
    std::printf("\nscene: textures %s\n", scene.name);
    Print("Orvik RenderSystem", ours);
    Print("Orvik, timer made first", game);
    Print("SDL_RenderGeometry", sdl);
    std::printf("ratio ours/SDL: %.2fx fps, %.2fx CPU time per frame (all threads), %.2fx (main thread)\n",
                ours.fps / sdl.fps, ours.cpuMsPerFrame / sdl.cpuMsPerFrame,
                ours.threadCpuMsPerFrame / sdl.threadCpuMsPerFrame);
  }
  SDL_Quit();
  return 0;
}

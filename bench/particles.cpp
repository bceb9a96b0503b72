// Forty particle effects of 500 live particles each (20,000 in all), updated
// on a fixed 1/60 s step and drawn into the 1024 x 768 render texture, headless.
// Prints the main thread's CPU time per frame for the update and for the
// draw submission and for the scene's closing flush, and the C++
// allocations made per frame once the pools are full, which must be 0.
//
//   build/bench/bench_particles [frames]
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "bench/support/BenchMeasure.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/TextureManager.h"
#include "engine/util/Random.h"

namespace {

constexpr int kEffects = 40;
constexpr int kWarmUpFrames = 240;
constexpr float kStep = 1.0f / 60.0f;

// 500 alive at all times: 400 a second for 2 s fill the pool of 500 and
// keep it full. Looping frames, gravity, spin and both curves, so every
// part of the update runs.
const char* kEffect = R"(
Bench = {
  { Sprite = { Image = "sparkle.png", Animation = { Loop = 1, Speed = 12, FramesCols = 4, FramesRows = 1 } },
    Loop = 1, ParticlesQuota = 500, PerSecond = 400, RandPos = {40, 20},
    LifeTime = 200, Direction = 180, RandDirection = 20, Velocity = 60, RandVelocity = 2,
    Gravity = 30, GravityDirection = 90, Spin = 20, RandSpin = 30,
    SizeList = { {100, 100, 0}, {160, 160, 100}, {40, 40, 200} },
    ColourList = { {1, 1, 0.6, 1, 0}, {1, 0.8, 0.3, 1, 100}, {1, 0.5, 0.2, 0, 200} } },
}
)";

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "verdalia-bench-particles";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "bench.particle") << kEffect;

  Orvik::LogManager log;
  Orvik::FileSysManager files(folder.string());
  files.AddSearchPath(MEDIA_DIR);
  auto window = Orvik::Platform::Window::Create("bench particles", 1024, 768);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", Orvik::Platform::Window::LastError().c_str());
    return 1;
  }
  auto render = std::make_unique<Orvik::RenderSystem>(std::make_unique<Orvik::Platform::GlGraphicsDevice>(window.get()),
                                                      window.get(), 1024u, 768u, true);
  if (!render->IsUsable()) return 1;
  Orvik::Texture* picture = render->mTextureManager->CreateRenderTexture("RenderTexture");
  auto sprites = std::make_unique<Orvik::SpriteManager>();
  auto particles = std::make_unique<Orvik::ParticleManager>();

  Orvik::SeedRand(2024);
  const Orvik::ParticlePrototype* prototype = particles->CreatePrototype("bench.particle", "Bench");
  if (prototype->GetCount() != 1) {
    std::fprintf(stderr, "bench.particle did not load (is the media folder built?)\n");
    return 1;
  }
  Orvik::ParticleQueue queue;
  for (int i = 0; i < kEffects; ++i) {
    Orvik::ParticleSystem* copy = particles->AddToQueue(queue, *prototype);
    copy->SetPosition({static_cast<float>(60 + (i % 8) * 120), static_cast<float>(150 + (i / 8) * 120)});
  }

  struct Times {
    double update = 0;
    double draw = 0;
    double flush = 0;
  };
  auto frame = [&](Times& times) {
    const double start = Bench::ThreadCpuSeconds();
    particles->UpdateQueue(queue, kStep);
    const double updated = Bench::ThreadCpuSeconds();
    render->BeginFrame();
    render->BeginScene(picture);
    particles->DrawQueue(queue);
    const double drawn = Bench::ThreadCpuSeconds();
    render->EndScene();
    const double flushed = Bench::ThreadCpuSeconds();
    times.update += updated - start;
    times.draw += drawn - updated;
    times.flush += flushed - drawn;
    render->Present();
  };

  Times ignored;
  for (int i = 0; i < kWarmUpFrames; ++i) frame(ignored);

  std::size_t live = 0;
  for (const auto& copy : queue) live += copy->GetLiveCount();

  Times times;
  const long allocationsBefore = Bench::Allocations();
  for (int i = 0; i < frames; ++i) frame(times);
  const long allocations = Bench::Allocations() - allocationsBefore;

  std::printf("%d effects, %zu live particles after warm-up, %d frames at a fixed %.4f s step\n", kEffects, live,
              frames, kStep);
  std::printf("update          %8.3f ms CPU/frame (main thread)\n", 1000.0 * times.update / frames);
  std::printf("draw submission %8.3f ms CPU/frame (main thread; quads handed to the render system)\n",
              1000.0 * times.draw / frames);
  std::printf("scene end       %8.3f ms CPU/frame (main thread; the last flush into the driver)\n",
              1000.0 * times.flush / frames);
  std::printf("allocations     %8.3f per frame (%ld in all)\n", static_cast<double>(allocations) / frames, allocations);

  particles->ClearQueue(queue);
  particles.reset();
  sprites.reset();
  render.reset();
  window.reset();
  std::filesystem::remove_all(folder);
  return allocations == 0 ? 0 : 2;
}

// The idle cost of the game's empty picture: the 1024 x 768 render texture
// cleared and shown letterboxed on the back buffer, frame after frame. Three
// runs: as the game runs (paced, and a frame that repeats the picture on
// screen is neither drawn nor swapped), paced but drawn and swapped every
// frame (as when the window keeps losing its picture), and drawn every frame
// with no pacing at all (as fast as it goes); then the real game's main
// menu left alone, paced.
// Prints frames per second and the CPU time as a share of one processor, of
// the whole process (with the software rasterizer's threads, where there is
// no GPU) and of the main thread alone.
//
//   build/bench/bench_frame_pacing [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/SurfacePresenter.h"
#include "engine/render/TextureManager.h"
#include "tests/support/GameDriver.h"

namespace {

double CpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Run(const char* name, Orvik::Platform::Window& window, Orvik::RenderSystem& render, Orvik::Texture* picture,
         bool paced, bool drawEveryFrame, double seconds) {
  window.SetFramePacing(paced);
  const auto frame = [&] {
    if (drawEveryFrame) window.LosePicture();
    render.BeginFrame();
    render.BeginScene(picture);
    Orvik::LetterboxPresenter::Present(render, picture);
    render.Present();
  };
  for (int i = 0; i < 10; ++i) frame();
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  int frames = 0;
  double wall = 0.0;
  do {
    frame();
    ++frames;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (wall < seconds);
  const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
  const double main = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
  std::printf("%-34s %7.1f fps   %6.1f %% of one processor (all threads)   %6.1f %% (main thread)\n", name,
              frames / wall, 100.0 * cpu / wall, 100.0 * main / wall);
}

}  // namespace

// The game's main menu left alone, paced as the game runs: frames a second
// of wall time, which the display's rate bounds whatever the window's way
// of presenting (the offscreen driver's single buffer never waits).
void RunMenu(double seconds) {
  TestSupport::GameDriver::Options options;
  options.window = true;
  options.paced = true;
  TestSupport::GameDriver game(options);
  if (!game.Start()) {
    std::printf("the main menu did not start\n");
    return;
  }
  game.Step(60);
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  int frames = 0;
  double wall = 0.0;
  do {
    game.Step();
    ++frames;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (wall < seconds);
  const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
  std::printf("%-34s %7.1f fps   %6.1f %% of one processor (all threads), presenting by %s\n",
              "the main menu left alone", frames / wall, 100.0 * cpu / wall,
              Orvik::Platform::SurfacePresenter::Name(game.mWindow->GetPresentKind()));
}

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto window = Orvik::Platform::Window::Create("pacing", 1024, 768);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", Orvik::Platform::Window::LastError().c_str());
    return 1;
  }
  auto render = std::make_unique<Orvik::RenderSystem>(std::make_unique<Orvik::Platform::GlGraphicsDevice>(window.get()),
                                                      window.get(), 1024u, 768u, true);
  if (!render->IsUsable()) return 1;
  Orvik::Texture* picture = render->mTextureManager->CreateRenderTexture("RenderTexture");
  std::printf("empty picture, %.1f s each, refresh period %.2f ms\n", seconds,
              1000.0 * window->GetFramePacer().GetPeriod());
  Run("as the game runs", *window, *render, picture, true, false, seconds);
  Run("paced, drawn every frame", *window, *render, picture, true, true, seconds);
  Run("unpaced, drawn every frame", *window, *render, picture, false, true, seconds);
  render.reset();
  window.reset();
  RunMenu(seconds);
  return 0;
}

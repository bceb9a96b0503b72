/*
 * Replaces the program's global operator new and delete to count allocations, and reads the
 * thread's processor clock. MeasureFrames takes differences of both around the update and the
 * draw, so neither is ever reset. Blocks come from malloc and go back through free, so the
 * replacements belong together.
 */
#include "bench/support/BenchMeasure.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "engine/platform/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  // Relaxed order is enough, since the tally guards no other memory.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for a failure, so an empty request takes one byte.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace Bench {

long Allocations() { return gAllocations.load(std::memory_order_relaxed); }

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

FrameFigures MeasureFrames(Orvik::RenderSystem& render, Orvik::Texture& target, int warmUp, int frames,
                           const std::function<void()>& update, const std::function<void()>& draw) {
  double updateCpu = 0.0, drawCpu = 0.0;
  FrameFigures figures;
  long drawAllocations = 0;
  std::vector<uint8_t> pixel;
  for (int i = 0; i < warmUp + frames; ++i) {
    const long allocated = Allocations();
    const double t0 = ThreadCpuSeconds();
    update();
    const double t1 = ThreadCpuSeconds();
    const long updated = Allocations();
    render.BeginFrame();
    render.BeginScene(&target);
    draw();
    render.EndScene();
    const double t2 = ThreadCpuSeconds();
    // The allocations are those of all threads, the times this thread's alone.
    if (i >= warmUp) {
      updateCpu += t1 - t0;
      drawCpu += t2 - t1;
      figures.totalAllocations += Allocations() - allocated;
      drawAllocations += Allocations() - updated;
      ++figures.measured;
    }
    // Comes after the figures are taken, so the time this call costs the thread counts for no
    // frame.
    render.mDevice->ReadPixels(target.GetDeviceTexture(), 0, 0, 1, 1, pixel);
  }
  // With nothing measured the divisor is 1, which leaves zeros instead of 0/0.
  const double measured = figures.measured > 0 ? figures.measured : 1;
  figures.updateMs = updateCpu / measured * 1e3;
  figures.drawMs = drawCpu / measured * 1e3;
  figures.allocations = static_cast<double>(figures.totalAllocations) / measured;
  figures.drawAllocations = static_cast<double>(drawAllocations) / measured;
  return figures;
}

}  // namespace Bench

#pragma once
// What the benchmarks measure besides wall time: the C++ allocations made
// so far (the program's every operator new counts) and the calling
// thread's processor time; a screen's frames measured with both.
#include <functional>

namespace Orvik {
class RenderSystem;
class Texture;
}  // namespace Orvik

namespace Bench {

long Allocations();
double ThreadCpuSeconds();

// Per measured frame, after the warm-up: the main thread's milliseconds of
// the update and of the draw, and the allocations of both and of the draw.
struct FrameFigures {
  double updateMs = 0.0, drawMs = 0.0;
  double allocations = 0.0, drawAllocations = 0.0;
  long totalAllocations = 0;
  int measured = 0;
};
// Runs warm-up and measured frames: the update, then the draw into the
// target texture, whose first pixel is read back after each frame so that
// the device keeps up.
FrameFigures MeasureFrames(Orvik::RenderSystem& render, Orvik::Texture& target, int warmUp, int frames,
                           const std::function<void()>& update, const std::function<void()>& draw);

}  // namespace Bench

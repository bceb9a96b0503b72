#pragma once
// A frame as the graphics device records it before sending it to GL: the
// calls in order, the vertices they draw and the projections they set.
// Two records are compared as bytes to drop a frame that repeats the last
// one, and draw by draw to redraw only where they differ.
#include <cstdint>
#include <vector>

#include "engine/platform/RenderVertex.h"

namespace Orvik::Platform {

// One recorded call. Records are compared as bytes, so no padding.
struct FrameCommand {
  enum Kind : uint32_t {
    kFixedStates, kTexture, kBlend, kFilter, kAddress, kShading, kScissor, kTarget, kProjection, kClear, kQuads,
    kLines,
    // Not drawn: the render target about to be sampled and how many times
    // it had been drawn into, so that frames sampling it compare equal
    // only while its pixels stay the same.
    kSampledTarget
  };
  uint32_t kind = 0;
  uint32_t value = 0;  // texture, state, target or colour; a scissor's x | y << 16
  uint32_t first = 0;  // first vertex, first matrix float, viewport or scissor width
  uint32_t count = 0;  // quads, lines, viewport or scissor height
};
static_assert(sizeof(FrameCommand) == 16);

struct FrameRecord {
  std::vector<FrameCommand> commands;
  std::vector<RenderVertex> vertices;
  std::vector<float> matrices;
  bool SameAs(const FrameRecord& other) const;
  void Clear();
};

}  // namespace Orvik::Platform

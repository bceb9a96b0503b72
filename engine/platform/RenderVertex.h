#pragma once
// One vertex as the device reads it: position, packed colour, texture
// coordinates. The layout is part of the device contract (stride 24).
#include <cstddef>
#include <cstdint>

namespace Orvik {

struct RenderVertex {
  float x = 0.0f;           // logical x in pixels, 0 at the left
  float y = 0.0f;           // logical y in pixels, 0 at the top
  float z = 0.5f;           // always 0.5
  uint32_t diffuse = 0;     // A8R8G8B8, multiplied with the texture
  float u = 0.0f;           // 0..1 across the texture's width
  float v = 0.0f;           // 0..1 down the texture's height
};

static_assert(sizeof(RenderVertex) == 24, "the device reads 24-byte vertices");
static_assert(offsetof(RenderVertex, diffuse) == 12 && offsetof(RenderVertex, u) == 16);

}  // namespace Orvik

#pragma once
// One drawable run of vertices with its texture and the four state values
// it is drawn with. Sprites embed one by value; the render system keeps one
// as the state last set on the device.
#include <cstdint>

#include "engine/platform/RenderVertex.h"

namespace Orvik {

class Texture;

class RenderData {
 public:
  static constexpr int32_t kQuads = 0;
  static constexpr int32_t kLines = 1;

  static constexpr int32_t kBlendAlpha = 0;        // destination: inverse source alpha
  static constexpr int32_t kBlendInvSrcColour = 1; // destination: inverse source colour
  static constexpr int32_t kBlendAdd = 2;          // destination: one

  static constexpr int32_t kFilterPoint = 0;
  static constexpr int32_t kFilterLinear = 1;

  static constexpr int32_t kAddressWrap = 0;
  static constexpr int32_t kAddressClamp = 2;

  RenderData() = default;
  // A record with `count` vertices, each at z 0.5, opaque white, (0, 0).
  explicit RenderData(unsigned count);
  ~RenderData();

  // Copies own their own vertex array.
  RenderData(const RenderData& other);
  RenderData& operator=(const RenderData& other);
  RenderData(RenderData&& other) noexcept;
  RenderData& operator=(RenderData&& other) noexcept;

  // Replaces the vertex array with `count` fresh vertices (none for 0).
  void Allocate(unsigned count);

  // Writes vertex `index`: position, opaque white, texture coordinates.
  // Reports a missing array or an index past the end and writes nothing.
  void SetData(unsigned index, float x, float y, float z, float u, float v);

  RenderVertex* mVertexData = nullptr;  // owned (array delete)
  uint32_t mVertexCount = 0;
  Texture* mTexture = nullptr;          // not owned; null draws untextured
  int32_t mPrimitive = kQuads;          // 0 quads (BL, BR, TR, TL), 1 lines, others never drawn
  int32_t mBlendMode = kBlendAlpha;
  int32_t mFilter = kFilterLinear;
  int32_t mAddressMode = kAddressWrap;
};

}  // namespace Orvik

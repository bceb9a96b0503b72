/*
 * Turns the u and v of each grid vertex in place, so calls add up and the time passed in has to be
 * the step since the last call, not a running total.
 */
#include "game/game/RotateMesh.h"

#include <cmath>

#include "engine/render/Mesh.h"

void RotateMesh(Orvik::Mesh& mesh, float speed, float time, float pivotX, float pivotY) {
  const float angle = speed * time;
  const Orvik::Rect& src = mesh.mSrcRect;
  const float width = static_cast<float>(mesh.mTextureWidth);
  const float height = static_cast<float>(mesh.mTextureHeight);
  // The pivot in texture coordinates: left 64, right 128, pivotX 0.5 and a width of 256 give 96 /
  // 256 = 0.375.
  const float cx = (src.left + (src.right - src.left) * pivotX) / width;
  const float cy = (src.top + (src.bottom - src.top) * pivotY) / height;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (Orvik::RenderVertex& vertex : mesh.mGrid) {
    // Both differences are taken before u changes, because the new v depends on the old u.
    const float du = vertex.u - cx;
    const float dv = vertex.v - cy;
    vertex.u = cx + c * du - s * dv;
    vertex.v = cy + s * du + c * dv;
  }
}

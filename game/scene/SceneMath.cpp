/*
 * Small vertex operations on a mesh's first four points, changed in place; shorter meshes have
 * just the points they possess moved.
 */
#include "game/scene/SceneMath.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace {
constexpr std::size_t kQuad = 4;
}

Orvik::Vector2 SceneMath::Midpoint12(const Orvik::Mesh& mesh) {
  if (mesh.mGrid.size() < 3) return Orvik::Vector2(0.0f, 0.0f);
  const auto& a = mesh.mGrid[1];
  const auto& b = mesh.mGrid[2];
  return Orvik::Vector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

void SceneMath::TurnQuad(Orvik::Mesh& mesh, const Orvik::Vector2& centre, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const std::size_t count = std::min(kQuad, mesh.mGrid.size());
  for (std::size_t k = 0; k < count; ++k) {
    auto& v = mesh.mGrid[k];
    // Both offsets are taken before either coordinate is written. About (10, 10), a quarter turn
    // (pi / 2) takes (12, 10) to (10, 12).
    const float dx = v.x - centre.x, dy = v.y - centre.y;
    v.x = centre.x + dx * c - dy * s;
    v.y = centre.y + dx * s + dy * c;
  }
}

void SceneMath::LiftQuad(Orvik::Mesh* mesh, float dy) {
  if (!mesh) return;
  const std::size_t count = std::min(kQuad, mesh->mGrid.size());
  for (std::size_t k = 0; k < count; ++k) mesh->mGrid[k].y += dy;
}

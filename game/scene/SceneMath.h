#pragma once
// Moves of a cut-scene's quads: a wheel turned about its centre, a part
// lifted or lowered. They act on the vertices where they are now, so a
// turn applied each frame adds up.
#include "engine/util/Vector2.h"

namespace Orvik {
class Mesh;
}

class SceneMath {
 public:
  // The midpoint of vertices 1 and 2 (opposite corners of a quad); the
  // origin for a mesh of fewer vertices.
  static Orvik::Vector2 Midpoint12(const Orvik::Mesh& mesh);
  // Turns vertices 0 to 3 about the point by the angle (radians).
  static void TurnQuad(Orvik::Mesh& mesh, const Orvik::Vector2& centre, float angle);
  // Adds dy to the height of vertices 0 to 3; null is skipped.
  static void LiftQuad(Orvik::Mesh* mesh, float dy);
};

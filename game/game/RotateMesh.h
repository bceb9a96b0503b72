#pragma once
// Turns a mesh's texture, not its vertices: every grid vertex stays where it
// is and its texture coordinates turn by speed x time radians about a pivot
// given as fractions of the mesh's source rectangle. Wheels and mill sails
// turn this way, each frame by that frame's step.
namespace Orvik {
class Mesh;
}

void RotateMesh(Orvik::Mesh& mesh, float speed, float time, float pivotX, float pivotY);

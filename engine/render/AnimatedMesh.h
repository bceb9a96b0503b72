#pragma once
// A mesh whose vertex positions follow key frames read from Lua: each key
// frame holds one point per grid vertex, and the grid moves between them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace Orvik {

class AnimatedMesh : public Mesh {
 public:
  struct MeshFrame {
    std::vector<Vector2> mPoints;  // one per grid vertex, in grid order
    float mTime = 0.0f;
  };

  // Grid points read from the key frames of one mesh (8 bytes each when
  // kept): a short file can name one big frame table many times over.
  static constexpr std::size_t kMaxFramePoints = std::size_t{1} << 21;

  AnimatedMesh(const std::string& scriptFile, const std::string& tableName);
  // From a table already read; anything but a table leaves the mesh empty,
  // as a missing table does.
  explicit AnimatedMesh(const LuaObject& table);
  ~AnimatedMesh() override;

  // "Animation" / "FramesList": {time, x1, y1, ..., xN, yN} per key frame.
  // A key frame without a point for every grid vertex is logged and left out;
  // the key frames past kMaxFramePoints points read are cut, with a log line.
  void LoadData(const LuaObject& table);
  // Advances the clock and moves the grid. True while a later key frame
  // remains (and for a mesh without key frames); false once the last one is
  // reached without loop.
  bool Update(float dt);

  std::vector<MeshFrame> mMeshFrames;
  float mTime = 0.0f;
  uint8_t mLoop = 0;  // set by the owner; no key sets it

 private:
  bool FitsGrid(const MeshFrame& frame) const;
};

}  // namespace Orvik

#pragma once
// A named set of animated grid meshes read from one mesh-list file
// ("MeshList": names of the file's mesh tables), optionally with an image
// list ("ImageList") that the meshes can be drawn with in turn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/game/RotateMesh.h"

namespace Orvik {
class AnimatedMesh;
class Mesh;
class Texture;
}  // namespace Orvik

class AniMeshContainer {
 public:
  // The meshes (and images) kept of a list. Every mesh of a container is
  // drawn every frame, one over another: the busiest scene shows 25, and a
  // thousand layers of the 1024 x 768 picture would not draw at a frame's
  // pace. The rest of a longer list is left out, with a log line.
  static constexpr std::size_t kMaxMeshes = 256;

  struct Entity {
    std::string mName;
    Orvik::AnimatedMesh* mMesh = nullptr;  // kept in the sprite manager's list
    uint8_t mVisible = 1;
  };

  AniMeshContainer() = default;
  ~AniMeshContainer();
  AniMeshContainer(const AniMeshContainer&) = delete;
  AniMeshContainer& operator=(const AniMeshContainer&) = delete;

  // Runs the file once; stops between meshes once the game is asked to quit.
  void Load(bool useImageList, const std::string& file);
  void Clear();
  // True when any mesh has a later key frame to reach.
  bool Update(float dt);
  void Draw(uint16_t image, int x, int y, bool glow);
  // Image-list mode only: the first `count` entities (a count beyond the
  // entities is cut to them, with a log line).
  void DrawFirst(uint16_t image, int x, int y, int count, bool glow);
  // Image-list mode only: the entities from `first` to the last.
  void DrawFrom(uint16_t image, int x, int y, int first, bool glow);
  void SetLoop(bool loop);
  void SetTime(float time);
  Entity* GetEntity(int index);
  void SetEntitySrcRect(int index, const Orvik::Rect& rect);
  // Plays every animation mirrored left to right.
  void MirrorX();
  // True when every mesh has reached its last key frame; a mesh without key
  // frames has nothing to reach.
  bool IsFinished(float dt = 0.0f);

  Orvik::SafeVector<Entity*> mEntities{"AniMeshContainer::mEntities"};
  uint8_t mLoop = 0;
  float mTime = 0.0f;
  Orvik::SafeVector<Orvik::Texture*> mImages{"AniMeshContainer::mImages"};
  uint8_t mUseImageList = 0;
  // Where the last draw put the container's corner: where a pointer such
  // as the hint arrow was last seen.
  Orvik::Vector2 mDrawnAt;

 private:
  void DrawRange(uint16_t image, int x, int y, std::size_t first, std::size_t end, bool glow);
};

void DeleteAniMeshContainer(AniMeshContainer** container);
// "hintarrow.mesh" in image-list mode, looping.
void LoadHintArrow(AniMeshContainer** container);
void UpdateHintArrow(AniMeshContainer** container, float dt);
void DrawHintArrow(AniMeshContainer** container, const Orvik::Vector2& position);

#pragma once
// One of the rival's boards on the level map: it animates, draws, advances
// by one completed level and keeps its record in the shop state file.
#include <cstdint>

namespace Orvik {
class BinaryReader;
class BinaryWriter;
}  // namespace Orvik

class ProgressBoard {
 public:
  virtual ~ProgressBoard() = default;
  // Builds the pictures; a board without them still steps, saves and loads.
  virtual void Create() = 0;
  // Back to the start of its story.
  virtual void Reset() = 0;
  virtual bool Update(float dt) = 0;
  virtual void Draw() = 0;
  virtual void Step() = 0;
  virtual void Save(Orvik::BinaryWriter* file) = 0;
  // Back to the start, then, with a file, its record; false when the record
  // does not hold (the board is then at its start).
  virtual bool Load(Orvik::BinaryReader* file) = 0;

  uint8_t mVisible = 0;
};

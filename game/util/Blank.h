#pragma once
// The base of every scene object of the game: screens, dialogs, the level,
// the field, backgrounds, farm objects and the level's managers. A named list
// loads, starts, updates and draws them; an object standing several times in
// a draw list reads mDrawPass to know which of its layers to draw.
#include <cstdint>

using Real = float;

class Blank {
 public:
  virtual ~Blank() = default;
  virtual void Load() = 0;
  virtual void Start() = 0;
  // False tells the caller to stop going through its list for this call.
  virtual bool Update(Real eltime) = 0;
  virtual void Draw() = 0;
  virtual void SetEnabled(bool en) { mEnabled = en; }

  // Zeroed by the list before each draw pass, counted up after each draw.
  uint16_t mDrawPass = 0;
  bool mEnabled = true;
};

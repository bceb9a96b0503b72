#pragma once
// The scene object: screens, dialogs, managers and farm objects live through
// the same five steps (load, start, update, draw, enable).
#include <cstdint>

using Real = float;

class Blank {
 public:
  virtual ~Blank() = default;
  virtual void Load() = 0;
  virtual void Start() = 0;
  // False tells the list walking its objects to stop for this call.
  virtual bool Update(Real eltime) = 0;
  virtual void Draw() = 0;
  virtual void SetEnabled(bool en) { mEnabled = en; }

  // How often the object was drawn in the current pass of its list; an
  // object drawn in several layers reads it to know which one it draws.
  uint16_t mDrawPass = 0;
  bool mEnabled = true;
};

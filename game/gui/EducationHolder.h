#pragma once
// The tutorial slot of the screens: the running tutorial, the screen it
// runs in, and whether tips are on (kept in the player's settings).
#include <cstdint>

class Blank;

struct EducationHolder {
  // The running tutorial, owned; none until a level starts one.
  Blank* mEducation = nullptr;
  uint32_t mScreen = 0;
  uint8_t mEnabled = 1;
};

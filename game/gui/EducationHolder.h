#pragma once
// The tutorial slot of the screens: the running tutorial, the screen it
// runs in, and whether tips are on (kept in the player's settings).
#include <cstdint>

struct EducationHolder {
  uint32_t mScreen = 0;
  uint8_t mEnabled = 1;
};

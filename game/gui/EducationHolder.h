#pragma once
// The tutorial slot of the screens: the running tutorial, the screen it
// runs in, and whether tips are on (kept in the player's settings).
#include <cstdint>
#include <string>

#include "game/gui/Education.h"

struct EducationHolder {
  // Replaces the running tutorial with one read from the file. Without the
  // flag the tutorial stays quiet and the current hint goes at once.
  void Start(const std::string& fileName, uint32_t screen, uint8_t flag);

  // The running tutorial, owned; none until a level starts one.
  Education* mEducation = nullptr;
  uint32_t mScreen = 0;
  uint8_t mEnabled = 1;
};

#pragma once
// The tutorial slot of the screens: the running tutorial, the screen it
// runs in, and whether tips are on (kept in the player's settings).
#include <cstdint>
#include <string>

#include "game/gui/Education.h"

struct EducationHolder {
  EducationHolder() = default;
  ~EducationHolder() { delete mEducation; }
  EducationHolder(const EducationHolder&) = delete;
  EducationHolder& operator=(const EducationHolder&) = delete;

  // Replaces the running tutorial with one read from the file. A disabled
  // one stays quiet and the current hint goes at once. A tutorial of the
  // level screen is saved with the level.
  void Start(bool enabled, const std::string& fileName, uint32_t screen);
  // The current tip is counting down or showing.
  bool HasActiveTip() const;

  // The running tutorial, owned; none until a level starts one.
  Education* mEducation = nullptr;
  uint32_t mScreen = 0;
  uint8_t mEnabled = 1;
};

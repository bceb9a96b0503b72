#pragma once
// One bird over a level background: a key-framed path it flies along and its
// own flap clock, so two birds sharing one sprite flap out of step.
#include "engine/particle/Moveable.h"
#include "engine/util/Vector2.h"

class BackgroundBird {
 public:
  // A path table without "Velocity" flies at this speed.
  static constexpr float kDefaultVelocity = 100.0f;

  BackgroundBird(float frameRate, const std::string& file, const std::string& pathTable);

  // Advances the flap (wrapping at frameCount) and the flight.
  void Update(float dt, std::size_t frameCount);

  Orvik::Moveable mPath;
  Orvik::Vector2 mPosition;
  float mFrameRate = 10.0f;
  float mFrame = 0.0f;
};

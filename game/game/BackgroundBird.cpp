/*
 * Steps a bird's flap clock and its flight along a path read from a script table.
 */
#include "game/game/BackgroundBird.h"

BackgroundBird::BackgroundBird(float frameRate, const std::string& file, const std::string& pathTable)
    : mFrameRate(frameRate) {
  // Set before the load, so that a "Velocity" in the table can replace it.
  mPath.mVelocity = kDefaultVelocity;
  mPath.LoadFromFile(file, pathTable);
}

void BackgroundBird::Update(float dt, std::size_t frameCount) {
  mFrame += dt * mFrameRate;
  // Restarts at 0 and drops any excess; a count of 0 holds it there.
  if (mFrame >= static_cast<float>(frameCount)) mFrame = 0.0f;
  mPath.Update(dt, mPosition);
}

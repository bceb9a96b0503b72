#pragma once
// A small decoration on a still picture: an animal that now and then turns
// its head, a bird that flaps. It plays its sprite's frames once at seven
// frames per second, facing a random way, then rests for a random pause; a
// sprite marked as looping plays without rest. The level map and the third
// level background keep lists of them.
#include <cstdint>
#include <string>

#include "engine/util/SafeVector.h"

namespace Orvik {
class AnimatedSprite;
}

class AnimatedObject {
 public:
  AnimatedObject(Orvik::AnimatedSprite* sprite, float x, float y, float pause, float scale, bool active,
                 float alpha);

  // Starts one play (active objects whose sprite does not loop).
  void Restart();
  // False while inactive or when there is nothing to show.
  bool Update(float dt);
  void Draw();

  float mX = 0.0f;
  float mY = 0.0f;
  Orvik::AnimatedSprite* mSprite = nullptr;  // the sprite manager owns it
  uint32_t mPause = 0;
  float mScale = 1.0f;
  float mAlpha = 1.0f;
  float mTime = 0.0f;
  uint16_t mFrame = 0;
  float mNextStart = 0.0f;
  uint8_t mPlaying = 0;
  uint8_t mActive = 1;
  uint8_t mNoMirror = 1;

 private:
  bool Loops() const;
  // The next play starts between mPause and 2 x mPause - 1 whole seconds
  // after the last one began.
  float NextStart() const;
};

using AnimatedObjectList = Orvik::SafeVector<AnimatedObject*>;

// Appends one object per table entry of the global `tableName`; false, with
// the list unchanged, when that global is not a table.
bool LoadAnimatedObjects(const std::string& file, const std::string& tableName, AnimatedObjectList& list);
void DeleteAnimatedObjects(AnimatedObjectList& list);
// The map's switches: the first three objects, or one by index.
void ActivateAnimatedObjects(AnimatedObjectList& list);
void DeactivateAnimatedObjects(AnimatedObjectList& list);
void DeactivateAnimatedObject(AnimatedObjectList& list, unsigned index);

#pragma once
// The cage that closes round a thief while the player clicks him: each
// click fills it a little, it empties by itself with time, and when it
// is fuller than its picture has frames the thief is caught. The map
// shop's cage level picks the picture (fewer frames, quicker catches);
// its back is drawn behind the thief, its bars in front of him.
#include <cstdint>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class AnimatedSprite;
}

// The cage level every cage draws and fills by: the bought step of the
// map shop's cage, read again whenever a cage is reset.
extern uint16_t gCageLevel;

class ThiefCage {
 public:
  static constexpr int kLevels = 3;

  ThiefCage() = default;
  ~ThiefCage();
  ThiefCage(const ThiefCage&) = delete;
  ThiefCage& operator=(const ThiefCage&) = delete;

  // "Cell1".."Cell3", then "BackCell1".."BackCell3" of "thieflist.lua".
  void Load();
  // Empty, at the cage level bought now.
  void Reset();
  // True when this fill catches the thief: the cage holds more than its
  // picture's frames, and stays full.
  bool Fill(float amount);
  // Empties by dt, not below empty.
  void Drain(float dt);
  void DrawBack(const Orvik::Vector2& position);
  void DrawFront(const Orvik::Vector2& position);
  // The frames of the current level's front picture; 0 without it.
  uint16_t Capacity() const;

  Orvik::SafeVector<Orvik::AnimatedSprite*> mFrontCells{"ThiefCage::mFrontCells"};  // the sprite manager's
  Orvik::SafeVector<Orvik::AnimatedSprite*> mBackCells{"ThiefCage::mBackCells"};    // the sprite manager's
  float mFill = 0.0f;

 private:
  // The current level's picture of the list; null when there is none.
  Orvik::AnimatedSprite* Current(Orvik::SafeVector<Orvik::AnimatedSprite*>& cells) const;
  void DrawCell(Orvik::AnimatedSprite* cell, const Orvik::Vector2& position) const;
};

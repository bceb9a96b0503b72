#pragma once
// The thieves of the level and where they start: each start is a bush on
// the field (a marker object) with the minute and second the thief comes
// out. With the character test double no thief comes out yet.
#include <cstdint>
#include <vector>

#include "game/profile/SaveLoadObject.h"

class Entity;
class Pers;

class PersThiefManager : public SaveLoadObject {
 public:
  struct StartShelf {
    int32_t i = 0;
    int32_t j = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
  };

  // Registers for saving.
  PersThiefManager();

  // Records the start and puts its bush on the field (the next entity id,
  // kind 155).
  void AddStartShelf(uint8_t minute, int32_t column, int32_t row, uint8_t second);
  // Frees the cell below each start on the field's object grid.
  void ClearStartCells();
  // What a thief may steal from; the shop stands here twice, for both sides.
  void AddTarget(Entity* entity) { mTargets.push_back(entity); }
  // A thief hides in his bush ("bush" or "bush1").
  bool IsThiefInBush() const;

  std::vector<StartShelf> mStartShelfList;
  std::vector<StartShelf> mAllStarts;
  std::vector<Pers*> mThieves;    // owned by the character manager
  std::vector<Entity*> mTargets;  // owned by the entity manager
};

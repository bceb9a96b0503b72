#include "game/pers/PersThiefManager.h"

#include "game/entity/EntityManager.h"
#include "game/entity/EntityThiefBush.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/pers/Pers.h"
#include "game/profile/SaveLoadManager.h"

PersThiefManager::PersThiefManager() {
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
}

void PersThiefManager::AddStartShelf(uint8_t minute, int32_t column, int32_t row, uint8_t second) {
  const StartShelf start{column, row, minute, second};
  mStartShelfList.push_back(start);
  mAllStarts.push_back(start);
  Level* level = Level::Instance();
  if (!level || !level->mEntityManager) return;
  auto* bush = new EntityThiefBush();
  bush->mCol = column;
  bush->mRow = row;
  bush->mPos = Orvik::Vector2(static_cast<float>(column * kCellWidth),
                              static_cast<float>(row * kCellHeight + kFieldTop));
  level->mEntityManager->Add(EntityThiefBush::kKind, bush);
}

void PersThiefManager::ClearStartCells() {
  Level* level = Level::Instance();
  GameField* field = level ? level->mField : nullptr;
  if (!field) return;
  for (const StartShelf& start : mAllStarts)
    if (IsInField(start.i, start.j + 1)) field->mObjects[CellIndex(start.i, start.j + 1)] = 0;
}

bool PersThiefManager::IsThiefInBush() const {
  for (const Pers* thief : mThieves) {
    if (!thief) continue;
    const std::string_view playing = thief->CurrentAnimation();
    if (playing == "bush" || playing == "bush1") return true;
  }
  return false;
}

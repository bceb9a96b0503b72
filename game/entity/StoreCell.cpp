/*
 * Empties a cell but keeps its position and open flag.
 */
#include "game/entity/StoreCell.h"

void StoreCell::Clear() {
  mGood = 0;
  mReservedBy = 0;
  mProgress = 0.0f;
  mRate = 0.0f;
}

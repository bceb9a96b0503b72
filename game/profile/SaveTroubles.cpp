/*
 * Keeps, for each trouble, the path of the first fault noted, until Told clears it and makes Note
 * ignore that trouble from then on.
 */
#include "game/profile/SaveTroubles.h"

void SaveTroubles::Note(const SaveFile::Fault& fault) {
  if (fault.mTrouble == Trouble::kNone || fault.mTrouble == Trouble::kTroubles) return;
  const std::size_t index = Index(fault.mTrouble);
  if (!mTold[index] && mWhere[index].empty()) mWhere[index] = fault.mPath;
}

SaveTroubles::Trouble SaveTroubles::First() const {
  // The order of the enum decides, not the order the faults came in.
  for (std::size_t index = 1; index < kCount; ++index)
    if (!mTold[index] && !mWhere[index].empty()) return static_cast<Trouble>(index);
  return Trouble::kNone;
}

void SaveTroubles::Told(Trouble trouble) {
  if (trouble == Trouble::kNone || trouble == Trouble::kTroubles) return;
  mTold[Index(trouble)] = true;
  mWhere[Index(trouble)].clear();
}

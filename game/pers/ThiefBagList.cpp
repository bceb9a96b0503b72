#include "game/pers/ThiefBagList.h"

#include "game/profile/SaveLoadManager.h"

ThiefBagList::ThiefBagList() {
  SetType(kType);
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
}

void ThiefBagList::Save(Orvik::BinaryWriter& file) { file.WriteI32(mBagCount); }

void ThiefBagList::Load(Orvik::BinaryReader& file) {
  // A bag needs the bag records, which no build writes yet.
  const int32_t count = file.ReadI32();
  file.Check(count == 0);
}

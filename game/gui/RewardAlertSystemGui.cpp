#include "game/gui/RewardAlertSystemGui.h"

#include "game/profile/SaveLoadObject.h"

template <class Stream>
void RewardAlertSystemGui::Record::ReadWrite(Stream& s) {
  auto count = static_cast<uint32_t>(mQueue.size());
  s.Io(count);
  if (!s.Check(count <= kMaxQueued) || !CountFits(s, count, sizeof(uint32_t))) return;
  mQueue.resize(count);
  for (uint32_t& id : mQueue) s.Io(id);
}

void RewardAlertSystemGui::SaveQueue(Orvik::BinaryWriter& file) const { SaveRecord(*this, file); }

void RewardAlertSystemGui::LoadQueue(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

#include "game/gui/RewardAlertSystemGui.h"

void RewardAlertSystemGui::SaveQueue(Orvik::BinaryWriter& file) const {
  file.WriteU32(static_cast<uint32_t>(mQueue.size()));
  for (uint32_t id : mQueue) file.WriteU32(id);
}

void RewardAlertSystemGui::LoadQueue(Orvik::BinaryReader& file) {
  const uint32_t count = file.ReadU32();
  if (!file.Check(count <= kMaxQueued && count <= file.Remaining() / 4)) return;
  std::vector<uint32_t> queue(count);
  for (uint32_t& id : queue) id = file.ReadU32();
  if (file.Ok()) mQueue = std::move(queue);
}

#pragma once
// The reward window's queue of achievements to announce. Only what the
// saves need is here so far: the queue, its reset and its place in the
// level save; the window itself comes with the dialogs.
#include <cstdint>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/util/Singleton.h"

class RewardAlertSystemGui : public Orvik::Singleton<RewardAlertSystemGui> {
 public:
  // More rewards than there are achievements is a damaged file.
  static constexpr uint32_t kMaxQueued = 1024;

  // Empties the queue.
  void Start() { mQueue.clear(); }
  // A u32 count and that many u32 reward ids.
  void SaveQueue(Orvik::BinaryWriter& file) const;
  // Reads the same layout; on a bad count the queue is left as it was and
  // the reader fails.
  void LoadQueue(Orvik::BinaryReader& file);

  std::vector<uint32_t> mQueue;
};

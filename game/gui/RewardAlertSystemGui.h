#pragma once
// The reward window's queue of achievements to announce. Only what the
// saves need is here so far: the queue, its reset and its place in the
// level save; the window itself comes with the dialogs.
#include <cstdint>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/util/Singleton.h"
#include "game/gui/GameDialog.h"

class RewardAlertSystemGui : public GameDialog, public Orvik::Singleton<RewardAlertSystemGui> {
 public:
  // More rewards than there are achievements is a damaged file.
  static constexpr uint32_t kMaxQueued = 1024;

  // Empties the queue.
  void Start() override { mQueue.clear(); }
  // Announces newly completed achievements. The reward window comes with
  // the dialogs; so far nothing is announced.
  void CheckNewRewards() {}
  // A u32 count and that many u32 reward ids.
  struct Record {
    std::vector<uint32_t> mQueue;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void SaveQueue(Orvik::BinaryWriter& file) const;
  // Reads the same layout; on a bad count the queue is left as it was and
  // the reader fails.
  void LoadQueue(Orvik::BinaryReader& file);
  Record MakeRecord() const { return Record{mQueue}; }
  bool FitsRecord(const Record&) const { return true; }
  void ApplyRecord(const Record& record) { mQueue = record.mQueue; }

  std::vector<uint32_t> mQueue;
};

#pragma once
// "Copying.dat" in the save folder: the copies of shared players' files
// under way, written to the disk before the first of them is made. A run
// killed half-way leaves files of ids that no list holds; the next start
// finds them named here and removes them, or keeps them when the list
// already gives their ids to players. The version, the count, then each
// copy's ids, from and to.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"

class CopyJournal {
 public:
  struct Copy {
    uint32_t mFrom = 0;
    uint32_t mTo = 0;
  };

  static std::string PathIn(const std::string& folder) { return folder + "/Copying.dat"; }

  // False, with nothing in out, when the bytes are no whole journal.
  static bool Parse(Orvik::BinaryReader& file, CopyJournal& out);
  std::vector<unsigned char> Write() const;

  std::vector<Copy> mCopies;

 private:
  template <class Stream>
  void ReadWrite(Stream& s);
};

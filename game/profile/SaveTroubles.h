#pragma once
// What kept the players' files from being read or written in this run,
// for the player to be told of once for each trouble: a file that cannot
// be read, a folder in a file's place, a save folder the game may not
// write in, a full disk, another failure of the disk. Being told changes
// nothing of the saves: each is tried again when its time comes, and
// succeeds once the trouble is gone.
#include <array>
#include <string>

#include "game/records/SaveFile.h"

class SaveTroubles {
 public:
  using Trouble = SaveFile::Trouble;

  // A read or write that failed; a fault without trouble, or of a trouble
  // told already, adds nothing.
  void Note(const SaveFile::Fault& fault);
  // The first to tell of; kNone when there is none.
  Trouble First() const;
  // The file (or the folder) of the first fault noted of the trouble.
  const std::string& Where(Trouble trouble) const { return mWhere[Index(trouble)]; }
  // Told of it: not again this run.
  void Told(Trouble trouble);

 private:
  static std::size_t Index(Trouble trouble) { return static_cast<std::size_t>(trouble); }
  static constexpr std::size_t kCount = static_cast<std::size_t>(Trouble::kTroubles);

  std::array<std::string, kCount> mWhere;
  std::array<bool, kCount> mTold = {};
};

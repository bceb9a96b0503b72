#pragma once
// The players' files as the profile reads and writes them: what kept a
// read or a write from working is noted for the player, and a file that
// this run could not read is never saved over, as its bytes may be the
// newest the player has.
#include <set>
#include <string>
#include <vector>

#include "game/profile/SaveTroubles.h"
#include "game/records/SaveFile.h"

class GuardedFiles {
 public:
  // Notes the fault of a write for the player; passes ok on.
  bool Noted(bool ok, const SaveFile::Fault& fault);
  // Notes the fault of a read; a file left unread is not saved over.
  void NoteRead(const SaveFile::Fault& fault);
  // A file this run's loads could not read: nothing is saved over it.
  bool LeftUnread(const std::string& path) const;
  // Saves a file, unless it is one left unread; its fault is noted.
  bool Write(const std::string& path, const std::vector<unsigned char>& bytes, const SaveFile::Parser& isGood);

  // What kept files from being read or written, for the player.
  const SaveTroubles& Troubles() const { return mTroubles; }
  // The player was told of the trouble: not again this run.
  void Told(SaveFile::Trouble trouble) { mTroubles.Told(trouble); }

 private:
  SaveTroubles mTroubles;
  std::set<std::string> mLeftUnread;
};

#include "game/profile/GuardedFiles.h"

#include "engine/log/LogManager.h"

bool GuardedFiles::Noted(bool ok, const SaveFile::Fault& fault) {
  mTroubles.Note(fault);
  return ok;
}

void GuardedFiles::NoteRead(const SaveFile::Fault& fault) {
  mTroubles.Note(fault);
  if (fault.mTrouble == SaveFile::Trouble::kCannotRead) mLeftUnread.insert(fault.mPath);
}

bool GuardedFiles::LeftUnread(const std::string& path) const {
  if (!mLeftUnread.count(path)) return false;
  // This run's state of the file was made without it: saved over it, it
  // would take the place of what the player may still have in it.
  Orvik::LogManager::LogAlways("Profile: %s could not be read in this run; nothing is saved over it", path.c_str());
  return true;
}

bool GuardedFiles::Write(const std::string& path, const std::vector<unsigned char>& bytes,
                         const SaveFile::Parser& isGood) {
  if (LeftUnread(path)) return false;
  SaveFile::Fault fault;
  return Noted(SaveFile::Write(path, bytes, isGood, &fault), fault);
}

#pragma once
// The save files found damaged with no good copy to read in their place,
// each kept aside under a damaged name, that the player has yet to be told
// of. Until told, nothing is saved in such a file's place, so a run that
// ends first leaves the file gone and its damaged copy there, and the next
// run tells again. The user list and the level in progress are told of in
// the run that set them aside: a list made again from the players' files
// is written at once, and having no level save is the usual state.
#include <array>
#include <string>

class DamagedSaves {
 public:
  // In the order the player is told of them.
  enum Kind { kUsers, kProgress, kSettings, kAchievements, kShopState, kBestTimes, kLevel, kKinds };

  // After a read of the file: when it gave nothing and the file and its
  // copy are gone with a damaged copy kept, that copy is to be told of;
  // otherwise nothing of the kind is.
  void Note(Kind kind, const std::string& path, bool read);
  // After a read that gave nothing of a file that was there before it.
  void NoteSetAside(Kind kind, const std::string& path);
  bool Untold(Kind kind) const { return !mKept[kind].empty(); }
  // The first to tell of; kKinds when there is none.
  Kind First() const;
  // Where the file is kept; empty when there is nothing to tell.
  const std::string& KeptAs(Kind kind) const { return mKept[kind]; }
  void Forget(Kind kind) { mKept[kind].clear(); }

 private:
  std::array<std::string, kKinds> mKept;
};

#pragma once
// "Users.dat", the players of the user list: its body (version, next id,
// count, selected, then each player's name and id) and the 64-bit sum of
// the body's bytes after it. A list that is lost or damaged is made again
// from the players' files in the save folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "game/profile/UserList.h"

class UsersFile {
 public:
  // The players a list may hold: far more than ever share one computer. A
  // longer list is damaged, and its players' files are not copied for it.
  static constexpr std::size_t kMaxUsers = 100;

  // False, with nothing listed, when the bytes are no whole list.
  static bool Parse(Orvik::BinaryReader& file, UsersFile& out);
  // The players whose files are in the folder, named as the readable
  // entries of the list's damaged copies (the list's own, then its copy's,
  // the newest first) name them, else "Player" and the id; those named
  // first, then by id, as many as a list may hold. False when no player
  // has files there.
  static bool Rebuild(const std::string& folder, const std::string& usersFile, UsersFile& out);

  // mNextId as the file keeps it. Past the last id it stays at the last:
  // that id is in use, so the next new user is refused rather than given an
  // id that wrapped round to someone else's.
  static uint32_t StoredNextId(uint64_t next);

  // The file's bytes; ok is false when a name is too long to be written.
  std::vector<unsigned char> Write(bool& ok) const;

  uint32_t mNextId = 0;
  uint32_t mSelected = 0;
  std::vector<UserList::Item> mUsers;

 private:
  template <class Stream>
  void ReadWrite(Stream& s);
};

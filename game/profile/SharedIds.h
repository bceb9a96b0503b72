#pragma once
// Players listed with one id read and write the same files: deleting one
// deleted the other's farm. Each after the first gets an id of their own,
// with a copy of the files they played.
#include <cstdint>
#include <string>

#include "game/profile/UsersFile.h"

class SharedIds {
 public:
  // Each player after the first of an id gets an id from next on, that
  // player's files copied to it first. The list is written with the new ids
  // at once, or a next run would copy again; when it cannot be, the copies
  // go and the ids stay shared (deleting spares files another listed player
  // reads).
  static void GiveEachTheirOwn(UsersFile& data, uint64_t next, const std::string& folder,
                               const std::string& usersFile);
};

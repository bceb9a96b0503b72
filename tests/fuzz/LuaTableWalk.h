#pragma once
// Reads a Lua table the way every data reader of the engine may: each field
// with each reader kind, each array item as rows of numbers, nested tables
// a few levels down. Whatever a file holds, none of this may fail.
#include <cstddef>

#include "engine/script/LuaObject.h"

namespace Fuzz {

class TableWalk {
 public:
  void Walk(const Orvik::LuaObject& table, int depth = 0);

 private:
  void ReadField(const Orvik::LuaObject& table, const char* key);
  bool Spent() const;

  // Shared tables and strings make a few lines of Lua name the same data
  // endlessly; one input's walk reads at most this much, whatever it holds.
  int mFields = 0;
  std::size_t mBytes = 0;
};

}  // namespace Fuzz

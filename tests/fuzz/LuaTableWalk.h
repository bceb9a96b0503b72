#pragma once
// Reads a Lua table the way every data reader of the engine may: each field
// with each reader kind, each array item as rows of numbers, nested tables
// a few levels down. Whatever a file holds, none of this may fail.
#include "engine/script/LuaObject.h"

namespace Fuzz {

void WalkTable(const Orvik::LuaObject& table, int depth = 0);


}  // namespace Fuzz

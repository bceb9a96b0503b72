/*
 * Records lua_gettop and hands it back to lua_settop on destruction; a null state records 0 and is
 * left untouched.
 */
#include "engine/script/LuaStackGuard.h"

#include <lua.hpp>

#include "engine/script/LuaScript.h"

namespace Orvik {

LuaStackGuard::LuaStackGuard(lua_State* state) : mState(state), mTop(state ? lua_gettop(state) : 0) {}

LuaStackGuard::LuaStackGuard(LuaScript& script) : LuaStackGuard(script.GetState()) {}

LuaStackGuard::~LuaStackGuard() {
  if (mState) lua_settop(mState, mTop);
}

}  // namespace Orvik

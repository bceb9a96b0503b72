#pragma once
// Puts the Lua stack top back where it was when the guard was made, dropping
// whatever a table read pushed. Make one at the start of every read.
struct lua_State;

namespace Orvik {

class LuaScript;

class LuaStackGuard {
 public:
  explicit LuaStackGuard(lua_State* state);
  explicit LuaStackGuard(LuaScript& script);
  ~LuaStackGuard();
  LuaStackGuard(const LuaStackGuard&) = delete;
  LuaStackGuard& operator=(const LuaStackGuard&) = delete;

  int GetTop() const { return mTop; }

 private:
  lua_State* mState;
  int mTop;
};

}  // namespace Orvik

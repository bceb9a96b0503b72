/*
 * Reads Lua values through a state pointer and an absolute stack index, without holding a copy of
 * the value. GetField and GetItem push what they find and return an object for the new top slot;
 * the field readers open a stack guard first, push the field, check it, copy it out and let the
 * guard drop it. An object is therefore good only while its slot stays on the stack, so results
 * must be copied out before the guard ends.
 */
#include "engine/script/LuaObject.h"

#include <cfloat>
#include <cmath>
#include <climits>

#include <lua.hpp>

#include "engine/log/LogManager.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/util/NumberFit.h"

namespace Orvik {

namespace {

// Lua promises only a small number of free stack slots; nested reads keep
// one value per field on the stack until their guard ends.
bool MakeRoom(lua_State* state, int slots) {
  if (lua_checkstack(state, slots)) return true;
  LogManager::LogAlways("Lua: data nested too deeply, stack exhausted");
  return false;
}

// Casting a double beyond float's range is undefined, so 1e39 is turned into infinity by
// comparison instead. NaN fails both tests and goes through the cast as NaN.
float NarrowToFloat(lua_Number value) {
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

}  // namespace

// Relative indices shift with each push, so they are fixed at once: with five values on the stack,
// -1 becomes 5. Pseudo-indices such as the registry's skip that step, stay negative and, like 0,
// end as an object that refers to nothing.
LuaObject::LuaObject(lua_State* state, int index) : mState(state), mIndex(index) {
  if (mState && mIndex < 0 && mIndex > LUA_REGISTRYINDEX) mIndex = lua_gettop(mState) + mIndex + 1;
  if (mIndex <= 0) {
    mState = nullptr;
    mIndex = 0;
  }
}

bool LuaObject::IsNil() const { return !mState || lua_isnil(mState, mIndex); }

bool LuaObject::IsTable() const { return mState && lua_istable(mState, mIndex); }

bool LuaObject::IsNumber() const { return mState && lua_isnumber(mState, mIndex); }

bool LuaObject::IsString() const { return mState && lua_isstring(mState, mIndex); }

float LuaObject::ToNumber() const { return mState ? NarrowToFloat(lua_tonumber(mState, mIndex)) : 0.0f; }

std::string LuaObject::ToString() const {
  if (!IsString()) return {};
  // A number is converted on a copy, so a key or a table slot keeps its type.
  if (!MakeRoom(mState, 1)) return {};
  lua_pushvalue(mState, mIndex);
  std::size_t length = 0;
  const char* text = lua_tolstring(mState, -1, &length);
  // Copied with its length, so zero bytes inside survive, and before the pop, after which Lua may
  // collect the converted string.
  std::string result(text, length);
  lua_pop(mState, 1);
  return result;
}

// Pushes exactly one value, nil included, except when there is no state or no room: then nothing
// is pushed and the returned object refers to nothing.
LuaObject LuaObject::GetField(const char* key) const {
  if (!mState || !MakeRoom(mState, 2)) return LuaObject();
  if (!IsTable()) {
    lua_pushnil(mState);
  } else {
    lua_pushstring(mState, key);
    lua_rawget(mState, mIndex);
  }
  return LuaObject(mState, lua_gettop(mState));
}

LuaObject LuaObject::GetItem(int index) const {
  if (!mState || !MakeRoom(mState, 1)) return LuaObject();
  if (!IsTable()) {
    lua_pushnil(mState);
  } else {
    lua_rawgeti(mState, mIndex, index);
  }
  return LuaObject(mState, lua_gettop(mState));
}

int LuaObject::GetLength() const {
  if (!IsTable()) return 0;
  const std::size_t length = lua_objlen(mState, mIndex);
  return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

bool LuaObject::GetFloats(float* out, int count) const {
  if (!IsTable() || count <= 0 || !MakeRoom(mState, count)) return false;
  LuaStackGuard guard(mState);
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(mState, mIndex, i);
    if (!lua_isnumber(mState, -1)) return false;
  }
  // With 7 values on the stack and a count of 4, the elements sit in slots 8 to 11 and first is 8.
  // Conversion starts only once all have passed, which keeps out untouched on failure.
  const int first = guard.GetTop() + 1;
  for (int i = 0; i < count; ++i) out[i] = NarrowToFloat(lua_tonumber(mState, first + i));
  return true;
}

// This and its longer siblings go through a local array, since GetFloats writes adjacent floats
// while the targets may lie anywhere.
bool LuaObject::GetFloat2(float& a, float& b) const {
  float v[2];
  if (!GetFloats(v, 2)) return false;
  a = v[0], b = v[1];
  return true;
}

bool LuaObject::GetFloat3(float& a, float& b, float& c) const {
  float v[3];
  if (!GetFloats(v, 3)) return false;
  a = v[0], b = v[1], c = v[2];
  return true;
}

bool LuaObject::GetFloat4(float& a, float& b, float& c, float& d) const {
  float v[4];
  if (!GetFloats(v, 4)) return false;
  a = v[0], b = v[1], c = v[2], d = v[3];
  return true;
}

bool LuaObject::GetFloat5(float& a, float& b, float& c, float& d, float& e) const {
  float v[5];
  if (!GetFloats(v, 5)) return false;
  a = v[0], b = v[1], c = v[2], d = v[3], e = v[4];
  return true;
}

bool LuaObject::GetFloat6(float& a, float& b, float& c, float& d, float& e, float& f) const {
  float v[6];
  if (!GetFloats(v, 6)) return false;
  a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5];
  return true;
}

bool LuaObject::GetFloat9(float& a, float& b, float& c, float& d, float& e, float& f, float& g, float& h,
                          float& i) const {
  float v[9];
  if (!GetFloats(v, 9)) return false;
  a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5], g = v[6], h = v[7], i = v[8];
  return true;
}

bool LuaObject::ReadNumber(const char* key, float& out) const {
  if (!IsTable()) return false;
  LuaStackGuard guard(mState);
  LuaObject value = GetField(key);
  if (!value.IsNumber()) return false;
  out = value.ToNumber();
  return true;
}

bool LuaObject::ReadInt(const char* key, int& out) const {
  if (!IsTable()) return false;
  LuaStackGuard guard(mState);
  LuaObject value = GetField(key);
  if (!value.IsNumber()) return false;
  // Taken from the Lua number, not through ToNumber: a float would turn 16777217 into 16777216.
  return FitInteger(lua_tonumber(mState, value.mIndex), out);
}

bool LuaObject::ReadString(const char* key, std::string& out) const {
  if (!IsTable()) return false;
  LuaStackGuard guard(mState);
  LuaObject value = GetField(key);
  if (!value.IsString()) return false;
  out = value.ToString();
  return true;
}

// A number that fails the rule still counts as read and stores false: 2 gives false, true, true
// under the three rules in order, and -1 gives false, true, false. A Lua boolean is no number, so
// it leaves out alone.
bool LuaObject::ReadFlag(const char* key, bool& out, FlagRule rule) const {
  if (!IsTable()) return false;
  LuaStackGuard guard(mState);
  LuaObject value = GetField(key);
  if (!value.IsNumber()) return false;
  const lua_Number number = lua_tonumber(mState, value.mIndex);
  switch (rule) {
    case FlagRule::EqualsOne: out = number == 1; break;
    case FlagRule::NonZero: out = number != 0; break;
    case FlagRule::Positive: out = number > 0; break;
  }
  return true;
}

bool LuaObject::ReadFloats(const char* key, float* out, int count) const {
  if (!IsTable()) return false;
  LuaStackGuard guard(mState);
  return GetField(key).GetFloats(out, count);
}

bool LuaObject::ReadVector2(const char* key, Vector2& out) const {
  float v[2];
  if (!ReadFloats(key, v, 2)) return false;
  out = Vector2(v[0], v[1]);
  return true;
}

bool LuaObject::ReadVector3(const char* key, Vector3& out) const {
  float v[3];
  if (!ReadFloats(key, v, 3)) return false;
  out.x = v[0], out.y = v[1], out.z = v[2];
  return true;
}

bool LuaObject::ReadRect(const char* key, Rect& out) const {
  float v[4];
  if (!ReadFloats(key, v, 4)) return false;
  out = Rect(v[0], v[1], v[2], v[3]);
  return true;
}

bool LuaObject::ReadColour(const char* key, Colour& out) const {
  float v[4];
  if (!ReadFloats(key, v, 4)) return false;
  out = Colour(v[0], v[1], v[2], v[3]);
  return true;
}

bool LuaObject::ReadStringList(const char* key, std::vector<std::string>& out) const {
  if (!IsTable()) return false;
  LuaStackGuard guard(mState);
  LuaObject list = GetField(key);
  // GetStringList returns true for a non-table as well, having visited nothing; this test is what
  // makes a missing list return false.
  if (!list.IsTable()) return false;
  return list.GetStringList(out);
}

bool LuaObject::GetStringList(std::vector<std::string>& out) const {
  const std::size_t kept = out.size();
  std::size_t bytes = 0;
  bool tooLong = false;
  ForEachItem([&](int, const LuaObject& item) {
    if (tooLong || !item.IsString()) return;
    // A number's text is short; converting it here would change the slot.
    const bool text = lua_type(mState, item.mIndex) == LUA_TSTRING;
    // The string object is counted besides its text, so a flood of empty strings reaches the limit
    // too. With 100-byte texts and a 32-byte std::string each item adds 132: 31775 items fit, and
    // the next one gets the list refused.
    bytes += (text ? lua_objlen(mState, item.mIndex) : 32) + sizeof(std::string);
    if (bytes > kMaxStringListBytes) {
      tooLong = true;
      return;
    }
    out.push_back(item.ToString());
  });
  if (!tooLong) return true;
  out.resize(kept);
  LogManager::LogAlways("Lua: a string list of more than %zu bytes refused", kMaxStringListBytes);
  return false;
}

// The parameter is this call's own copy and doubles as the output, which a failed read leaves as
// it was.
float LuaObject::GetNumber(const char* key, float fallback) const {
  ReadNumber(key, fallback);
  return fallback;
}

int LuaObject::GetInt(const char* key, int fallback) const {
  ReadInt(key, fallback);
  return fallback;
}

std::string LuaObject::GetString(const char* key, const std::string& fallback) const {
  std::string value = fallback;
  ReadString(key, value);
  return value;
}

int LuaObject::ForEachItem(const std::function<void(int index, const LuaObject& item)>& visit) const {
  if (!IsTable()) return 0;
  int count = 0;
  for (int i = 1; i < INT_MAX; ++i) {
    LuaStackGuard guard(mState);
    LuaObject item = GetItem(i);
    if (item.IsNil()) break;
    visit(i, item);
    ++count;
  }
  return count;
}

int LuaObject::ForEachPair(const std::function<void(const LuaObject& key, const LuaObject& value)>& visit) const {
  if (!IsTable() || !MakeRoom(mState, 3)) return 0;
  LuaStackGuard outer(mState);
  int count = 0;
  // lua_next takes a key off and pushes the next key and its value, so nil starts the walk. With
  // the table in slot 3 on top of the stack, the key is in slot 4, the value in 5 and the key's
  // copy in 6. The visit must not add new keys to the table, which would leave lua_next's
  // behaviour undefined.
  lua_pushnil(mState);
  while (lua_next(mState, mIndex) != 0) {
    const int keyIndex = lua_gettop(mState) - 1;
    {
      LuaStackGuard guard(mState);
      if (!MakeRoom(mState, 1)) break;
      lua_pushvalue(mState, keyIndex);
      const LuaObject key(mState, lua_gettop(mState));
      const LuaObject value(mState, keyIndex + 1);
      visit(key, value);
      ++count;
    }
    // Only the key stays for the next step.
    lua_settop(mState, keyIndex);
  }
  return count;
}

int LuaObject::ForEachTable(const std::function<void(const LuaObject& key, const LuaObject& value)>& visit) const {
  int count = 0;
  ForEachPair([&](const LuaObject& key, const LuaObject& value) {
    if (!value.IsTable()) return;
    visit(key, value);
    ++count;
  });
  // Counted here because ForEachPair's own result includes the skipped entries.
  return count;
}

}  // namespace Orvik

#pragma once
// A view of one Lua value on the stack of a LuaScript's state. Readers of
// data files use it instead of the Lua API, which stays inside this folder.
//
// Reading a table of fields with defaults:
//
//   Orvik::LuaScript script;
//   script.DoFile("bird.lua", true);            // looked up lower-cased
//   Orvik::LuaStackGuard guard(script);          // drops what the read pushes
//   Orvik::LuaObject bird = script.GetGlobal("Bird");
//   if (!bird.IsTable()) return false;           // the file, or the table, is missing
//   std::string image;      bird.ReadString("Image", image);
//   Orvik::Rect src;        bird.ReadRect("SrcRect", src);       // all four or none
//   Orvik::Colour colour(1, 1, 1, 1);
//   bird.ReadColour("Colour", colour);
//   float speed = 30.0f;    bird.ReadNumber("Speed", speed);
//   int blend = 0;          bird.ReadInt("BlendMode", blend);    // truncated
//   bool loop = false;      bird.ReadFlag("Loop", loop);         // set only by 1
//   bird.GetField("Frames").ForEachItem([&](int, const Orvik::LuaObject& row) {
//     Orvik::Rect frame;
//     if (row.GetFloat4(frame.left, frame.top, frame.right, frame.bottom)) frames.push_back(frame);
//   });
//   script.GetGlobal("List").ForEachTable([&](const Orvik::LuaObject& key, const Orvik::LuaObject& entry) {
//     Load(key.ToString(), entry);                // in Lua's traversal order
//   });
//
// Every Read... leaves its output untouched unless the value is there and of
// the right type, and leaves the stack as it found it. A value that is not a
// table reads as an empty table. GetField, GetItem and GetGlobal push one
// value each; the guard of the enclosing read takes them off again.
#include <functional>
#include <string>
#include <vector>

#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"
#include "engine/util/Vector3.h"

struct lua_State;

namespace Orvik {

// How a number in a flag field sets the flag.
enum class FlagRule {
  EqualsOne,  // set only when the number is 1
  NonZero,
  Positive,
};

class LuaObject {
 public:
  // Refers to nothing; behaves as nil.
  LuaObject() = default;
  // Refers to the value at index (made absolute) of state's stack.
  LuaObject(lua_State* state, int index);

  lua_State* GetState() const { return mState; }
  int GetStackIndex() const { return mIndex; }

  bool IsNil() const;
  bool IsTable() const;
  // A number, or a string Lua converts to one.
  bool IsNumber() const;
  // A string, or a number (read as its text).
  bool IsString() const;
  // The value as a float; 0 when it is not convertible.
  float ToNumber() const;
  // The value as text; empty when it is neither a string nor a number.
  std::string ToString() const;

  // Pushes this table's value at key (raw, no metamethods); nil when this is
  // not a table or the key is missing.
  LuaObject GetField(const char* key) const;
  LuaObject GetField(const std::string& key) const { return GetField(key.c_str()); }
  // Pushes this table's array element [index] (raw).
  LuaObject GetItem(int index) const;
  // The length of the array part (the # operator without metamethods); 0
  // for anything that is not a table.
  int GetLength() const;

  // Array elements [1]..[N] when all N are numbers: stored in order and true;
  // otherwise nothing is stored. Extra elements are ignored.
  bool GetFloats(float* out, int count) const;
  bool GetFloat2(float& a, float& b) const;
  bool GetFloat3(float& a, float& b, float& c) const;
  bool GetFloat4(float& a, float& b, float& c, float& d) const;
  bool GetFloat5(float& a, float& b, float& c, float& d, float& e) const;
  bool GetFloat6(float& a, float& b, float& c, float& d, float& e, float& f) const;
  bool GetFloat9(float& a, float& b, float& c, float& d, float& e, float& f, float& g, float& h,
                 float& i) const;

  // Field readers: true and out set when the field is there and usable.
  bool ReadNumber(const char* key, float& out) const;
  // Truncated towards zero; a number outside the int range counts as missing.
  bool ReadInt(const char* key, int& out) const;
  bool ReadString(const char* key, std::string& out) const;
  bool ReadFlag(const char* key, bool& out, FlagRule rule = FlagRule::EqualsOne) const;
  bool ReadFloats(const char* key, float* out, int count) const;
  bool ReadVector2(const char* key, Vector2& out) const;
  bool ReadVector3(const char* key, Vector3& out) const;
  // {left, top, right, bottom}
  bool ReadRect(const char* key, Rect& out) const;
  // {r, g, b, a} in 0..1
  bool ReadColour(const char* key, Colour& out) const;
  // Array elements [1], [2], ... up to the first nil; non-strings skipped.
  // One short string named a million times would copy out as gigabytes, so
  // a list whose copies pass kMaxStringListBytes is refused whole: false,
  // and `out` as it was.
  static constexpr std::size_t kMaxStringListBytes = 4u * 1024u * 1024u;
  bool ReadStringList(const char* key, std::vector<std::string>& out) const;
  bool GetStringList(std::vector<std::string>& out) const;

  // The same with the default given and the value returned.
  float GetNumber(const char* key, float fallback) const;
  int GetInt(const char* key, int fallback) const;
  std::string GetString(const char* key, const std::string& fallback = {}) const;

  // Walks: each visit runs inside its own stack guard and returns the count
  // of visits.
  // Elements [1], [2], ... up to the first nil (a hole ends the array).
  int ForEachItem(const std::function<void(int index, const LuaObject& item)>& visit) const;
  // Every entry in Lua's traversal order. The key handed on is a copy, so
  // reading it as text does not disturb the walk.
  int ForEachPair(const std::function<void(const LuaObject& key, const LuaObject& value)>& visit) const;
  // As ForEachPair, skipping entries whose value is not a table.
  int ForEachTable(const std::function<void(const LuaObject& key, const LuaObject& value)>& visit) const;

 private:
  lua_State* mState = nullptr;
  int mIndex = 0;
};

}  // namespace Orvik

#include "tests/fuzz/LuaTableWalk.h"

#include <string>
#include <vector>

namespace Fuzz {

namespace {
constexpr int kMaxDepth = 3;
// Entries read per table: a table named a thousand times is walked a
// thousand times, and the walk must stay quick whatever the input.
constexpr int kMaxEntries = 64;

void ReadField(const Orvik::LuaObject& table, const char* key) {
  float number = 0.0f;
  int integer = 0;
  bool flag = false;
  std::string text;
  float floats[9];
  Orvik::Vector2 v2;
  Orvik::Vector3 v3;
  Orvik::Rect rect;
  Orvik::Colour colour;
  std::vector<std::string> list;
  table.ReadNumber(key, number);
  table.ReadInt(key, integer);
  table.ReadString(key, text);
  for (auto rule : {Orvik::FlagRule::EqualsOne, Orvik::FlagRule::NonZero, Orvik::FlagRule::Positive}) {
    table.ReadFlag(key, flag, rule);
  }
  table.ReadFloats(key, floats, 9);
  table.ReadVector2(key, v2);
  table.ReadVector3(key, v3);
  table.ReadRect(key, rect);
  table.ReadColour(key, colour);
  table.ReadStringList(key, list);
  table.GetNumber(key, 1.0f);
  table.GetInt(key, 1);
  table.GetString(key, "x");
}
}  // namespace

void WalkTable(const Orvik::LuaObject& table, int depth) {
  if (!table.IsTable() || depth > kMaxDepth) return;
  // Long arrays are read whole by the engine's list readers; the walk reads
  // them once at the top only.
  if (table.GetLength() > 1024 && depth > 0) return;
  std::vector<std::string> names;
  table.GetStringList(names);
  int items = 0;
  table.ForEachItem([&items](int, const Orvik::LuaObject& item) {
    if (++items > kMaxEntries) return;
    float v[9];
    item.GetFloat2(v[0], v[1]);
    item.GetFloat4(v[0], v[1], v[2], v[3]);
    item.GetFloat9(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    item.ToNumber();
    item.ToString();
  });
  int pairs = 0;
  table.ForEachPair([&](const Orvik::LuaObject& key, const Orvik::LuaObject& value) {
    if (++pairs > kMaxEntries) return;
    const std::string name = key.ToString();
    ReadField(table, name.c_str());
    WalkTable(value, depth + 1);
  });
}

}  // namespace Fuzz

#include "tests/fuzz/LuaTableWalk.h"

#include <string>
#include <vector>

namespace Fuzz {

namespace {
constexpr int kMaxDepth = 3;
constexpr int kMaxFields = 4096;
constexpr std::size_t kMaxBytes = 256u * 1024u * 1024u;
// Entries read per table: a table named a thousand times is walked a
// thousand times, and the walk must stay quick whatever the input.
constexpr int kMaxEntries = 64;
}  // namespace

bool TableWalk::Spent() const { return mFields > kMaxFields || mBytes > kMaxBytes; }

void TableWalk::ReadField(const Orvik::LuaObject& table, const char* key) {
  ++mFields;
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
  mBytes += 2 * text.size() + table.GetString(key, "x").size();
  for (const std::string& item : list) mBytes += item.size();
}

void TableWalk::Walk(const Orvik::LuaObject& table, int depth) {
  if (!table.IsTable() || depth > kMaxDepth || Spent()) return;
  // Long arrays are read whole by the engine's list readers; the walk reads
  // them once at the top only.
  if (table.GetLength() > 1024 && depth > 0) return;
  std::vector<std::string> names;
  table.GetStringList(names);
  for (const std::string& name : names) mBytes += name.size();
  int items = 0;
  table.ForEachItem([&](int, const Orvik::LuaObject& item) {
    if (++items > kMaxEntries || Spent()) return;
    float v[9];
    item.GetFloat2(v[0], v[1]);
    item.GetFloat4(v[0], v[1], v[2], v[3]);
    item.GetFloat9(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    item.ToNumber();
    mBytes += item.ToString().size();
  });
  int pairs = 0;
  table.ForEachPair([&](const Orvik::LuaObject& key, const Orvik::LuaObject& value) {
    if (++pairs > kMaxEntries || Spent()) return;
    const std::string name = key.ToString();
    mBytes += name.size();
    ReadField(table, name.c_str());
    Walk(value, depth + 1);
  });
}

}  // namespace Fuzz

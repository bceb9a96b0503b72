/*
 * Checks how LuaObject turns Lua values into C++ ones, by running short Lua texts in a LuaScript
 * and reading back the global T they set. Readers return a bool and leave their outputs alone when
 * the value is missing or of the wrong kind. Values fetched from Lua stay on its stack until a
 * LuaStackGuard goes out of scope, so a test opens its guard before fetching. Comparing stack tops
 * shows that a read leaves nothing extra behind.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"

namespace {

using Orvik::LuaObject;
using Orvik::LuaScript;
using Orvik::LuaStackGuard;

// Runs text that sets the global T and hands T to the test.
class LuaReadTest : public testing::Test {
 protected:
  // DoString returns true on failure, hence EXPECT_FALSE. GetGlobal leaves T on the Lua stack, so
  // the caller needs a LuaStackGuard opened before this call.
  LuaObject Table(const std::string& text) {
    EXPECT_FALSE(mScript.DoString(text)) << mScript.GetLastError();
    return mScript.GetGlobal("T");
  }
  int Top() const { return lua_gettop(mScript.GetState()); }

  LuaScript mScript;
};

// The all-or-nothing array readers.
struct FloatCase {
  const char* label;
  const char* value;  // the Lua value of T
  int count;          // which GetFloatN
  bool ok;
  std::vector<float> expected;  // outputs afterwards; -1 marks untouched
};

void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.label; }

class GetFloatTest : public LuaReadTest, public testing::WithParamInterface<FloatCase> {};

TEST_P(GetFloatTest, AllOrNothing) {
  const FloatCase& c = GetParam();
  LuaStackGuard guard(mScript);
  LuaObject t = Table(std::string("T = ") + c.value);
  // Taken after T was pushed, so the comparison at the end covers the reader alone.
  const int top = Top();
  float v[9];
  // No row that succeeds expects a -1, so a -1 afterwards can only be an output that was not
  // written.
  std::fill(std::begin(v), std::end(v), -1.0f);
  bool ok = false;
  switch (c.count) {
    case 2: ok = t.GetFloat2(v[0], v[1]); break;
    case 3: ok = t.GetFloat3(v[0], v[1], v[2]); break;
    case 4: ok = t.GetFloat4(v[0], v[1], v[2], v[3]); break;
    case 5: ok = t.GetFloat5(v[0], v[1], v[2], v[3], v[4]); break;
    case 6: ok = t.GetFloat6(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    case 9: ok = t.GetFloat9(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); break;
    default: FAIL() << "no reader for " << c.count;
  }
  EXPECT_EQ(ok, c.ok);
  // Only the first count outputs are compared, so expected needs exactly count entries. For {1, 2,
  // 'x', 4} two good numbers come before the 'x', yet all four outputs must still be -1.
  EXPECT_EQ(std::vector<float>(v, v + c.count), c.expected);
  EXPECT_EQ(Top(), top) << "the stack top is restored";
}

const FloatCase kFloatCases[] = {
    {"NumericStringsCount", "{1, 2, '3', 4}", 4, true, {1, 2, 3, 4}},
    {"NonNumericLeavesAllUntouched", "{1, 2, 'x', 4}", 4, false, {-1, -1, -1, -1}},
    {"ExtraElementsIgnored", "{1, 2, 3, 4, 5}", 4, true, {1, 2, 3, 4}},
    {"ShortArrayLeavesAllUntouched", "{1, 2, 3}", 4, false, {-1, -1, -1, -1}},
    {"HoleLeavesAllUntouched", "{1, nil, 3}", 3, false, {-1, -1, -1}},
    {"NamedKeysAreNotElements", "{x = 1, y = 2}", 2, false, {-1, -1}},
    {"NumberIsNotATable", "5", 2, false, {-1, -1}},
    {"StringIsNotATable", "'1 2'", 2, false, {-1, -1}},
    {"NilIsNotATable", "nil", 2, false, {-1, -1}},
    {"Point", "{0.5, -7}", 2, true, {0.5f, -7}},
    {"PathKey", "{10, 20, 0.25}", 3, true, {10, 20, 0.25f}},
    {"GlyphRow", "{65, 0, 0, 12, 16}", 5, true, {65, 0, 0, 12, 16}},
    {"SixNumbers", "{1, 2, 3, 4, 5, 6}", 6, true, {1, 2, 3, 4, 5, 6}},
    {"NineNumbers", "{1, 2, 3, 4, 5, 6, 7, 8, 9}", 9, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"EightOfNine", "{1, 2, 3, 4, 5, 6, 7, 8}", 9, false, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {"HexString", "{'0x10', 2}", 2, true, {16, 2}},
};

INSTANTIATE_TEST_SUITE_P(Arrays, GetFloatTest, testing::ValuesIn(kFloatCases),
                         [](const testing::TestParamInfo<FloatCase>& info) { return info.param.label; });

TEST_F(LuaReadTest, FieldReadersKeepDefaultsOnMissingOrWrongTypes) {
  LuaStackGuard guard(mScript);
  LuaObject t = Table(
      "T = { Speed = '2.5', Name = 7, Image = 'bird.png', Pos = 5, Bad = {}, Loop = 1, Loop2 = 2,"
      " Level = -2.7, Huge = 1e20, Rect = {1, 2, 3, 4}, Colour = {1, 0.5, 'x', 1} }");
  const int top = Top();

  float speed = 0;
  EXPECT_TRUE(t.ReadNumber("Speed", speed));
  EXPECT_FLOAT_EQ(speed, 2.5f);
  float bad = 9;
  EXPECT_FALSE(t.ReadNumber("Bad", bad));
  EXPECT_FALSE(t.ReadNumber("Missing", bad));
  EXPECT_FLOAT_EQ(bad, 9);

  std::string name;
  EXPECT_TRUE(t.ReadString("Name", name));
  EXPECT_EQ(name, "7") << "a number is read as its text";
  std::string image = "default";
  EXPECT_FALSE(t.ReadString("Bad", image));
  EXPECT_EQ(image, "default");
  EXPECT_EQ(t.GetString("Image"), "bird.png");

  int level = 0;
  EXPECT_TRUE(t.ReadInt("Level", level));
  EXPECT_EQ(level, -2) << "truncated towards zero";
  int huge = 3;
  EXPECT_FALSE(t.ReadInt("Huge", huge)) << "out of range counts as missing";
  EXPECT_EQ(huge, 3);

  // Each flag starts at the opposite of what is expected, so both reads must write. For 2 the
  // default rule still returns true, since the field is there, but stores false;
  // FlagRule::Positive stores true for the same 2.
  bool loop = false, loop2 = true;
  EXPECT_TRUE(t.ReadFlag("Loop", loop));
  EXPECT_TRUE(t.ReadFlag("Loop2", loop2));
  EXPECT_TRUE(loop);
  EXPECT_FALSE(loop2) << "only 1 sets the flag";
  EXPECT_TRUE(t.ReadFlag("Loop2", loop2, Orvik::FlagRule::Positive));
  EXPECT_TRUE(loop2);

  Orvik::Vector2 pos(3, 4);
  EXPECT_FALSE(t.ReadVector2("Pos", pos)) << "a number where a table belongs is missing";
  EXPECT_EQ(pos, Orvik::Vector2(3, 4));
  Orvik::Rect rect;
  EXPECT_TRUE(t.ReadRect("Rect", rect));
  EXPECT_EQ(rect, Orvik::Rect(1, 2, 3, 4));
  // Two good numbers come before the 'x', so a reader that wrote as it went would leave 0.5 in the
  // second component.
  Orvik::Colour colour(1, 1, 1, 1);
  EXPECT_FALSE(t.ReadColour("Colour", colour));
  EXPECT_EQ(colour, Orvik::Colour(1, 1, 1, 1));

  EXPECT_EQ(Top(), top) << "field readers leave the stack as they found it";
}

TEST_F(LuaReadTest, ValuesThatAreNotTablesReadAsEmptyTables) {
  LuaStackGuard guard(mScript);
  LuaObject t = Table("T = { Pos = 5, Name = 'x' }");
  // Plain Lua raises an error when 5 or nil is indexed and gives 'x' a length of 1. Read through
  // LuaObject, all three have no fields, no items and length 0, and both walks return 0.
  for (const char* key : {"Pos", "Name", "Missing"}) {
    LuaObject value = t.GetField(key);
    EXPECT_FALSE(value.IsTable());
    EXPECT_TRUE(value.GetField("x").IsNil()) << key;
    EXPECT_TRUE(value.GetItem(1).IsNil()) << key;
    EXPECT_EQ(value.GetLength(), 0);
    EXPECT_EQ(value.ForEachPair([](const LuaObject&, const LuaObject&) {}), 0);
    EXPECT_EQ(value.ForEachItem([](int, const LuaObject&) {}), 0);
  }
}

TEST_F(LuaReadTest, DeeplyNestedReadsGrowTheStack) {
  // Each GetField keeps its value until the guard ends; far more than the
  // few free slots Lua promises.
  LuaStackGuard guard(mScript);
  // n starts as T and moves one level down each round, so the table i levels below T holds Depth =
  // i.
  LuaObject t = Table("T = {} local n = T for i = 1, 3000 do n.Child = {Depth = i} n = n.Child end");
  const int top = Top();
  {
    LuaStackGuard inner(mScript);
    std::vector<LuaObject> path{t};
    for (int i = 0; i < 3000; ++i) {
      path.push_back(path.back().GetField("Child"));
      ASSERT_TRUE(path.back().IsTable()) << i;
    }
    // Everything pushed is still intact after the heap has been churned.
    ASSERT_FALSE(mScript.DoString("local junk = {} for i = 1, 20000 do junk[i] = {i} end collectgarbage()"));
    // path[0] is T, which has no Depth, so the check starts at 1; path[3000] is the innermost
    // table, with Depth 3000.
    for (int i = 1; i <= 3000; ++i) ASSERT_EQ(path[i].GetInt("Depth", -1), i);
  }
  EXPECT_EQ(Top(), top);
}

TEST_F(LuaReadTest, ArrayWalkStopsAtTheFirstHole) {
  LuaStackGuard guard(mScript);
  // For a table with a hole Lua's length may be 3 or 5, so the walk cannot rely on it: it ends at
  // the nil in slot 4 and returns 3, the number of items visited.
  LuaObject t = Table("T = { 'a', 'b', 3, nil, 'e' }");
  std::vector<std::string> items;
  EXPECT_EQ(t.ForEachItem([&](int, const LuaObject& item) { items.push_back(item.ToString()); }), 3);
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "3"}));
}

TEST_F(LuaReadTest, StringListSkipsWhatIsNotAString) {
  LuaStackGuard guard(mScript);
  LuaObject t = Table("T = { List = { 'media2', {}, 'extra', true, 'more' } }");
  std::vector<std::string> list;
  EXPECT_TRUE(t.ReadStringList("List", list));
  EXPECT_EQ(list, (std::vector<std::string>{"media2", "extra", "more"}));
}

// A short file can name one long string a thousand times: copied out, that
// would be a gigabyte. The list is refused whole and what was read stays.
TEST_F(LuaReadTest, StringListOfTooMuchTextIsRefusedWhole) {
  LuaStackGuard guard(mScript);
  // The tables hold references to one string of 2^20 bytes, so T itself stays small; copying the
  // text out would take 1000 MiB for Big and 3 MiB for Fits.
  LuaObject t = Table(
      "local s = string.rep('x', 2^20)\n"
      "local big = {} for i = 1, 1000 do big[i] = s end\n"
      "local fits = {} for i = 1, 3 do fits[i] = s end\n"
      "T = { Big = big, Fits = fits }");
  std::vector<std::string> list{"kept"};
  EXPECT_FALSE(t.ReadStringList("Big", list));
  EXPECT_EQ(list, (std::vector<std::string>{"kept"}));
  // A read appends to the list: "kept" plus the three strings makes four, and index 3 is the last
  // one read.
  EXPECT_TRUE(t.ReadStringList("Fits", list));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[3].size(), 1u << 20);
}

TEST_F(LuaReadTest, TableWalkSkipsNonTablesAndKeepsLuaOrder) {
  LuaStackGuard guard(mScript);
  LuaObject t = Table("T = { [1] = {v = 1}, [2] = 'skip', [3] = {v = 3}, Named = {v = 4}, [2.5] = {v = 5} }");
  // Lua's own order, which decides creation and draw order downstream.
  std::vector<std::string> luaOrder;
  // pairs promises no order for these keys, so the test asks Lua for it instead of writing it
  // down. T is not changed in between, so both walks should meet the same order.
  ASSERT_FALSE(mScript.DoString("Order = {} for k, v in pairs(T) do if type(v) == 'table' then "
                                "Order[#Order + 1] = tostring(k) end end"));
  mScript.GetGlobal("Order").GetStringList(luaOrder);

  std::vector<std::string> keys;
  std::map<std::string, int> values;
  const int top = Top();
  const int count = t.ForEachTable([&](const LuaObject& key, const LuaObject& value) {
    // lua_tolstring turns a number on the stack into a string in place, which can break a lua_next
    // walk that continues from that key; hence the copy.
    keys.push_back(key.ToString());  // number keys read as text on a copy
    values[keys.back()] = value.GetInt("v", 0);
  });
  EXPECT_EQ(count, 4);
  EXPECT_EQ(keys, luaOrder);
  EXPECT_EQ(values, (std::map<std::string, int>{{"1", 1}, {"3", 3}, {"Named", 4}, {"2.5", 5}}));
  EXPECT_EQ(Top(), top);
}

TEST_F(LuaReadTest, GuardRestoresTheTop) {
  const int top = Top();
  {
    LuaStackGuard guard(mScript);
    LuaObject t = Table("T = { a = { b = { c = 1 } } }");
    t.GetField("a").GetField("b").GetField("c");
    // Shows that the block did leave values behind; without that the final comparison would prove
    // nothing about the guard.
    EXPECT_GT(Top(), top);
  }
  EXPECT_EQ(Top(), top);
}

}  // namespace

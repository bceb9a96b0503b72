/*
 * Runs Lua files and texts through LuaScript and checks what a failure leaves behind: the return
 * value, which is true on failure, the log or report, and the globals in the state. The fixture
 * serves files from a temporary folder and keeps the log text, so tests can look for messages in
 * it. Later tests cover the limits on instructions and memory, after which the state must still
 * work, and the library calls that a script must not get through.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::LuaScript;
using Orvik::LuaStackGuard;

class LuaScriptTest : public testing::Test {
 protected:
  // mFiles is rooted in mDir's folder, so mDir must stay declared before it. The debug window is
  // opened here because LogText reads its text.
  LuaScriptTest() : mFiles(mDir.Path().string()) {
    mLog.OpenDebugWindow();
    mFiles.AddSearchPath("media");
  }

  void Write(const std::string& name, const std::string& text) { mDir.Write("media/" + name, text); }
  const std::string& LogText() const { return mLog.mDebugWindow->mText; }
  bool Logged(const std::string& fragment) const { return LogText().find(fragment) != std::string::npos; }

  TestSupport::TempDir mDir;
  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
  LuaScript mScript;
};

TEST_F(LuaScriptTest, MixedCaseNameIsLookedUpLowerCased) {
  // The file on disk is lower case while the call asks for Bird.LUA, so a case-sensitive file
  // system finds it only if the name is lowered.
  Write("bird.lua", "Bird = { Speed = 3 }");
  EXPECT_FALSE(mScript.DoFile("Bird.LUA", true));
  LuaStackGuard guard(mScript);
  EXPECT_EQ(mScript.GetGlobal("Bird").GetInt("Speed", 0), 3);
}

TEST_F(LuaScriptTest, MissingFileFailsAndIsReportedOrLogged) {
  // The second argument picks how a missing file is announced: true raises a report, false leaves
  // it to the log. Either way the call fails.
  EXPECT_TRUE(mScript.DoFile("Missing.lua", true));
  EXPECT_TRUE(mReports.Saw("File not load: missing.lua"));
  mReports.Clear();
  EXPECT_TRUE(mScript.DoFile("Missing.lua", false));
  EXPECT_EQ(mReports.Count(), 0u);
  EXPECT_TRUE(Logged("File not load: missing.lua"));
}

TEST_F(LuaScriptTest, SyntaxErrorFailsWithTheLuaMessageLoggedAndNoTables) {
  Write("broken.lua", "A = {1}\nB = {");
  EXPECT_TRUE(mScript.DoFile("broken.lua", true));
  EXPECT_EQ(mReports.Count(), 0u);
  EXPECT_TRUE(Logged("broken.lua:2:")) << LogText();
  LuaStackGuard guard(mScript);
  // Lua compiles a whole file before running it, so the valid first line has not run either.
  EXPECT_TRUE(mScript.GetGlobal("A").IsNil());
}

TEST_F(LuaScriptTest, RunErrorKeepsTheGlobalsSetBeforeIt) {
  Write("half.lua", "A = {1}\nerror('boom')\nB = {2}");
  EXPECT_TRUE(mScript.DoFile("half.lua", true));
  EXPECT_TRUE(Logged("half.lua:2: boom")) << LogText();
  LuaStackGuard guard(mScript);
  EXPECT_TRUE(mScript.GetGlobal("A").IsTable());
  EXPECT_TRUE(mScript.GetGlobal("B").IsNil());
}

TEST_F(LuaScriptTest, TextEndsAtItsFirstZeroByte) {
  // The length is given because a plain literal would stop at the zero: 5 characters, the zero and
  // 5 more make 11.
  Write("zero.lua", std::string("A = 1\0B = 2", 11));
  EXPECT_FALSE(mScript.DoFile("zero.lua", true));
  LuaStackGuard guard(mScript);
  EXPECT_EQ(mScript.GetGlobal("A").GetInt("x", 1), 1);
  EXPECT_TRUE(mScript.GetGlobal("B").IsNil());
}

TEST_F(LuaScriptTest, PrecompiledChunkIsRefused) {
  Write("compiled.lua", std::string("\x1bLuaQ\0\x01\x04\x08", 10));
  EXPECT_TRUE(mScript.DoFile("compiled.lua", true));
  EXPECT_TRUE(Logged("compiled.lua: precompiled chunks are refused")) << LogText();
}

TEST_F(LuaScriptTest, DataFilesMayComputeWithStringTableAndMath) {
  Write("calc.lua",
        "local parts = {} for i = 1, 3 do table.insert(parts, string.format('%d', i * 2)) end\n"
        "T = { Text = table.concat(parts, ','), Floor = math.floor(2.7), Len = #string.rep('ab', 3),"
        " Pi = tostring(math.pi):sub(1, 4), Ok = select('#', pcall(error)) }");
  ASSERT_FALSE(mScript.DoFile("calc.lua", true)) << mScript.GetLastError();
  LuaStackGuard guard(mScript);
  Orvik::LuaObject t = mScript.GetGlobal("T");
  EXPECT_EQ(t.GetString("Text"), "2,4,6");
  EXPECT_EQ(t.GetInt("Floor", 0), 2);
  EXPECT_EQ(t.GetInt("Len", 0), 6);
  EXPECT_EQ(t.GetString("Pi"), "3.14");
}

TEST_F(LuaScriptTest, RunawayLoopEndsWithALoggedError) {
  Write("loop.lua", "A = 1\nwhile true do end");
  EXPECT_TRUE(mScript.DoFile("loop.lua", true));
  EXPECT_TRUE(Logged("loop.lua")) << LogText();
  EXPECT_TRUE(Logged("instruction budget exceeded")) << LogText();
  // The state stays usable and the next run gets a fresh budget.
  EXPECT_FALSE(mScript.DoString("B = 0 for i = 1, 1000 do B = B + i end")) << mScript.GetLastError();
}

TEST_F(LuaScriptTest, LoopHiddenInACoroutineIsStoppedToo) {
  // A smaller budget keeps the test short. coroutine.resume hands back an error as a result
  // instead of raising it, so the outer loop would spin on after co was stopped; the budget has to
  // end the main chunk as well.
  mScript.SetInstructionBudget(2'000'000);
  EXPECT_TRUE(mScript.DoString(
      "local co = coroutine.create(function() while true do end end)\n"
      "while true do coroutine.resume(co) end"));
  EXPECT_NE(mScript.GetLastError().find("instruction budget exceeded"), std::string::npos);
}

// Files that try to grow without bound.
struct BombCase {
  const char* label;
  const char* text;
};

void PrintTo(const BombCase& c, std::ostream* os) { *os << c.label; }

class MemoryBombTest : public LuaScriptTest, public testing::WithParamInterface<BombCase> {};

TEST_P(MemoryBombTest, IsStoppedAtTheCap) {
  Write("bomb.lua", GetParam().text);
  // The memory cap is under test, not the deadline a busy machine may reach first.
  mScript.SetTimeLimit(std::chrono::milliseconds(60000));
  EXPECT_TRUE(mScript.DoFile("bomb.lua", true));
  EXPECT_NE(mScript.GetLastError().find("not enough memory"), std::string::npos) << mScript.GetLastError();
  EXPECT_TRUE(Logged("bomb.lua")) << LogText();
  // The state goes on: reading and running afterwards are safe.
  ASSERT_FALSE(mScript.DoString("After = { Value = 5 }"));
  LuaStackGuard guard(mScript);
  EXPECT_EQ(mScript.GetGlobal("After").GetInt("Value", 0), 5);
}

// The rows reach the cap in different ways: one request for 2^30 bytes, a string that doubles each
// round, many small tables, one table of numbers. Big is a global, so it stays reachable after the
// failure and the state must go on with it.
const BombCase kBombs[] = {
    {"HugeString", "local s = string.rep('x', 2^30)"},
    {"DoublingString", "local s = 'x' while true do s = s .. s end"},
    {"GrowingTable", "local t = {} local i = 0 while true do i = i + 1 t[i] = {i} end"},
    {"GlobalTable", "Big = {} for i = 1, 1e9 do Big[i] = i end"},
};

INSTANTIATE_TEST_SUITE_P(Bombs, MemoryBombTest, testing::ValuesIn(kBombs),
                         [](const testing::TestParamInfo<BombCase>& info) { return info.param.label; });

// What a data file must not reach.
struct SandboxCase {
  const char* label;
  const char* text;
};

void PrintTo(const SandboxCase& c, std::ostream* os) { *os << c.label; }

class SandboxTest : public testing::TestWithParam<SandboxCase> {};

TEST_P(SandboxTest, IsNotAvailable) {
  TestSupport::TempDir dir;
  const std::string marker = (dir.Path() / "reached").string();
  std::string text = GetParam().text;
  // Puts the real path wherever the text says MARKER; 6 is the length of that word. The search
  // restarts at the front each time, so the path must not contain the word itself.
  for (std::size_t at; (at = text.find("MARKER")) != std::string::npos;) text.replace(at, 6, marker);
  LuaScript script;
  EXPECT_TRUE(script.DoString(text)) << text;
  // An error alone could come after the deed, so the file must not exist either.
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// loadstring returns nil and a message for refused input instead of raising, so assert turns that
// into the failure the test expects.
const SandboxCase kSandbox[] = {
    {"OsExecute", "os.execute('touch MARKER')"},
    {"IoOpen", "io.open('MARKER', 'w'):write('x')"},
    {"Require", "require('os')"},
    {"Dofile", "dofile('MARKER')"},
    {"Loadfile", "assert(loadfile('MARKER'))"},
    {"LoadWithReader", "load(function() return nil end)"},
    {"StringDump", "string.dump(function() end)"},
    {"BytecodeThroughLoadstring", "assert(loadstring('\\27LuaQ\\0'))"},
    {"Newproxy", "newproxy(true)"},
    {"Package", "package.loadlib('MARKER', 'x')"},
    {"Debug", "debug.sethook()"},
};

INSTANTIATE_TEST_SUITE_P(Libraries, SandboxTest, testing::ValuesIn(kSandbox),
                         [](const testing::TestParamInfo<SandboxCase>& info) { return info.param.label; });

TEST(LuaSandbox, LoadstringStillCompilesText) {
  LuaScript script;
  ASSERT_FALSE(script.DoString("T = { V = assert(loadstring('return 4'))() }")) << script.GetLastError();
  LuaStackGuard guard(script);
  EXPECT_EQ(script.GetGlobal("T").GetInt("V", 0), 4);
}

}  // namespace

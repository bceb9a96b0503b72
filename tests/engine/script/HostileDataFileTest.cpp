// Data files written to hang, crash or exhaust the game: each must be
// stopped by the script's own caps (instructions, memory, its deadline) with
// a log line saying which, and the state must serve the next file.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "tests/support/AssertionRecorder.h"

namespace {

using Orvik::LuaScript;

struct HostileCase {
  const char* file;     // under tests/fixtures/lua
  const char* message;  // in the logged error
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.file; }

class HostileDataFile : public testing::TestWithParam<HostileCase> {
 protected:
  HostileDataFile() : mFiles(std::string(FIXTURES_DIR) + "/lua") { mLog.OpenDebugWindow(); }

  bool Logged(const std::string& fragment) const {
    return mLog.mDebugWindow->mText.find(fragment) != std::string::npos;
  }

  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
};

TEST_P(HostileDataFile, EndsWithALogLineAndLeavesTheStateUsable) {
  LuaScript script;
  // Only the file that stalls inside C is meant to meet the deadline; the
  // others must stop on their own cap even on a slow, busy machine.
  const bool stalls = std::string(GetParam().message) == "time limit exceeded";
  script.SetTimeLimit(stalls ? std::chrono::milliseconds(500) : std::chrono::milliseconds(60000));
  EXPECT_TRUE(script.DoFile(GetParam().file, true));
  EXPECT_NE(script.GetLastError().find(GetParam().message), std::string::npos) << script.GetLastError();
  EXPECT_TRUE(Logged(std::string("Lua: error in ") + GetParam().file)) << mLog.mDebugWindow->mText;
  EXPECT_LT(script.GetMemoryUsed(), 8u * 1024u * 1024u) << "what the run left was not reclaimed";

  // A fresh budget and deadline for the next file.
  ASSERT_FALSE(script.DoString("After = 0 for i = 1, 100000 do After = After + 1 end")) << script.GetLastError();
  Orvik::LuaStackGuard guard(script);
  EXPECT_EQ(static_cast<int>(script.GetGlobal("After").ToNumber()), 100000);
}

const HostileCase kHostile[] = {
    {"deep_pattern.audio", "pattern too long"},
    {"backtracking_pattern.lua", "literal patterns"},
    {"pcall_loop.lua", "instruction budget exceeded"},
    {"nested_pcall.lua", "instruction budget exceeded"},
    {"xpcall_handler.lua", "attempt to call global 'xpcall'"},
    {"coroutine_loop.lua", "instruction budget exceeded"},
    {"colliding_strings.lua", "time limit exceeded"},
    {"huge_rep.lua", "not enough memory"},
    {"huge_concat.lua", "not enough memory"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileDataFile, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                           std::string name = info.param.file;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// What data files may still do with strings.
struct AllowedCase {
  const char* label;
  const char* text;
  const char* global;
  const char* value;
};

class AllowedStringUse : public testing::TestWithParam<AllowedCase> {};

TEST_P(AllowedStringUse, Works) {
  LuaScript script;
  ASSERT_FALSE(script.DoString(GetParam().text)) << script.GetLastError();
  Orvik::LuaStackGuard guard(script);
  EXPECT_EQ(script.GetGlobal(GetParam().global).ToString(), GetParam().value);
}

const AllowedCase kAllowed[] = {
    {"LiteralFind", "A = string.find('hello world', 'world')", "A", "7"},
    {"PlainFindOfSpecials", "A = ('a.b'):find('.', 1, true)", "A", "2"},
    {"LiteralGsub", "A = string.gsub('a-b', 'b', 'c')", "A", "a-c"},
    {"LiteralMatch", "A = string.match('abc', 'bc')", "A", "bc"},
    {"ModestRep", "A = #string.rep('ab', 1000)", "A", "2000"},
    {"ModestConcat", "A = table.concat({'a', 'b', 3}, ',')", "A", "a,b,3"},
};

INSTANTIATE_TEST_SUITE_P(Strings, AllowedStringUse, testing::ValuesIn(kAllowed),
                         [](const testing::TestParamInfo<AllowedCase>& info) { return info.param.label; });

}  // namespace

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <thread>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::LuaScript;
using Orvik::ScriptFileCache;

class ScriptFileCacheTest : public testing::Test {
 protected:
  ScriptFileCacheTest() : mFiles(mDir.Path().string()) { mFiles.AddSearchPath("media"); }

  void Write(const std::string& name, const std::string& text) { mDir.Write("media/" + name, text); }
  // The number the global table `table` holds under "N", -1 without one.
  static int ReadN(const std::string& file, const char* table) {
    int n = -1;
    ScriptFileCache::Read(file, true, [&](LuaScript& script) { n = script.GetGlobal(table).GetInt("N", -1); });
    return n;
  }

  TestSupport::TempDir mDir;
  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
};

TEST_F(ScriptFileCacheTest, InAPhaseAFileRunsOnceForAllItsTablesAndAfreshOutsideIt) {
  const std::string file = "cache_sprites.lua";
  Write(file, "A = { N = 1 }\nB = { N = 2 }");
  const uint64_t before = ScriptFileCache::GetRuns(file);
  {
    ScriptFileCache::Phase phase;
    EXPECT_EQ(ReadN(file, "A"), 1);
    {
      ScriptFileCache::Phase inner;  // phases nest
      EXPECT_EQ(ReadN(file, "B"), 2);
    }
    // The state the reads share starts each read with an empty stack.
    ScriptFileCache::Read(file, true, [](LuaScript& script) {
      EXPECT_EQ(lua_gettop(script.GetState()), 0);
      script.GetGlobal("A");
    });
    EXPECT_EQ(ReadN(file, "A"), 1);
    EXPECT_EQ(ScriptFileCache::GetRuns(file), before + 1);
  }
  // Closed: the file is read as it now is, every time.
  Write(file, "A = { N = 5 }");
  EXPECT_EQ(ReadN(file, "A"), 5);
  EXPECT_EQ(ReadN(file, "A"), 5);
  EXPECT_EQ(ScriptFileCache::GetRuns(file), before + 3);
}

TEST_F(ScriptFileCacheTest, AFailingFileRunsOnEveryReadAndIsReportedOnce) {
  Write("cache_half.lua", "A = { N = 1 }\nerror('stop')");
  ScriptFileCache::Phase phase;
  for (int i = 0; i < 2; ++i) {
    // What ran before the error is read, as from a state of its own.
    EXPECT_EQ(ReadN("cache_half.lua", "A"), 1);
    EXPECT_EQ(ReadN("cache_missing.lua", "A"), -1);
  }
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_half.lua"), 2u);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_missing.lua"), 2u);
  // The second read's report repeats the first: it is only counted.
  EXPECT_EQ(mReports.Count(), 1u);
  EXPECT_TRUE(mReports.Saw("File not load: cache_missing.lua"));
}

TEST_F(ScriptFileCacheTest, APhaseHoldsOnlyOnItsOwnThread) {
  const std::string file = "cache_thread.lua";
  Write(file, "A = { N = 3 }");
  ScriptFileCache::Phase phase;
  EXPECT_EQ(ReadN(file, "A"), 3);
  std::thread other([&] {
    EXPECT_EQ(ReadN(file, "A"), 3);
    EXPECT_EQ(ReadN(file, "A"), 3);
  });
  other.join();
  EXPECT_EQ(ScriptFileCache::GetRuns(file), 3u);
}

}  // namespace

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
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

// What a reader makes of a file: in a phase made once per file and name
// and shared, whoever asks; outside a phase, for a failing file and on
// another thread made afresh.
TEST_F(ScriptFileCacheTest, WhatAReaderMakesIsMadeOnceAPhaseAndShared) {
  Write("cache_made.lua", "A = { N = 4 }\nB = { N = 6 }");
  Write("cache_made_half.lua", "A = { N = 1 }\nerror('stop')");
  int made = 0;
  const auto make = [&](const std::string& file, const char* table) {
    return ScriptFileCache::Made<int>(file, table, true, [&](LuaScript& script) {
      ++made;
      return std::make_shared<const int>(script.GetGlobal(table).GetInt("N", -1));
    });
  };
  {
    ScriptFileCache::Phase phase;
    const std::shared_ptr<const int> a = make("cache_made.lua", "A");
    EXPECT_EQ(*a, 4);
    EXPECT_EQ(make("Cache_Made.lua", "A"), a) << "one file, whatever its case";
    EXPECT_EQ(*make("cache_made.lua", "B"), 6);
    EXPECT_EQ(made, 2);
    // Made with a value of another type, the name is another value.
    EXPECT_EQ(*ScriptFileCache::Made<float>("cache_made.lua", "A", true,
                                             [](LuaScript&) { return std::make_shared<const float>(2.5f); }),
              2.5f);
    std::thread other([&] { EXPECT_NE(make("cache_made.lua", "A"), a); });
    other.join();
    EXPECT_EQ(made, 3);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(*make("cache_made_half.lua", "A"), 1);
    EXPECT_EQ(made, 5) << "a failing file's value is made every time";
  }
  const std::shared_ptr<const int> closed = make("cache_made.lua", "A");
  EXPECT_NE(make("cache_made.lua", "A"), closed);
  EXPECT_EQ(made, 7);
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

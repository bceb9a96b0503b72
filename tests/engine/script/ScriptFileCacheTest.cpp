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

// A file written anew in a phase is forgotten: its next read runs it as it
// now is, what was made of it is made again, and the other files stay kept.
// Forgetting what was made keeps every state.
TEST_F(ScriptFileCacheTest, AForgottenFileRunsAgainInThePhase) {
  Write("cache_written.lua", "A = { N = 1 }");
  Write("cache_kept.lua", "A = { N = 7 }");
  const uint64_t written = ScriptFileCache::GetRuns("cache_written.lua");
  const uint64_t kept = ScriptFileCache::GetRuns("cache_kept.lua");
  const auto made = [](const std::string& file) {
    return *ScriptFileCache::Made<int>(file, "A", true, [](LuaScript& script) {
      return std::make_shared<const int>(script.GetGlobal("A").GetInt("N", -1));
    });
  };
  ScriptFileCache::Phase phase;
  EXPECT_EQ(made("cache_written.lua"), 1);
  EXPECT_EQ(ReadN("cache_kept.lua", "A"), 7);
  Write("cache_written.lua", "A = { N = 2 }");
  EXPECT_EQ(made("cache_written.lua"), 1) << "kept until forgotten";
  ScriptFileCache::Forget("Cache_Written.lua");
  EXPECT_EQ(made("cache_written.lua"), 2);
  EXPECT_EQ(ReadN("cache_written.lua", "A"), 2);
  EXPECT_EQ(ReadN("cache_kept.lua", "A"), 7);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_written.lua"), written + 2);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_kept.lua"), kept + 1);
  // What was made of the files goes; their states stay.
  const std::shared_ptr<const int> before = ScriptFileCache::Made<int>("cache_kept.lua", "A", true, [](LuaScript&) {
    return std::make_shared<const int>(1);
  });
  ScriptFileCache::ForgetMade();
  EXPECT_NE(ScriptFileCache::Made<int>("cache_kept.lua", "A", true,
                                       [](LuaScript&) { return std::make_shared<const int>(1); }),
            before);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_kept.lua"), kept + 1);
}

// A file that stops with an error is kept as it stopped; a missing one is
// looked for at every read.
TEST_F(ScriptFileCacheTest, AFailingFileRunsOnceAndAMissingOneIsReportedOnce) {
  Write("cache_half.lua", "A = { N = 1 }\nerror('stop')");
  const uint64_t half = ScriptFileCache::GetRuns("cache_half.lua");
  const uint64_t missing = ScriptFileCache::GetRuns("cache_missing.lua");
  ScriptFileCache::Phase phase;
  for (int i = 0; i < 2; ++i) {
    // What ran before the error is read, as from a state of its own.
    EXPECT_EQ(ReadN("cache_half.lua", "A"), 1);
    EXPECT_EQ(ReadN("cache_missing.lua", "A"), -1);
  }
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_half.lua"), half + 1);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_missing.lua"), missing + 2);
  // The second read's report repeats the first: it is only counted.
  EXPECT_EQ(mReports.Count(), 1u);
  EXPECT_TRUE(mReports.Saw("File not load: cache_missing.lua"));
}

// A damaged file that runs into a limit stops once in a phase, not at each
// of its readers (a screen reads its layout file for each of its sprites).
TEST_F(ScriptFileCacheTest, AFileStoppedByItsLimitRunsOnceInAPhase) {
  Write("cache_hungry.lua", "A = { N = 4 }\nlocal t = {}\nfor i = 1, 1e9 do t[i] = string.rep('x', 4000000 + i) end");
  const uint64_t hungry = ScriptFileCache::GetRuns("cache_hungry.lua");
  ScriptFileCache::Phase phase;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadN("cache_hungry.lua", "A"), 4);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_hungry.lua"), hungry + 1);
}

// Past the bound on what a thread keeps, a file runs at every read: files
// that each fill their state's limit are not all held at once.
TEST_F(ScriptFileCacheTest, StatesPastTheBoundAreNotKept) {
  Write("cache_big1.lua", "A = { N = 1, S = string.rep('x', 300000) }");
  Write("cache_big2.lua", "A = { N = 2, S = string.rep('y', 300000) }");
  Write("cache_small.lua", "A = { N = 3 }");
  const uint64_t big1 = ScriptFileCache::GetRuns("cache_big1.lua");
  const uint64_t big2 = ScriptFileCache::GetRuns("cache_big2.lua");
  const uint64_t small = ScriptFileCache::GetRuns("cache_small.lua");
  // Room for one big state and the small one, not for both big ones.
  LuaScript alone;
  alone.DoFile("cache_big1.lua");
  ScriptFileCache::SetMaxKeptBytes(alone.GetMemoryUsed() * 3 / 2);
  {
    ScriptFileCache::Phase phase;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(ReadN("cache_big1.lua", "A"), 1);
      EXPECT_EQ(ReadN("cache_big2.lua", "A"), 2);
      EXPECT_EQ(ReadN("cache_small.lua", "A"), 3);
    }
    // A forgotten state gives its room back.
    ScriptFileCache::Forget("cache_big1.lua");
    EXPECT_EQ(ReadN("cache_big2.lua", "A"), 2);
    EXPECT_EQ(ReadN("cache_big2.lua", "A"), 2);
  }
  ScriptFileCache::SetMaxKeptBytes(ScriptFileCache::kMaxKeptBytes);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_big1.lua"), big1 + 1);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_big2.lua"), big2 + 3);
  EXPECT_EQ(ScriptFileCache::GetRuns("cache_small.lua"), small + 1);
}

// What a reader makes of a file: in a phase made once per file and name
// and shared, whoever asks, a failing file's too; outside a phase, for a
// missing file and on another thread made afresh.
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
    EXPECT_EQ(made, 4) << "a failing file's value is made once too";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(*make("cache_made_missing.lua", "A"), -1);
    EXPECT_EQ(made, 6) << "a missing file's value is made every time";
  }
  const std::shared_ptr<const int> closed = make("cache_made.lua", "A");
  EXPECT_NE(make("cache_made.lua", "A"), closed);
  EXPECT_EQ(made, 8);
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

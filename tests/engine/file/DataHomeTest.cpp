/*
 * Checks which folder GetDataHome picks from XDG_DATA_HOME and HOME. Each table row supplies both
 * variables and the expected answer; the test body sets them through scoped guards, makes the call
 * and compares the return value as well as the output string. The guards restore the process
 * environment when the body ends, so one row cannot leak into the next.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/UserFolders.h"
#include "tests/support/TempDir.h"

namespace {


// Sets an environment variable for as long as it lives (null unsets it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : mName(name) {
    // Copied at once, because the setenv below may invalidate the pointer from getenv. An empty
    // optional means the variable was not set, which the destructor must tell apart from set but
    // empty.
    if (const char* old = std::getenv(name)) mOld = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (mOld) {
      setenv(mName, mOld->c_str(), 1);
    } else {
      unsetenv(mName);
    }
  }

 private:
  const char* mName;
  std::optional<std::string> mOld;
};

struct DataHomeCase {
  const char* name;
  const char* xdg;
  const char* home;
  const char* expected;  // null: no folder
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DataHomeCase& c, std::ostream* os) { *os << c.name; }

class DataHome : public testing::TestWithParam<DataHomeCase> {};

TEST_P(DataHome, FollowsTheXdgRules) {
  ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdg);
  ScopedEnv home("HOME", GetParam().home);
  // A marker: with no folder to give, the call must return false and leave the string alone.
  std::string folder = "untouched";
  EXPECT_EQ(Orvik::Platform::UserFolders::GetDataHome(folder), GetParam().expected != nullptr);
  EXPECT_EQ(folder, GetParam().expected ? GetParam().expected : "untouched");
}

const DataHomeCase kDataHomes[] = {
    {"XdgFirst", "/x/data", "/home/a", "/x/data"},
    {"HomeWithoutXdg", nullptr, "/home/a", "/home/a/.local/share"},
    {"RelativeXdgIsIgnored", "data", "/home/a", "/home/a/.local/share"},
    {"EmptyXdgIsIgnored", "", "/home/a", "/home/a/.local/share"},
    {"NeitherGivesNoFolder", nullptr, nullptr, nullptr},
    {"RelativeHomeGivesNoFolder", nullptr, "home", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Environment, DataHome, testing::ValuesIn(kDataHomes),
                         [](const testing::TestParamInfo<DataHomeCase>& info) { return info.param.name; });

}  // namespace

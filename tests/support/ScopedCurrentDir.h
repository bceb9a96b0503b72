#pragma once
// Makes a fresh temporary folder the current one while it lives, so that
// files written into the current folder ("Assert.txt", "Array.log") do not
// meet those of tests running in parallel.
#include <filesystem>

#include "tests/support/TempDir.h"

namespace TestSupport {

class ScopedCurrentDir {
 public:
  ScopedCurrentDir() : mPrevious(std::filesystem::current_path()) {
    std::filesystem::current_path(mDir.Path());
  }
  ~ScopedCurrentDir() { std::filesystem::current_path(mPrevious); }

  const TempDir& Dir() const { return mDir; }

 private:
  TempDir mDir;
  std::filesystem::path mPrevious;
};

}  // namespace TestSupport

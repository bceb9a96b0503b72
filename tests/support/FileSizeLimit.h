#pragma once

#include <sys/resource.h>

namespace TestSupport {

// Keeps every file this process writes under a size for its lifetime, as
// a full disk would refuse the bytes past it. A write past the size fails
// with EFBIG: the game's files go through a writer that keeps the process
// from being ended by SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Set() const { return mSet; }

 private:
  rlimit mOld{};
  bool mSet = false;
};

}  // namespace TestSupport

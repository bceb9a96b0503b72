#pragma once

#include <sys/resource.h>

namespace TestSupport {

// Keeps every file this process writes under a size for its lifetime, as
// a full disk would refuse the bytes past it. A write past the size fails
// with EFBIG rather than ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Set() const { return mSet; }

 private:
  rlimit mOld{};
  void (*mOldHandler)(int) = nullptr;
  bool mSet = false;
};

}  // namespace TestSupport

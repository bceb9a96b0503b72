#include "tests/support/FileSizeLimit.h"

#include <csignal>

namespace TestSupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &mOld);
  rlimit limit = mOld;
  limit.rlim_cur = bytes;
  mSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &mOld);
  std::signal(SIGXFSZ, mOldHandler);
}

}  // namespace TestSupport

/*
 * Lowers the process's file-size limit, then puts the saved one back.
 */
#include "tests/support/FileSizeLimit.h"

namespace TestSupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &mOld);
  rlimit limit = mOld;
  // The hard limit stays, so restoring needs no privilege.
  limit.rlim_cur = bytes;
  mSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &mOld);
}

}  // namespace TestSupport

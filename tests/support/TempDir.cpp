/*
 * Makes a uniquely named folder on construction and deletes it on destruction.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace TestSupport {

TempDir::TempDir() {
  // mkdtemp overwrites the X's in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "verdalia-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  mPath = pattern;
}

TempDir::~TempDir() {
  // The error-code form keeps a failed removal from throwing in the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  const auto path = mPath / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
  return path;
}

}  // namespace TestSupport

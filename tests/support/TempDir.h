#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
#include <filesystem>
#include <string>

namespace TestSupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();

  const std::filesystem::path& Path() const { return mPath; }
  // Writes a file (creating its folders) and returns its full path.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path mPath;
};

}  // namespace TestSupport

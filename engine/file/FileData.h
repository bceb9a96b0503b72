#pragma once
// One whole file in memory. The buffer holds one byte more than the file,
// always 0, so a text file can be handed on as a zero-terminated string.
// Binary readers walk it through a BinaryReader, which stops at its end.
#include <cstdint>

#include "engine/file/BinaryReader.h"

namespace Orvik {

class FileData {
 public:
  FileData() = default;
  ~FileData();
  FileData(FileData&& other) noexcept;
  FileData& operator=(FileData&& other) noexcept;
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;

  // Makes room for size bytes plus the terminating 0. A size of 0 is reported and leaves an empty buffer that
  // still holds its 0; a negative size is refused.
  bool Allocate(int32_t size);
  void Release();

  bool IsLoaded() const { return mBegin != nullptr; }
  const char* Text() const { return mBegin; }
  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(mBegin); }
  int32_t Size() const { return mSize; }
  // The buffer to fill after Allocate (size bytes; the 0 after them stays).
  char* Data() { return mBegin; }
  // A bounded reader over the file's bytes, valid while this data lives.
  BinaryReader Reader() const { return BinaryReader(mBegin, static_cast<std::size_t>(mSize)); }

 private:
  char* mBegin = nullptr;
  int32_t mSize = 0;
};

}  // namespace Orvik

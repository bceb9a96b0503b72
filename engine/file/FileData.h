#pragma once
// One whole file in memory. The buffer holds one byte more than the file,
// always 0, so a text file can be handed on as a zero-terminated string.
// Readers walk it through mCursor; nothing checks that for them, so every
// reader must stay below mEnd.
#include <cstdint>

namespace Orvik {

class FileData {
 public:
  FileData() = default;
  ~FileData();
  FileData(FileData&& other) noexcept;
  FileData& operator=(FileData&& other) noexcept;
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;

  // Makes room for size bytes plus the terminating 0 and points all three
  // pointers at it. A size of 0 is reported and leaves an empty buffer that
  // still holds its 0; a negative size is refused.
  bool Allocate(int32_t size);
  void Release();

  bool IsLoaded() const { return mBegin != nullptr; }
  const char* Text() const { return mBegin; }
  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(mBegin); }
  int32_t Size() const { return mSize; }
  // Bytes left between the cursor and the end.
  int32_t Remaining() const { return mBegin ? static_cast<int32_t>(mEnd - mCursor) : 0; }

  char* mBegin = nullptr;
  char* mCursor = nullptr;
  char* mEnd = nullptr;
  int32_t mSize = 0;
};

}  // namespace Orvik

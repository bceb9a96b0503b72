/*
 * Owns the buffer of one loaded file through allocation, moves and release; a moved-from object is
 * left empty, so the buffer is freed once.
 */
#include "engine/file/FileData.h"

#include <new>
#include <utility>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"

namespace Orvik {

FileData::~FileData() { Release(); }

// The members' null and 0 initialisers have already run here, so the Release inside the assignment
// has nothing to free.
FileData::FileData(FileData&& other) noexcept { *this = std::move(other); }

FileData& FileData::operator=(FileData&& other) noexcept {
  if (this != &other) {
    Release();
    mBegin = std::exchange(other.mBegin, nullptr);
    mSize = std::exchange(other.mSize, 0);
  }
  return *this;
}

bool FileData::Allocate(int32_t size) {
  Verify(size != 0, "Orvik.dll", "Source\\File\\FileData", "size==0", 53);
  Release();
  if (size < 0 || size == INT32_MAX) {
    LogManager::LogAlways("FileData::Allocate: size %d does not fit", size);
    return false;
  }
  // The size is widened before the 1 is added, so the sum is not made in 32 bits.
  char* buffer = new (std::nothrow) char[static_cast<std::size_t>(size) + 1];
  if (!buffer) {
    LogManager::LogAlways("FileData::Allocate: no memory for %d bytes", size);
    return false;
  }
  mBegin = buffer;
  mBegin[size] = 0;
  mSize = size;
  return true;
}

void FileData::Release() {
  delete[] mBegin;
  mBegin = nullptr;
  mSize = 0;
}

}  // namespace Orvik

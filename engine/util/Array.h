#pragma once
// A growable array with an optional name. A named array appends a line to
// "Array.log" whenever it is reallocated or cleared.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/log/ReportAssertion.h"
#include "engine/util/FormatToBuffer.h"

namespace Orvik {

template <class T>
class Array {
 public:
  Array() = default;
  explicit Array(std::string name) : mName(std::move(name)) {}
  ~Array() { Clear(); }

  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  void Reallocate(int newCapacity) {
    if (newCapacity < 0) newCapacity = 0;
    T* old = mData;
    mData = new T[static_cast<std::size_t>(newCapacity)];
    if constexpr (sizeof(T) == 8) {
      std::memset(static_cast<void*>(mData), 0, sizeof(T) * static_cast<std::size_t>(newCapacity));
    }
    mCapacity = newCapacity;
    std::copy(old, old + std::min(mUsed, newCapacity), mData);
    if (mCapacity < mUsed) mUsed = mCapacity;
    delete[] old;
    AppendLog("Reallocate = %s\n");
  }

  void Clear() {
    delete[] mData;
    mData = nullptr;
    mCapacity = 0;
    mUsed = 0;
    AppendLog("%s\n");
  }

  // Appends one element, growing the block when full.
  void Add(const T& value) {
    if (mUsed >= mCapacity) Reallocate(mCapacity > 0 ? mCapacity * 2 : 8);
    mData[mUsed++] = value;
  }

  // The index is compared as unsigned, so a negative one is reported too; a
  // bad index gets a scratch element and never touches the block.
  T& operator[](int index) {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(mUsed)) {
      Verify(false, "Orvik.dll", "source\\util/Array",
             "index>size index=" + std::to_string(static_cast<unsigned>(index)) +
                 "mUsed=" + std::to_string(static_cast<unsigned>(mUsed)) + " " + mName,
             174);
      static T scratch;
      scratch = T{};
      return scratch;
    }
    return mData[index];
  }

  int GetCapacity() const { return mCapacity; }
  int GetUsed() const { return mUsed; }
  void SetUsed(int used) { mUsed = std::clamp(used, 0, mCapacity); }
  T* GetData() { return mData; }
  const std::string& GetName() const { return mName; }

  int mUsed = 0;

 private:
  void AppendLog(const char* format) {
    if (mName.empty()) return;
    FILE* log = std::fopen("Array.log", "a+");
    if (!log) return;
    char line[kFormatBufferSize];
    std::fputs(FormatToBuffer(line, format, mName.c_str()), log);
    std::fclose(log);
  }

  T* mData = nullptr;
  int mCapacity = 0;
  std::string mName;
};

}  // namespace Orvik

#pragma once
// A vector whose index operator reports a bad index instead of reading past
// its end. Everything else is the standard vector's.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/log/ReportAssertion.h"
#include "engine/util/TypeName.h"

namespace Orvik {

template <class T>
class SafeVector : public std::vector<T> {
 public:
  using std::vector<T>::vector;

  explicit SafeVector(std::string name) : mName(std::move(name)) {}

  T& operator[](std::size_t index) { return this->at_checked(index); }
  const T& operator[](std::size_t index) const {
    return const_cast<SafeVector*>(this)->at_checked(index);
  }

  const std::string& GetName() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

 private:
  // After the report the caller goes on (OK is the answer when nobody can
  // be asked), so a bad index gets a fresh scratch element, never memory
  // past the end and never an exception nobody catches.
  T& at_checked(std::size_t index) {
    if (index >= this->size()) {
      Verify(false, "Orvik.dll", "source\\util/SafeVector",
             "index>size index=" + std::to_string(index) + "size=" + std::to_string(this->size()) +
                 " " + TypeName<T>() + "," + mName,
             23);
      mScratch = T{};
      return mScratch;
    }
    return this->data()[index];
  }

  std::string mName;
  T mScratch{};
};

}  // namespace Orvik

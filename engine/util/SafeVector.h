#pragma once
// A vector whose index operator reports a bad index instead of reading past
// its end. Everything else is the standard vector's.
#include <stdexcept>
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

  T& operator[](unsigned index) { return this->at_checked(index); }
  const T& operator[](unsigned index) const {
    return const_cast<SafeVector*>(this)->at_checked(index);
  }

  const std::string& GetName() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

 private:
  T& at_checked(unsigned index) {
    if (index >= this->size()) {
      Verify(false, "Orvik.dll", "source\\util/SafeVector",
             "index>size index=" + std::to_string(index) + "size=" + std::to_string(this->size()) +
                 " " + TypeName<T>() + "," + mName,
             23);
      throw std::out_of_range("invalid vector<T> subscript");
    }
    return this->data()[index];
  }

  std::string mName;
};

}  // namespace Orvik

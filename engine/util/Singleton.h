#pragma once
// Base of the classes that exist once. The class-wide pointer is set while
// the instance lives; the `_GetXxx` getters report a missing instance.
#include <string>

#include "engine/log/ReportAssertion.h"

namespace Orvik {

template <class T>
class Singleton {
 public:
  Singleton() {
    if (mSingleton) {
      Verify(false, "Orvik.dll", "source\\util/Singleton", "Only one instance of this class is permitted.", 19);
    }
    mSingleton = this;
  }

  ~Singleton() {
    if (!mSingleton) {
      Verify(false, "Orvik.dll", "source\\util/Singleton", "The singleton instance is invalid.", 26);
    }
    mSingleton = nullptr;
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T* GetSingleton() {
    if (!mSingleton) {
      Verify(false, "Orvik.dll", "source\\util/Singleton", "The singleton has not yet been created.", 32);
    }
    return Instance();
  }

  // The instance or null, without a report: for "if the manager exists".
  static T* Instance() noexcept { return static_cast<T*>(mSingleton); }

  // The body of every `_GetXxx` getter.
  static T* Get(const char* module, const char* file, int line, const char* className) {
    if (!mSingleton) {
      Verify(false, module, file, std::string(className) + "::mSingleton==NULL", line);
    }
    return Instance();
  }

  // Kept as the base pointer: the derived object is not complete while this
  // constructor runs, so the cast to T waits until the instance is read.
  inline static Singleton* mSingleton = nullptr;
};

}  // namespace Orvik

#pragma once
// The readable name of a type for reports: "class Foo" for classes, the
// plain name ("unsigned int") otherwise.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Orvik {

template <class T>
std::string TypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : typeid(T).name();
  if constexpr (std::is_class_v<T>) {
    return "class " + name;
  } else {
    return name;
  }
}

}  // namespace Orvik

#pragma once
// Runs a fuzz input as a drawable's definition file: the text is written as
// "fuzz_def.lua" and each of the first few global tables it leaves is
// handed, by name, to `make`.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Fuzz {

void ForEachDefinition(const uint8_t* data, std::size_t size,
                       const std::function<void(const std::string& file, const std::string& table)>& make);

}  // namespace Fuzz

#pragma once
#include <cstdarg>
#include <cstddef>

namespace Orvik {

constexpr std::size_t kFormatBufferSize = 8192;

// printf into a caller buffer of kFormatBufferSize characters; longer text
// is cut. Returns the buffer.
char* FormatToBuffer(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace Orvik

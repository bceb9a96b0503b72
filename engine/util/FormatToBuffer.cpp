/*
 * Formats printf-style into the caller's buffer, which must hold kFormatBufferSize bytes; longer
 * text is cut.
 */
#include "engine/util/FormatToBuffer.h"

#include <cstdio>

namespace Orvik {

char* FormatToBuffer(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, kFormatBufferSize, format, args);
  va_end(args);
  return buffer;
}

}  // namespace Orvik

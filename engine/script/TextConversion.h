#pragma once
// Text helpers: narrow strings are UTF-8 throughout, player text is UTF-16,
// and numbers, flags and colours become text for captions and log lines.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/util/Colour.h"

namespace Orvik {

// Narrow text to UTF-16; a byte sequence that is not UTF-8 becomes U+FFFD.
std::u16string AnsiToUtf16(std::string_view text);
// UTF-16 to narrow text, cut at the first zero; an unpaired surrogate
// becomes U+FFFD.
std::string Utf16ToAnsi(std::u16string_view text);
// Cuts text to at most maxBytes without splitting a UTF-8 sequence (a
// sequence that is not UTF-8 is cut at maxBytes); returns whether it cut.
bool CutUtf8(std::string& text, std::size_t maxBytes);

// Decimal text, "-" before negatives, no grouping.
std::string ToString(int value);
std::string ToString(long value);
std::string ToString(unsigned value);
// "true" or "false".
std::string ToString(bool value);
// The four channels red, green, blue, alpha in the stream's default
// floating-point form, separated by blanks: "1 0.5 0 1".
std::string ToString(const Colour& colour);

}  // namespace Orvik

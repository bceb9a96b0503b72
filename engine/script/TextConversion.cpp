/*
 * Converts between UTF-8 and UTF-16, shortens UTF-8 text and formats values as text. Both
 * conversions put U+FFFD in place of bad input before it reaches the utf8 library's checked calls,
 * which throw on it. Number and colour texts go through streams set to the classic locale, so the
 * global locale cannot alter their grouping or decimal point.
 */
#include "engine/script/TextConversion.h"

#include <iterator>
#include <locale>
#include <sstream>

#include <utf8.h>

namespace Orvik {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

template <class T>
std::string StreamText(const T& value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return text.str();
}
}  // namespace

std::u16string AnsiToUtf16(std::string_view text) {
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), kReplacement);
  std::u16string result;
  utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
  return result;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string result;
  auto out = std::back_inserter(result);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == 0) break;
    char32_t codePoint = unit;
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // U+1F600 arrives as 0xD83D 0xDE00: 0x3D << 10 is 0xF400, and adding 0x200 and 0x10000 gives
      // 0x1F600.
      codePoint = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      codePoint = kReplacement;
    }
    out = utf8::append(codePoint, out);
  }
  return result;
}

bool CutUtf8(std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return false;
  // A sequence is at most four bytes: at most three continuation bytes
  // before the cut belong to the character it would split.
  std::size_t end = maxBytes;
  // Steps back to the lead byte of the character under the cut: the bytes 61 C3 A9 cut at 2 land
  // on A9, move to 1 and leave 61.
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) --end;
  // Still on a continuation byte: no lead byte was found within reach, so the plain cut stands.
  if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end = maxBytes;
  text.resize(end);
  return true;
}

std::string ToString(int value) { return StreamText(value); }

std::string ToString(long value) { return StreamText(value); }

std::string ToString(unsigned value) { return StreamText(value); }

std::string ToString(bool value) { return value ? "true" : "false"; }

std::string ToString(const Colour& colour) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << colour.r << ' ' << colour.g << ' ' << colour.b << ' ' << colour.a;
  return text.str();
}

}  // namespace Orvik

#include "game/gui/PathLines.h"

#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/Text.h"

namespace {

// The pieces a path breaks at: each runs to and holds its slash.
std::vector<std::u16string> Pieces(const std::u16string& path) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t slash = path.find(u'/', start);
    const std::size_t end = slash == std::u16string::npos ? path.size() : slash + 1;
    pieces.push_back(path.substr(start, end - start));
    start = end;
  }
  return pieces;
}

}  // namespace

std::u16string PathLines::Break(const Orvik::Text& text, const std::u16string& path) {
  const float width = text.mTextArea.Width();
  if (!text.mFont || width <= 0.0f) return path;
  // The box wraps a line once it reaches the width, a word's space counted;
  // a clipped text is drawn at glyph size.
  const bool clipped = !text.mClipRect.IsEmpty();
  const auto fits = [&](const std::u16string& line) {
    const std::u16string word = line + Orvik::Font::kSpace;
    return text.mFont->GetTextSize(word, text.mSRatio, text.mHRatio, clipped ? 1.0f : text.mSizeW,
                                   clipped ? 1.0f : text.mSizeH)
               .x < width;
  };
  std::vector<std::u16string> lines;
  std::u16string line;
  const auto add = [&](const std::u16string& part) {
    if (fits(line + part)) {
      line += part;
      return false;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    if (fits(part)) {
      line = part;
      return false;
    }
    return true;
  };
  for (const std::u16string& piece : Pieces(path)) {
    if (!add(piece)) continue;
    // A name wider than the box alone goes letter by letter; a letter wider
    // than the box stands alone.
    for (char16_t letter : piece)
      if (add(std::u16string(1, letter))) line.assign(1, letter);
  }
  if (!line.empty()) lines.push_back(line);
  std::u16string joined;
  for (const std::u16string& each : lines) {
    if (!joined.empty()) joined += u'\n';
    joined += each;
  }
  return joined;
}

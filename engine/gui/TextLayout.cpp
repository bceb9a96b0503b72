#include "engine/gui/TextLayout.h"

#include <cmath>

#include "engine/gui/Font.h"
#include "engine/gui/TextAlign.h"

namespace Orvik {

namespace {

float Trunc(float v) { return static_cast<float>(TextLayout::Truncate(v)); }

// (v truncated to an integer) halved with integer division.
float HalfOfTruncated(float v) { return static_cast<float>(TextLayout::Truncate(v) / 2); }

// The height every wrapped line is centred by: the font's line height for
// one line, n of them times the line ratio for more.
float BlockHeight(const Font& font, std::size_t lines, float sizeH, float hRatio) {
  if (lines == 1) return font.GetLineHeight() * sizeH;
  return static_cast<float>(lines) * font.GetLineHeight() * sizeH * hRatio;
}

// Calls visit with every word of text, each with its space (see the header),
// built in one buffer.
template <class Visit>
void ForEachWord(const std::u16string& text, std::u16string& word, Visit visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(u" \n", start);
    if (end == std::u16string::npos) {
      word.assign(text, start);
      word.push_back(Font::kSpace);
      visit(word);
      break;
    }
    word.assign(text, start, end - start);
    word.push_back(Font::kSpace);
    visit(word);
    if (text[end] == Font::kLineFeed) {
      word.assign(1, Font::kLineFeed);
      visit(word);
    }
    start = end + 1;
  }
}

// Closes a line when the next word would reach the width. Lines are written
// into the slots of a vector that may hold more from an earlier text; only
// the first Count() are this text's. Reusing the slots keeps a text drawn
// every frame from allocating once they have grown.
class LineFiller {
 public:
  LineFiller(const Font& font, float areaWidth, float sRatio, float hRatio, float sizeW, float sizeH,
             std::vector<std::u16string>& lines)
      : mFont(font), mAreaWidth(areaWidth), mSRatio(sRatio), mHRatio(hRatio), mSizeW(sizeW), mSizeH(sizeH),
        mLines(lines) {}

  void Add(const std::u16string& word) {
    const bool isLineFeed = word.size() == 1 && word[0] == Font::kLineFeed;
    const float wordWidth = mFont.GetTextSize(word, mSRatio, mHRatio, mSizeW, mSizeH).x;
    if (mOpen && (isLineFeed || mLineWidth + wordWidth >= mAreaWidth)) {
      ++mCount;
      mOpen = false;
      mLineWidth = 0.0f;
    }
    if (isLineFeed) return;
    if (!mOpen) {
      if (mCount == mLines.size()) mLines.emplace_back().reserve(kLineCapacity);
      mLines[mCount].clear();
      mOpen = true;
    }
    mLines[mCount] += word;
    mLineWidth += wordWidth;
  }

  std::size_t Count() const { return mCount + (mOpen ? 1 : 0); }

 private:
  // Room for a long caption line, so that a longer text later rarely grows it.
  static constexpr std::size_t kLineCapacity = 128;

  const Font& mFont;
  float mAreaWidth, mSRatio, mHRatio, mSizeW, mSizeH;
  std::vector<std::u16string>& mLines;
  std::size_t mCount = 0;
  bool mOpen = false;
  float mLineWidth = 0.0f;
};

// The wrapped lines of a text being placed on this thread.
struct WrapScratch {
  std::vector<std::u16string> lines;
  std::size_t count = 0;
  std::u16string word;
};

const WrapScratch& WrapLines(const Font& font, const Rect& area, const std::u16string& text, float sRatio,
                             float hRatio, float sizeW, float sizeH) {
  thread_local WrapScratch scratch;
  LineFiller filler(font, area.Width(), sRatio, hRatio, sizeW, sizeH, scratch.lines);
  ForEachWord(text, scratch.word, [&](const std::u16string& word) { filler.Add(word); });
  scratch.count = filler.Count();
  return scratch;
}

}  // namespace

int TextLayout::Truncate(float value) {
  if (std::isnan(value)) return 0;
  // A power of two, exact as a float, so that the result also survives the
  // float round trips of the sprite draws.
  constexpr float kLimit = static_cast<float>(1 << 30);
  if (value <= -kLimit) return -(1 << 30);
  if (value >= kLimit) return 1 << 30;
  return static_cast<int>(value);
}

std::vector<std::u16string> TextLayout::SplitWords(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::u16string word;
  ForEachWord(text, word, [&](const std::u16string& w) { words.push_back(w); });
  return words;
}

std::vector<std::u16string> TextLayout::FillLines(const Font& font, const std::vector<std::u16string>& words,
                                                  float areaWidth, float sRatio, float hRatio, float sizeW,
                                                  float sizeH) {
  std::vector<std::u16string> lines;
  LineFiller filler(font, areaWidth, sRatio, hRatio, sizeW, sizeH, lines);
  for (const std::u16string& word : words) filler.Add(word);
  lines.resize(filler.Count());
  return lines;
}

void TextLayout::PlaceLine(const Font& font, const Vector2& pos, const std::u16string& text, float sRatio,
                           const GlyphVisitor& visit) {
  float advance = 0.0f;
  for (char16_t c : text) {
    const Glyph* glyph = font.GetGlyph(c);
    if (!glyph) continue;
    visit({glyph, Trunc(pos.x + advance), Trunc(pos.y), glyph->w, glyph->h});
    advance += glyph->w * sRatio;
  }
}

void TextLayout::PlaceAligned(const Font& font, const Rect& rect, const std::u16string& text, uint32_t flags,
                              float sRatio, const GlyphVisitor& visit) {
  const Vector2 size = font.GetTextSize(text, sRatio, 1.0f, 1.0f, 1.0f);
  float x = rect.left;
  if (flags & TA_HCENTER) {
    x = (rect.left + rect.right) / 2.0f - HalfOfTruncated(size.x);
  } else if (flags & TA_RIGHT) {
    x = rect.right - size.x;
  }
  float y = rect.top;
  if (flags & TA_VCENTER) y = (rect.top + rect.bottom) / 2.0f - size.y / 2.0f;
  PlaceLine(font, Vector2(x, y), text, sRatio, visit);
}

void TextLayout::PlaceAlignedScaled(const Font& font, const Rect& rect, const std::u16string& text, float sRatio,
                                    float hRatio, float sizeW, float sizeH, uint32_t flags,
                                    const GlyphVisitor& visit) {
  const Vector2 size = font.GetTextSize(text, sRatio, hRatio, sizeW, sizeH);
  float x = rect.left;
  if (flags & TA_HCENTER) {
    x = HalfOfTruncated(rect.right + rect.left - size.x);
  } else if (flags & TA_RIGHT) {
    x = rect.right - size.x;
  }
  float y = rect.top;
  if (flags & TA_VCENTER) y = (rect.top + rect.bottom) / 2.0f - size.y / 2.0f;
  float advance = 0.0f;
  for (char16_t c : text) {
    const Glyph* glyph = font.GetGlyph(c);
    if (!glyph) continue;
    visit({glyph, Trunc(x + advance), Trunc(y), Trunc(glyph->w * sizeW), Trunc(glyph->h * sizeH)});
    advance += sizeW * sRatio * glyph->w;
  }
}

void TextLayout::PlaceArea(const Font& font, const Rect& area, const std::u16string& text, float sizeW,
                           float sizeH, uint32_t flags, float sRatio, float hRatio, const GlyphVisitor& visit) {
  const WrapScratch& wrapped = WrapLines(font, area, text, sRatio, hRatio, sizeW, sizeH);
  float y = area.top;
  if (flags & TA_VCENTER) {
    y = area.top + area.Height() / 2.0f - BlockHeight(font, wrapped.count, sizeH, hRatio) / 2.0f;
  }
  float offset = 0.0f;
  for (std::size_t i = 0; i < wrapped.count; ++i) {
    const std::u16string& line = wrapped.lines[i];
    const Vector2 size = font.GetTextSize(line, sRatio, hRatio, sizeW, sizeH);
    float x = area.left;
    if (flags & TA_HCENTER) {
      x = area.left + area.Width() / 2.0f - size.x / 2.0f;
    } else if (flags & TA_RIGHT) {
      x = area.right - size.x;
    }
    float advance = 0.0f;
    for (char16_t c : line) {
      const Glyph* glyph = font.GetGlyph(c);
      if (!glyph) continue;
      visit({glyph, Trunc(x + advance), Trunc(y + offset), Trunc(glyph->w * sizeW), Trunc(glyph->h * sizeH)});
      advance += glyph->w * sRatio * sizeW;
    }
    // The measured height already holds sizeH and hRatio: the pitch gets
    // them twice, as the panels' layouts were made for.
    offset += size.y * sizeH * hRatio;
  }
}

void TextLayout::PlaceAreaClipped(const Font& font, const Rect& area, const std::u16string& text, uint32_t flags,
                                  float sRatio, float hRatio, const GlyphVisitor& visit) {
  const WrapScratch& wrapped = WrapLines(font, area, text, sRatio, hRatio, 1.0f, 1.0f);
  float y = area.top;
  if (flags & TA_VCENTER) {
    y = area.top + area.Height() / 2.0f - BlockHeight(font, wrapped.count, 1.0f, hRatio) / 2.0f;
  }
  float offset = 0.0f;
  for (std::size_t i = 0; i < wrapped.count; ++i) {
    const std::u16string& line = wrapped.lines[i];
    const Vector2 size = font.GetTextSize(line, sRatio, hRatio, 1.0f, 1.0f);
    float x = area.left;
    if (flags & TA_HCENTER) {
      x = HalfOfTruncated(area.right + area.left - size.x);
    } else if (flags & TA_RIGHT) {
      x = area.right - size.x;
    }
    float advance = 0.0f;
    for (char16_t c : line) {
      const Glyph* glyph = font.GetGlyph(c);
      if (!glyph) continue;
      visit({glyph, x + advance, y + offset, glyph->w, glyph->h});
      advance += sRatio * glyph->w;
    }
    offset += size.y * hRatio;
  }
}

}  // namespace Orvik

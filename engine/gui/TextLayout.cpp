#include "engine/gui/TextLayout.h"

#include "engine/gui/Font.h"
#include "engine/gui/TextAlign.h"

namespace Orvik {

namespace {

float Trunc(float v) { return static_cast<float>(static_cast<int>(v)); }

// (a truncated to an integer) halved with integer division.
float HalfOfTruncated(float v) { return static_cast<float>(static_cast<int>(v) / 2); }

// The height every wrapped line is centred by: the font's line height for
// one line, n of them times the line ratio for more.
float BlockHeight(const Font& font, std::size_t lines, float sizeH, float hRatio) {
  if (lines == 1) return font.GetLineHeight() * sizeH;
  return static_cast<float>(lines) * font.GetLineHeight() * sizeH * hRatio;
}

std::vector<std::u16string> WrapLines(const Font& font, const Rect& area, const std::u16string& text,
                                      float sRatio, float hRatio, float sizeW, float sizeH) {
  return TextLayout::FillLines(font, TextLayout::SplitWords(text), area.Width(), sRatio, hRatio, sizeW, sizeH);
}

}  // namespace

std::vector<std::u16string> TextLayout::SplitWords(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(u" \n", start);
    if (end == std::u16string::npos) {
      words.push_back(text.substr(start) + Font::kSpace);
      break;
    }
    words.push_back(text.substr(start, end - start) + Font::kSpace);
    if (text[end] == Font::kLineFeed) words.emplace_back(1, Font::kLineFeed);
    start = end + 1;
  }
  return words;
}

std::vector<std::u16string> TextLayout::FillLines(const Font& font, const std::vector<std::u16string>& words,
                                                  float areaWidth, float sRatio, float hRatio, float sizeW,
                                                  float sizeH) {
  std::vector<std::u16string> lines;
  std::u16string line;
  float lineWidth = 0.0f;
  for (const std::u16string& word : words) {
    const bool isLineFeed = word.size() == 1 && word[0] == Font::kLineFeed;
    const float wordWidth = font.GetTextSize(word, sRatio, hRatio, sizeW, sizeH).x;
    if (!line.empty() && (isLineFeed || lineWidth + wordWidth >= areaWidth)) {
      lines.push_back(std::move(line));
      line.clear();
      lineWidth = 0.0f;
    }
    if (!isLineFeed) {
      line += word;
      lineWidth += wordWidth;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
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
  const std::vector<std::u16string> lines = WrapLines(font, area, text, sRatio, hRatio, sizeW, sizeH);
  float y = area.top;
  if (flags & TA_VCENTER) {
    y = area.top + area.Height() / 2.0f - BlockHeight(font, lines.size(), sizeH, hRatio) / 2.0f;
  }
  float offset = 0.0f;
  for (const std::u16string& line : lines) {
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
  const std::vector<std::u16string> lines = WrapLines(font, area, text, sRatio, hRatio, 1.0f, 1.0f);
  float y = area.top;
  if (flags & TA_VCENTER) {
    y = area.top + area.Height() / 2.0f - BlockHeight(font, lines.size(), 1.0f, hRatio) / 2.0f;
  }
  float offset = 0.0f;
  for (const std::u16string& line : lines) {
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

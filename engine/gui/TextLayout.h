#pragma once
// Where the glyphs of a text land, worked out from the glyph table alone:
// no image, no GL. Each Place... hands every placed glyph, in drawing order,
// to a visitor; the font's draws pass them to its image, tests collect them.
//
// Wrapping: a word runs to the next space or line feed and keeps a space of
// its own, so widths always count a trailing space; a line feed becomes a
// word of its own that ends the line. A line closes when the next word
// would reach the area's width, so a first word wider than the area still
// stands alone, overflowing to the right.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/Glyph.h"
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {

class Font;

using GlyphVisitor = std::function<void(const GlyphQuad&)>;

class TextLayout {
 public:
  static std::vector<std::u16string> SplitWords(const std::u16string& text);
  // Lines of whole words; a line's text keeps its words' spaces.
  static std::vector<std::u16string> FillLines(const Font& font, const std::vector<std::u16string>& words,
                                               float areaWidth, float sRatio, float hRatio, float sizeW,
                                               float sizeH);

  // One line from the position; positions truncated, glyphs at their size.
  static void PlaceLine(const Font& font, const Vector2& pos, const std::u16string& text, float sRatio,
                        const GlyphVisitor& visit);
  static void PlaceAligned(const Font& font, const Rect& rect, const std::u16string& text, uint32_t flags,
                           float sRatio, const GlyphVisitor& visit);
  static void PlaceAlignedScaled(const Font& font, const Rect& rect, const std::u16string& text, float sRatio,
                                 float hRatio, float sizeW, float sizeH, uint32_t flags,
                                 const GlyphVisitor& visit);
  static void PlaceArea(const Font& font, const Rect& area, const std::u16string& text, float sizeW,
                        float sizeH, uint32_t flags, float sRatio, float hRatio, const GlyphVisitor& visit);
  // Positions stay fractional: the clipped draw takes floats.
  static void PlaceAreaClipped(const Font& font, const Rect& area, const std::u16string& text, uint32_t flags,
                               float sRatio, float hRatio, const GlyphVisitor& visit);
};

}  // namespace Orvik

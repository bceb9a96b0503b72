#pragma once
// A bitmap font: one image holding the glyphs and a table of every glyph's
// rectangle in it, indexed directly by UTF-16 code so that measuring and
// drawing find a character without searching. The ".fnt" file is a Lua
// script with two globals:
//
//   Image = "font01.png"
//   CharList = { {65, 0, 0, 12, 20}, {66, 12, 0, 12, 20} }  -- code, x, y, w, h
//
// Where glyphs land is worked out by TextLayout; a font only hands the
// placed glyphs to its image.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Glyph.h"
#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {

class LuaScript;
class Sprite;

class Font {
 public:
  // Codes 0..65534 have an entry.
  static constexpr uint32_t kTableSize = 65535;
  static constexpr char16_t kLineFeed = 10;
  static constexpr char16_t kSpace = 32;
  // No image is this large; a glyph row with a number beyond it (or one
  // that is not finite) is skipped.
  static constexpr float kMaxGlyphExtent = 65536.0f;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Runs the font file and builds the image and the glyph table. A file
  // without "Image" or "CharList", or whose image cannot be read, leaves a
  // font that measures (0, 0) and draws nothing, with a log line. Returns
  // whether the font can draw.
  bool Load(const std::string& fileName);

  // The glyph table from rows in file order: a later row of the same code
  // replaces an earlier one, the line height is the last row's height, and
  // a row whose code lies outside 0..65534, or whose rectangle does not fit
  // kMaxGlyphExtent, is skipped with a log line. No rows leave the table as
  // it was.
  void SetGlyphs(const std::vector<Glyph>& rows);

  // The glyph of a code, or null when the font has none.
  const Glyph* GetGlyph(uint32_t code) const;
  // Drawable and not a line feed: what measuring counts.
  const Glyph* GetMeasurableGlyph(uint32_t code) const;

  // Width: the sum over the measurable glyphs of sRatio * sizeW * w.
  // Height: the last measurable glyph's h * sizeH * hRatio; (0, 0) for a
  // text without one.
  Vector2 GetTextSize(const std::u16string& text, float sRatio = 1.0f, float hRatio = 1.0f,
                      float sizeW = 1.0f, float sizeH = 1.0f) const;

  // One line from the position, glyphs at their own size.
  void DrawText(const Vector2& pos, const std::u16string& text, float sRatio, const Colour& colour);
  // One line aligned in a rectangle (TextAlign flags).
  void DrawTextAligned(const Rect& rect, const std::u16string& text, uint32_t flags, const Colour& colour,
                       float sRatio);
  // One line aligned in a rectangle with stretched glyphs.
  void DrawTextAlignedScaled(const Rect& rect, const std::u16string& text, float sRatio, float hRatio,
                             float sizeW, float sizeH, const Colour& colour, uint32_t flags);
  // Word-wrapped into an area with stretched glyphs.
  void DrawTextArea(const Rect& area, const std::u16string& text, float sizeW, float sizeH, uint32_t flags,
                    const Colour& colour, float sRatio, float hRatio);
  // Word-wrapped into an area at glyph size, cut to the clip rectangle.
  void DrawTextAreaClipped(const Rect& area, const std::u16string& text, const Rect& clip, uint32_t flags,
                           const Colour& colour, float sRatio, float hRatio);
  // The same two with a string-table key, translated on every draw.
  void DrawTextAreaByKey(const Rect& area, const std::string& key, float sizeW, float sizeH, uint32_t flags,
                         const Colour& colour, float sRatio, float hRatio);
  void DrawTextAreaClippedByKey(const Rect& area, const std::string& key, const Rect& clip, uint32_t flags,
                                const Colour& colour, float sRatio, float hRatio);

  // The image stays with the sprite manager.
  Sprite* GetImage() const { return mImage; }
  // kTableSize with a table, 0 without.
  uint32_t GetGlyphCount() const { return mGlyphCount; }
  float GetLineHeight() const { return mLineHeight; }
  bool CanDraw() const { return mImage != nullptr && mGlyphCount != 0; }

 private:
  // Load's reading of the file's state.
  bool Read(LuaScript& script, const std::string& fileName);
  // Drops the table: the font then measures (0, 0) and draws nothing.
  void ForgetGlyphs();
  // Sets the draw's colour on the image, runs the draw, puts the old back.
  template <class Body>
  void WithColour(const Colour& colour, Body body);
  void DrawAt(const GlyphQuad& quad);
  void DrawStretchedAt(const GlyphQuad& quad);

  // The table in pages of kPageSize codes, each made when a glyph falls in
  // it: a font covers a few ranges of the 65535 codes, not all of them.
  static constexpr uint32_t kPageSize = 256;
  std::vector<std::unique_ptr<Glyph[]>> mPages;
  Sprite* mImage = nullptr;
  uint32_t mGlyphCount = 0;
  float mLineHeight = 0.0f;
};

}  // namespace Orvik

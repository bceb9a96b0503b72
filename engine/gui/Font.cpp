/*
 * Turns a font script into an image plus a paged glyph table, and draws text by sending placed
 * glyphs through that one image. Loading swaps the image first and fills the table afterwards;
 * drawing needs both. Each draw call sets the image's colour, lets TextLayout call back once per
 * placed glyph, and then restores the colour. The image's source rectangle and colour are shared
 * by all glyphs, so both must be set before the draw that relies on them.
 */
#include "engine/gui/Font.h"

#include <cmath>

#include "engine/gui/TextLayout.h"
#include "engine/log/LogManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"

namespace Orvik {

Font::Font() = default;
Font::~Font() = default;

// The result starts as false, so it stays false when the script callback is not run.
bool Font::Load(const std::string& fileName) {
  bool loaded = false;
  // A missing file is reported by the script itself; what a failed run
  // left behind is still read, and found wanting below.
  ScriptFileCache::Read(fileName, true, [&](LuaScript& script) { loaded = Read(script, fileName); });
  return loaded;
}

bool Font::Read(LuaScript& script, const std::string& fileName) {
  const LuaObject image = script.GetGlobal("Image");
  const LuaObject charList = script.GetGlobal("CharList");
  if (!image.IsString()) {
    LogManager::LogAlways("wrong file (Image): %s", fileName.c_str());
    // Dropping the table is enough to stop drawing: an image from an earlier load stays in mImage,
    // but CanDraw also needs a glyph count other than 0.
    ForgetGlyphs();
    return false;
  }
  if (!charList.IsTable()) {
    LogManager::LogAlways("wrong file (CharList): %s", fileName.c_str());
    ForgetGlyphs();
    return false;
  }

  SpriteManager* sprites = _GetSpriteManager();
  if (!sprites) return false;
  // A font holds one image at a time, so a second load gives the old one back first. A pointer
  // taken earlier from GetImage must not be kept across a load.
  if (mImage) sprites->DeleteSprite(mImage);
  mImage = sprites->CreateSprite(image.ToString());
  if (mImage && !mImage->GetTexture()) {
    LogManager::LogAlways("Font image not loaded: %s (%s)", image.ToString().c_str(), fileName.c_str());
    sprites->DeleteSprite(mImage);
    mImage = nullptr;
    ForgetGlyphs();
    return false;
  }

  std::vector<Glyph> rows;
  charList.ForEachPair([&rows, &fileName](const LuaObject&, const LuaObject& row) {
    float code = 0.0f;
    Glyph glyph;
    // A row that does not yield all five numbers is dropped without a log line, unlike one with a
    // bad code.
    if (!row.IsTable() || !row.GetFloat5(code, glyph.x, glyph.y, glyph.w, glyph.h)) return;
    // Written as a negated range test so that NaN is rejected too. It must come before the cast,
    // because converting a float that does not fit an int32_t is undefined. Fractions are cut off:
    // 65.9 becomes 65.
    if (!(code >= 0.0f && code < static_cast<float>(kTableSize))) {
      LogManager::LogAlways("Font glyph code out of range: %g (%s)", code, fileName.c_str());
      return;
    }
    glyph.code = static_cast<int32_t>(code);
    rows.push_back(glyph);
  });
  if (rows.empty()) LogManager::LogAlways("Font without glyphs: %s", fileName.c_str());
  SetGlyphs(rows);
  return CanDraw();
}

namespace {

// Finite and within the extent; NaN fails the comparison.
bool Fits(float value, float extent) { return std::fabs(value) <= extent; }

}  // namespace

void Font::SetGlyphs(const std::vector<Glyph>& rows) {
  const Glyph* last = nullptr;
  for (const Glyph& row : rows) {
    if (row.code < 0 || static_cast<uint32_t>(row.code) >= kTableSize) {
      LogManager::LogAlways("Font glyph code out of range: %d", row.code);
      continue;
    }
    // Fits compares absolute values, so negative numbers down to -65536 pass, while NaN and
    // infinity do not.
    if (!Fits(row.x, kMaxGlyphExtent) || !Fits(row.y, kMaxGlyphExtent) || !Fits(row.w, kMaxGlyphExtent) ||
        !Fits(row.h, kMaxGlyphExtent)) {
      LogManager::LogAlways("Font glyph rectangle out of range: %d", row.code);
      continue;
    }
    // The old table is cleared when the first valid row turns up, not on entry, so a call whose
    // rows are all skipped leaves it whole. The page count rounds up: (65535 + 255) / 256 gives
    // 256 null pages.
    if (!last) {
      mPages.clear();
      mPages.resize((kTableSize + kPageSize - 1) / kPageSize);
      mGlyphCount = kTableSize;
    }
    // Code 1040 lands in page 1040 / 256 = 4, slot 1040 % 256 = 16. The other slots of a new page
    // keep the default code -1, which GetGlyph treats as empty.
    std::unique_ptr<Glyph[]>& page = mPages[static_cast<uint32_t>(row.code) / kPageSize];
    if (!page) page = std::make_unique<Glyph[]>(kPageSize);
    page[static_cast<uint32_t>(row.code) % kPageSize] = row;
    last = &row;
  }
  // This is the last accepted row in the order given, not the highest code or the tallest glyph;
  // skipped rows have no say.
  if (last) mLineHeight = last->h;
}

void Font::ForgetGlyphs() {
  mPages.clear();
  mGlyphCount = 0;
  mLineHeight = 0.0f;
}

// The check against mGlyphCount also covers a font without a table, where the count is 0 and
// mPages has nothing to index. The returned pointer points into a page, so it is good until the
// table is replaced or dropped.
const Glyph* Font::GetGlyph(uint32_t code) const {
  if (code >= mGlyphCount) return nullptr;
  const std::unique_ptr<Glyph[]>& page = mPages[code / kPageSize];
  if (!page) return nullptr;
  const Glyph& glyph = page[code % kPageSize];
  return glyph.code == -1 ? nullptr : &glyph;
}

const Glyph* Font::GetMeasurableGlyph(uint32_t code) const {
  return code == kLineFeed ? nullptr : GetGlyph(code);
}

// Widths add up while the height is overwritten by each glyph. At scale 1, glyphs of 12 x 20 and
// 10 x 18 measure (22, 18), not (22, 20). A line feed is skipped rather than starting a line, so
// the text is measured as a single line.
Vector2 Font::GetTextSize(const std::u16string& text, float sRatio, float hRatio, float sizeW,
                          float sizeH) const {
  Vector2 size;
  for (char16_t c : text) {
    const Glyph* glyph = GetMeasurableGlyph(c);
    if (!glyph) continue;
    size.x += sRatio * sizeW * glyph->w;
    size.y = glyph->h * sizeH * hRatio;
  }
  return size;
}

template <class Body>
void Font::WithColour(const Colour& colour, Body body) {
  // This check is what lets the draw callbacks use mImage without testing it, so they must run
  // inside WithColour.
  if (!CanDraw()) return;
  const Colour previous = mImage->mColour;
  mImage->SetColour(colour);
  body();
  mImage->SetColour(previous);
}

namespace {

// The text of a key drawn this frame, kept so that its buffer is reused.
std::u16string& KeyText() {
  // One buffer per thread, so threads do not overwrite each other's text. Within a thread the next
  // keyed draw reuses it, so the returned reference must be used up before then.
  thread_local std::u16string text = [] {
    std::u16string buffer;
    buffer.reserve(256);
    return buffer;
  }();
  return text;
}

// The glyph's source rectangle in whole pixels.
Rect SourceRect(const Glyph& g) {
  // Both edges are truncated rather than the width, so neighbours in the image share the same cut.
  // With x = 10.5 and w = 12.75 the glyph spans 10 to 23, and one starting at 23.25 begins at 23.
  return Rect(static_cast<float>(TextLayout::Truncate(g.x)), static_cast<float>(TextLayout::Truncate(g.y)),
              static_cast<float>(TextLayout::Truncate(g.x + g.w)),
              static_cast<float>(TextLayout::Truncate(g.y + g.h)));
}

}  // namespace

// Uses the source rectangle's own size; the quad's w and h are ignored here and matter in
// DrawStretchedAt.
void Font::DrawAt(const GlyphQuad& quad) {
  mImage->SetSrcRect(SourceRect(*quad.glyph));
  mImage->Draw(TextLayout::Truncate(quad.x), TextLayout::Truncate(quad.y));
}

void Font::DrawStretchedAt(const GlyphQuad& quad) {
  mImage->SetSrcRect(SourceRect(*quad.glyph));
  mImage->DrawStretched(TextLayout::Truncate(quad.x), TextLayout::Truncate(quad.y), TextLayout::Truncate(quad.w),
                        TextLayout::Truncate(quad.h));
}

void Font::DrawText(const Vector2& pos, const std::u16string& text, float sRatio, const Colour& colour) {
  WithColour(colour, [&] {
    TextLayout::PlaceLine(*this, pos, text, sRatio, [this](const GlyphQuad& q) { DrawAt(q); });
  });
}

void Font::DrawTextAligned(const Rect& rect, const std::u16string& text, uint32_t flags, const Colour& colour,
                           float sRatio) {
  WithColour(colour, [&] {
    TextLayout::PlaceAligned(*this, rect, text, flags, sRatio, [this](const GlyphQuad& q) { DrawAt(q); });
  });
}

void Font::DrawTextAlignedScaled(const Rect& rect, const std::u16string& text, float sRatio, float hRatio,
                                 float sizeW, float sizeH, const Colour& colour, uint32_t flags) {
  WithColour(colour, [&] {
    TextLayout::PlaceAlignedScaled(*this, rect, text, sRatio, hRatio, sizeW, sizeH, flags,
                                   [this](const GlyphQuad& q) { DrawStretchedAt(q); });
  });
}

void Font::DrawTextArea(const Rect& area, const std::u16string& text, float sizeW, float sizeH, uint32_t flags,
                        const Colour& colour, float sRatio, float hRatio) {
  WithColour(colour, [&] {
    TextLayout::PlaceArea(*this, area, text, sizeW, sizeH, flags, sRatio, hRatio,
                          [this](const GlyphQuad& q) { DrawStretchedAt(q); });
  });
}

void Font::DrawTextAreaClipped(const Rect& area, const std::u16string& text, const Rect& clip, uint32_t flags,
                               const Colour& colour, float sRatio, float hRatio) {
  WithColour(colour, [&] {
    TextLayout::PlaceAreaClipped(*this, area, text, flags, sRatio, hRatio, [&](const GlyphQuad& q) {
      // The source rectangle is passed directly instead of being set on the image, and the
      // position goes in untruncated, unlike in the other draws.
      mImage->DrawClipped(SourceRect(*q.glyph), clip, q.x, q.y);
    });
  });
}

void Font::DrawTextAreaByKey(const Rect& area, const std::string& key, float sizeW, float sizeH, uint32_t flags,
                             const Colour& colour, float sRatio, float hRatio) {
  std::u16string& text = KeyText();
  getStringByNameAsUtf16(key, text);
  DrawTextArea(area, text, sizeW, sizeH, flags, colour, sRatio, hRatio);
}

void Font::DrawTextAreaClippedByKey(const Rect& area, const std::string& key, const Rect& clip, uint32_t flags,
                                    const Colour& colour, float sRatio, float hRatio) {
  std::u16string& text = KeyText();
  getStringByNameAsUtf16(key, text);
  DrawTextAreaClipped(area, text, clip, flags, colour, sRatio, hRatio);
}

}  // namespace Orvik

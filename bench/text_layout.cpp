// Lays out a HUD's worth of text per frame without drawing: 40 one-line
// labels (measured and centred) and 4 wrapped paragraphs of 300 characters,
// over a glyph table shaped like a 16-pixel proportional font. Prints the
// CPU time per frame, against the 16.7 ms a frame has at 60 Hz.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/TextAlign.h"
#include "engine/gui/TextLayout.h"

namespace {

constexpr int kFrames = 20000;
constexpr int kLabels = 40;
constexpr int kParagraphs = 4;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main() {
  std::vector<Orvik::Glyph> rows;
  for (int code = 32; code < 127; ++code) {
    const float w = 5.0f + static_cast<float>(code % 7);
    rows.push_back({static_cast<float>((code - 32) * 12 % 512), static_cast<float>((code - 32) / 42 * 20), w,
                    19.0f, code});
  }
  Orvik::Font font;
  font.SetGlyphs(rows);

  const std::u16string label = u"Money: 12345";
  std::u16string paragraph;
  while (paragraph.size() < 300) paragraph += u"The buyer wants three jars of jam and a loaf. ";
  paragraph.resize(300);

  long glyphs = 0;
  auto count = [&glyphs](const Orvik::GlyphQuad&) { ++glyphs; };
  const Orvik::Rect box(0, 0, 200, 30);
  const Orvik::Rect area(100, 100, 400, 400);
  const double start = CpuSeconds();
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int i = 0; i < kLabels; ++i) {
      Orvik::TextLayout::PlaceAligned(font, box, label, Orvik::TA_HCENTER | Orvik::TA_VCENTER, 1.0f, count);
    }
    for (int i = 0; i < kParagraphs; ++i) {
      Orvik::TextLayout::PlaceArea(font, area, paragraph, 1.0f, 1.0f, Orvik::TA_HCENTER, 0.9f, 1.0f, count);
    }
  }
  const double seconds = CpuSeconds() - start;
  std::printf("text layout: %d labels + %d wrapped paragraphs per frame\n", kLabels, kParagraphs);
  std::printf("  %.1f us of CPU per frame (%ld glyphs placed in %d frames)\n", seconds / kFrames * 1e6, glyphs,
              kFrames);
  return 0;
}

// Any text as a ".fnt" font file; the font measures and draws a few texts
// every way it can: one line, aligned, scaled, wrapped and clipped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/gui/Font.h"
#include "engine/gui/TextAlign.h"
#include "tests/fuzz/FuzzWorld.h"

// Stores the input in a scratch file, loads a font from it and runs each text through one
// measuring and five drawing calls inside a single scene. No result is compared, so an input fails
// only by crashing or hanging.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  world.Write("fuzz_font.fnt", data, size);
  Orvik::Font font;
  // Drawing goes ahead whatever came of the load, so a partly read font is used too.
  font.Load("fuzz_font.fnt");
  const Orvik::Colour white(1.0f, 1.0f, 1.0f, 1.0f);
  const Orvik::Rect area(10.0f, 10.0f, 60.0f, 200.0f);
  const uint32_t centred = Orvik::TA_HCENTER | Orvik::TA_VCENTER;
  world.Render().BeginScene(nullptr);
  // Covers a line break, the largest 16-bit unit, empty lines at both ends, a long unbroken word
  // and no text at all.
  for (const std::u16string& text : {std::u16string(u"Verdalia"), std::u16string(u"a\nb \u00e9\uffff"),
                                     std::u16string(u"\n\n  averyveryverylongword \u20ac\n"), std::u16string()}) {
    font.GetTextSize(text, 1.5f, 0.5f, 2.0f, 2.0f);
    font.DrawText(Orvik::Vector2(10.0f, 10.0f), text, 1.0f, white);
    font.DrawTextAligned(area, text, centred, white, 0.9f);
    font.DrawTextAlignedScaled(area, text, 0.9f, 1.5f, 2.0f, 0.5f, white, Orvik::TA_RIGHT);
    font.DrawTextArea(area, text, 1.5f, 2.0f, centred, white, 0.9f, 0.7f);
    // The clip ends at 40, 40, inside the area that starts at 10, 10, so its edges can cut through
    // the text.
    font.DrawTextAreaClipped(area, text, Orvik::Rect(0.0f, 0.0f, 40.0f, 40.0f), Orvik::TA_RIGHT | Orvik::TA_VCENTER,
                             white, 1.0f, 1.0f);
  }
  world.Render().EndScene();
  return 0;
}

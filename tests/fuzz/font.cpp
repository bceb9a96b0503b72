// Any text as a ".fnt" font file; the font measures and draws a few texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/gui/Font.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  world.Write("fuzz_font.fnt", data, size);
  Orvik::Font font;
  font.Load("fuzz_font.fnt");
  const Orvik::Colour white(1.0f, 1.0f, 1.0f, 1.0f);
  world.Render().BeginScene(nullptr);
  for (const std::u16string& text : {std::u16string(u"Verdalia"), std::u16string(u"a\nb \u00e9\uffff"), std::u16string()}) {
    font.GetTextSize(text, 1.5f, 0.5f, 2.0f, 2.0f);
    font.DrawText(Orvik::Vector2(10.0f, 10.0f), text, 1.0f, white);
  }
  world.Render().EndScene();
  return 0;
}

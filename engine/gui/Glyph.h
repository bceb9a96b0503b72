#pragma once
#include <cstdint>

namespace Orvik {

// One character of a bitmap font: its rectangle in the font image and the
// UTF-16 code it stands for, -1 for a table entry the font file left empty.
struct Glyph {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  int32_t code = -1;
};

// Where one glyph lands: its top-left corner and the size it is drawn at.
struct GlyphQuad {
  const Glyph* glyph = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

}  // namespace Orvik

#pragma once
// A made-up glyph table whose sizes make every layout rule show: letters
// 10 x 20, 'W' 30 x 20, a space 5 wide but only 18 high (so the pitch of
// wrapped lines, which ends on a space, differs from the line height), a
// line feed glyph, and the last row 20 high (the font's line height).
#include <vector>

#include "engine/gui/Font.h"

namespace TestSupport {

inline std::vector<Orvik::Glyph> TestGlyphRows() {
  return {
      {0, 0, 5, 18, ' '},
      {6, 0, 10, 20, 'a'},
      {17, 0, 10, 20, 'b'},
      {28, 0, 4, 10, '.'},
      {33, 0, 7, 99, '\n'},
      {41, 0, 30, 20, 'W'},
  };
}

inline void MakeTestFont(Orvik::Font& font) { font.SetGlyphs(TestGlyphRows()); }

}  // namespace TestSupport

#pragma once
// A file's path laid out for a text box: a path has no space to wrap at,
// so it is broken after its slashes, and a name too wide for the box
// within its letters, each line narrower than the box at the text's font.
#include <string>

namespace Orvik {
class Text;
}

class PathLines {
 public:
  // The path's lines joined by line feeds; as it is without a font or box.
  static std::u16string Break(const Orvik::Text& text, const std::u16string& path);
};

#pragma once
// A drawable world (recording device unless asked for GL) with a font
// manager, a string table and a small font file "test.fnt" whose glyph
// sizes are those of TestFont.h over a solid white 128 x 32 image.
#include <memory>
#include <string>

#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/script/LocaleManager.h"
#include "tests/engine/drawables/DrawableWorld.h"
#include "tests/engine/gui/TestFont.h"

namespace TestSupport {

inline std::string TestFontFile(const std::string& image = "glyphs.png") {
  std::string rows;
  for (const Orvik::Glyph& g : TestGlyphRows()) {
    rows += "  {" + std::to_string(g.code) + ", " + std::to_string(static_cast<int>(g.x)) + ", " +
            std::to_string(static_cast<int>(g.y)) + ", " + std::to_string(static_cast<int>(g.w)) + ", " +
            std::to_string(static_cast<int>(g.h)) + "},\n";
  }
  return "Image = \"" + image + "\"\nCharList = {\n" + rows + "}\n";
}

class FontWorld {
 public:
  explicit FontWorld(bool gl = false) : mWorld(gl) {
    mWorld.Write("glyphs.png", EncodePng(128, 128, SolidPixels(128, 128, {255, 255, 255, 255})));
    mWorld.Write("test.fnt", TestFontFile());
    mWorld.Write("strings.xml",
                 "<root><string><text>greeting</text><translate>W</translate></string></root>");
    mLocale.Load("strings.xml");
  }
  ~FontWorld() { mFonts.reset(); }

  // Occurrences of a fragment in the log.
  int LogCount(const std::string& fragment) const {
    const std::string& text = mWorld.mLog.mDebugWindow->mText;
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
  }

  DrawableWorld mWorld;
  Orvik::LocaleManager mLocale;
  std::unique_ptr<Orvik::FontManager> mFonts = std::make_unique<Orvik::FontManager>();
};

}  // namespace TestSupport

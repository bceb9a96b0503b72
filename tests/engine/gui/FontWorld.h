#pragma once
// A drawable world (recording device unless asked for GL) with a font
// manager, a string table and a small font file "test.fnt" whose glyph
// sizes are those of TestFont.h over a solid white 128 x 32 image.
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/render/NullSprite.h"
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

// One quad handed to the device: its box on screen and its colour.
struct DrawnQuad {
  Orvik::Rect box;
  uint32_t colour = 0;
};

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

  // The quads the draws in body hand the recording device, in order.
  template <class Body>
  std::vector<DrawnQuad> Drawn(Body body) {
    auto& device = mWorld.Device();
    device.mDraws.clear();
    mWorld.Render().BeginScene(nullptr);
    body();
    mWorld.Render().EndScene();
    std::vector<DrawnQuad> quads;
    for (const auto& call : device.mDraws) {
      for (std::size_t i = 0; i + 3 < call.mVertices.size(); i += 4) {
        const auto& tl = call.mVertices[i + Orvik::NullSprite::kTopLeft];
        const auto& br = call.mVertices[i + Orvik::NullSprite::kBottomRight];
        quads.push_back({Orvik::Rect(tl.x, tl.y, br.x, br.y), tl.diffuse});
      }
    }
    return quads;
  }

  DrawableWorld mWorld;
  Orvik::LocaleManager mLocale;
  std::unique_ptr<Orvik::FontManager> mFonts = std::make_unique<Orvik::FontManager>();
};

}  // namespace TestSupport

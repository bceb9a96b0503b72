// Text on the offscreen OpenGL context, read back from a render texture.
// The made-up font's image is solid white, so a string's glyphs fill its
// measured box exactly; the demo font shows its ink stays inside the box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/TextureManager.h"
#include "tests/engine/gui/FontWorld.h"

using Orvik::Colour;
using TestSupport::FontWorld;
using TestSupport::Rgba;

namespace {

std::string ReadMedia(const std::string& name) {
  std::ifstream in(std::string(MEDIA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool Near(const Rgba& a, const Rgba& b) { return TestSupport::NearRgb(a, b); }

// Up to 8 of 255 in a channel still counts as black, and alpha is not looked at. With the black
// clear colour set in SetUp, this means nothing visible was drawn on the pixel.
bool Dark(const Rgba& c) { return c.r <= 8 && c.g <= 8 && c.b <= 8; }

class FontPixelTest : public testing::Test {
 protected:
  FontPixelTest() : mFonts(true) {}

  // A fatal failure here makes gtest skip the test body, so the tests can use mTarget without
  // checking it for null.
  void SetUp() override {
    ASSERT_TRUE(mFonts.mWorld.Gl().Ok()) << mFonts.mWorld.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    mFonts.mWorld.Render().mClearColour = Colour(0, 0, 0, 0);
  }

  template <class Draw>
  void Scene(Draw draw) {
    mFonts.mWorld.Render().BeginScene(mTarget);
    draw();
    mFonts.mWorld.Render().EndScene();
  }

  Rgba At(int x, int y) { return mFonts.mWorld.Gl().PixelAt(mTarget, x, y); }

  FontWorld mFonts;
  Orvik::Texture* mTarget = nullptr;
};

TEST_F(FontPixelTest, StringCoversItsMeasuredBoxInTheRequestedColour) {
  Orvik::Font* font = mFonts.mFonts->GetFont("test.fnt");
  ASSERT_TRUE(font->CanDraw());
  const Colour previous(0, 0, 1, 1);
  // Blue can't be mistaken for the orange text or the black background, so the probe at (404, 404)
  // tells whether DrawText put the image's colour back.
  font->GetImage()->SetColour(previous);
  const std::u16string text = u"abWa";
  const Orvik::Vector2 size = font->GetTextSize(text);
  ASSERT_EQ(size, Orvik::Vector2(60, 20));
  const int left = 100, top = 50;
  const int right = left + static_cast<int>(size.x), bottom = top + static_cast<int>(size.y);

  Scene([&] {
    font->DrawText(Orvik::Vector2(left, top), text, 1, Colour(1, 0.5f, 0, 1));
    // The image itself, drawn after the text, shows the colour it had.
    font->GetImage()->SetSrcRect(0, 0, 8, 8);
    font->GetImage()->Draw(400, 400);
  });

  const Rgba orange{255, 128, 0, 255};
  // One pixel is left out along each border: x runs from 101 to 158 and y from 51 to 68. ASSERT
  // ends the test at the first wrong pixel instead of reporting over a thousand.
  for (int y = top + 1; y < bottom - 1; ++y) {
    for (int x = left + 1; x < right - 1; ++x) {
      ASSERT_PRED2(Near, At(x, y), orange) << "inside at (" << x << ", " << y << ")";
    }
  }
  // Right and bottom are exclusive, so the box's last pixels are x 159 and y 69. The ring checked
  // lies at x 98 and 161 and at y 48 and 71, which leaves the pixels right at the border
  // unchecked.
  for (int x = left - 2; x <= right + 1; ++x) {
    EXPECT_PRED1(Dark, At(x, top - 2)) << "above at x " << x;
    EXPECT_PRED1(Dark, At(x, bottom + 1)) << "below at x " << x;
  }
  for (int y = top - 2; y <= bottom + 1; ++y) {
    EXPECT_PRED1(Dark, At(left - 2, y)) << "left at y " << y;
    EXPECT_PRED1(Dark, At(right + 1, y)) << "right at y " << y;
  }
  EXPECT_PRED2(Near, At(404, 404), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(font->GetImage()->mColour, previous);
}

TEST_F(FontPixelTest, DemoFontInkStaysInsideTheMeasuredBox) {
  mFonts.mWorld.Write("font01.fnt", ReadMedia("font01.fnt"));
  mFonts.mWorld.Write("font01.png", ReadMedia("font01.png"));
  Orvik::Font* font = mFonts.mFonts->GetFont("font01.fnt");
  ASSERT_TRUE(font->CanDraw());
  const std::u16string text = u"Ферма 12 €";
  const Orvik::Vector2 size = font->GetTextSize(text);
  const int left = 200, top = 300;
  Scene([&] { font->DrawText(Orvik::Vector2(left, top), text, 1, Colour(0, 1, 0, 1)); });

  // The scan starts 4 pixels before the box, so the 8 extra pixels give a margin of about 4 on
  // every side in which stray ink would be seen.
  const int width = static_cast<int>(size.x) + 8, height = static_cast<int>(size.y) + 8;
  int ink = 0;
  for (int y = top - 4; y < top - 4 + height; ++y) {
    for (int x = left - 4; x < left - 4 + width; ++x) {
      const Rgba c = At(x, y);
      if (Dark(c)) continue;
      ++ink;
      EXPECT_TRUE(x >= left - 1 && x <= left + size.x && y >= top - 1 && y <= top + size.y)
          << "ink outside the box at (" << x << ", " << y << ")";
      EXPECT_TRUE(c.r <= 8 && c.b <= 8) << "ink takes the draw's colour at (" << x << ", " << y << ")";
    }
  }
  // Without this, a draw that left the target black would pass, since the loop checks only the
  // pixels that are not dark.
  EXPECT_GT(ink, 50) << "the glyphs left ink";
}

}  // namespace

/*
 * Turns a source rectangle and a position into the four corners of a quad and hands it to the
 * render system. The plain, stretched and transformed draws each set mPos and the corners, then
 * call Submit. The clipped draws first cut the source rectangle and then go through Draw.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/util/NumberFit.h"

namespace Orvik {

Sprite::Sprite(const std::string& imageFile) {
  if (imageFile == kEmptyName) {
    mSrcRect = Rect();
  } else {
    LoadImage(imageFile);
  }
  InitVertices();
}

Sprite::Sprite(const std::string& scriptFile, const std::string& tableName) {
  ReadScriptTable(scriptFile, tableName, [this](const LuaObject& table) { LoadData(table); });
}

Sprite::Sprite(const LuaObject& table) { LoadData(table); }

void Sprite::Submit() {
  // Without a render system the draw is silently dropped.
  if (RenderSystem* render = _GetRenderSystem()) render->Draw(&mRenderData);
}

void Sprite::Draw(int x, int y) {
  const float left = static_cast<float>(x);
  const float top = static_cast<float>(y);
  mPos = Vector2(left, top);
  SetCorners(left, top, left + mSrcRect.Width(), top + mSrcRect.Height());
  Submit();
}

void Sprite::DrawStretched(int x, int y, int width, int height) {
  const float left = static_cast<float>(x);
  const float top = static_cast<float>(y);
  mPos = Vector2(left, top);
  SetCorners(left, top, left + static_cast<float>(width), top + static_cast<float>(height));
  Submit();
}

void Sprite::DrawTransformed(float x, float y, float scaleX, float scaleY, float angle, float offsetX,
                             float offsetY) {
  mPos = Vector2(x, y);
  // Halving an odd size would put the quad's edges on half pixels.
  int64_t width = ClampToInteger<int>(mSrcRect.Width());
  // 64 bits leave room for the increments below even at the largest int. A width of 5 becomes 6,
  // so at scale 1 the half is 3.
  int64_t height = ClampToInteger<int>(mSrcRect.Height());
  if (width % 2 != 0) ++width;
  if (height % 2 != 0) ++height;
  const float halfW = static_cast<float>(width / 2) * scaleX;
  const float halfH = static_cast<float>(height / 2) * scaleY;
  const float left = offsetX - halfW;
  const float right = offsetX + halfW;
  const float top = offsetY - halfH;
  const float bottom = offsetY + halfH;

  if (angle == 0.0f) {
    SetCorners(x + left, y + top, x + right, y + bottom);
  } else {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Turns a corner about (x, y), offset included. At a quarter turn the corner (10, 0) lands at
    // (x, y + 10).
    auto place = [&](unsigned corner, float px, float py) {
      mRenderData.mVertexData[corner].x = x + px * c - py * s;
      mRenderData.mVertexData[corner].y = y + px * s + py * c;
    };
    place(kBottomLeft, left, bottom);
    place(kBottomRight, right, bottom);
    place(kTopRight, right, top);
    place(kTopLeft, left, top);
  }
  Submit();
}

void Sprite::DrawClipped(const Rect& source, const Rect& clip, float x, float y) {
  float l = source.left;
  float t = source.top;
  float r = source.right;
  float b = source.bottom;
  const float w = r - l;
  const float h = b - t;
  // Boxes that merely touch count as outside. This return comes before SetSrcRect, so the source
  // rectangle is then unchanged.
  if (clip.right <= x || clip.bottom <= y || clip.left >= x + w || clip.top >= y + h) return;

  // The right edge is cut before x moves, since x + w needs the original x. A source from 0 to 100
  // drawn at 10 under a clip from 30 to 80 gives r = 70, l = 20 and x = 30.
  if (clip.right < x + w) r -= (x + w) - clip.right;
  if (x < clip.left) {
    l += clip.left - x;
    x = clip.left;
  }
  if (y + h > clip.bottom) b -= (y + h) - clip.bottom;
  if (y < clip.top) {
    t += clip.top - y;
    y = clip.top;
  }
  SetSrcRect(Rect(l, t, r, b));
  Draw(ClampToInteger<int>(x), ClampToInteger<int>(y));
}

void Sprite::DrawClippedKeepRect(const Rect& clip, float x, float y) {
  // A copy, because DrawClipped replaces mSrcRect.
  const Rect kept = mSrcRect;
  DrawClipped(kept, clip, x, y);
  SetSrcRect(kept);
}

}  // namespace Orvik

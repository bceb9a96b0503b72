/*
 * Ends the open scene, works out where the picture lies between the letterbox bars, and draws it
 * there as one textured quad in a second scene. The rectangle is computed afresh from the render
 * system's logical size and letterbox offsets, so a changed back buffer size shows at the next
 * call.
 */
#include "engine/render/LetterboxPresenter.h"

#include "engine/render/RenderData.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace Orvik {

Rect LetterboxPresenter::PictureRect(const RenderSystem& render, unsigned backBufferWidth,
                                     unsigned backBufferHeight) {
  const float width = static_cast<float>(render.mWidth);
  const float height = static_cast<float>(render.mHeight);
  // Letterbox offsets are whole pixels of the back buffer, turned into
  // logical units per pixel.
  const float ox = static_cast<float>(static_cast<int>(render.mLetterboxX));
  const float oy = static_cast<float>(static_cast<int>(render.mLetterboxY));
  // A zero size counts as one pixel, which keeps the division finite. With 800 logical units on
  // 1600 pixels sx is 0.5, so an offset of 100 pixels becomes 50 units and the picture spans 50 to
  // 750.
  const float sx = width / static_cast<float>(backBufferWidth ? backBufferWidth : 1u);
  const float sy = height / static_cast<float>(backBufferHeight ? backBufferHeight : 1u);
  const float oxv = ox * sx;
  const float oyv = oy * sy;
  const float left = static_cast<float>(static_cast<int>(oxv));
  const float top = static_cast<float>(static_cast<int>(oyv));
  const float w = static_cast<float>(static_cast<int>(width - 2.0f * oxv));
  const float h = static_cast<float>(static_cast<int>(height - 2.0f * oyv));
  return Rect(left, top, left + w, top + h);
}

void LetterboxPresenter::Present(RenderSystem& render, Texture* picture) {
  // Comes before the null check, so the caller's scene is closed even when there is no picture.
  render.EndScene();
  if (!picture) return;
  unsigned backWidth = 0;
  unsigned backHeight = 0;
  render.GetBackBufferSize(backWidth, backHeight);
  const Rect rect = PictureRect(render, backWidth, backHeight);

  render.BeginScene(nullptr);
  // One quad per thread is reused between calls, and its corners and texture are written again
  // each time.
  static thread_local RenderData quad(4);
  quad.SetData(0, rect.left, rect.bottom, 0.5f, 0.0f, 1.0f);
  quad.SetData(1, rect.right, rect.bottom, 0.5f, 1.0f, 1.0f);
  quad.SetData(2, rect.right, rect.top, 0.5f, 1.0f, 0.0f);
  quad.SetData(3, rect.left, rect.top, 0.5f, 0.0f, 0.0f);
  quad.mTexture = picture;
  quad.mFilter = RenderData::kFilterLinear;
  // Clamped, so the stretched picture's edges do not pick up the far side.
  quad.mAddressMode = RenderData::kAddressClamp;
  render.Draw(&quad);
  render.EndScene();
}

}  // namespace Orvik

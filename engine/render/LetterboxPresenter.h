#pragma once
// Shows the finished picture: the render texture stretched onto the back
// buffer, keeping its aspect ratio inside the letterbox. The back buffer is
// addressed in the same logical space as everything else.
#include "engine/util/Rect.h"

namespace Orvik {

class RenderSystem;
class Texture;

class LetterboxPresenter {
 public:
  // Where the picture goes on a back buffer of that many pixels, in logical
  // units (left, top, right, bottom), whole numbers.
  static Rect PictureRect(const RenderSystem& render, unsigned backBufferWidth, unsigned backBufferHeight);

  // Ends the scene open on the picture, then draws the picture on the back
  // buffer in a scene of its own. The caller presents afterwards
  // (RenderSystem::Present). A null picture draws nothing.
  static void Present(RenderSystem& render, Texture* picture);
};

}  // namespace Orvik

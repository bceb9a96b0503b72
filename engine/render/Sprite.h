#pragma once
// The plain image that screens, widgets and objects draw: a NullSprite with
// the four ways of putting it on screen.
#include <string>

#include "engine/render/NullSprite.h"

namespace Orvik {

class Sprite : public NullSprite {
 public:
  // The name that makes a sprite without texture.
  static constexpr const char* kEmptyName = "empty";

  // A sprite made by code: no texture, zero rectangle.
  Sprite() = default;
  // The whole image, or no texture for "empty".
  explicit Sprite(const std::string& imageFile);
  // The global table `tableName` of a Lua file.
  Sprite(const std::string& scriptFile, const std::string& tableName);
  // A table the caller has open.
  explicit Sprite(const LuaObject& table);

  // The source rectangle at its own size, top-left corner at (x, y).
  void Draw(int x, int y);
  // The source rectangle stretched over the box.
  void DrawStretched(int x, int y, int width, int height);
  // Centred at (x + offsetX, y + offsetY) before turning, scaled, and turned
  // clockwise by `angle` radians about (x, y).
  void DrawTransformed(float x, float y, float scaleX, float scaleY, float angle, float offsetX,
                       float offsetY);
  // The part of `source` that, drawn with its top-left corner at (x, y),
  // lies inside `clip`. The clipped part stays the source rectangle.
  void DrawClipped(const Rect& source, const Rect& clip, float x, float y);
  // The same for the own source rectangle, which is left as it was.
  void DrawClippedKeepRect(const Rect& clip, float x, float y);

 protected:
  // Hands the quad to the render system.
  void Submit();
};

}  // namespace Orvik


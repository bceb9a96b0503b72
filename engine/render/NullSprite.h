#pragma once
// The base of every drawable image: a texture, a source rectangle in it, a
// colour, a blend mode and two mirror flags, held as one four-vertex quad
// that the draws fill with screen positions. Only the sprite manager makes
// and deletes sprites.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/RenderData.h"
#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {

class LuaObject;
class Texture;

class NullSprite {
 public:
  // The quad's corners on screen.
  static constexpr unsigned kBottomLeft = 0;
  static constexpr unsigned kBottomRight = 1;
  static constexpr unsigned kTopRight = 2;
  static constexpr unsigned kTopLeft = 3;

  NullSprite();
  virtual ~NullSprite();
  NullSprite(const NullSprite&) = delete;
  NullSprite& operator=(const NullSprite&) = delete;

  // The source rectangle in texture pixels; the texture coordinates follow,
  // mirrored by the flags.
  virtual void SetSrcRect(int left, int top, int right, int bottom);
  virtual void SetSrcRect(const Rect& rect);
  // The colour of all four vertices.
  virtual void SetColour(float r, float g, float b, float a);
  virtual void SetColour(const Colour& colour);

  // Swaps the texture for the image's shared one. On success the source
  // rectangle becomes the whole image; the vertices are not rebuilt.
  bool LoadImage(const std::string& file);
  // Takes over the caller's ownership of a texture (null does nothing).
  void SetTexture(Texture* texture);
  // Rebuilds the four vertices from the source rectangle.
  void InitVertices();
  // Reads the sprite keys of a Lua table; a key that is missing or of the
  // wrong type leaves its value alone.
  void LoadData(const LuaObject& table);

  std::string GetImageName() const { return mImageName; }
  Texture* GetTexture() const { return mRenderData.mTexture; }

  RenderData mRenderData;
  Vector2 mPos;
  Rect mSrcRect;
  std::string mImageName;
  Colour mColour{1.0f, 1.0f, 1.0f, 1.0f};
  // Never 0, so that texture coordinates never divide by zero.
  uint16_t mTextureWidth = 1;
  uint16_t mTextureHeight = 1;
  uint8_t mMirrorH = 0;
  uint8_t mMirrorV = 0;

 protected:
  // Runs a Lua file (a missing one is reported) and hands its global table
  // `tableName` to `load` when it is a table.
  static void ReadScriptTable(const std::string& scriptFile, const std::string& tableName,
                              const std::function<void(const LuaObject&)>& load);
  // Reads {left, top, right, bottom} truncated to whole pixels. False when
  // the field is no table; a table without four numbers, or with one that
  // does not fit an int, reads as (0, 0, 0, 0).
  static bool ReadPixelRect(const LuaObject& table, const char* key, Rect& out);
  // Gives the texture back to the texture manager.
  void ReleaseTexture();
  void TakeTextureSize(const Texture& texture);
  // Writes the quad's corner positions, keeping z, colours and coordinates.
  void SetCorners(float left, float top, float right, float bottom);
};

}  // namespace Orvik

/*
 * Ties a texture to a four-vertex quad and keeps the quad's coordinates and colour in step with
 * the sprite's settings. Loading an image or taking over a texture resets the source rectangle and
 * the texture size, which SetSrcRect then uses to turn pixels into texture coordinates. LoadData
 * applies a Lua table in an order where later steps build on earlier ones. The sprite holds its
 * texture until it is replaced or the sprite is destroyed, and gives it back through the texture
 * manager.
 */
#include "engine/render/NullSprite.h"

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/util/NumberFit.h"

namespace Orvik {

namespace {
constexpr float kZ = 0.5f;

// Sizes past 65535 would wrap the 16-bit fields to 0.
uint16_t TextureSide(float size) {
  // A size of 0 becomes 1, which keeps it usable as a divisor, and 70000 becomes 65535.
  const float clamped = std::clamp(size, 1.0f, 65535.0f);
  return static_cast<uint16_t>(clamped);
}
}  // namespace

NullSprite::NullSprite() : mRenderData(4) {}

NullSprite::~NullSprite() { ReleaseTexture(); }

void NullSprite::ReleaseTexture() {
  // The pointer is cleared below, so a second call, such as the destructor's after an explicit
  // release, does not unload the texture twice. Without a texture manager only the pointer is
  // dropped.
  if (!mRenderData.mTexture) return;
  if (TextureManager* textures = TextureManager::Instance()) textures->Unload(mRenderData.mTexture);
  mRenderData.mTexture = nullptr;
}

void NullSprite::TakeTextureSize(const Texture& texture) {
  mSrcRect = Rect(0.0f, 0.0f, texture.mWidth, texture.mHeight);
  mTextureWidth = TextureSide(texture.mWidth);
  mTextureHeight = TextureSide(texture.mHeight);
}

bool NullSprite::LoadImage(const std::string& file) {
  // The old texture goes before the new one is requested. A failed load therefore leaves the
  // sprite with no texture but with the new name, and with the source rectangle and texture size
  // it had before.
  ReleaseTexture();
  mImageName = file;
  if (TextureManager* textures = TextureManager::Instance()) mRenderData.mTexture = textures->Load(file);
  if (!mRenderData.mTexture) {
    LogManager::LogAlways("NullSprite::LoadImage is NULL %s", file.c_str());
    return false;
  }
  TakeTextureSize(*mRenderData.mTexture);
  return true;
}

void NullSprite::SetTexture(Texture* texture) {
  if (!texture) return;
  // The name belongs to an image loaded by LoadImage, so it is cleared for a texture handed in
  // directly.
  mImageName.clear();
  ReleaseTexture();
  mRenderData.mTexture = texture;
  TakeTextureSize(*texture);
  InitVertices();
}

// SetData also turns each vertex white and the coordinates here cover the whole texture, so a
// colour, source rectangle or mirroring set earlier must be applied again. `mColour` and
// `mSrcRect` themselves stay as they are.
void NullSprite::InitVertices() {
  const float w = static_cast<float>(ClampToInteger<int>(mSrcRect.right));
  const float h = static_cast<float>(ClampToInteger<int>(mSrcRect.bottom));
  mRenderData.SetData(kBottomLeft, 0.0f, 0.0f, kZ, 0.0f, 1.0f);
  mRenderData.SetData(kBottomRight, w, 0.0f, kZ, 1.0f, 1.0f);
  mRenderData.SetData(kTopRight, w, h, kZ, 1.0f, 0.0f);
  mRenderData.SetData(kTopLeft, 0.0f, h, kZ, 0.0f, 0.0f);
}

void NullSprite::SetSrcRect(int left, int top, int right, int bottom) {
  mSrcRect = Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                  static_cast<float>(bottom));
  float uLeft = static_cast<float>(left) / mTextureWidth;
  float uRight = static_cast<float>(right) / mTextureWidth;
  float vTop = static_cast<float>(top) / mTextureHeight;
  float vBottom = static_cast<float>(bottom) / mTextureHeight;
  // Mirroring swaps coordinates and leaves the corners in place. In a texture 128 wide, pixels 32
  // to 96 give 0.25 on the left and 0.75 on the right; mirrored, the left gets 0.75. `mSrcRect`
  // keeps the unswapped values.
  if (mMirrorH) std::swap(uLeft, uRight);
  if (mMirrorV) std::swap(vTop, vBottom);
  RenderVertex* v = mRenderData.mVertexData;
  v[kBottomLeft].u = uLeft;
  v[kTopLeft].u = uLeft;
  v[kBottomRight].u = uRight;
  v[kTopRight].u = uRight;
  v[kBottomLeft].v = vBottom;
  v[kBottomRight].v = vBottom;
  v[kTopRight].v = vTop;
  v[kTopLeft].v = vTop;
}

void NullSprite::SetSrcRect(const Rect& rect) {
  SetSrcRect(ClampToInteger<int>(rect.left), ClampToInteger<int>(rect.top), ClampToInteger<int>(rect.right),
             ClampToInteger<int>(rect.bottom));
}

void NullSprite::SetColour(float r, float g, float b, float a) {
  mColour = Colour(r, g, b, a);
  const uint32_t argb = mColour.ToARGB();
  for (unsigned i = 0; i < mRenderData.mVertexCount; ++i) mRenderData.mVertexData[i].diffuse = argb;
}

void NullSprite::SetColour(const Colour& colour) { SetColour(colour.r, colour.g, colour.b, colour.a); }

void NullSprite::SetCorners(float left, float top, float right, float bottom) {
  RenderVertex* v = mRenderData.mVertexData;
  v[kBottomLeft].x = left;
  v[kBottomLeft].y = bottom;
  v[kBottomRight].x = right;
  v[kBottomRight].y = bottom;
  v[kTopRight].x = right;
  v[kTopRight].y = top;
  v[kTopLeft].x = left;
  v[kTopLeft].y = top;
}

void NullSprite::ReadScriptTable(const std::string& scriptFile, const std::string& tableName,
                                 const std::function<void(const LuaObject&)>& load) {
  ScriptFileCache::Read(scriptFile, true, [&](LuaScript& script) {
    const LuaObject table = script.GetGlobal(tableName);
    // A global that is missing or no table is passed over without a log line, and the sprite keeps
    // its defaults.
    if (table.IsTable()) load(table);
  });
}

bool NullSprite::ReadPixelRect(const LuaObject& table, const char* key, Rect& out) {
  LuaStackGuard guard(table.GetState());
  const LuaObject field = table.GetField(key);
  if (!field.IsTable()) return false;
  // Zeroed first, so the early returns below hand back an empty rectangle. True means only that
  // the field is a table: callers then apply the zeros, which puts every texture coordinate at 0.
  out = Rect();
  float v[4];
  if (!field.GetFloats(v, 4)) return true;
  int pixels[4];
  for (int i = 0; i < 4; ++i) {
    if (!FitInteger(v[i], pixels[i])) {
      LogManager::LogAlways("%s: %g is no pixel position, the rectangle is ignored", key, static_cast<double>(v[i]));
      return true;
    }
  }
  out = Rect(static_cast<float>(pixels[0]), static_cast<float>(pixels[1]), static_cast<float>(pixels[2]),
             static_cast<float>(pixels[3]));
  return true;
}

void NullSprite::LoadData(const LuaObject& table) {
  LuaStackGuard guard(table.GetState());

  std::string image;
  if (table.ReadString("Image", image)) LoadImage(image);
  // Has to follow the image, whose size gives the corners, and precede "SrcRect" and "Colour",
  // whose results it would wipe out.
  InitVertices();

  table.ReadVector2("Pos", mPos);

  Rect rect;
  if (ReadPixelRect(table, "SrcRect", rect)) SetSrcRect(rect);

  const LuaObject colour = table.GetField("Colour");
  if (colour.IsTable()) {
    Colour c(1.0f, 1.0f, 1.0f, 1.0f);
    colour.GetFloat4(c.r, c.g, c.b, c.a);
    SetColour(c);
  }

  std::string blend;
  if (table.ReadString("BlendMode", blend)) {
    if (blend == "add") {
      mRenderData.mBlendMode = RenderData::kBlendAdd;
    } else if (blend == "alpha") {
      mRenderData.mBlendMode = RenderData::kBlendAlpha;
    } else {
      // Any other string, a misspelt one included, ends up here; only a missing key keeps the
      // current mode.
      mRenderData.mBlendMode = RenderData::kBlendInvSrcColour;
    }
  }

  float mirror = 0.0f;
  if (table.ReadNumber("MirrorH", mirror)) {
    mMirrorH = mirror > 0.0f;
    // The flag is read only inside SetSrcRect, so the same rectangle is set again to make it show.
    // Coordinates are worked out from the rectangle each time, so repeating this for MirrorV does
    // not undo the first swap.
    SetSrcRect(mSrcRect);
  }
  if (table.ReadNumber("MirrorV", mirror)) {
    mMirrorV = mirror > 0.0f;
    SetSrcRect(mSrcRect);
  }
}

}  // namespace Orvik

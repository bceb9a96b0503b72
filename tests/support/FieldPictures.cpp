/*
 * Finds out which pictures each object of the field puts where on the screen. Take swaps the
 * render system's device for a QuadKeeper, draws one entity at a time and turns the caught quads
 * into Pictures, cut down to the texels that show. A Picture then answers questions about single
 * pixels by going back from a screen point to a texel of its alpha plane. The planes are read once
 * per image and kept in a static FieldPictures that the Pictures point into, so they must neither
 * move nor change while a Picture is in use.
 */
#include "tests/support/FieldPictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "engine/platform/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/JpegImage.h"
#include "engine/render/PngImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/game/Level.h"

namespace TestSupport {

namespace {

using Orvik::Platform::GraphicsDevice;

// Drawn over other things on purpose: the effects' sparkles and puffs and
// the tutorial's arrow.
const std::set<std::string> kOverlays = {"sparkle.png", "puff.png", "reward_spark.png", "hintarrow.png"};

// Passes every state on to the game's device, so that the render system's
// idea of the device stays true, and keeps the quads instead of drawing.
class QuadKeeper : public GraphicsDevice {
 public:
  struct Quad {
    unsigned texture = 0;
    Orvik::RenderVertex corners[4];
  };

  // Holds only a reference, so the real device must outlive the keeper.
  explicit QuadKeeper(GraphicsDevice& device) : mDevice(device) {}

  bool IsReady() const override { return mDevice.IsReady(); }
  unsigned CreateTexture(int width, int height, const uint8_t* rgba) override {
    return mDevice.CreateTexture(width, height, rgba);
  }
  unsigned CreateRenderTarget(int width, int height) override { return mDevice.CreateRenderTarget(width, height); }
  unsigned CreateLayerTarget(int width, int height) override { return mDevice.CreateLayerTarget(width, height); }
  void DestroyTexture(unsigned texture) override { mDevice.DestroyTexture(texture); }
  int GetMaxTextureSize() const override { return mDevice.GetMaxTextureSize(); }
  std::size_t GetTextureBytes() const override { return mDevice.GetTextureBytes(); }
  void SetFixedStates() override { mDevice.SetFixedStates(); }
  void SetTexture(unsigned texture) override {
    // DrawQuads is not told the texture, so the last one set is remembered for the quads that
    // follow.
    mTexture = texture;
    mDevice.SetTexture(texture);
  }
  void SetBlend(Blend blend) override { mDevice.SetBlend(blend); }
  void SetFilter(Filter filter) override { mDevice.SetFilter(filter); }
  void SetAddress(Address address) override { mDevice.SetAddress(address); }
  void SetShading(Shading shading) override { mDevice.SetShading(shading); }
  // The scene drawn for the quads has no target, no projection and no clear.
  bool SetRenderTarget(unsigned) override { return true; }
  void SetProjection(const float*) override {}
  void Clear(uint32_t) override {}
  void DrawQuads(const Orvik::RenderVertex* vertices, unsigned quadCount) override {
    for (unsigned q = 0; q < quadCount; ++q) {
      Quad quad;
      quad.texture = mTexture;
      // Four vertices make a quad, so quad 2 starts at vertex 8. They are copied because the array
      // belongs to the caller.
      std::copy(vertices + 4 * q, vertices + 4 * q + 4, quad.corners);
      mQuads.push_back(quad);
    }
  }
  void DrawLines(const Orvik::RenderVertex*, unsigned) override {}
  bool ReadPixels(unsigned target, int x, int y, int width, int height, std::vector<uint8_t>& rgba) override {
    return mDevice.ReadPixels(target, x, y, width, height, rgba);
  }
  std::string GetVendor() const override { return mDevice.GetVendor(); }
  std::string GetRenderer() const override { return mDevice.GetRenderer(); }
  std::string GetVersion() const override { return mDevice.GetVersion(); }

  std::vector<Quad> mQuads;

 private:
  GraphicsDevice& mDevice;
  unsigned mTexture = 0;
};

// Goes back from a device handle to the managed texture by trying them all. Null for handle 0 or
// one the manager does not hold; Take then keeps the quad's whole box under an empty image name.
const Orvik::Texture* TextureOf(unsigned device) {
  Orvik::TextureManager* textures = Orvik::TextureManager::Instance();
  if (!textures || device == 0) return nullptr;
  for (const auto& [name, texture] : textures->mTextures)
    if (texture && texture->GetDeviceTexture() == device) return texture.get();
  return nullptr;
}

// The object's drawing, as its manager's passes run it: a garden's ground,
// then everything's picture, the fronts of the houses too.
void DrawObject(Entity& entity) {
  // Put back at the end, so that looking at an entity leaves its pass as it was.
  const uint16_t pass = entity.mDrawPass;
  if (dynamic_cast<EntityGarden*>(&entity)) {
    entity.mDrawPass = 0;
    entity.Draw();
  }
  entity.mDrawPass = 1;
  entity.Draw();
  entity.DrawFront();
  entity.mDrawPass = pass;
}

}  // namespace

std::vector<FieldPictures::Picture> FieldPictures::Take() {
  static FieldPictures images;
  std::vector<Picture> pictures;
  Orvik::RenderSystem* render = Orvik::RenderSystem::Instance();
  const Level* level = Level::Instance();
  if (!render || !render->IsUsable() || render->mLockedVertices || !level || !level->mEntityManager) return pictures;

  // The real device waits in this local until the end of the function. A return added before it is
  // moved back would destroy it and leave the render system with a keeper that refers to nothing.
  std::unique_ptr<GraphicsDevice> device = std::move(render->mDevice);
  auto keeper = std::make_unique<QuadKeeper>(*device);
  QuadKeeper& quads = *keeper;
  render->mDevice = std::move(keeper);
  for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
    if (!entity) continue;
    // Emptied for each entity, so that every quad caught below belongs to this one.
    quads.mQuads.clear();
    render->BeginScene(nullptr);
    DrawObject(*entity);
    render->EndScene();
    for (const QuadKeeper::Quad& quad : quads.mQuads) {
      const Orvik::Texture* texture = TextureOf(quad.texture);
      const std::string image = texture ? texture->mKey : std::string();
      if (kOverlays.count(image)) continue;
      // In an upright quad corner 0 shares its y with corner 1 and its x with corner 3, so these
      // three are enough to map both axes.
      const Orvik::RenderVertex& bl = quad.corners[0];
      const Orvik::RenderVertex& br = quad.corners[1];
      const Orvik::RenderVertex& tl = quad.corners[3];
      // The top byte of the colour is its alpha. Only corner 0 is asked, so a quad that fades in
      // from there is left out as well.
      if ((bl.diffuse >> 24) == 0) continue;
      // The box around all four corners also holds for a turned quad.
      float left = bl.x, right = bl.x, top = bl.y, bottom = bl.y;
      for (const Orvik::RenderVertex& v : quad.corners) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
      if (right - left < 1.0f || bottom - top < 1.0f) continue;
      Picture picture;
      picture.entity = entity;
      picture.image = image;
      picture.rect = Orvik::Rect(left, top, right, bottom);
      // A turned or slanted quad fails these exact comparisons. It keeps its box and gets no alpha
      // plane, so Shows takes the whole box as covered.
      const bool axisAligned = bl.y == br.y && bl.x == tl.x && bl.x != br.x && bl.y != tl.y;
      if (texture && axisAligned && br.u != bl.u && tl.v != bl.v) {
        // Texels to the screen along each side, mirrored or not.
        const int w = static_cast<int>(texture->mWidth);
        const int h = static_cast<int>(texture->mHeight);
        // Texture coordinates are fractions of the image. In one 256 wide, u from 0.75 to 0.25 is
        // mirrored and becomes texels 64 to 192 once sorted.
        const Orvik::Rect texels(std::min(bl.u, br.u) * texture->mWidth, std::min(bl.v, tl.v) * texture->mHeight,
                                 std::max(bl.u, br.u) * texture->mWidth, std::max(bl.v, tl.v) * texture->mHeight);
        const Orvik::Rect shown = images.Shown(image, w, h, texels);
        if (shown.IsEmpty()) continue;
        // With a width of 256, u from 0.25 to 0.75 and x from 100 to 228, texel 96 is u 0.375, a
        // quarter of the way, and lands at x 132. The condition above keeps both divisors from
        // being zero.
        auto x = [&](float u) { return bl.x + (u / texture->mWidth - bl.u) / (br.u - bl.u) * (br.x - bl.x); };
        auto y = [&](float v) { return bl.y + (v / texture->mHeight - bl.v) / (tl.v - bl.v) * (tl.y - bl.y); };
        picture.rect = Orvik::Rect(std::min(x(shown.left), x(shown.right)), std::min(y(shown.top), y(shown.bottom)),
                                   std::max(x(shown.left), x(shown.right)), std::max(y(shown.top), y(shown.bottom)));
        // Shown has already loaded this plane, so this is only a lookup. It is empty when the
        // image could not be read, and the picture then goes without one.
        const std::vector<uint8_t>& alpha = images.Alpha(image, w, h);
        if (!alpha.empty()) {
          picture.alpha = &alpha;
          picture.width = w;
          picture.height = h;
          // Kept in corner order and not sorted: a mirrored picture has u0 above u1, and y0
          // belongs to corner 0 just as v0 does. Shows needs these pairs to find the right texel.
          picture.x0 = bl.x, picture.x1 = br.x, picture.u0 = bl.u, picture.u1 = br.u;
          picture.y0 = bl.y, picture.y1 = tl.y, picture.v0 = bl.v, picture.v1 = tl.v;
        }
      }
      pictures.push_back(std::move(picture));
    }
  }
  render->mDevice = std::move(device);
  return pictures;
}

bool FieldPictures::Picture::Shows(float x, float y) const {
  if (!rect.Contains(x, y)) return false;
  if (!alpha) return true;
  // The way back from screen to texture: with x from 100 to 228 and u from 0.25 to 0.75, x 132
  // gives u 0.375, which is column 96 of 256.
  const float u = u0 + (x - x0) / (x1 - x0) * (u1 - u0);
  const float v = v0 + (y - y0) / (y1 - y0) * (v1 - v0);
  // At u = 1 the floor gives the width itself, one past the last column; the clamp brings it back
  // inside the plane.
  const int tx = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(width))), 0, width - 1);
  const int ty = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(height))), 0, height - 1);
  return (*alpha)[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)] >=
         kShows;
}

namespace {

// Pixel centres of an area, walked row by row.
template <class Each>
int CountPixels(const Orvik::Rect& a, const Orvik::Rect& b, Each each) {
  // The overlap is widened to whole pixels: from 10.2 to 12.6 it walks 10, 11 and 12 and asks at
  // 10.5, 11.5 and 12.5. Areas well apart give an empty range and a count of 0. Widening can add
  // centres outside the overlap, so the callback must check the bounds itself.
  const int left = static_cast<int>(std::floor(std::max(a.left, b.left)));
  const int right = static_cast<int>(std::ceil(std::min(a.right, b.right)));
  const int top = static_cast<int>(std::floor(std::max(a.top, b.top)));
  const int bottom = static_cast<int>(std::ceil(std::min(a.bottom, b.bottom)));
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (each(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) ++count;
  return count;
}

}  // namespace

int FieldPictures::Picture::CommonPixels(const Picture& other) const {
  return CountPixels(rect, other.rect, [&](float x, float y) { return Shows(x, y) && other.Shows(x, y); });
}

int FieldPictures::Picture::PixelsIn(const Orvik::Rect& area) const {
  return CountPixels(rect, area, [&](float x, float y) { return area.Contains(x, y) && Shows(x, y); });
}

const std::vector<uint8_t>& FieldPictures::Alpha(const std::string& image, int width, int height) {
  const auto found = mAlpha.find(image);
  if (found != mAlpha.end()) return found->second;
  // The entry is made before the file is read, so a failed read stays as an empty plane and is not
  // tried again. The name alone is the key: the size of the first call holds for later ones.
  std::vector<uint8_t>& alpha = mAlpha[image];
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t dot = image.rfind('.');
  if (dot != std::string::npos && image.substr(dot) == ".jpg") {
    // A JPEG's alpha is its companion's grey, if it has one.
    const std::unique_ptr<Orvik::JpegImage> grey = Orvik::LoadJpeg(image.substr(0, dot) + "_a.jpg");
    // Only the number of pixels is compared here, not width and height. Without a fitting
    // companion the whole image counts as opaque.
    if (grey && static_cast<std::size_t>(grey->mWidth) * static_cast<std::size_t>(grey->mHeight) == pixels) {
      alpha.resize(pixels);
      for (std::size_t i = 0; i < pixels; ++i) alpha[i] = static_cast<uint8_t>(grey->mPixels[i] & 0xFFu);
    } else {
      alpha.assign(pixels, 0xFF);
    }
    return alpha;
  }
  std::vector<uint8_t> bytes;
  if (!Orvik::ImageFile::Read(image, bytes)) return alpha;
  const std::unique_ptr<Orvik::PngImage> png = Orvik::DecodePng(bytes.data(), bytes.size());
  // The plane is indexed with the texture's width, so an image of another size would give wrong
  // texels; it is treated like one that could not be read.
  if (!png || png->mWidth != width || png->mHeight != height) return alpha;
  alpha.resize(pixels);
  // Four bytes a pixel with alpha last: pixel 10 has its alpha at byte 43.
  for (std::size_t i = 0; i < pixels; ++i) alpha[i] = png->mPixels[4 * i + 3];
  return alpha;
}

Orvik::Rect FieldPictures::Shown(const std::string& image, int width, int height, const Orvik::Rect& texels) {
  const std::vector<uint8_t>& alpha = Alpha(image, width, height);
  // With no plane to look at, the whole area counts as shown.
  if (alpha.empty()) return texels;
  // Texels touched only in part are included: 63.5 to 128.2 walks columns 63 to 128.
  const int x0 = std::clamp(static_cast<int>(std::floor(texels.left)), 0, width);
  const int x1 = std::clamp(static_cast<int>(std::ceil(texels.right)), 0, width);
  const int y0 = std::clamp(static_cast<int>(std::floor(texels.top)), 0, height);
  const int y1 = std::clamp(static_cast<int>(std::ceil(texels.bottom)), 0, height);
  // The bounds start inside out, so the first texel that shows sets all four. If none does, left
  // stays at or beyond right and the result is the empty rectangle that makes Take drop the quad.
  int left = x1, right = x0, top = y1, bottom = y0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] < kShows)
        continue;
      left = std::min(left, x);
      // Right and bottom lie one past the last texel, so a single texel at column 5 spans 5 to 6.
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  if (left >= right || top >= bottom) return {};
  return Orvik::Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                     static_cast<float>(bottom));
}

}  // namespace TestSupport

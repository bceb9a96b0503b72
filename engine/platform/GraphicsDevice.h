#pragma once
// Stands in for the Direct3D 8 device: textures, render targets, the few
// states the engine uses, and drawing quads and lines from a vertex array.
// The render system batches against this interface only, so its batching
// also runs against a recording device in tests. Textures are addressed
// with their top row at v = 0, render targets included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/RenderVertex.h"

namespace Orvik::Platform {

class GraphicsDevice {
 public:
  // The streaming vertex buffer's capacity and the quads the static index
  // buffer describes.
  static constexpr unsigned kMaxVertices = 4000;
  static constexpr unsigned kMaxQuads = 1000;

  // Alpha, InvSrcColour and Add are the three blend modes of the records.
  // Replace writes the source as it is, for sources opaque everywhere (the
  // same pixels as Alpha there, without reading the target). Layer blends
  // colour as Alpha does and adds up coverage in the target's alpha, for
  // composing a layer with transparent parts; Premultiplied draws such a
  // layer over the picture.
  enum class Blend { Alpha, InvSrcColour, Add, Replace, Layer, Premultiplied };
  // Colour draws the texture times the vertex colour. Coverage writes, per
  // fragment, green 1 where it is opaque and one step of red where it is
  // partly transparent, for counting with Premultiplied: red then counts
  // the partly transparent fragments since the last opaque one.
  enum class Shading { Colour, Coverage };
  enum class Filter { Point, Linear };
  enum class Address { Wrap, Clamp };

  virtual ~GraphicsDevice() = default;

  // False when the device or one of its buffers could not be made; a device
  // that is not ready must not be drawn with.
  virtual bool IsReady() const = 0;

  // Textures: 0 is "none". Pixels are RGBA bytes, rows from the top.
  virtual unsigned CreateTexture(int width, int height, const uint8_t* rgba) = 0;
  virtual unsigned CreateRenderTarget(int width, int height) = 0;
  // A render target that keeps an alpha channel (render targets stand in
  // for the back buffer and have none).
  virtual unsigned CreateLayerTarget(int width, int height) { return CreateRenderTarget(width, height); }
  virtual void DestroyTexture(unsigned texture) = 0;
  virtual int GetMaxTextureSize() const = 0;
  // Bytes the device keeps for the textures and render targets alive
  // (memory accounts); 0 where it does not know.
  virtual std::size_t GetTextureBytes() const { return 0; }

  // The states every frame starts with: no culling, blending on, the alpha
  // test (alpha 0 is discarded), texture x diffuse, linear filtering.
  virtual void SetFixedStates() = 0;
  virtual void SetTexture(unsigned texture) = 0;
  virtual void SetBlend(Blend blend) = 0;
  virtual void SetFilter(Filter filter) = 0;
  virtual void SetAddress(Address address) = 0;
  virtual void SetShading(Shading shading) { (void)shading; }
  // Limits draws and clears to a rectangle of the target, in its pixels
  // from its top-left corner; a width or height of 0 lifts the limit.
  virtual void SetScissor(int x, int y, int width, int height) {
    (void)x, (void)y, (void)width, (void)height;
  }

  // The target of the following draws: a render target texture, or the
  // back buffer for 0. The viewport covers the whole target.
  virtual bool SetRenderTarget(unsigned texture) = 0;
  // Column-major 4 x 4 matrix from logical space to clip space (y down).
  virtual void SetProjection(const float matrix[16]) = 0;
  virtual void Clear(uint32_t argb) = 0;

  // Quads are 4 vertices each (bottom-left, bottom-right, top-right,
  // top-left); at most kMaxQuads quads or kMaxVertices vertices per call.
  virtual void DrawQuads(const RenderVertex* vertices, unsigned quadCount) = 0;
  virtual void DrawLines(const RenderVertex* vertices, unsigned lineCount) = 0;

  // Reads a rectangle of the back buffer (target 0) or a render target as
  // RGBA bytes, rows from the top of the picture.
  virtual bool ReadPixels(unsigned target, int x, int y, int width, int height,
                          std::vector<uint8_t>& rgba) = 0;

  // Ends the frame: everything recorded since the last call is drawn. With
  // mayRepeat (the screen still shows the last presented picture) a frame
  // that would draw exactly that picture again may be dropped instead;
  // false means it was, and there is nothing new to present.
  virtual bool FinishFrame(bool mayRepeat) {
    (void)mayRepeat;
    return true;
  }

  // On: each frame draws only where its pixels can differ from the last
  // frame's (see FrameDamage), into targets that keep their pixels; off:
  // every frame is drawn whole. The pixels are the same either way.
  virtual void SetPartialRedraw(bool on) { (void)on; }
  virtual bool GetPartialRedraw() const { return false; }
  // The next frame is drawn whole (a mode switch; anything that wants it).
  virtual void RedrawAll() {}
  // Pixels of targets drawn into so far, beside what drawing each of those
  // targets whole would have cost (benchmarks).
  struct RedrawCount {
    uint64_t drawn = 0;
    uint64_t whole = 0;
  };
  virtual RedrawCount GetRedrawCount() const { return {}; }

  // What the driver says about itself, for the system report.
  virtual std::string GetVendor() const = 0;
  virtual std::string GetRenderer() const = 0;
  virtual std::string GetVersion() const = 0;
};

}  // namespace Orvik::Platform

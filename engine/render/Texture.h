#pragma once
// One image on the graphics device with its size in pixels and a count of
// extra owners. The texture manager shares them by lower-cased file name.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvik {

namespace Platform {
class GraphicsDevice;
}

class Texture {
 public:
  explicit Texture(Platform::GraphicsDevice* device);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Loads an image file through the file system: a ".jpg" with a same-size
  // "_a.jpg" companion gets the companion's grey levels as alpha; anything
  // else is decoded as PNG or JPEG by its content.
  bool Load(const std::string& file);
  // Decodes a PNG or JPEG held in memory into the texture.
  bool LoadFromMemory(const std::string& name, const void* data, std::size_t size);
  // Makes the texture from RGBA bytes, rows from the top.
  bool CreateFromPixels(int width, int height, const uint8_t* rgba);
  // Makes the texture a render target of that size; withAlpha keeps an
  // alpha channel (a layer composed for drawing over other pictures).
  bool CreateRenderTarget(unsigned width, unsigned height, bool withAlpha = false);
  // Gives the device texture back; the object and its size stay.
  void Release();
  // A picture read from a file gives its device texture back but can read
  // it again: used by the screens that do not show it. False for other
  // textures (render targets, pixels made in memory) and when not loaded.
  bool Evict();
  bool IsEvicted() const { return mEvicted; }
  // Reads an evicted picture's file again; true when it is loaded.
  bool Restore();

  // The device's name for the pixels, 0 while not loaded.
  unsigned GetDeviceTexture() const { return mDeviceTexture; }
  // Changes whenever the texture gets other pixels (device names are used
  // again once freed), so a copy of a picture can tell it is still current.
  uint32_t GetSerial() const { return mSerial; }
  // Every pixel has alpha 255: drawn with alpha blending it simply replaces
  // what is under it (a render target without alpha samples so too).
  bool IsOpaque() const { return mOpaque; }
  // Drawn into by the render system: its pixels change without a new serial.
  bool IsRenderTarget() const { return mRenderTarget; }

  Platform::GraphicsDevice* mDevice = nullptr;  // not owned
  unsigned mSurface = 0;                         // the target while drawn into
  float mWidth = 0.0f;
  float mHeight = 0.0f;
  int32_t mOwners = 0;                           // extra owners; 0 for one owner
  std::string mKey;                              // the texture manager's name for it
  // The render system's frame and screen of its last draw; frame 0 when
  // never drawn.
  uint32_t mLastFrame = 0;
  uint16_t mLastScreen = 0;

 private:
  // The device's largest texture side, never above the largest picture the
  // game draws: images claiming more are refused before they are decoded.
  int32_t LargestSide() const;
  // Sets the device texture; the render system first draws whatever it
  // still holds of the old one.
  void SetDeviceTexture(unsigned texture);

  bool Upload(const std::string& name, int width, int height, const uint8_t* rgba);
  static bool AllOpaque(const uint8_t* rgba, std::size_t pixels);
  bool LoadWithAlphaCompanion(const std::string& file);

  unsigned mDeviceTexture = 0;  // owned
  uint32_t mSerial = 0;
  bool mOpaque = false;
  bool mRenderTarget = false;
  bool mEvicted = false;
  std::string mFile;  // the file it was read from, kept while it can be read again
};

}  // namespace Orvik

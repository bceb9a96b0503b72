/*
 * Turns image files, images in memory, raw pixels or an empty render target into a device texture,
 * and gives it back. Load tries a JPEG with its alpha companion first and otherwise decodes the
 * file by its content. The paths meet in SetDeviceTexture, which frees the old texture and resets
 * the flags, so mOpaque, mRenderTarget and mEvicted must be set after it. Evict and Restore depend
 * on mFile, which Load fills only on success.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/JpegImage.h"
#include "engine/render/PngImage.h"
#include "engine/render/RenderSystem.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Render\\Texture";

bool IsPng(const uint8_t* bytes, std::size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The size is tested first, so a shorter buffer is not read past its end.
  return size >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

bool IsJpeg(const uint8_t* bytes, std::size_t size) { return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8; }

// The JPEG's words (red | green << 8 | blue << 16) become RGBA bytes in
// place: on a little-endian machine each word already lies in memory as red,
// green, blue, 0, so only its top byte takes the alpha (the companion's
// first byte: its red channel, the grey level of a greyscale companion;
// 255 when there is none). No second copy of a large picture is made.
static_assert(std::endian::native == std::endian::little, "JPEG words are read as RGBA bytes");
const uint8_t* ToRgba(JpegImage& image, const JpegImage* alpha) {
  const std::size_t count = static_cast<std::size_t>(image.mWidth) * image.mHeight;
  uint32_t* words = image.mPixels.get();
  if (alpha) {
    // A word 0x00332211 with a companion value of 0x80 becomes 0x80332211, in memory the bytes 11
    // 22 33 80.
    for (std::size_t i = 0; i < count; ++i) words[i] = (words[i] & 0xFFFFFFu) | (alpha->mPixels[i] & 0xFFu) << 24;
  } else {
    for (std::size_t i = 0; i < count; ++i) words[i] |= 0xFF000000u;
  }
  return reinterpret_cast<const uint8_t*>(words);
}
}  // namespace

Texture::Texture(Platform::GraphicsDevice* device) : mDevice(device) {}

bool Texture::AllOpaque(const uint8_t* rgba, std::size_t pixels) {
  // Without pixels nothing is known about their alpha, so the answer is the cautious one: not
  // opaque.
  if (!rgba) return false;
  for (std::size_t i = 0; i < pixels; ++i)
    if (rgba[4 * i + 3] != 0xFF) return false;
  return true;
}

Texture::~Texture() { Release(); }

void Texture::SetDeviceTexture(unsigned texture) {
  if (mDeviceTexture) {
    // The render system is told while the old device texture still exists, because it may have
    // draws pending that use it.
    if (RenderSystem* render = RenderSystem::Instance()) render->ForgetTexture(this);
    if (mDevice) mDevice->DestroyTexture(mDeviceTexture);
  }
  static uint32_t sSerials = 0;
  mDeviceTexture = texture;
  // One counter serves all textures, so two of them do not share a serial. It also moves on when a
  // texture is released, which makes copies of the old picture stale.
  mSerial = ++sSerials;
  mOpaque = false;
  mRenderTarget = false;
  mEvicted = false;
}

void Texture::Release() {
  // Width, height and mFile are left alone: render targets are remade from the size, and Restore
  // needs the file name.
  SetDeviceTexture(0);
  mSurface = 0;
}

int32_t Texture::LargestSide() const {
  const int largest = mDevice ? mDevice->GetMaxTextureSize() : 0;
  // A device not yet set up does not know; a device that takes more than the
  // game draws is no reason to decode more.
  return largest > 0 ? std::min(largest, ImageFile::kMaxSide) : ImageFile::kMaxSide;
}

bool Texture::CreateFromPixels(int width, int height, const uint8_t* rgba) {
  return Upload("pixels", width, height, rgba);
}

bool Texture::Upload(const std::string&, int width, int height, const uint8_t* rgba) {
  // Comes before the device check, so a failed upload leaves the texture empty and not showing its
  // former picture.
  Release();
  if (!mDevice) return false;
  SetDeviceTexture(mDevice->CreateTexture(width, height, rgba));
  if (!mDeviceTexture) return false;
  // The sides are widened before they are multiplied, so the pixel count is not limited to the
  // range of int.
  mOpaque = AllOpaque(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  mWidth = static_cast<float>(width);
  mHeight = static_cast<float>(height);
  return true;
}

bool Texture::LoadWithAlphaCompanion(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  // "ui/button.jpg" looks for "ui/button_a.jpg". Load calls this only for names containing ".jpg",
  // so a dot is present.
  const std::string companion = file.substr(0, dot) + "_a.jpg";
  // The companion is tried first, so a picture without one is not decoded here and then again by
  // Load.
  std::unique_ptr<JpegImage> alpha = LoadJpeg(companion, LargestSide());
  if (!alpha) return false;
  std::unique_ptr<JpegImage> image = LoadJpeg(file, LargestSide());
  // Nothing has been released yet. The false sends Load on to the plain decoding, which gives the
  // picture without the companion's alpha.
  if (!image || image->mWidth != alpha->mWidth || image->mHeight != alpha->mHeight) return false;

  const uint8_t* rgba = ToRgba(*image, alpha.get());
  Release();
  SetDeviceTexture(mDevice ? mDevice->CreateTexture(image->mWidth, image->mHeight, rgba) : 0);
  if (!mDeviceTexture) {
    Verify(false, kModule, kSource, "Create Texture *.jpg  Failed", 133);
    return false;
  }
  mOpaque = AllOpaque(rgba, static_cast<std::size_t>(image->mWidth) * static_cast<std::size_t>(image->mHeight));
  mWidth = static_cast<float>(image->mWidth);
  mHeight = static_cast<float>(image->mHeight);
  LogManager::LogAlways("_Create Texture: %s", file.c_str());
  return true;
}

bool Texture::Load(const std::string& file) {
  // Forgotten first, so that after a failed load Evict refuses the texture.
  mFile.clear();
  bool loaded = file.find(".jpg") != std::string::npos && LoadWithAlphaCompanion(file);
  if (!loaded) {
    std::vector<uint8_t> bytes;
    if (!ImageFile::Read(file, bytes)) {
      LogManager::LogAlways("File not load: %s", file.c_str());
      Release();
      return false;
    }
    loaded = LoadFromMemory(file, bytes.data(), bytes.size());
  }
  if (loaded) mFile = file;
  return loaded;
}

bool Texture::Evict() {
  // An already evicted texture has no device texture and gives false too, so a caller adding up
  // freed memory does not count it twice.
  if (mFile.empty() || !mDeviceTexture || mRenderTarget) return false;
  Release();
  // Set after Release, which clears the flag.
  mEvicted = true;
  return true;
}

bool Texture::Restore() {
  if (!mEvicted) return mDeviceTexture != 0;
  // A file that no longer reads leaves the texture empty, drawn as nothing,
  // and is not read again at every draw.
  const std::string file = mFile;
  // Load clears mFile at once, so it gets a copy of the name; a reference to mFile would be
  // emptied before the file is read. A failed load also clears mEvicted, which ends further
  // attempts.
  return Load(file);
}

bool Texture::LoadFromMemory(const std::string& name, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  bool loaded = false;
  // The leading bytes decide the decoder; the name serves only for the log. Null data matches
  // neither format and ends as a failed load.
  if (bytes && IsPng(bytes, size)) {
    if (auto image = DecodePng(bytes, size, LargestSide())) {
      loaded = Upload(name, image->mWidth, image->mHeight, image->mPixels.get());
    }
  } else if (bytes && IsJpeg(bytes, size)) {
    if (auto image = DecodeJpeg(bytes, size, LargestSide())) {
      loaded = Upload(name, image->mWidth, image->mHeight, ToRgba(*image, nullptr));
    }
  }
  if (!loaded) {
    LogManager::LogAlways("Create Texture Failed: %s", name.c_str());
    Release();
    return false;
  }
  LogManager::LogAlways("Create Texture: %s", name.c_str());
  return true;
}

bool Texture::CreateRenderTarget(unsigned width, unsigned height, bool withAlpha) {
  // Returns before Release, so a device that is not ready costs the texture nothing it already
  // holds.
  if (!mDevice || !mDevice->IsReady()) return false;
  Release();
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  SetDeviceTexture(withAlpha ? mDevice->CreateLayerTarget(w, h) : mDevice->CreateRenderTarget(w, h));
  if (!mDeviceTexture) {
    Verify(false, kModule, kSource, "Create RenderTexture  Failed", 61);
    return false;
  }
  // Without an alpha channel the target counts as opaque whatever is drawn into it.
  mOpaque = !withAlpha;
  mRenderTarget = true;
  mWidth = static_cast<float>(width);
  mHeight = static_cast<float>(height);
  return true;
}

}  // namespace Orvik

// Any bytes as a JPEG image and its alpha companion: the input is cut after
// its first end-of-image marker; what follows is the "_a.jpg" file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/JpegImage.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  const std::string endOfImage("\xFF\xD9", 2);
  auto [image, alpha] = Fuzz::SplitInput(data, size, endOfImage);
  if (!alpha.empty() || image.size() < size) image += endOfImage;
  Orvik::DecodeJpeg(image.data(), image.size(), Fuzz::FuzzDevice::kMaxSide);
  world.Write("fuzz.jpg", image);
  if (alpha.empty()) {
    std::filesystem::remove(std::filesystem::path(world.Scratch()) / "fuzz_a.jpg");
  } else {
    world.Write("fuzz_a.jpg", alpha);
  }
  Orvik::Texture texture(world.Render().mTextureManager->mDevice);
  texture.Load("fuzz.jpg");
  return 0;
}

// Any bytes as a PNG image, decoded on its own and made a texture.
#include <cstddef>
#include <cstdint>

#include "engine/render/PngImage.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  Orvik::DecodePng(data, size, Fuzz::FuzzDevice::kMaxSide);
  Orvik::Texture texture(world.Render().mTextureManager->mDevice);
  texture.LoadFromMemory("fuzz.png", data, size);
  return 0;
}

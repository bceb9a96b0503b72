// Any bytes as an Ogg Vorbis file: read whole, read in pieces looping,
// decoded into a static sound, and played as a stream that the sound
// thread's step refills while the mixer moves on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/AudioDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundOGG.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {
std::unique_ptr<Orvik::SoundOGG> Open(const std::vector<char>& bytes) {
  auto source = std::make_unique<Orvik::SoundOGG>();
  if (!source->OpenMemory(bytes)) return nullptr;
  return source;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld::Get();
  static Orvik::Platform::AudioDevice device;  // never opened: mixed by hand
  const std::vector<char> bytes(data, data + size);

  if (auto source = Open(bytes)) {
    std::vector<char> piece(4096);
    // Whole, then in pieces that run on through the start.
    for (int i = 0; i < 64 && source->Read(piece.data(), static_cast<int>(piece.size()), false) > 0; ++i) {
    }
    source->Rewind();
    for (int i = 0; i < 16; ++i) source->Read(piece.data(), static_cast<int>(piece.size()), true);
  }
  if (auto source = Open(bytes)) {
    Orvik::Sound sound(&device, std::move(source), "fuzz.ogg", Orvik::Sound::kTypeStatic, 2);
    sound.Play(false);
  }
  if (auto source = Open(bytes)) {
    Orvik::Sound sound(&device, std::move(source), "fuzz.ogg", Orvik::Sound::kTypeStreamed, 1);
    std::vector<int16_t> out(2 * 8192);
    for (bool loop : {false, true}) {
      sound.Play(loop);
      for (int step = 0; step < 8; ++step) {
        device.Mix(out.data(), 8192);
        sound.UpdateStream();
      }
      sound.Stop();
    }
  }
  return 0;
}

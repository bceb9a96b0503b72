#pragma once
// A source of decoded 16-bit PCM for a sound. The base does nothing; the Ogg
// source is the real one.
#include <cstdint>
#include <string>

namespace Orvik {

class SoundFile {
 public:
  // The PCM format the source delivers, laid out like a WAVEFORMATEX.
  struct WaveFormat {
    std::uint16_t mFormatTag = 1;
    std::uint16_t mChannels = 0;
    std::uint32_t mSamplesPerSec = 0;
    std::uint32_t mAvgBytesPerSec = 0;
    std::uint16_t mBlockAlign = 0;
    std::uint16_t mBitsPerSample = 16;
    std::uint16_t mExtraSize = 0;
  };

  virtual ~SoundFile() = default;
  virtual bool Open(const std::string& fileName);
  virtual void Rewind();
  // Writes exactly `bytes` bytes into buffer and returns how many of them
  // are sound (the rest is looped-in start or silence, see the source).
  virtual int Read(void* buffer, int bytes, bool loop);
  virtual void Close();

  WaveFormat mFormat;
  // The whole sound's PCM byte count.
  std::int32_t mDecodedSize = 0;
  // PCM bytes delivered since the last rewind.
  std::int32_t mPosition = 0;
};

}  // namespace Orvik

#pragma once
// The mix itself, apart from any device: sums voices into stereo 16-bit
// output at 44100 Hz with volume, pan and linear resampling, clipping the
// sum to 16 bits, and advances each voice's cursor (looping or stopping at
// its end). The caller holds the device's lock.
#include <cstddef>
#include <cstdint>

namespace Orvik::Platform {

class AudioBuffer;

class AudioMixer {
 public:
  static void Mix(std::int16_t* out, int frames, AudioBuffer* const* voices, std::size_t count);

  // Gains in 16.16 fixed point (65536 = unchanged) for a volume and a pan
  // in hundredths of a decibel.
  static void ChannelGains(int volume, int pan, std::int32_t& left, std::int32_t& right);

  // SDL's own mixer on the same sample format, kept to measure ours against.
  // volume 0..128 as SDL takes it.
  static void MixWithSdl(std::int16_t* out, const std::int16_t* source, int frames, int volume);

 private:
  static void MixVoice(std::int32_t* sum, int frames, AudioBuffer& voice);
};

}  // namespace Orvik::Platform

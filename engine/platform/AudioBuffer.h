#pragma once
// Stands in for a DirectSound secondary buffer: a block of 16-bit PCM (shared
// by duplicates) with its own play cursor, volume in hundredths of a decibel
// (-10000 is silence), pan and frequency. Buffers are made by an AudioDevice
// and mixed by it; every call is guarded by the device's lock, so the main
// thread, the sound thread and the audio callback may use them together.
#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::Platform {

class AudioDevice;

class AudioBuffer {
 public:
  static constexpr int kVolumeSilent = -10000;
  static constexpr int kVolumeFull = 0;
  static constexpr int kPanLeft = -10000;
  static constexpr int kPanRight = 10000;
  static constexpr std::uint32_t kFrequencyOriginal = 0;
  static constexpr std::uint32_t kFrequencyMin = 100;
  static constexpr std::uint32_t kFrequencyMax = 200000;

  ~AudioBuffer();
  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  // A second voice on the same PCM: same format, volume, pan and frequency,
  // its own cursor, stopped.
  std::unique_ptr<AudioBuffer> Duplicate();

  // Lock, copy, Unlock in one step: writes bytes at offset, wrapping at the
  // end of the block. At most the block's size is written.
  void Write(std::uint32_t offset, const void* data, std::uint32_t bytes);

  void Play(bool loop);
  void Stop();
  bool IsPlaying() const;
  bool IsLooping() const;

  // The play cursor in bytes, whole frames.
  std::uint32_t GetCurrentPosition() const;
  void SetCurrentPosition(std::uint32_t bytes);

  void SetVolume(int hundredthsOfDecibel);
  int GetVolume() const;
  void SetPan(int pan);
  int GetPan() const;
  // Hz; kFrequencyOriginal plays at the block's own rate.
  void SetFrequency(std::uint32_t hertz);
  std::uint32_t GetFrequency() const;

  std::uint32_t GetSize() const { return mBytes; }
  // True when both play the same block of PCM (one is a duplicate of the
  // other, or both of a third).
  bool SharesBlockWith(const AudioBuffer& other) const { return mBlock == other.mBlock; }
  int GetChannels() const { return mChannels; }
  int GetRate() const { return mRate; }
  int GetBlockAlign() const { return 2 * mChannels; }

 private:
  friend class AudioDevice;
  friend class AudioMixer;

  AudioBuffer(AudioDevice& device, std::shared_ptr<std::vector<std::int16_t>> block,
              std::uint32_t bytes, int channels, int rate);

  AudioDevice& mDevice;
  std::shared_ptr<std::vector<std::int16_t>> mBlock;
  std::uint32_t mBytes;
  std::uint32_t mFrames;
  int mChannels;
  int mRate;
  // Frames in 32.32 fixed point, so that resampling keeps its fraction.
  std::uint64_t mPosition = 0;
  bool mPlaying = false;
  bool mLooping = false;
  int mVolume = kVolumeFull;
  int mPan = 0;
  std::uint32_t mFrequency = kFrequencyOriginal;
};

}  // namespace Orvik::Platform

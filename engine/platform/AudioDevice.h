#pragma once
// Stands in for the DirectSound device and its primary buffer: 44100 Hz,
// 16-bit stereo output fed by SDL's audio callback, which mixes every live
// AudioBuffer. A device that was never opened (or could not be) still makes
// buffers; they only move when someone calls Mix, which is how tests and the
// benchmark drive it on their own clock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvik::Platform {

class AudioBuffer;

class AudioDevice {
 public:
  static constexpr int kOutputRate = 44100;
  static constexpr int kOutputChannels = 2;

  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the system's output and starts the callback. False, with a log
  // line, when there is none: the caller then runs silent.
  bool Open();
  void Close();
  bool IsOpen() const { return mDeviceId != 0; }

  // A stopped buffer of the given PCM format (16-bit, 1 or 2 channels);
  // null for an empty size or a format the mixer cannot play.
  std::unique_ptr<AudioBuffer> CreateBuffer(int channels, int rate, std::uint32_t bytes);

  // Mixes frames of stereo output from every buffer and advances them.
  void Mix(std::int16_t* out, int frames);

  std::size_t GetBufferCount() const;

 private:
  friend class AudioBuffer;

  static void Callback(void* device, std::uint8_t* stream, int bytes);
  void Register(AudioBuffer* buffer);
  void Unregister(AudioBuffer* buffer);

  mutable std::mutex mMutex;
  std::vector<AudioBuffer*> mBuffers;
  std::uint32_t mDeviceId = 0;
  bool mAudioSubsystem = false;
};

}  // namespace Orvik::Platform

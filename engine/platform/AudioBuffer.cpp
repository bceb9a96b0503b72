/*
 * Holds the state of one voice: a shared block of samples plus its own cursor, volume, pan and
 * frequency. Setters only store values under the device's lock; the mixer reads them at its next
 * pass and moves the cursor. A buffer is known to the device from its registration until its
 * destructor, so the device must outlive its buffers.
 */
#include "engine/platform/AudioBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/AudioDevice.h"

namespace Orvik::Platform {

AudioBuffer::AudioBuffer(AudioDevice& device, std::shared_ptr<std::vector<std::int16_t>> block,
                         std::uint32_t bytes, int channels, int rate)
    : mDevice(device),
      mBlock(std::move(block)),
      mBytes(bytes),
      mFrames(bytes / (2 * channels)),
      mChannels(channels),
      mRate(rate) {}

// Unregistering comes before the members are destroyed and waits for a mix in progress, so the
// mixer cannot reach a half-destroyed voice.
AudioBuffer::~AudioBuffer() { mDevice.Unregister(this); }

std::unique_ptr<AudioBuffer> AudioBuffer::Duplicate() {
  std::unique_ptr<AudioBuffer> copy;
  {
    // The lock ends with this block because Register takes the same non-recursive mutex; calling
    // it inside would deadlock.
    std::lock_guard lock(mDevice.mMutex);
    copy.reset(new AudioBuffer(mDevice, mBlock, mBytes, mChannels, mRate));
    copy->mVolume = mVolume;
    copy->mPan = mPan;
    copy->mFrequency = mFrequency;
  }
  mDevice.Register(copy.get());
  return copy;
}

void AudioBuffer::Write(std::uint32_t offset, const void* data, std::uint32_t bytes) {
  // Keeps the modulo below from dividing by zero.
  if (mBytes == 0) return;
  bytes = std::min(bytes, mBytes);
  offset %= mBytes;
  auto* target = reinterpret_cast<std::uint8_t*>(mBlock->data());
  const auto* source = static_cast<const std::uint8_t*>(data);
  // The part that fits before the end of the block; the rest goes to its start. With a block of
  // 1000 bytes, 300 bytes at offset 900 split into 100 and 200.
  std::uint32_t first = std::min(bytes, mBytes - offset);
  std::lock_guard lock(mDevice.mMutex);
  std::memcpy(target + offset, source, first);
  std::memcpy(target, source + first, bytes - first);
}

void AudioBuffer::Play(bool loop) {
  std::lock_guard lock(mDevice.mMutex);
  // The cursor is left alone, so playing after Stop resumes where it stood. A block without frames
  // never starts.
  mPlaying = mFrames > 0;
  mLooping = loop;
}

void AudioBuffer::Stop() {
  std::lock_guard lock(mDevice.mMutex);
  mPlaying = false;
}

bool AudioBuffer::IsPlaying() const {
  std::lock_guard lock(mDevice.mMutex);
  return mPlaying;
}

bool AudioBuffer::IsLooping() const {
  std::lock_guard lock(mDevice.mMutex);
  return mPlaying && mLooping;
}

std::uint32_t AudioBuffer::GetCurrentPosition() const {
  std::lock_guard lock(mDevice.mMutex);
  return static_cast<std::uint32_t>(mPosition >> 32) * GetBlockAlign();
}

void AudioBuffer::SetCurrentPosition(std::uint32_t bytes) {
  std::lock_guard lock(mDevice.mMutex);
  std::uint32_t frame = bytes / GetBlockAlign();
  // Whole frames go in the upper 32 bits and the fraction is cleared. In a stereo block of 1000
  // frames, byte 4010 gives frame 1002, which wraps to frame 2.
  mPosition = mFrames == 0 ? 0 : static_cast<std::uint64_t>(frame % mFrames) << 32;
}

void AudioBuffer::SetVolume(int hundredthsOfDecibel) {
  std::lock_guard lock(mDevice.mMutex);
  mVolume = std::clamp(hundredthsOfDecibel, kVolumeSilent, kVolumeFull);
}

int AudioBuffer::GetVolume() const {
  std::lock_guard lock(mDevice.mMutex);
  return mVolume;
}

void AudioBuffer::SetPan(int pan) {
  std::lock_guard lock(mDevice.mMutex);
  mPan = std::clamp(pan, kPanLeft, kPanRight);
}

int AudioBuffer::GetPan() const {
  std::lock_guard lock(mDevice.mMutex);
  return mPan;
}

void AudioBuffer::SetFrequency(std::uint32_t hertz) {
  std::lock_guard lock(mDevice.mMutex);
  // The special value 0 must bypass the clamp, which would turn it into 100 Hz.
  mFrequency = hertz == kFrequencyOriginal ? hertz : std::clamp(hertz, kFrequencyMin, kFrequencyMax);
}

std::uint32_t AudioBuffer::GetFrequency() const {
  std::lock_guard lock(mDevice.mMutex);
  return mFrequency == kFrequencyOriginal ? static_cast<std::uint32_t>(mRate) : mFrequency;
}

}  // namespace Orvik::Platform

/*
 * Opens an SDL output and keeps the list of live buffers that it mixes. SDL calls Callback on its
 * own thread, which passes the stream to Mix; Mix holds the mutex for the whole pass while the
 * mixer reads the buffers and moves their cursors. CreateBuffer and the buffers themselves
 * register and unregister under that same mutex. The list does not own the buffers.
 */
#include "engine/platform/AudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/platform/AudioBuffer.h"
#include "engine/platform/AudioMixer.h"

namespace Orvik::Platform {

namespace {
// About 23 ms a callback: short enough for clicks to start promptly.
constexpr int kCallbackFrames = 1024;
// Sources above this rate or with more channels are refused at creation.
constexpr int kMaxSourceRate = 384000;
}  // namespace

AudioDevice::AudioDevice() = default;

// Buffers must be gone by now, since their destructors still lock this device's mutex.
AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
  if (IsOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogManager::LogAlways("Audio: no audio driver (%s)", SDL_GetError());
    return false;
  }
  // SDL counts subsystem starts, so this flag makes sure that one successful start is matched by
  // exactly one quit.
  mAudioSubsystem = true;
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_S16LSB;
  want.channels = kOutputChannels;
  want.samples = kCallbackFrames;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the
  // mixer always writes 44100 Hz 16-bit stereo.
  mDeviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (mDeviceId == 0) {
    LogManager::LogAlways("Audio: no output device (%s)", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mAudioSubsystem = false;
    return false;
  }
  // SDL opens a device paused; the callback begins only with this call.
  SDL_PauseAudioDevice(mDeviceId, 0);
  return true;
}

// Must not be called with mMutex held: closing waits for a running callback, and that callback may
// itself be waiting for the mutex.
void AudioDevice::Close() {
  if (mDeviceId != 0) {
    // Returns after the last callback has finished.
    SDL_CloseAudioDevice(mDeviceId);
    mDeviceId = 0;
  }
  if (mAudioSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mAudioSubsystem = false;
  }
}

std::unique_ptr<AudioBuffer> AudioDevice::CreateBuffer(int channels, int rate, std::uint32_t bytes) {
  if (channels < 1 || channels > 2 || rate < 1 || rate > kMaxSourceRate) return nullptr;
  std::uint32_t blockAlign = 2u * static_cast<std::uint32_t>(channels);
  // Rounds down to whole frames: 4003 bytes of stereo become 4000, and 3 bytes become 0 and are
  // refused.
  bytes -= bytes % blockAlign;
  if (bytes == 0) return nullptr;
  auto block = std::make_shared<std::vector<std::int16_t>>(bytes / 2, std::int16_t{0});
  // The constructor is private and open to this class as a friend, so make_unique could not call
  // it.
  std::unique_ptr<AudioBuffer> buffer(new AudioBuffer(*this, std::move(block), bytes, channels, rate));
  Register(buffer.get());
  return buffer;
}

void AudioDevice::Mix(std::int16_t* out, int frames) {
  // Held through the mix so that no buffer can be destroyed or changed while its samples are read.
  std::lock_guard lock(mMutex);
  AudioMixer::Mix(out, frames, mBuffers.data(), mBuffers.size());
}

std::size_t AudioDevice::GetBufferCount() const {
  std::lock_guard lock(mMutex);
  return mBuffers.size();
}

void AudioDevice::Callback(void* device, std::uint8_t* stream, int bytes) {
  // Bytes become stereo frames of four bytes each: 4096 bytes are 1024 frames.
  static_cast<AudioDevice*>(device)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                          bytes / (2 * kOutputChannels));
}

void AudioDevice::Register(AudioBuffer* buffer) {
  std::lock_guard lock(mMutex);
  mBuffers.push_back(buffer);
}

void AudioDevice::Unregister(AudioBuffer* buffer) {
  std::lock_guard lock(mMutex);
  mBuffers.erase(std::remove(mBuffers.begin(), mBuffers.end(), buffer), mBuffers.end());
}

}  // namespace Orvik::Platform

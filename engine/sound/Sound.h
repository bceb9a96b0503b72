#pragma once
// One named sound: a static buffer holding the whole decoded sound, or for
// music a 128 KB ring refilled from its Ogg source by the sound thread; with
// "Cache" > 1 the first buffer is duplicated so that copies can overlap.
// The sound thread's refill and the main thread's play and stop take the
// sound's own lock, so the two never decode from the source together.
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/AudioBuffer.h"
#include "engine/sound/SoundFile.h"

namespace Orvik {

namespace Platform {
class AudioDevice;
}

class Sound {
 public:
  static constexpr int kTypeStatic = 0;
  static constexpr int kTypeStreamed = 1;
  static constexpr std::uint32_t kStreamBytes = 0x20000;
  static constexpr int kPrimaryRate = 44100;
  // The most PCM a static sound holds (about three minutes of 44.1 kHz
  // stereo); a longer one is cut, with a log line.
  static constexpr std::size_t kMaxStaticBytes = 32u * 1024u * 1024u;

  // Opens the Ogg file through the file system.
  Sound(Platform::AudioDevice* device, const std::string& fileName, int type, int cache);
  // Takes a source the caller already opened; a null or closed source makes
  // the sound inert, like a bad file.
  Sound(Platform::AudioDevice* device, std::unique_ptr<SoundFile> source, const std::string& fileName,
        int type, int cache);
  // A static sound sharing the PCM of an already decoded one (its first
  // buffer), so that a file named by many entries is decoded once.
  Sound(Platform::AudioDevice* device, Platform::AudioBuffer& decoded, const std::string& fileName, int cache);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // The slot that plays, or -1 when the sound is inert or every slot is busy.
  int Play(bool loop);
  // Stops every slot; a streamed sound goes back to its start.
  void Stop();
  int FindFreeBuffer();

  bool SetBufferVolume(int slot, float ownVolume, float soundVolume);
  void SetBuffersVolume(float ownVolume, float a, float b);
  float GetBufferVolume(int slot) const;
  void SetVolume(float volume);
  float GetVolume() const;
  // A factor of 44100 Hz.
  void SetFrequency(float factor);
  // -1 left .. 1 right.
  void SetPan(float pan);

  // The sound thread's step: refills the ring up to the play cursor and
  // stops a plain stream once all of its data has been heard.
  void UpdateStream();

  int GetType() const { return mType; }
  bool IsInert() const { return mDevice == nullptr; }
  bool IsStreamed() const { return mStreamed; }
  bool IsPlaying() const;
  bool IsStreamActive() const;
  const std::string& GetFileName() const { return mFileName; }
  int GetSlotCount() const { return static_cast<int>(mSlots.size()); }
  // The slot's buffer, or null: for the mixer's owner and for tests.
  Platform::AudioBuffer* GetBuffer(int slot) const;
  // PCM bytes decoded into the ring since the last rewind.
  std::int64_t GetWritten() const;
  // Blocks until more than `bytes` have been decoded into the ring: the
  // stream thread's refill wakes it.
  void WaitUntilWritten(std::int64_t bytes) const;

  // A volume from outside kept to 0..1; NaN gives the fallback.
  static float FitVolume(float volume, float fallback);
  // Attenuation in hundredths of a decibel for a volume 0..1.
  static int VolumeToDecibels(float volume);
  static int PanToDirectSound(float pan);
  static std::uint32_t FactorToFrequency(float factor);

 private:
  struct Slot {
    std::unique_ptr<Platform::AudioBuffer> mBuffer;
    float mVolume = 0.0f;
  };

  bool Open();
  bool Setup(std::unique_ptr<SoundFile> source);
  // Decodes the whole sound into its first buffer; the source is not kept.
  bool SetupStatic(SoundFile& source);
  void MakeCopies();
  void FillBuffer(std::uint32_t offset, std::uint32_t bytes, Platform::AudioBuffer& buffer);
  void StopLocked();
  void RefillFromStartLocked();
  int FindFreeBufferLocked();
  void ApplyVolumeLocked(Slot& slot);

  std::vector<Slot> mSlots;
  Platform::AudioDevice* mDevice;
  std::unique_ptr<SoundFile> mSource;
  std::string mFileName;
  // 64 bits: a looping track plays for days without the count wrapping.
  std::int64_t mWritten = 0;
  int mType;
  bool mLoop = false;
  bool mPlaying = false;
  bool mStreamActive = false;
  bool mStreamed = false;
  float mVolume = 0.0f;
  std::vector<char> mScratch;
  mutable std::mutex mMutex;
  mutable std::condition_variable mRefilled;
};

}  // namespace Orvik

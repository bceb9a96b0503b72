#pragma once
// Owns the audio device and every sound by name, keeps the effects and music
// volumes, mutes them while the window is inactive, and runs the sound
// thread that keeps streamed sounds fed every 50 ms.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/util/Singleton.h"

namespace Orvik {

namespace Platform {
class AudioBuffer;
class AudioDevice;
class Window;
}

class LuaObject;
class Sound;

class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr float kNoSavedVolume = -100.0f;
  // The most copies of one sound a list may ask for ("Cache").
  static constexpr int kMaxCachedCopies = 16;
  // The most entries one list may hold; the rest are left out, with a log line.
  static constexpr int kMaxListEntries = 512;

  // Opens the system's output (the window plays no part on Linux); without
  // one the manager runs silent: nothing loads and every lookup is null.
  // The engine's own list ("audiolist") is read at once, or, when
  // listNow is false, by LoadEngineList (an application keeps decoding
  // out of the way of its first picture).
  explicit SoundManager(Platform::Window* window = nullptr, bool listNow = true);
  // Uses the given device, opened or not (tests mix it on their own clock);
  // null means no device.
  SoundManager(std::unique_ptr<Platform::AudioDevice> device, Platform::Window* window);
  ~SoundManager();

  void LoadScript(const std::string& tableName, const std::string& fileName);
  // The engine's list, once; its sounds take the volumes set so far.
  void LoadEngineList();
  // Sets every sound to the effects' or the music's volume as it stands
  // (for sounds read after the volumes were set).
  void ApplyVolumes();
  // Bytes of decoded sound: each decoded block once, and the streams'
  // rings (memory accounts).
  std::size_t GetPcmBytes() const;
  void ReadScript(const LuaObject& table);
  // Reads a list: entries with a taken name are refused before their file is
  // decoded, and static sounds of the same file share one decoded block.
  // Takes the sound; a null sound or a taken name is reported and the sound
  // is freed.
  void Add(const std::string& name, std::unique_ptr<Sound> sound);
  Sound* GetSound(std::string_view name);
  // Plays a listed sound once; nothing without a manager, a device or the
  // name (which GetSound logs).
  static void PlayOnce(std::string_view name);

  void SetVolume(float volume, int type);
  void StopMusic();
  void MuteAll();
  void RestoreVolumes();
  void ReleaseAll();

  // For loader threads: the sound thread must keep up while they work.
  void RaiseStreamThreadPriority();

  Platform::AudioDevice* GetDevice() const { return mDevice.get(); }
  bool IsStreamThreadRunning() const { return mThread.joinable(); }
  std::size_t GetSoundCount() const { return mSounds.size(); }
  std::size_t GetStreamedCount() const;

  float GetSoundVolume() const { return mSoundVolume; }
  float GetMusicVolume() const { return mMusicVolume; }

  // Read directly by the game, as the options and the profile do.
  float mSoundVolume = 1.0f;
  float mMusicVolume = 1.0f;
  float mSavedSoundVolume = kNoSavedVolume;
  float mSavedMusicVolume = kNoSavedVolume;

 private:
  void Start(bool listNow);
  void StartStreamThread();
  void StopStreamThread();
  void StreamThread();
  void SetStreamedVolume(float volume);

  std::unique_ptr<Platform::AudioDevice> mDevice;
  bool mEngineListLoaded = false;
  // Looked up by views: a sound played per frame builds no string.
  std::map<std::string, std::unique_ptr<Sound>, std::less<>> mSounds;
  // The first buffer of the static sound that decoded each file (by its
  // lower-cased name); later entries naming the file duplicate it.
  std::map<std::string, Platform::AudioBuffer*> mDecoded;
  // The streamed sounds in the order they came; the thread walks it under
  // the lock, so it never walks it while it grows.
  std::vector<Sound*> mStreamed;
  mutable std::mutex mStreamedMutex;

  std::thread mThread;
  std::mutex mThreadMutex;
  std::condition_variable mThreadWake;
  bool mThreadStop = false;
  std::atomic<long> mThreadId{0};
};

inline SoundManager* _GetSoundManager() {
  return Singleton<SoundManager>::Get("Orvik.dll", "Source\\Sound\\SoundManager", 31, "SoundManager");
}

}  // namespace Orvik

/*
 * Loads sounds from Lua lists, hands them out by name and refills the streamed ones on a thread of
 * its own. A list goes from LoadScript through ReadScript, which builds each sound, to Add, which
 * gives it to mSounds and, if streamed, also enters it in mStreamed. The thread walks that second
 * list under mStreamedMutex; mThreadMutex guards the stop flag. mStreamed and mDecoded hold bare
 * pointers into mSounds, so ReleaseAll joins the thread and clears both before the sounds go, and
 * the device is freed last.
 */
#include "engine/sound/SoundManager.h"

#include <algorithm>

#include <chrono>
#include <cstdint>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/CrashHandler.h"
#include "engine/platform/ThreadPriority.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/sound/Sound.h"

namespace Orvik {

namespace {
// At 44.1 kHz 16-bit stereo a stream uses 176400 bytes a second, so 50 ms takes 8820 of the ring's
// 131072 bytes, which last about 0.74 s. That leaves room for a late pass.
constexpr auto kStreamPeriod = std::chrono::milliseconds(50);
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Sound\\SoundManager";

// Files are found whatever the case of their names.
std::string FileKey(std::string file) {
  // Sounds\Boom.OGG becomes sounds/boom.ogg. Only ASCII letters are folded; other bytes stay as
  // they are.
  for (char& c : file) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return file;
}
}  // namespace

SoundManager::SoundManager(Platform::Window*, bool listNow) {
  auto device = std::make_unique<Platform::AudioDevice>();
  if (device->Open()) {
    mDevice = std::move(device);
  } else {
    LogManager::LogAlways("Error DirectSoundCreate8");
  }
  Start(listNow);
}

SoundManager::SoundManager(std::unique_ptr<Platform::AudioDevice> device, Platform::Window*)
    : mDevice(std::move(device)) {
  if (!mDevice) LogManager::LogAlways("Error DirectSoundCreate8");
  Start(true);
}

void SoundManager::Start(bool listNow) {
  if (mDevice) {
    // The profile sets the real volumes once it is read.
    mSoundVolume = 0.0f;
    mMusicVolume = 0.0f;
    if (listNow) {
      mEngineListLoaded = true;
      LoadScript("audiolist", "audiolist.audio");
    }
  }
  // The thread starts without a device too, and then walks an empty list. When listNow is set, the
  // engine list has been read by this point.
  StartStreamThread();
}

void SoundManager::LoadEngineList() {
  if (mEngineListLoaded) return;
  mEngineListLoaded = true;
  LoadScript("audiolist", "audiolist.audio");
  ApplyVolumes();
}

void SoundManager::ApplyVolumes() {
  for (auto& [name, sound] : mSounds)
    if (sound->GetType() == Sound::kTypeStatic) sound->SetVolume(mSoundVolume);
  SetStreamedVolume(mMusicVolume);
}

std::size_t SoundManager::GetPcmBytes() const {
  std::vector<const Platform::AudioBuffer*> counted;
  std::size_t bytes = 0;
  for (const auto& [name, sound] : mSounds) {
    for (int slot = 0; slot < sound->GetSlotCount(); ++slot) {
      const Platform::AudioBuffer* buffer = sound->GetBuffer(slot);
      if (!buffer) continue;
      // Buffers are compared by block, so three slots sharing one block of 1000000 bytes add
      // 1000000, not 3000000.
      const bool seen = std::any_of(counted.begin(), counted.end(),
                                    [buffer](const Platform::AudioBuffer* other) { return buffer->SharesBlockWith(*other); });
      if (seen) continue;
      counted.push_back(buffer);
      bytes += buffer->GetSize();
    }
  }
  return bytes;
}

SoundManager::~SoundManager() {
  ReleaseAll();
  mDevice.reset();
}

void SoundManager::Add(const std::string& name, std::unique_ptr<Sound> sound) {
  if (!mDevice) return;
  if (!sound) {
    Verify(false, kModule, kSource, "sound==NULL (SoundManager::Add)", 267);
    return;
  }
  LogManager::LogAlways("Load Sound: %s", name.c_str());
  Sound* added = sound.get();
  // When the name is taken, try_emplace leaves its argument unmoved, so `sound` still owns the
  // newcomer and frees it on return.
  auto [it, inserted] = mSounds.try_emplace(name, std::move(sound));
  if (!inserted) {
    // The first keeps the name; the newcomer goes with `sound`.
    Verify(false, kModule, kSource, "File with the name " + name + " already exists. (SoundManager::Add)", 271);
    return;
  }
  if (added->IsStreamed()) {
    // The thread may already be walking the list, since scripts can be loaded after it starts.
    std::lock_guard lock(mStreamedMutex);
    mStreamed.push_back(added);
  }
}

Sound* SoundManager::GetSound(std::string_view name) {
  if (!mDevice) return nullptr;
  auto it = mSounds.find(name);
  if (it == mSounds.end()) {
    // A view need not end in a zero byte, so its length is passed along.
    LogManager::LogAlways("File not found: %.*s", static_cast<int>(name.size()), name.data());
    return nullptr;
  }
  return it->second.get();
}

void SoundManager::PlayOnce(std::string_view name) {
  SoundManager* sounds = Instance();
  if (!sounds) return;
  if (Sound* sound = sounds->GetSound(name)) sound->Play(false);
}

void SoundManager::SetStreamedVolume(float volume) {
  // The thread holds this lock for a whole refill pass, so a volume change may have to wait for
  // one to finish.
  std::lock_guard lock(mStreamedMutex);
  for (Sound* sound : mStreamed) sound->SetVolume(volume);
}

void SoundManager::SetVolume(float volume, int type) {
  // A negative saved volume means "none saved"; a stored one must never be.
  volume = Sound::FitVolume(volume, type == Sound::kTypeStreamed ? mMusicVolume : mSoundVolume);
  if (type == Sound::kTypeStreamed) {
    mMusicVolume = volume;
    SetStreamedVolume(volume);
    return;
  }
  mSoundVolume = volume;
  for (auto& [name, sound] : mSounds) {
    if (sound->GetType() == type) sound->SetVolume(volume);
  }
}

void SoundManager::StopMusic() {
  for (auto& [name, sound] : mSounds) {
    if (sound->GetType() == Sound::kTypeStreamed) sound->Stop();
  }
}

void SoundManager::MuteAll() {
  // A second deactivation must not save the silence over the real volumes.
  if (mSavedSoundVolume < 0.0f || mSavedMusicVolume < 0.0f) {
    mSavedSoundVolume = mSoundVolume;
    mSavedMusicVolume = mMusicVolume;
  }
  // SetVolume stores the 0 in mSoundVolume, while the call after it leaves mMusicVolume alone.
  // With effects at 0.8 and music at 0.5, that pair is saved, mSoundVolume becomes 0 and
  // mMusicVolume stays 0.5 although the streams are set to 0.
  SetVolume(0.0f, Sound::kTypeStatic);
  SetStreamedVolume(0.0f);
}

void SoundManager::RestoreVolumes() {
  if (mSavedSoundVolume < 0.0f || mSavedMusicVolume < 0.0f) return;
  SetVolume(mSavedSoundVolume, Sound::kTypeStatic);
  mMusicVolume = mSavedMusicVolume;
  SetStreamedVolume(mMusicVolume);
  // Back to the mark for "none saved", so that the next MuteAll saves afresh and a second restore
  // does nothing.
  mSavedSoundVolume = kNoSavedVolume;
  mSavedMusicVolume = kNoSavedVolume;
}

void SoundManager::ReleaseAll() {
  StopStreamThread();
  {
    std::lock_guard lock(mStreamedMutex);
    mStreamed.clear();
  }
  mDecoded.clear();
  mSounds.clear();
}

std::size_t SoundManager::GetStreamedCount() const {
  std::lock_guard lock(mStreamedMutex);
  return mStreamed.size();
}

void SoundManager::StartStreamThread() {
  // Written without the lock because no thread is running yet. Calling this while one is would end
  // the program, as assigning over a joinable std::thread terminates.
  mThreadStop = false;
  mThread = std::thread(&SoundManager::StreamThread, this);
}

void SoundManager::StopStreamThread() {
  if (!mThread.joinable()) return;
  {
    // Under the lock the flag cannot change between the thread's test of it and its going to
    // sleep; otherwise the notify could be missed and the join would sit out the rest of the
    // period.
    std::lock_guard lock(mThreadMutex);
    mThreadStop = true;
  }
  mThreadWake.notify_all();
  mThread.join();
}

void SoundManager::RaiseStreamThreadPriority() { Platform::ThreadPriority::SetTimeCritical(mThreadId.load()); }

void SoundManager::StreamThread() {
  mThreadId = Platform::ThreadPriority::CurrentThreadId();
  Platform::ThreadPriority::SetTimeCritical(mThreadId.load());
  // A fault while refilling is recorded like one on the main thread.
  Platform::CrashHandler::AddThreadStack();
  std::unique_lock wait(mThreadMutex);
  while (!mThreadStop) {
    // Released during the refill, so that StopStreamThread can set the flag at once; its join
    // still waits for the pass to end.
    wait.unlock();
    {
      std::lock_guard lock(mStreamedMutex);
      for (Sound* sound : mStreamed) sound->UpdateStream();
    }
    wait.lock();
    mThreadWake.wait_for(wait, kStreamPeriod, [this] { return mThreadStop; });
  }
}

void SoundManager::LoadScript(const std::string& tableName, const std::string& fileName) {
  if (!mDevice) return;
  LuaScript script;
  // A missing list is only logged: the game runs without those sounds.
  script.DoFile(fileName, false);
  LogManager::LogAlways("%s,%s", fileName.c_str(), tableName.c_str());
  LuaStackGuard guard(script);
  LuaObject table = script.GetGlobal(tableName);
  if (table.IsTable()) ReadScript(table);
}

void SoundManager::ReadScript(const LuaObject& table) {
  int entries = 0;
  table.ForEachTable([this, &entries](const LuaObject&, const LuaObject& entry) {
    // Refused entries count too. The return ends just this entry, so the walk goes on, and the
    // equality test keeps the log to one line.
    if (++entries > kMaxListEntries) {
      if (entries == kMaxListEntries + 1) LogManager::LogAlways("Sound list cut to %d entries", kMaxListEntries);
      return;
    }
    std::string name;
    entry.ReadString("Name", name);
    if (name.empty()) Verify(false, kModule, kSource, "Name='' (SoundManager::ReadScript)", 183);
    std::string file;
    entry.ReadString("File", file);
    if (file.empty()) Verify(false, kModule, kSource, "file='' (SoundManager::ReadScript)", 192);
    if (name.empty() || file.empty()) return;
    if (mSounds.count(name)) {
      // Refused before its file is decoded.
      Verify(false, kModule, kSource, "File with the name " + name + " already exists. (SoundManager::Add)", 271);
      return;
    }

    int cache = 1;
    if (entry.ReadInt("Cache", cache) && (cache < 1 || cache > kMaxCachedCopies)) {
      // Each copy is a buffer mixed on every pass: a count from the file is
      // kept to what a player could ever hear overlap.
      LogManager::LogAlways("Cache=%d of %s cut to %d", cache, name.c_str(),
                            std::clamp(cache, 1, kMaxCachedCopies));
      // A count of 40 becomes 16; 0 or -3 becomes 1.
      cache = std::clamp(cache, 1, kMaxCachedCopies);
    }
    bool streamed = false;
    entry.ReadFlag("Type", streamed, FlagRule::EqualsOne);
    std::unique_ptr<Sound> sound;
    // A streamed entry gets end() and so takes the branch that opens the file itself, since only
    // static sounds share decoded blocks.
    auto decoded = streamed ? mDecoded.end() : mDecoded.find(FileKey(file));
    if (decoded != mDecoded.end()) {
      sound = std::make_unique<Sound>(mDevice.get(), *decoded->second, file, cache);
    } else {
      sound = std::make_unique<Sound>(mDevice.get(), file, streamed ? Sound::kTypeStreamed : Sound::kTypeStatic,
                                      cache);
    }
    // A file that does not decode was logged by the sound; it is left out.
    if (sound->IsInert()) return;
    Sound* added = sound.get();

    float value = 0.0f;
    if (entry.ReadNumber("Volume", value)) {
      sound->SetBuffersVolume(value, 1.0f, 1.0f);
      sound->SetVolume(value);
    }
    if (entry.ReadNumber("Frequency", value)) sound->SetFrequency(value);
    if (entry.ReadNumber("Pan", value)) sound->SetPan(value);
    Add(name, std::move(sound));
    // Recorded only if this entry did the decoding and the map kept this very object, since
    // mDecoded points into it and a refused sound is already freed. With Boom.ogg and then
    // BOOM.OGG listed as static sounds under two names, the first decodes and is recorded, and the
    // second shares its block.
    if (!streamed && decoded == mDecoded.end() && GetSound(name) == added) {
      mDecoded.emplace(FileKey(file), added->GetBuffer(0));
    }
  });
}

}  // namespace Orvik

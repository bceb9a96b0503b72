/*
 * Plays one sound through a set of device buffers, so that it can overlap itself. A static sound
 * is decoded whole into the first buffer; a streamed one keeps its source and uses the first
 * buffer as a ring, which UpdateStream must keep refilling behind the play cursor. The other slots
 * are duplicates of the first. mMutex guards the playing state, and methods ending in Locked
 * expect the caller to hold it. A null mDevice marks a sound without a device or one that failed
 * to load, and Play then returns -1.
 */
#include "engine/sound/Sound.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/log/LogManager.h"
#include "engine/platform/AudioDevice.h"
#include "engine/sound/SoundOGG.h"

namespace Orvik {

namespace {
// std::clamp hands a NaN back unchanged, so NaN is turned into silence first.
float Clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Decoded in pieces of this size, so that the block grows with the real
// data rather than with what the file's header claims.
constexpr std::size_t kDecodeStep = 64 * 1024;
}  // namespace

// Unlike Clamp01, a NaN yields the fallback; SetVolume passes the current volume, so a NaN changes
// nothing.
float Sound::FitVolume(float volume, float fallback) {
  if (std::isnan(volume)) return fallback;
  return std::clamp(volume, 0.0f, 1.0f);
}

// A cache of 0 or less still makes one slot, because the code uses mSlots[0] without checking the
// size.
Sound::Sound(Platform::AudioDevice* device, const std::string& fileName, int type, int cache)
    : mSlots(static_cast<std::size_t>(std::max(cache, 1))), mDevice(device), mFileName(fileName), mType(type) {
  if (mDevice) Open();
}

Sound::Sound(Platform::AudioDevice* device, std::unique_ptr<SoundFile> source, const std::string& fileName,
             int type, int cache)
    : mSlots(static_cast<std::size_t>(std::max(cache, 1))), mDevice(device), mFileName(fileName), mType(type) {
  if (mDevice && !Setup(std::move(source))) {
    LogManager::LogAlways("sound file is bad: %s", mFileName.c_str());
    mDevice = nullptr;
  }
}

Sound::Sound(Platform::AudioDevice* device, Platform::AudioBuffer& decoded, const std::string& fileName, int cache)
    : mSlots(static_cast<std::size_t>(std::max(cache, 1))), mDevice(device), mFileName(fileName), mType(kTypeStatic) {
  if (!mDevice) return;
  mSlots[0].mBuffer = decoded.Duplicate();
  // The other sound's settings stay its own.
  mSlots[0].mBuffer->SetVolume(Platform::AudioBuffer::kVolumeFull);
  mSlots[0].mBuffer->SetPan(0);
  mSlots[0].mBuffer->SetFrequency(Platform::AudioBuffer::kFrequencyOriginal);
  mWritten = decoded.GetSize();
  MakeCopies();
}

// Takes no lock, so no other thread may still be using the object, a caller of UpdateStream
// included.
Sound::~Sound() {
  mSlots.clear();
  mSource.reset();
}

bool Sound::Open() {
  std::unique_ptr<SoundFile> source = CreateSoundOGG();
  bool opened = source->Open(mFileName);
  if (!opened || !Setup(std::move(source))) {
    LogManager::LogAlways("sound file is bad: %s", mFileName.c_str());
    mDevice = nullptr;
    return false;
  }
  return true;
}

bool Sound::Setup(std::unique_ptr<SoundFile> source) {
  if (!source || source->mDecodedSize <= 0) return false;
  // A static sound needs its source just for this call: mSource is not set, and the source is
  // freed when Setup returns.
  if (mType != kTypeStreamed) return SetupStatic(*source);
  const SoundFile::WaveFormat& format = source->mFormat;
  std::unique_ptr<Platform::AudioBuffer> first =
      mDevice->CreateBuffer(format.mChannels, static_cast<int>(format.mSamplesPerSec), kStreamBytes);
  if (!first) return false;
  mSource = std::move(source);
  // FillBuffer cuts each request to the size of mScratch, so this resize has to come before the
  // first fill.
  mScratch.resize(kStreamBytes);
  mSlots[0].mBuffer = std::move(first);
  mStreamed = true;
  mWritten = 0;
  FillBuffer(0, kStreamBytes, *mSlots[0].mBuffer);
  MakeCopies();
  return true;
}

bool Sound::SetupStatic(SoundFile& source) {
  std::vector<char> pcm;
  const std::size_t limit =
      std::min<std::size_t>(kMaxStaticBytes, static_cast<std::size_t>(source.mDecodedSize));
  try {
    while (pcm.size() < limit) {
      const std::size_t done = pcm.size();
      const std::size_t step = std::min(kDecodeStep, limit - done);
      pcm.resize(done + step);
      const int read = source.Read(pcm.data() + done, static_cast<int>(step), false);
      // Trims the block to what was really decoded, a negative result counting as 0. With a limit
      // of 200000 and 100000 real bytes, the second step gets 34464 of 65536, and the short read
      // ends the loop at 100000.
      pcm.resize(done + static_cast<std::size_t>(std::max(read, 0)));
      if (read < static_cast<int>(step)) break;
    }
  } catch (const std::bad_alloc&) {
    LogManager::LogAlways("sound %s: out of memory after %zu bytes", mFileName.c_str(), pcm.size());
    return false;
  }
  if (pcm.size() == kMaxStaticBytes && source.mDecodedSize > static_cast<std::int32_t>(kMaxStaticBytes)) {
    LogManager::LogAlways("sound %s cut to its first %zu bytes", mFileName.c_str(), kMaxStaticBytes);
  }
  if (pcm.empty()) return false;
  const SoundFile::WaveFormat& format = source.mFormat;
  std::unique_ptr<Platform::AudioBuffer> first = mDevice->CreateBuffer(
      format.mChannels, static_cast<int>(format.mSamplesPerSec), static_cast<std::uint32_t>(pcm.size()));
  if (!first) return false;
  first->Write(0, pcm.data(), static_cast<std::uint32_t>(pcm.size()));
  mWritten = static_cast<std::int64_t>(pcm.size());
  mSlots[0].mBuffer = std::move(first);
  MakeCopies();
  return true;
}

// Needs the buffer in slot 0 to be set up already. A slot left without a buffer is passed over by
// FindFreeBufferLocked.
void Sound::MakeCopies() {
  for (std::size_t i = 1; i < mSlots.size(); ++i) mSlots[i].mBuffer = mSlots[0].mBuffer->Duplicate();
}

void Sound::FillBuffer(std::uint32_t offset, std::uint32_t bytes, Platform::AudioBuffer& buffer) {
  bytes = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(mScratch.size()));
  mSource->Read(mScratch.data(), static_cast<int>(bytes), mLoop);
  buffer.Write(offset, mScratch.data(), bytes);
  // Grows by the bytes requested, not by what Read returned, so the count runs on past the end of
  // the source; UpdateStream relies on that to notice that a plain stream has been played out.
  mWritten += bytes;
  mRefilled.notify_all();
}

int Sound::FindFreeBufferLocked() {
  if (!mDevice) return -1;
  for (std::size_t i = 0; i < mSlots.size(); ++i) {
    if (mSlots[i].mBuffer && !mSlots[i].mBuffer->IsPlaying()) return static_cast<int>(i);
  }
  // With every buffer busy Play starts nothing; a copy already running is not cut off to make
  // room.
  return -1;
}

int Sound::FindFreeBuffer() {
  std::lock_guard lock(mMutex);
  return FindFreeBufferLocked();
}

int Sound::Play(bool loop) {
  std::lock_guard lock(mMutex);
  int slot = FindFreeBufferLocked();
  if (slot < 0) return -1;
  // A stream that is already active is not refilled, since that would overwrite what is being
  // heard; it just takes the new loop flag.
  if (mStreamed && !mStreamActive && loop != mLoop) {
    // The ring was filled from the start for the other kind of play: a short
    // track would loop with a gap of silence, or a plain one repeat its start.
    mLoop = loop;
    RefillFromStartLocked();
  }
  mLoop = loop;
  ApplyVolumeLocked(mSlots[slot]);
  // The ring always loops; the thread decides when a plain stream ends.
  mSlots[slot].mBuffer->Play(loop || mStreamed);
  mPlaying = true;
  if (mStreamed) mStreamActive = true;
  return slot;
}

void Sound::StopLocked() {
  for (Slot& slot : mSlots) {
    mPlaying = false;
    mStreamActive = false;
    if (!slot.mBuffer) continue;
    slot.mBuffer->Stop();
    slot.mBuffer->SetCurrentPosition(0);
  }
  // Leaves a stream ready for the next Play: the cursor is at 0 and mWritten is back at
  // kStreamBytes, so UpdateStream finds nothing free until the cursor moves. A static sound keeps
  // its samples and needs no refill.
  RefillFromStartLocked();
}

void Sound::RefillFromStartLocked() {
  if (!mStreamed || !mSource || !mSlots[0].mBuffer) return;
  mWritten = 0;
  mSource->Rewind();
  FillBuffer(0, kStreamBytes, *mSlots[0].mBuffer);
}

void Sound::Stop() {
  std::lock_guard lock(mMutex);
  StopLocked();
}

void Sound::ApplyVolumeLocked(Slot& slot) {
  if (slot.mBuffer) slot.mBuffer->SetVolume(VolumeToDecibels(Clamp01(slot.mVolume) * Clamp01(mVolume)));
}

bool Sound::SetBufferVolume(int slot, float ownVolume, float soundVolume) {
  std::lock_guard lock(mMutex);
  if (!mDevice || slot < 0 || slot >= static_cast<int>(mSlots.size()) || !mSlots[slot].mBuffer) return false;
  mSlots[slot].mVolume = Clamp01(ownVolume);
  // soundVolume serves this call and is not stored: the next SetVolume, or a Play that picks this
  // slot, computes the level from mVolume again.
  mSlots[slot].mBuffer->SetVolume(VolumeToDecibels(mSlots[slot].mVolume * Clamp01(soundVolume)));
  return true;
}

void Sound::SetBuffersVolume(float ownVolume, float a, float b) {
  std::lock_guard lock(mMutex);
  if (!mDevice) return;
  for (Slot& slot : mSlots) {
    if (!slot.mBuffer) break;
    slot.mVolume = Clamp01(ownVolume);
    slot.mBuffer->SetVolume(VolumeToDecibels(slot.mVolume * Clamp01(a) * Clamp01(b)));
  }
}

float Sound::GetBufferVolume(int slot) const {
  std::lock_guard lock(mMutex);
  if (!mDevice || slot < 0 || slot >= static_cast<int>(mSlots.size())) return -1.0f;
  return mSlots[slot].mVolume;
}

void Sound::SetVolume(float volume) {
  std::lock_guard lock(mMutex);
  mVolume = FitVolume(volume, mVolume);
  if (!mDevice) return;
  for (Slot& slot : mSlots) ApplyVolumeLocked(slot);
}

float Sound::GetVolume() const {
  std::lock_guard lock(mMutex);
  return mVolume;
}

void Sound::SetFrequency(float factor) {
  std::lock_guard lock(mMutex);
  if (!mDevice) return;
  std::uint32_t hertz = FactorToFrequency(factor);
  for (Slot& slot : mSlots) {
    if (slot.mBuffer) slot.mBuffer->SetFrequency(hertz);
  }
}

void Sound::SetPan(float pan) {
  std::lock_guard lock(mMutex);
  if (!mDevice) return;
  int value = PanToDirectSound(pan);
  for (Slot& slot : mSlots) {
    if (slot.mBuffer) slot.mBuffer->SetPan(value);
  }
}

void Sound::UpdateStream() {
  std::lock_guard lock(mMutex);
  // A muted stream is refilled too, so that its ring never holds stale
  // audio for the moment the volume comes back.
  if (!mDevice || !mStreamed || !mStreamActive || !mPlaying || !mSlots[0].mBuffer) return;
  Platform::AudioBuffer& ring = *mSlots[0].mBuffer;
  const std::int64_t cursor = ring.GetCurrentPosition();
  // mWritten counts bytes since the start of the track, so its remainder is where the next write
  // goes; the bytes from there up to the cursor have been heard.
  const std::int64_t fill = mWritten % kStreamBytes;
  std::int64_t free = cursor - fill;
  // The cursor has wrapped round behind the write position: in a ring of 8000 bytes, cursor 1000
  // and fill 6000 give -5000, hence 3000 free bytes.
  if (free < 0) free += kStreamBytes;
  // A cursor exactly at the write position counts as nothing free, which is also the state right
  // after a full fill.
  if (free < 1) return;
  FillBuffer(static_cast<std::uint32_t>(fill), static_cast<std::uint32_t>(free), ring);
  if (mLoop) return;
  // After the refill the ring holds one full turn not yet heard; what is
  // older than that has been played.
  const std::int64_t played = mWritten - kStreamBytes;
  // With a ring of 8000 bytes, a source of 10000 stops once mWritten reaches 18000. Stop would
  // lock the mutex held here a second time, hence StopLocked.
  if (played >= mSource->mDecodedSize) StopLocked();
}

bool Sound::IsPlaying() const {
  std::lock_guard lock(mMutex);
  return mPlaying;
}

bool Sound::IsStreamActive() const {
  std::lock_guard lock(mMutex);
  return mStreamActive;
}

Platform::AudioBuffer* Sound::GetBuffer(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(mSlots.size())) return nullptr;
  return mSlots[slot].mBuffer.get();
}

std::int64_t Sound::GetWritten() const {
  std::lock_guard lock(mMutex);
  return mWritten;
}

void Sound::WaitUntilWritten(std::int64_t bytes) const {
  std::unique_lock lock(mMutex);
  // Exactly the given count is not enough: mWritten must exceed it. Each FillBuffer wakes the
  // waiter to check again, and a refill from the start sets the count back first.
  mRefilled.wait(lock, [&] { return mWritten > bytes; });
}

int Sound::VolumeToDecibels(float volume) {
  double n = std::lround(Clamp01(volume) * 255.0);
  // Runs from -10000 at silence to 0 at full volume: n = 255 gives log2(256) = 8, then 1 + 9 = 10,
  // whose log10 is 1; n = 0 gives log10(1) = 0.
  return static_cast<int>(std::lround(10000.0 * std::log10(1.0 + (9.0 / 8.0) * std::log2(1.0 + n)))) - 10000;
}

int Sound::PanToDirectSound(float pan) {
  if (pan == 0.0f) return 0;
  int side = pan > 0.0f ? 1 : -1;
  // The sign tells the side and the size grows with the distance from the centre: pan 1 leaves
  // volume 0, which is -10000 and is flipped to 10000, while pan -1 gives -10000.
  return -side * VolumeToDecibels(1.0f - std::fabs(pan));
}

std::uint32_t Sound::FactorToFrequency(float factor) {
  double hertz = std::round(static_cast<double>(factor) * kPrimaryRate);
  // The negated comparison also catches NaN, which would otherwise go on to the integer cast.
  if (!(hertz >= Platform::AudioBuffer::kFrequencyMin)) return Platform::AudioBuffer::kFrequencyMin;
  return static_cast<std::uint32_t>(std::min(hertz, double{Platform::AudioBuffer::kFrequencyMax}));
}

}  // namespace Orvik

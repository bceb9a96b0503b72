/*
 * Decodes Ogg Vorbis through vorbisfile, which reads the file's bytes from memory by way of the
 * callbacks below. Open and OpenMemory both lead to OpenData, which points mSource into mFile and
 * fills in the format and size; Read then decodes from mPosition towards mDecodedSize. The bytes
 * in mFile must stay in place while mOpen is true, since the decoder reads them through the
 * address of mSource.
 */
#include "engine/sound/SoundOGG.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"

namespace Orvik {

namespace {
constexpr int kLittleEndian = 0;
constexpr int kWordBytes = 2;
constexpr int kSigned = 1;
// Holes one after another with no sound between them end the sound.
constexpr int kMaxHolesInARow = 64;

std::size_t ReadCallback(void* destination, std::size_t size, std::size_t count, void* source) {
  return SoundOGG::MemoryRead(destination, size, count, source);
}
int SeekCallback(void* source, ogg_int64_t offset, int origin) {
  return SoundOGG::MemorySeek(source, offset, origin);
}
int CloseCallback(void* source) { return SoundOGG::MemoryClose(source); }
long TellCallback(void* source) { return SoundOGG::MemoryTell(source); }

}  // namespace

// OggVorbis_File is only declared in the header, so the constructor and destructor must be here,
// where unique_ptr sees the full type.
SoundOGG::SoundOGG() : mDecoder(std::make_unique<OggVorbis_File>()) {}

SoundOGG::~SoundOGG() { Close(); }

bool SoundOGG::Open(const std::string& fileName) {
  Close();
  FileData file;
  FileSysManager* files = _GetFileSysManager();
  if (!files || !files->FindFileData(fileName, file, "rb")) {
    LogManager::LogAlways("File not load: %s", fileName.c_str());
    return false;
  }
  return OpenData(std::move(file));
}

bool SoundOGG::OpenMemory(const std::vector<char>& file) {
  FileData data;
  if (file.empty() || file.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
      !data.Allocate(static_cast<std::int32_t>(file.size()))) {
    Close();
    return false;
  }
  std::memcpy(data.Data(), file.data(), file.size());
  return OpenData(std::move(data));
}

bool SoundOGG::OpenData(FileData file) {
  // An open decoder still reads from the bytes that the next line replaces.
  Close();
  mFile = std::move(file);
  mSource.mData = mFile.Bytes();
  mSource.mSize = mFile.IsLoaded() ? mFile.Size() : 0;
  mSource.mPosition = 0;

  ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
  // On failure vorbisfile clears the decoder itself.
  if (ov_open_callbacks(&mSource, mDecoder.get(), nullptr, 0, callbacks) != 0) return false;
  mOpen = true;

  const vorbis_info* info = ov_info(mDecoder.get(), -1);
  ogg_int64_t samples = ov_pcm_total(mDecoder.get(), -1);
  if (!info || info->channels < 1 || info->channels > 255 || info->rate < 1 || samples < 0) {
    Close();
    return false;
  }
  auto blockAlign = static_cast<std::uint16_t>(2 * info->channels);
  // Dividing first avoids an overflow. Stereo has 4 bytes a frame, so up to 536870911 frames pass,
  // about 3.4 hours at 44.1 kHz.
  if (samples > std::numeric_limits<std::int32_t>::max() / blockAlign) {
    Close();
    return false;
  }
  mFormat = WaveFormat{};
  mFormat.mChannels = static_cast<std::uint16_t>(info->channels);
  mFormat.mSamplesPerSec = static_cast<std::uint32_t>(info->rate);
  mFormat.mBlockAlign = blockAlign;
  mFormat.mAvgBytesPerSec = blockAlign * mFormat.mSamplesPerSec;
  mDecodedSize = static_cast<std::int32_t>(samples * blockAlign);
  mPosition = 0;
  return true;
}

void SoundOGG::Rewind() {
  mPosition = 0;
  if (mOpen) ov_pcm_seek(mDecoder.get(), 0);
}

int SoundOGG::Read(void* buffer, int bytes, bool loop) {
  if (!buffer || bytes <= 0) return 0;
  char* out = static_cast<char*>(buffer);
  int sum = 0;
  bool rewound = false;
  // Each turn decodes up to the end of the sound. For a sound of 1000 bytes read from its start, a
  // looping request for 2500 takes 1000, 1000 and 500 and leaves mPosition at 500; a plain one
  // returns 1000 and zeroes the other 1500.
  while (true) {
    int got = 0;
    int holes = 0;
    while (mOpen && sum < bytes && mPosition < mDecodedSize) {
      int section = 0;
      // One call may return fewer bytes than asked for, hence the loop around it.
      long n = ov_read(mDecoder.get(), out + sum, bytes - sum, kLittleEndian, kWordBytes, kSigned, &section);
      // A hole is a gap in the data; the next read goes on after it.
      if (n == OV_HOLE && ++holes <= kMaxHolesInARow) continue;
      if (n < 0) {
        // Any other failure leaves the decoder half built (a further read
        // divides by zero inside libvorbis): the sound ends here for good.
        LogManager::LogAlways("Ogg decode failed (%ld) after %d bytes: the sound ends there", n,
                              static_cast<int>(mPosition));
        Close();
        // With the end moved here and mOpen false, later reads give silence, even looping ones.
        mDecodedSize = mPosition;
        break;
      }
      if (n == 0) {
        // The real end: a header may promise more than the data holds.
        mDecodedSize = mPosition;
        break;
      }
      holes = 0;
      mPosition += static_cast<std::int32_t>(n);
      sum += static_cast<int>(n);
      got += static_cast<int>(n);
    }
    if (sum >= bytes) return sum;
    // A stream that gives nothing even from its start fills silence rather
    // than rewinding for ever.
    if (!loop || !mOpen || (rewound && got == 0)) break;
    Rewind();
    // The first turn may rightly give nothing, when the last read stopped exactly at the end, so
    // an empty turn ends the loop only after a rewind.
    rewound = true;
  }
  std::memset(out + sum, 0, static_cast<std::size_t>(bytes - sum));
  return sum;
}

void SoundOGG::Close() {
  if (mOpen) ov_clear(mDecoder.get());
  mOpen = false;
}

std::size_t SoundOGG::MemoryRead(void* destination, std::size_t size, std::size_t count, void* source) {
  auto* memory = static_cast<MemorySource*>(source);
  if (!destination || !memory || !memory->mData || size == 0 || count == 0) return 0;
  if (memory->mPosition < 0 || memory->mPosition >= memory->mSize) return 0;
  // Whole items only, never past the end of the data.
  std::size_t left = static_cast<std::size_t>(memory->mSize - memory->mPosition);
  // Dividing keeps size * count from overflowing. With 22 bytes left, a request for 10 items of 4
  // becomes 5 items, and the position moves on by 20.
  if (count > left / size) count = left / size;
  std::memcpy(destination, memory->mData + memory->mPosition, size * count);
  memory->mPosition += static_cast<std::int32_t>(size * count);
  return count;
}

int SoundOGG::MemorySeek(void* source, std::int64_t offset, int origin) {
  auto* memory = static_cast<MemorySource*>(source);
  if (!memory) return -1;
  std::int64_t base = 0;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = memory->mPosition; break;
    case SEEK_END: base = memory->mSize; break;
    default: return -1;
  }
  // Bounding the offset first keeps the sum below from overflowing. In 100 bytes, -10 from
  // SEEK_END gives 90; a refused seek leaves the position alone.
  if (offset > memory->mSize || offset < -static_cast<std::int64_t>(memory->mSize)) return -1;
  std::int64_t target = base + offset;
  if (target < 0 || target > memory->mSize) return -1;
  memory->mPosition = static_cast<std::int32_t>(target);
  return 0;
}

// Nothing is freed here, because mFile owns the bytes.
int SoundOGG::MemoryClose(void* source) { return source ? 0 : -1; }

// vorbisfile learns the length of the data by seeking to its end and asking for the position.
long SoundOGG::MemoryTell(void* source) {
  auto* memory = static_cast<MemorySource*>(source);
  return memory ? memory->mPosition : -1;
}

std::unique_ptr<SoundFile> CreateSoundOGG() { return std::make_unique<SoundOGG>(); }

}  // namespace Orvik

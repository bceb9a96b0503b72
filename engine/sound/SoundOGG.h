#pragma once
// Ogg Vorbis sounds decoded from a copy of the whole file held in memory.
// A looping read runs on from the end of the data into its start without a
// gap; a plain read pads with silence past the end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/FileData.h"
#include "engine/sound/SoundFile.h"

struct OggVorbis_File;

namespace Orvik {

class SoundOGG : public SoundFile {
 public:
  // What vorbisfile reads from through the memory callbacks below.
  struct MemorySource {
    const unsigned char* mData = nullptr;
    std::int32_t mSize = 0;
    std::int32_t mPosition = 0;
  };

  SoundOGG();
  ~SoundOGG() override;

  // Reads the file through the file system, then as OpenMemory.
  bool Open(const std::string& fileName) override;
  // Decodes from the file in memory, which the source keeps for its life.
  bool OpenData(FileData file);
  // The same from a copy of the bytes.
  bool OpenMemory(const std::vector<char>& file);
  void Rewind() override;
  int Read(void* buffer, int bytes, bool loop) override;
  void Close() override;

  bool IsOpen() const { return mOpen; }

  // The vorbisfile callback set over a MemorySource, stdio rules.
  static std::size_t MemoryRead(void* destination, std::size_t size, std::size_t count, void* source);
  static int MemorySeek(void* source, std::int64_t offset, int origin);
  static int MemoryClose(void* source);
  static long MemoryTell(void* source);

 private:
  std::unique_ptr<OggVorbis_File> mDecoder;
  bool mOpen = false;
  MemorySource mSource;
  FileData mFile;
};

// A new Ogg source, closed, with no file.
std::unique_ptr<SoundFile> CreateSoundOGG();

}  // namespace Orvik

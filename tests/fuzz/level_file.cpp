// Any bytes as a level file: the read refuses what it cannot hold, the
// rules judge whatever was read, and a level that reads writes back into
// bytes that read to the same level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/game/LevelFile.h"
#include "game/game/LevelValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Orvik::BinaryReader reader(data, size);
  LevelFile level;
  const bool read = level.Read(reader);
  LevelValidator::All(level);
  if (!read) return 0;

  Orvik::BinaryWriter writer;
  level.Write(writer);
  if (!writer.Ok()) std::abort();
  Orvik::BinaryReader again(writer.Bytes().data(), writer.Size());
  LevelFile back;
  if (!back.Read(again) || !again.AtEnd()) std::abort();
  // Compared as bytes: a NaN coordinate is never equal to itself.
  Orvik::BinaryWriter rewritten;
  back.Write(rewritten);
  if (rewritten.Bytes() != writer.Bytes()) std::abort();
  return 0;
}

/*
 * Neutral defaults: Open reports success, and Read leaves the buffer untouched and returns 0.
 */
#include "engine/sound/SoundFile.h"

namespace Orvik {

bool SoundFile::Open(const std::string&) { return true; }

void SoundFile::Rewind() {}

int SoundFile::Read(void*, int, bool) { return 0; }

void SoundFile::Close() {}

}  // namespace Orvik

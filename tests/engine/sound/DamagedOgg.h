#pragma once
// Ogg files damaged on purpose, their page checksums made right again so
// that only the damage meant is there.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace SoundTest {

// The file with the last page's granule position (its claim of the sound's
// length in frames) set to `frames`.
std::vector<char> WithLastGranule(std::vector<char> ogg, std::int64_t frames);

// The file with one byte of its second page (comment and setup headers)
// inverted, `offset` bytes into the page's body.
std::vector<char> WithSetupByteInverted(std::vector<char> ogg, std::size_t offset);

// vorbisfile's own verdict on a file: it opens, and its first read fails
// with an error other than a hole.
bool OpensButFailsToRead(const std::vector<char>& ogg);

}  // namespace SoundTest

#pragma once
// Ogg Vorbis encoding of interleaved float PCM (-1..1) with a fixed stream
// serial, so the same input always gives the same bytes. Shared by the demo
// sound generator and the tests that need Ogg files of their own.
#include <cstddef>
#include <string>

namespace OggEncoder {

// The encoded file, or an empty string when the encoder refuses the format.
std::string Encode(const float* interleaved, std::size_t frames, int channels, int rate, float quality,
                   int serial);

}  // namespace OggEncoder

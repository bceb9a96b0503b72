#pragma once
// Ogg Vorbis bytes made on the spot, and vorbisfile's own decode of them, so
// that the tests compare our decoder and mixer against the library itself.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace SoundTest {

// Interleaved 16-bit frames: a sine per channel (the right one a fifth up).
std::vector<std::int16_t> Tone(int frames, int channels, int rate, double hertz, double amplitude);

// Encodes the PCM with a fixed stream serial: the same input gives the same bytes.
std::vector<char> EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate);

// The whole PCM as vorbisfile decodes the file on disk (not through our callbacks).
std::vector<char> DecodeWithVorbisfile(const std::filesystem::path& file);

std::filesystem::path WriteFile(const std::filesystem::path& folder, const char* name,
                                const std::vector<char>& bytes);

}  // namespace SoundTest

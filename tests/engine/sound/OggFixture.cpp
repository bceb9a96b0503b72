/*
 * Makes the sound data the tests work on: sines are computed as 16-bit PCM, encoded to Ogg Vorbis,
 * written to disk and decoded again by vorbisfile as a reference. A failed encode or open throws,
 * so a test cannot go on with empty data.
 */
#include "tests/engine/sound/OggFixture.h"

#include "tools/sounds/OggEncoder.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace SoundTest {

std::vector<std::int16_t> Tone(int frames, int channels, int rate, double hertz, double amplitude) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      double f = hertz * (c == 0 ? 1.0 : 1.5);
      // The amplitude is a share of full scale and must not exceed 1, or the peaks leave the
      // 16-bit range.
      pcm[static_cast<std::size_t>(i) * channels + c] =
          static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * f * i / rate)));
    }
  }
  return pcm;
}

std::vector<char> EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate) {
  std::vector<float> samples(pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) samples[i] = pcm[i] / 32768.0f;
  const std::string bytes =
      OggEncoder::Encode(samples.data(), samples.size() / channels, channels, rate, 0.4f, 0x5eed);
  if (bytes.empty()) throw std::runtime_error("vorbis_encode_init_vbr");
  return std::vector<char>(bytes.begin(), bytes.end());
}

std::vector<char> DecodeWithVorbisfile(const std::filesystem::path& file) {
  OggVorbis_File decoder;
  if (ov_fopen(file.c_str(), &decoder) != 0) throw std::runtime_error("ov_fopen");
  std::vector<char> pcm;
  char chunk[4096];
  int section = 0;
  // ov_read gives 0 at the end and a negative number on an error; both end the loop.
  long n;
  while ((n = ov_read(&decoder, chunk, sizeof chunk, 0, 2, 1, &section)) > 0) pcm.insert(pcm.end(), chunk, chunk + n);
  ov_clear(&decoder);
  return pcm;
}

std::filesystem::path WriteFile(const std::filesystem::path& folder, const char* name, const std::vector<char>& bytes) {
  std::filesystem::path path = folder / name;
  // The temporary stream closes at the end of this statement, so the file can be read at once.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace SoundTest

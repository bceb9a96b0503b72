// Mixes 32 voices (4 streamed through 128 KB rings, 28 static at mixed
// rates, pans and pitches) for 60 seconds of 44100 Hz stereo as fast as it
// can, and prints the CPU time per second of audio next to SDL2's own
// SDL_MixAudioFormat summing the same PCM. SDL's mixer has no pan and no
// resampling, so it gets each voice already at the output rate and panned;
// it only applies the volume and clips.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/platform/AudioBuffer.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/AudioMixer.h"

namespace {

using Orvik::Platform::AudioBuffer;
using Orvik::Platform::AudioDevice;
using Orvik::Platform::AudioMixer;

constexpr int kRate = AudioDevice::kOutputRate;
constexpr int kSeconds = 60;
constexpr int kChunkFrames = 1024;
constexpr int kStreamed = 4;
constexpr int kStatic = 28;
constexpr std::uint32_t kRingBytes = 0x20000;
constexpr double kPi = 3.14159265358979323846;

struct VoiceSetup {
  int channels;
  int rate;
  double seconds;
  std::uint32_t frequency;  // 0 = the source's own rate
  int pan;
  int volume;
};

std::vector<std::int16_t> Synth(int channels, int rate, double seconds, double hertz) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate) * channels);
  for (std::size_t i = 0; i < pcm.size() / channels; ++i) {
    for (int c = 0; c < channels; ++c) {
      double t = static_cast<double>(i) / rate;
      pcm[i * channels + c] = static_cast<std::int16_t>(
          9000.0 * std::sin(2 * kPi * hertz * (c ? 1.5 : 1.0) * t) * (0.6 + 0.4 * std::sin(2 * kPi * 0.5 * t)));
    }
  }
  return pcm;
}

// What one voice contributes at the output rate, panned, at full volume:
// one turn of its loop, made by our mixer outside the timed part.
std::vector<std::int16_t> Prerender(const std::vector<std::int16_t>& pcm, const VoiceSetup& setup) {
  AudioDevice device;
  auto buffer = device.CreateBuffer(setup.channels, setup.rate, static_cast<std::uint32_t>(pcm.size() * 2));
  buffer->Write(0, pcm.data(), static_cast<std::uint32_t>(pcm.size() * 2));
  buffer->SetFrequency(setup.frequency);
  buffer->SetPan(setup.pan);
  buffer->Play(false);
  double hertz = setup.frequency ? setup.frequency : setup.rate;
  int frames = static_cast<int>(std::floor(static_cast<double>(pcm.size() / setup.channels) * kRate / hertz));
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  device.Mix(out.data(), frames);
  return out;
}

int SdlVolume(int hundredths) { return static_cast<int>(std::lround(128.0 * std::pow(10.0, hundredths / 2000.0))); }

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main() {
  std::vector<VoiceSetup> setups;
  for (int i = 0; i < kStreamed; ++i) setups.push_back({2, 44100, 5.0 + i, 0, -6000 + 4000 * i, -300 * i});
  const int rates[] = {22050, 32000, 44100, 48000};
  const std::uint32_t pitches[] = {0, 33075, 55125, 0, 44100, 0, 27000};
  for (int i = 0; i < kStatic; ++i) {
    int rate = rates[i % 4];
    setups.push_back({rate < 44100 ? 1 : 2, rate, 0.3 + 0.1 * (i % 9), pitches[i % 7], -9000 + 650 * i, -200 - 50 * i});
  }

  std::vector<std::vector<std::int16_t>> sources;
  for (std::size_t v = 0; v < setups.size(); ++v) {
    sources.push_back(Synth(setups[v].channels, setups[v].rate, setups[v].seconds, 180.0 + 37.0 * v));
  }

  // Ours: streamed voices on rings refilled up to the play cursor after each
  // callback's worth, static voices holding their whole sound.
  AudioDevice device;
  std::vector<std::unique_ptr<AudioBuffer>> buffers;
  std::vector<std::size_t> streamRead(kStreamed, 0);
  std::vector<std::uint32_t> streamFill(kStreamed, 0);
  for (std::size_t v = 0; v < setups.size(); ++v) {
    const auto& pcm = sources[v];
    const bool streamed = v < kStreamed;
    std::uint32_t bytes = streamed ? kRingBytes : static_cast<std::uint32_t>(pcm.size() * 2);
    auto buffer = device.CreateBuffer(setups[v].channels, setups[v].rate, bytes);
    buffer->Write(0, pcm.data(), bytes);
    if (streamed) streamRead[v] = bytes;
    buffer->SetFrequency(setups[v].frequency);
    buffer->SetPan(setups[v].pan);
    buffer->SetVolume(setups[v].volume);
    buffer->Play(true);
    buffers.push_back(std::move(buffer));
  }

  const int totalFrames = kSeconds * kRate;
  std::vector<std::int16_t> out(kChunkFrames * 2);
  std::uint64_t checksum = 0;
  double start = CpuSeconds();
  for (int done = 0; done < totalFrames; done += kChunkFrames) {
    device.Mix(out.data(), kChunkFrames);
    checksum += static_cast<std::uint16_t>(out[done % (kChunkFrames * 2)]);
    for (int s = 0; s < kStreamed; ++s) {
      const auto& pcm = sources[s];
      const auto* bytes = reinterpret_cast<const char*>(pcm.data());
      const std::size_t size = pcm.size() * 2;
      std::uint32_t cursor = buffers[s]->GetCurrentPosition();
      std::uint32_t free = (cursor + kRingBytes - streamFill[s]) % kRingBytes;
      while (free > 0) {
        std::uint32_t piece = static_cast<std::uint32_t>(std::min<std::size_t>(free, size - streamRead[s]));
        buffers[s]->Write(streamFill[s], bytes + streamRead[s], piece);
        streamFill[s] = (streamFill[s] + piece) % kRingBytes;
        streamRead[s] = (streamRead[s] + piece) % size;
        free -= piece;
      }
    }
  }
  const double ours = CpuSeconds() - start;

  // SDL: the same voices at the output rate, summed with volume and clipping.
  std::vector<std::vector<std::int16_t>> rendered;
  std::vector<int> volumes;
  for (std::size_t v = 0; v < setups.size(); ++v) {
    rendered.push_back(Prerender(sources[v], setups[v]));
    volumes.push_back(SdlVolume(setups[v].volume));
  }
  std::vector<std::size_t> offsets(setups.size(), 0);
  start = CpuSeconds();
  for (int done = 0; done < totalFrames; done += kChunkFrames) {
    std::fill(out.begin(), out.end(), 0);
    for (std::size_t v = 0; v < setups.size(); ++v) {
      const auto& pcm = rendered[v];
      const std::size_t frames = pcm.size() / 2;
      int left = kChunkFrames;
      std::int16_t* target = out.data();
      while (left > 0) {
        int run = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(left), frames - offsets[v]));
        AudioMixer::MixWithSdl(target, pcm.data() + offsets[v] * 2, run, volumes[v]);
        offsets[v] = (offsets[v] + static_cast<std::size_t>(run)) % frames;
        target += run * 2;
        left -= run;
      }
    }
    checksum += static_cast<std::uint16_t>(out[done % (kChunkFrames * 2)]);
  }
  const double sdl = CpuSeconds() - start;

  std::printf("voices: %d (%d streamed, %d static), %d s of %d Hz stereo in %d-frame callbacks\n",
              kStreamed + kStatic, kStreamed, kStatic, kSeconds, kRate, kChunkFrames);
  std::printf("ours (volume, pan, resampling, clipping, ring refills): %.3f ms CPU per second of audio\n",
              1000.0 * ours / kSeconds);
  std::printf("SDL_MixAudioFormat (volume, clipping; PCM pre-resampled and pre-panned): %.3f ms CPU per second of audio\n",
              1000.0 * sdl / kSeconds);
  std::printf("ratio ours / SDL: %.2f\n", sdl > 0 ? ours / sdl : 0.0);
  std::printf("checksum %llu\n", static_cast<unsigned long long>(checksum));
  return 0;
}

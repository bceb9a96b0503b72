/*
 * Adds up all playing voices into 16-bit stereo. Mix works in chunks: it clears a 32-bit sum, lets
 * MixVoice add each voice and clamps the result into the output. MixVoice turns volume, pan and
 * frequency into two gains and a cursor step, then MixSpan cuts the chunk into runs that stay
 * inside the block and MixRun does the sampling. Cursors and steps are 32.32 fixed point and gains
 * 16.16. The voices are changed in place, so the caller must hold the device's lock.
 */
#include "engine/platform/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/AudioBuffer.h"
#include "engine/platform/AudioDevice.h"

namespace Orvik::Platform {

namespace {
constexpr int kChunkFrames = 512;
constexpr std::uint64_t kOneFrame = std::uint64_t{1} << 32;

// Amplitude falls tenfold every 20 dB, so -2000 gives 0.1 and 0 gives 1.
double DecibelGain(int hundredths) { return std::pow(10.0, hundredths / 2000.0); }

// One run of output frames that stays inside the block; returns the cursor
// after it. The frame after the last one is `wrap` (the first frame of a
// looping voice, else the last frame again).
template <int Channels, bool Resample>
std::uint64_t MixRun(std::int32_t* sum, int frames, const std::int16_t* samples, std::uint64_t pos,
                     std::uint64_t step, std::uint32_t last, std::uint32_t wrap, std::int32_t left,
                     std::int32_t right) {
  for (int i = 0; i < frames; ++i, pos += step) {
    std::uint32_t index = static_cast<std::uint32_t>(pos >> 32);
    std::int32_t l;
    std::int32_t r;
    if constexpr (Resample) {
      std::uint32_t next = index < last ? index + 1 : wrap;
      // A 15-bit fraction keeps (difference x fraction) inside 32 bits.
      std::int32_t fraction = static_cast<std::int32_t>((pos >> 17) & 0x7FFF);
      std::int32_t l0 = samples[Channels * index];
      // Linear interpolation: halfway between 1000 and 2000 the fraction is 16384, which adds 500
      // and gives 1500.
      l = l0 + (((samples[Channels * next] - l0) * fraction) >> 15);
      if constexpr (Channels == 2) {
        std::int32_t r0 = samples[2 * index + 1];
        r = r0 + (((samples[2 * next + 1] - r0) * fraction) >> 15);
      } else {
        r = l;
      }
    } else {
      l = samples[Channels * index];
      r = Channels == 2 ? samples[Channels * index + 1] : l;
    }
    // A gain of 65536 is full volume, so the shift by 16 brings the product back to sample scale:
    // 1000 at gain 32768 adds 500.
    sum[2 * i] += static_cast<std::int32_t>((static_cast<std::int64_t>(l) * left) >> 16);
    sum[2 * i + 1] += static_cast<std::int32_t>((static_cast<std::int64_t>(r) * right) >> 16);
  }
  return pos;
}

// Needs pos below total and a step above zero; each run then has at least one frame and the loop
// always moves on.
template <int Channels, bool Resample>
std::uint64_t MixSpan(std::int32_t* sum, int frames, const std::int16_t* samples, std::uint64_t pos,
                      std::uint64_t step, std::uint64_t total, bool loop, bool& playing,
                      std::int32_t left, std::int32_t right) {
  std::uint32_t last = static_cast<std::uint32_t>((total >> 32) - 1);
  std::uint32_t wrap = loop ? 0 : last;
  int done = 0;
  while (done < frames) {
    // Output frames left before the cursor passes the end of the block.
    std::uint64_t untilEnd = (total - pos + step - 1) / step;
    // The count above is rounded up: with 3 frames left and a step of 2 frames it is 2, reading
    // frames 0 and 2 of the remainder and leaving the cursor one frame past the end.
    int run = static_cast<int>(std::min<std::uint64_t>(untilEnd, static_cast<std::uint64_t>(frames - done)));
    pos = MixRun<Channels, Resample>(sum + 2 * done, run, samples, pos, step, last, wrap, left, right);
    done += run;
    if (pos >= total) {
      if (!loop) {
        playing = false;
        // The rest of the sum stays as the other voices left it, and the cursor returns to the
        // start for the next Play.
        return 0;
      }
      // The overshoot is kept so that the loop does not drift. A modulo is needed because a step
      // may be longer than a very short block.
      pos %= total;
    }
  }
  return pos;
}
}  // namespace

void AudioMixer::ChannelGains(int volume, int pan, std::int32_t& left, std::int32_t& right) {
  // Silence needs its own case: the formula gives 0.00001 at -10000, which rounds to a gain of 1
  // instead of 0 and would miss the silent path in MixVoice.
  if (volume <= AudioBuffer::kVolumeSilent) {
    left = right = 0;
    return;
  }
  double gain = DecibelGain(std::min(volume, 0));
  double l = gain;
  double r = gain;
  if (pan >= AudioBuffer::kPanRight) {
    l = 0;
  } else if (pan > 0) {
    // Pan only weakens the opposite side and never boosts: at pan 2000 the left gain drops to a
    // tenth while the right one stays.
    l *= DecibelGain(-pan);
  } else if (pan <= AudioBuffer::kPanLeft) {
    r = 0;
  } else if (pan < 0) {
    r *= DecibelGain(pan);
  }
  left = static_cast<std::int32_t>(std::lround(l * 65536.0));
  right = static_cast<std::int32_t>(std::lround(r * 65536.0));
}

void AudioMixer::MixVoice(std::int32_t* sum, int frames, AudioBuffer& voice) {
  if (!voice.mPlaying || voice.mFrames == 0) return;
  const std::uint64_t total = static_cast<std::uint64_t>(voice.mFrames) << 32;
  const std::uint32_t hertz =
      voice.mFrequency == AudioBuffer::kFrequencyOriginal ? static_cast<std::uint32_t>(voice.mRate) : voice.mFrequency;
  // Source frames per output frame: 22050 Hz gives half a frame, 88200 Hz gives two. Even 1 Hz
  // leaves a step above zero, which the division in MixSpan relies on.
  const std::uint64_t step = (static_cast<std::uint64_t>(hertz) << 32) / AudioDevice::kOutputRate;
  std::uint64_t pos = voice.mPosition % total;
  std::int32_t left;
  std::int32_t right;
  ChannelGains(voice.mVolume, voice.mPan, left, right);

  if (left == 0 && right == 0) {
    // Silent voices still move on: a muted stream keeps its place in time.
    pos += step * static_cast<std::uint64_t>(frames);
    // Ends or wraps just as MixSpan does, so muting a voice does not change when it finishes.
    if (pos >= total) {
      if (voice.mLooping) {
        pos %= total;
      } else {
        voice.mPlaying = false;
        pos = 0;
      }
    }
    voice.mPosition = pos;
    return;
  }

  const std::int16_t* samples = voice.mBlock->data();
  // At 44100 Hz the cursor moves by whole frames and interpolation is skipped. A fraction left by
  // an earlier frequency is then ignored for sampling but stays in the cursor.
  const bool resample = step != kOneFrame;
  bool playing = true;
  if (voice.mChannels == 2) {
    pos = resample ? MixSpan<2, true>(sum, frames, samples, pos, step, total, voice.mLooping, playing, left, right)
                   : MixSpan<2, false>(sum, frames, samples, pos, step, total, voice.mLooping, playing, left, right);
  } else {
    pos = resample ? MixSpan<1, true>(sum, frames, samples, pos, step, total, voice.mLooping, playing, left, right)
                   : MixSpan<1, false>(sum, frames, samples, pos, step, total, voice.mLooping, playing, left, right);
  }
  voice.mPlaying = playing;
  voice.mPosition = pos;
}

void AudioMixer::Mix(std::int16_t* out, int frames, AudioBuffer* const* voices, std::size_t count) {
  std::int32_t sum[2 * kChunkFrames];
  while (frames > 0) {
    int chunk = std::min(frames, kChunkFrames);
    // Voices add to the sum, so it must start from zero in each chunk.
    std::fill(sum, sum + 2 * chunk, 0);
    for (std::size_t v = 0; v < count; ++v) MixVoice(sum, chunk, *voices[v]);
    for (int i = 0; i < 2 * chunk; ++i) {
      // Clamping waits until all voices are in, so peaks may cancel: 30000 + 30000 - 30000 comes
      // out as 30000, not cut short on the way.
      out[i] = static_cast<std::int16_t>(std::clamp(sum[i], std::int32_t{-32768}, std::int32_t{32767}));
    }
    out += 2 * chunk;
    frames -= chunk;
  }
}

void AudioMixer::MixWithSdl(std::int16_t* out, const std::int16_t* source, int frames, int volume) {
  // Adds the source to what the output already holds, so the output must be filled beforehand.
  // Each stereo frame is four bytes, and SDL's full volume is 128.
  SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out), reinterpret_cast<const Uint8*>(source), AUDIO_S16LSB,
                     static_cast<Uint32>(frames) * 4u, volume);
}

}  // namespace Orvik::Platform

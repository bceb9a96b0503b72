/*
 * Checks the mixer's output sample by sample. The fixture fills buffers with 16-bit PCM, starts
 * them and pulls interleaved stereo frames out of the device by hand. Playback advances by exactly
 * the frames asked for, so cursors, wraps and ends can be compared as exact numbers. The inputs
 * are constants and ramps, in which a wrong gain or a wrong frame shows up as a wrong value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/AudioBuffer.h"
#include "engine/platform/AudioDevice.h"

namespace {

using Orvik::Platform::AudioBuffer;
using Orvik::Platform::AudioDevice;

// An unopened device: nothing moves unless the test mixes.
class Mixer : public ::testing::Test {
 protected:
  // Sizes are in bytes, two per sample. The format has to be one CreateBuffer accepts, since a
  // null result would be used by Write.
  std::unique_ptr<AudioBuffer> Make(const std::vector<std::int16_t>& pcm, int channels, int rate) {
    auto buffer = mDevice.CreateBuffer(channels, rate, static_cast<std::uint32_t>(pcm.size() * 2));
    buffer->Write(0, pcm.data(), static_cast<std::uint32_t>(pcm.size() * 2));
    return buffer;
  }
  // The output is stereo whatever the buffer's channels: frame i has its left sample at 2 * i and
  // its right one at 2 * i + 1. A further call goes on where the last one stopped.
  std::vector<std::int16_t> Mix(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    mDevice.Mix(out.data(), frames);
    return out;
  }
  AudioDevice mDevice;
};

std::vector<std::int16_t> Constant(int frames, int channels, std::int16_t value) {
  return std::vector<std::int16_t>(static_cast<std::size_t>(frames) * channels, value);
}

// Each value names its frame: with a step of 100, 700 can only be frame 7. The last value must fit
// 16 bits.
std::vector<std::int16_t> Ramp(int frames, int step) {
  std::vector<std::int16_t> pcm(frames);
  for (int i = 0; i < frames; ++i) pcm[i] = static_cast<std::int16_t>(i * step);
  return pcm;
}

struct GainCase {
  const char* name;
  int volume;
  double gain;
};

void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }

class MixerGain : public Mixer, public ::testing::WithParamInterface<GainCase> {};

TEST_P(MixerGain, VolumeScalesBothChannels) {
  auto buffer = Make(Constant(64, 2, 20000), 2, 44100);
  buffer->SetVolume(GetParam().volume);
  buffer->Play(true);
  auto out = Mix(32);
  double expected = 20000.0 * GetParam().gain;
  // The tolerance leaves the rounding open: at -600 the exact value is 10023.74.
  for (std::int16_t sample : out) EXPECT_NEAR(sample, expected, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Volumes, MixerGain,
                         ::testing::ValuesIn(std::vector<GainCase>{
                             {"Full", 0, 1.0},
                             {"Minus6dB", -600, 0.501187},
                             {"Minus20dB", -2000, 0.1},
                             {"Minus60dB", -6000, 0.001},
                             {"Silence", -10000, 0.0},
                             {"BelowSilenceIsClamped", -20000, 0.0},
                             {"AboveFullIsClamped", 500, 1.0},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mixer, FullVolumeAtOwnRateCopiesSamplesExactly) {
  // Both 16-bit extremes are included, so even a scaling by 32767/32768 would change a sample.
  std::vector<std::int16_t> pcm{1, -2, 32767, -32768, 12345, -54, 7, 8};
  auto buffer = Make(pcm, 2, 44100);
  buffer->Play(false);
  EXPECT_EQ(Mix(4), pcm);
}

TEST_F(Mixer, PanRightSilencesLeftAndPanLeftSilencesRight) {
  auto buffer = Make(Constant(16, 1, 10000), 1, 44100);
  buffer->Play(true);
  buffer->SetPan(AudioBuffer::kPanRight);
  auto right = Mix(4);
  buffer->SetPan(AudioBuffer::kPanLeft);
  auto left = Mix(4);
  // A negative pan keeps the left at full and lowers the right by that many hundredths of a
  // decibel: 10000 * 0.501187 = 5012.
  buffer->SetPan(-600);
  auto leaning = Mix(4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(right[2 * i], 0);
    EXPECT_EQ(right[2 * i + 1], 10000);
    EXPECT_EQ(left[2 * i], 10000);
    EXPECT_EQ(left[2 * i + 1], 0);
    EXPECT_EQ(leaning[2 * i], 10000);
    EXPECT_NEAR(leaning[2 * i + 1], 5012, 1);
  }
}

TEST_F(Mixer, DoubleFrequencySkipsEveryOtherFrame) {
  auto buffer = Make(Ramp(64, 100), 1, 44100);
  // Twice the output rate means a step of two source frames per output frame: output frame 5 reads
  // source frame 10, which holds 1000.
  buffer->SetFrequency(88200);
  buffer->Play(false);
  auto out = Mix(16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[2 * i], 200 * i) << i;
}

TEST_F(Mixer, HalfRateSourceIsInterpolatedToTheOutputRate) {
  // A 22050 Hz mono source: every output frame between two source frames
  // lies half way between them, on both channels.
  auto buffer = Make(Ramp(32, 100), 1, 22050);
  buffer->Play(false);
  auto out = Mix(20);
  // Output frame 5 falls at source frame 2.5, between 200 and 300, and gives 250.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(out[2 * i], 50 * i) << i;
    EXPECT_EQ(out[2 * i + 1], 50 * i) << i;
  }
}

TEST_F(Mixer, LoopingBufferWrapsWithoutAGap) {
  auto buffer = Make(Ramp(10, 1000), 1, 44100);
  buffer->Play(true);
  auto out = Mix(25);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(out[2 * i], 1000 * (i % 10)) << i;
  EXPECT_TRUE(buffer->IsPlaying());
  // 25 frames over a loop of 10 end at frame 5; the position is in bytes, two per mono frame.
  EXPECT_EQ(buffer->GetCurrentPosition(), 5u * 2);
}

TEST_F(Mixer, OneShotEndsWithSilenceAndRewinds) {
  auto buffer = Make(Constant(10, 2, 3000), 2, 44100);
  buffer->Play(false);
  auto out = Mix(16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[2 * i], i < 10 ? 3000 : 0) << i;
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
  // The cursor went back to 0 at the end, so no Stop is needed before playing again.
  buffer->Play(false);
  EXPECT_EQ(Mix(1)[0], 3000);
}

TEST_F(Mixer, SumIsClippedTo16Bits) {
  auto high = Make(Constant(8, 2, 30000), 2, 44100);
  auto higher = Make(Constant(8, 2, 30000), 2, 44100);
  auto low = Make(Constant(8, 2, -30000), 2, 44100);
  auto lower = Make(Constant(8, 2, -30000), 2, 44100);
  high->Play(true);
  higher->Play(true);
  // 30000 + 30000 = 60000 would wrap round to -5536 in 16 bits if it were not clipped.
  EXPECT_EQ(Mix(2), std::vector<std::int16_t>(4, 32767));
  // The high pair must stop first, or the four voices would add up to 0 and nothing would be
  // clipped.
  high->Stop();
  higher->Stop();
  low->Play(true);
  lower->Play(true);
  EXPECT_EQ(Mix(2), std::vector<std::int16_t>(4, -32768));
}

TEST_F(Mixer, DuplicatesShareTheBlockButNotTheCursor) {
  auto original = Make(Ramp(8, 10), 1, 44100);
  auto copy = original->Duplicate();
  original->SetPan(AudioBuffer::kPanLeft);
  copy->SetPan(AudioBuffer::kPanRight);
  std::vector<std::int16_t> changed(8, 500);
  // Written through the original after the copy was made: 500 from the copy shows that both read
  // the same block.
  original->Write(0, changed.data(), 16);
  original->Play(false);
  Mix(4);
  copy->Play(false);
  auto out = Mix(2);
  EXPECT_EQ(out[0], 500);  // the original, left, at frame 4
  EXPECT_EQ(out[1], 500);  // the copy, right, from its own start
  // The original has played 4 + 2 frames, the copy only the last 2, at two bytes each.
  EXPECT_EQ(original->GetCurrentPosition(), 12u);
  EXPECT_EQ(copy->GetCurrentPosition(), 4u);
}

TEST_F(Mixer, SilentVoiceStillAdvances) {
  auto buffer = Make(Constant(100, 2, 1000), 2, 44100);
  buffer->SetVolume(AudioBuffer::kVolumeSilent);
  buffer->Play(true);
  EXPECT_EQ(Mix(30), std::vector<std::int16_t>(60, 0));
  // Silence must not hold the cursor back: 30 frames of 4 bytes have passed, though no sample was
  // heard.
  EXPECT_EQ(buffer->GetCurrentPosition(), 30u * 4);
}

TEST_F(Mixer, WriteWrapsAtTheEndOfTheBlock) {
  auto buffer = Make(Constant(4, 1, 0), 1, 44100);
  std::vector<std::int16_t> data{1, 2, 3};
  // The block has 8 bytes, so offset 6 is its last frame. The 1 lands there, 2 and 3 wrap to
  // frames 0 and 1, and frame 2 keeps its 0.
  buffer->Write(6, data.data(), 6);
  buffer->Play(false);
  auto out = Mix(4);
  EXPECT_EQ((std::vector<std::int16_t>{out[0], out[2], out[4], out[6]}), (std::vector<std::int16_t>{2, 3, 0, 1}));
}

TEST_F(Mixer, UnplayableFormatsMakeNoBuffer) {
  EXPECT_EQ(mDevice.CreateBuffer(3, 44100, 600), nullptr);
  EXPECT_EQ(mDevice.CreateBuffer(2, 0, 600), nullptr);
  // Three bytes do not hold even one stereo frame, which takes four.
  EXPECT_EQ(mDevice.CreateBuffer(2, 44100, 3), nullptr);
}

TEST(AudioDeviceOutput, OpensWithTheDummyDriverOrStaysSilent) {
  // Headless runs use SDL's dummy driver; where there is no device at all
  // Open says so and the device still mixes offline.
  AudioDevice device;
  bool opened = device.Open();
  EXPECT_EQ(opened, device.IsOpen());
  device.Close();
  EXPECT_FALSE(device.IsOpen());
}

}  // namespace

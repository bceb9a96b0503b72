/*
 * Checks playback through Sound and an AudioDevice by mixing real output and comparing it with
 * vorbisfile's decode of the same track. Streamed sounds play from a ring that UpdateStream must
 * keep filled, while static sounds hold all their samples in one or more buffers. There is no
 * thread or real clock: Run alternates a fixed step of mixing with one refill, so the results are
 * repeatable. The last tests check the conversion of volume, pan and frequency factors to device
 * units.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/platform/AudioDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundOGG.h"
#include "tests/engine/sound/OggFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::Sound;

// 50 ms of output between two refills: the sound thread's period, on a
// clock of our own.
constexpr int kStepFrames = 2205;
// 2205 frames of 16-bit stereo are 8820 bytes. The three-second track is exactly 60 such steps and
// the 0.3 second one exactly 6.
constexpr int kStepBytes = kStepFrames * 4;

struct Track {
  std::vector<char> file;
  std::vector<char> pcm;
};

Track MakeTrack(double seconds, int channels, int rate) {
  Track track;
  track.file = SoundTest::EncodeOgg(
      SoundTest::Tone(static_cast<int>(seconds * rate), channels, rate, 330, 0.6), channels, rate);
  TestSupport::TempDir dir;
  track.pcm = SoundTest::DecodeWithVorbisfile(SoundTest::WriteFile(dir.Path(), "track.ogg", track.file));
  return track;
}

class Streaming : public ::testing::Test {
 protected:
  // The tracks are encoded once and only read afterwards. Make opens a new source from the file
  // bytes for every sound, so no decoding position is shared.
  static void SetUpTestSuite() {
    sLong = new Track(MakeTrack(3.0, 2, 44100));
    sShort = new Track(MakeTrack(0.3, 2, 44100));
  }
  static void TearDownTestSuite() {
    delete sLong;
    delete sShort;
  }

  // The source is handed over to the Sound, which keeps a pointer to the fixture's device. All
  // volumes are set to full because any attenuation would change the samples and spoil the byte
  // comparisons.
  std::unique_ptr<Sound> Make(const Track& track, int type, int cache = 1) {
    auto source = std::make_unique<Orvik::SoundOGG>();
    EXPECT_TRUE(source->OpenMemory(track.file));
    auto sound = std::make_unique<Sound>(&mDevice, std::move(source), "track.ogg", type, cache);
    sound->SetBuffersVolume(1, 1, 1);
    sound->SetVolume(1);
    return sound;
  }

  // Mixes steps of output, refilling after each as the thread would.
  std::vector<char> Run(Sound& sound, int steps) {
    std::vector<char> out(static_cast<std::size_t>(steps) * kStepBytes);
    for (int i = 0; i < steps; ++i) {
      mDevice.Mix(reinterpret_cast<std::int16_t*>(out.data() + static_cast<std::size_t>(i) * kStepBytes), kStepFrames);
      sound.UpdateStream();
    }
    return out;
  }

  static bool Equal(const std::vector<char>& out, std::size_t at, const std::vector<char>& pcm, std::size_t from,
                    std::size_t bytes) {
    return std::memcmp(out.data() + at, pcm.data() + from, bytes) == 0;
  }

  static inline Track* sLong = nullptr;
  static inline Track* sShort = nullptr;
  // Tests hold their sounds as locals of the test body, so these are destroyed before the device
  // they point to.
  Orvik::Platform::AudioDevice mDevice;
};

TEST_F(Streaming, TrackLongerThanTheRingPlaysByteIdenticalToVorbisfile) {
  auto sound = Make(*sLong, Sound::kTypeStreamed);
  ASSERT_TRUE(sound->IsStreamed());
  // With a track of more than four rings, the ring must be overwritten several times, so a
  // misplaced refill shows up as wrong bytes.
  ASSERT_GT(sLong->pcm.size(), 4u * Sound::kStreamBytes);
  ASSERT_EQ(sound->Play(false), 0);
  auto out = Run(*sound, static_cast<int>(sLong->pcm.size() / kStepBytes) + 1);
  EXPECT_TRUE(Equal(out, 0, sLong->pcm, 0, sLong->pcm.size()));
}

TEST_F(Streaming, PlainStreamIsHeardToItsLastSampleThenStops) {
  auto sound = Make(*sLong, Sound::kTypeStreamed);
  sound->Play(false);
  const std::size_t size = sLong->pcm.size();
  std::vector<char> out;
  int steps = 0;
  // The limit of 200 steps, far above the 60 needed, turns a stream that never stops into a failed
  // test instead of a hang.
  while (sound->IsPlaying() && steps < 200) {
    auto step = Run(*sound, 1);
    out.insert(out.end(), step.begin(), step.end());
    ++steps;
  }
  ASSERT_FALSE(sound->IsPlaying());
  // Nothing cut: everything was mixed before the stop, and the stop came
  // within one period after the end.
  ASSERT_GE(out.size(), size);
  EXPECT_LT(out.size(), size + 2 * kStepBytes);
  EXPECT_TRUE(Equal(out, 0, sLong->pcm, 0, size));
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(size), out.end(), [](char c) { return c == 0; }));
  EXPECT_FALSE(sound->GetBuffer(0)->IsPlaying());
  // Steps taken after the stop must stay silent, so no old ring contents are heard again.
  EXPECT_EQ(Run(*sound, 2), std::vector<char>(2 * kStepBytes, 0));
}

TEST_F(Streaming, LoopingStreamRepeatsWithoutAGap) {
  for (const Track* track : {sLong, sShort}) {
    auto sound = Make(*track, Sound::kTypeStreamed);
    sound->Play(true);
    const std::size_t size = track->pcm.size();
    auto out = Run(*sound, static_cast<int>(2 * size / kStepBytes) + 3);
    // Each turn of the loop is compared with the track from its first byte. The run ends partway
    // through a turn, hence the shortened last comparison: the short track gets 15 steps, which is
    // two and a half turns.
    for (std::size_t at = 0; at < out.size(); at += size) {
      std::size_t bytes = std::min(size, out.size() - at);
      EXPECT_TRUE(Equal(out, at, track->pcm, 0, bytes)) << "turn at byte " << at << " of a track of " << size;
    }
    EXPECT_TRUE(sound->IsPlaying());
    sound->Stop();
  }
}

// The plain play must not let a second turn through after the earlier looping one. The track fills
// six steps and the run takes eight, so the last two have to be zeros and the sound has to stop by
// itself.
TEST_F(Streaming, ShortTrackPlayedPlainAfterLoopingEndsInSilence) {
  auto sound = Make(*sShort, Sound::kTypeStreamed);
  sound->Play(true);
  Run(*sound, 3);
  sound->Stop();
  sound->Play(false);
  const std::size_t size = sShort->pcm.size();
  auto out = Run(*sound, static_cast<int>(size / kStepBytes) + 2);
  EXPECT_TRUE(Equal(out, 0, sShort->pcm, 0, size));
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(size), out.end(), [](char c) { return c == 0; }));
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(Streaming, MutedStreamIsStillRefilledSoUnmutingPlaysTheRightPlace) {
  auto sound = Make(*sLong, Sound::kTypeStreamed);
  sound->Play(false);
  Run(*sound, 10);
  sound->SetVolume(0);
  EXPECT_EQ(Run(*sound, 30), std::vector<char>(30 * kStepBytes, 0));
  sound->SetVolume(1);
  auto out = Run(*sound, 10);
  // Ten audible and thirty muted steps have passed, so playback must resume at byte 40 * 8820 =
  // 352800 of the track.
  EXPECT_TRUE(Equal(out, 0, sLong->pcm, 40 * kStepBytes, out.size()));
}

TEST_F(Streaming, StopThenPlayStartsFromTheBeginning) {
  auto sound = Make(*sLong, Sound::kTypeStreamed);
  sound->Play(true);
  Run(*sound, 25);
  sound->Stop();
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_FALSE(sound->IsStreamActive());
  // Stop itself brings the written count back to one ring and the play cursor to 0, before the
  // next Play.
  EXPECT_EQ(sound->GetWritten(), Sound::kStreamBytes);
  EXPECT_EQ(sound->GetBuffer(0)->GetCurrentPosition(), 0u);
  sound->Play(true);
  auto out = Run(*sound, 30);
  EXPECT_TRUE(Equal(out, 0, sLong->pcm, 0, out.size()));
}

// Run calls UpdateStream on every step, yet the written count may not move because the sound was
// never played.
TEST_F(Streaming, StoppedStreamIsNotRefilled) {
  auto sound = Make(*sLong, Sound::kTypeStreamed);
  std::int64_t written = sound->GetWritten();
  Run(*sound, 5);
  EXPECT_EQ(sound->GetWritten(), written);
}

// Play returns the slot it used, or -1 when all three copies are busy. Once they have played to
// the end, slot 0 is handed out again.
TEST_F(Streaming, StaticSoundWithCacheThreePlaysThreeCopiesAtOnce) {
  auto sound = Make(*sShort, Sound::kTypeStatic, 3);
  EXPECT_FALSE(sound->IsStreamed());
  EXPECT_EQ(sound->Play(false), 0);
  EXPECT_EQ(sound->Play(false), 1);
  EXPECT_EQ(sound->Play(false), 2);
  EXPECT_EQ(sound->Play(false), -1);
  // Three copies in step sum to three times the sound (as long as nothing clips).
  std::vector<std::int16_t> out(200 * 2);
  mDevice.Mix(out.data(), 200);
  const auto* pcm = reinterpret_cast<const std::int16_t*>(sShort->pcm.data());
  for (int i = 0; i < 400; ++i) {
    // The mixed sum saturates at the 16-bit limits: a sample of 12000 must come out as 32767, not
    // 36000.
    int expected = std::clamp(3 * pcm[i], -32768, 32767);
    EXPECT_EQ(out[i], expected) << i;
  }
  Run(*sound, static_cast<int>(sShort->pcm.size() / kStepBytes) + 1);
  EXPECT_EQ(sound->Play(false), 0);
}

TEST_F(Streaming, StaticSoundHoldsTheWholeDecodedSound) {
  auto sound = Make(*sShort, Sound::kTypeStatic);
  EXPECT_EQ(sound->GetBuffer(0)->GetSize(), sShort->pcm.size());
  sound->Play(false);
  auto out = Run(*sound, static_cast<int>(sShort->pcm.size() / kStepBytes) + 1);
  EXPECT_TRUE(Equal(out, 0, sShort->pcm, 0, sShort->pcm.size()));
  EXPECT_FALSE(sound->GetBuffer(0)->IsPlaying());
}

// A null source and a stream without samples give the same result: failure values from each call,
// harmless Stop and UpdateStream, and no buffer created on the device.
TEST_F(Streaming, BadOrEmptySourceLeavesAnInertSound) {
  Sound missing(&mDevice, nullptr, "gone.ogg", Sound::kTypeStreamed, 2);
  auto empty = std::make_unique<Orvik::SoundOGG>();
  ASSERT_TRUE(empty->OpenMemory(SoundTest::EncodeOgg({}, 2, 44100)));
  Sound silent(&mDevice, std::move(empty), "empty.ogg", Sound::kTypeStatic, 1);
  for (Sound* sound : {&missing, &silent}) {
    EXPECT_TRUE(sound->IsInert());
    EXPECT_EQ(sound->Play(true), -1);
    EXPECT_EQ(sound->GetBufferVolume(0), -1.0f);
    EXPECT_FALSE(sound->SetBufferVolume(0, 1, 1));
    sound->Stop();
    sound->UpdateStream();
  }
  EXPECT_EQ(mDevice.GetBufferCount(), 0u);
}

TEST_F(Streaming, PlayUsesOwnVolumeTimesSoundVolume) {
  auto sound = Make(*sShort, Sound::kTypeStatic, 2);
  EXPECT_TRUE(sound->SetBufferVolume(1, 0.5f, 1.0f));
  EXPECT_FALSE(sound->SetBufferVolume(2, 0.5f, 1.0f));
  sound->SetVolume(0.5f);
  EXPECT_EQ(sound->GetBufferVolume(0), 1.0f);
  EXPECT_EQ(sound->GetBufferVolume(1), 0.5f);
  EXPECT_EQ(sound->GetBuffer(0)->GetVolume(), Sound::VolumeToDecibels(0.5f));
  EXPECT_EQ(sound->GetBuffer(1)->GetVolume(), Sound::VolumeToDecibels(0.25f));
  // Frequency and pan reach every slot, not just one that is playing: 1.5 * 44100 = 66150.
  sound->SetFrequency(1.5f);
  sound->SetPan(-1.0f);
  for (int slot = 0; slot < 2; ++slot) {
    EXPECT_EQ(sound->GetBuffer(slot)->GetFrequency(), 66150u);
    EXPECT_EQ(sound->GetBuffer(slot)->GetPan(), -10000);
  }
}

struct DecibelCase {
  float volume;
  int decibels;
};

void PrintTo(const DecibelCase& c, std::ostream* os) { *os << c.volume; }

class VolumeToDecibels : public ::testing::TestWithParam<DecibelCase> {};

TEST_P(VolumeToDecibels, FollowsTheLoudnessCurve) {
  EXPECT_EQ(Sound::VolumeToDecibels(GetParam().volume), GetParam().decibels);
}

// Results are in hundredths of a decibel, and volumes outside 0 to 1 clamp to the ends. The curve
// is not plain 20 * log10, which would give about -602 for 0.5 instead of -512. Cases are named by
// index because test names cannot contain a point or minus sign.
INSTANTIATE_TEST_SUITE_P(Table, VolumeToDecibels,
                         ::testing::ValuesIn(std::vector<DecibelCase>{
                             {1.0f, 0}, {0.0f, -10000}, {0.5f, -512}, {0.1f, -1973},
                             {1.0f / 255, -6726}, {2.0f, 0}, {-1.0f, -10000}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Pan follows the loudness curve too: 0.5 gives 512, not 5000, and the sign picks the side.
// Frequency factors scale 44100 and clamp to 100 and 200000, so a factor of 10 does not give
// 441000.
TEST(SoundParameters, PanAndFrequencyFactorsBecomeDeviceUnits) {
  EXPECT_EQ(Sound::PanToDirectSound(0.0f), 0);
  EXPECT_EQ(Sound::PanToDirectSound(1.0f), 10000);
  EXPECT_EQ(Sound::PanToDirectSound(-1.0f), -10000);
  EXPECT_EQ(Sound::PanToDirectSound(0.5f), 512);
  EXPECT_EQ(Sound::PanToDirectSound(-0.5f), -512);
  EXPECT_EQ(Sound::FactorToFrequency(1.0f), 44100u);
  EXPECT_EQ(Sound::FactorToFrequency(1.5f), 66150u);
  EXPECT_EQ(Sound::FactorToFrequency(0.0f), 100u);
  EXPECT_EQ(Sound::FactorToFrequency(10.0f), 200000u);
}

}  // namespace

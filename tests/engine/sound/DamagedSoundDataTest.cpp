// Sound data a damaged download or a prank could hold: each must be logged
// and end, neither crash the game nor take its memory or its time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/AudioBuffer.h"
#include "engine/platform/AudioDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundOGG.h"
#include "tests/engine/sound/DamagedOgg.h"
#include "tests/engine/sound/OggFixture.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::Sound;
using Orvik::SoundManager;
using Orvik::SoundOGG;
using Orvik::Platform::AudioDevice;

// A tenth of a second of mono at 22050 Hz: 4410 frames, 8820 bytes of PCM.
constexpr int kFrames = 4410;
// The byte of the setup header whose damage leaves vorbisfile's decoder
// half built after its first read fails (found by a search over the
// header; the next read then divided by zero).
constexpr std::size_t kHalfBuildingByte = 395;

std::vector<char> Click() { return SoundTest::EncodeOgg(SoundTest::Tone(kFrames, 1, 22050, 500, 0.5), 1, 22050); }

class DamagedSound : public ::testing::Test {
 protected:
  DamagedSound() : mFiles(mDir.Path().string()) { mLog.OpenDebugWindow(); }

  bool Logged(const std::string& fragment) const {
    return mLog.mDebugWindow->mText.find(fragment) != std::string::npos;
  }

  TestSupport::TempDir mDir;
  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
  AudioDevice mDevice;  // never opened: nothing plays unless mixed
};

TEST_F(DamagedSound, FailedDecodeEndsTheSoundInsteadOfReadingOn) {
  const std::vector<char> damaged = SoundTest::WithSetupByteInverted(Click(), kHalfBuildingByte);
  ASSERT_TRUE(SoundTest::OpensButFailsToRead(damaged)) << "the fixture no longer damages the setup";

  SoundOGG source;
  ASSERT_TRUE(source.OpenMemory(damaged));
  std::vector<char> out(4096, 'x');
  // Reads after the failure, plain and looping, must neither decode again
  // nor leave stale bytes: they give silence.
  for (bool loop : {false, false, true, true}) {
    EXPECT_EQ(source.Read(out.data(), static_cast<int>(out.size()), loop), 0);
    EXPECT_EQ(out, std::vector<char>(out.size(), 0));
  }
  source.Rewind();
  EXPECT_EQ(source.Read(out.data(), static_cast<int>(out.size()), true), 0);
  EXPECT_TRUE(Logged("Ogg decode failed")) << mLog.mDebugWindow->mText;
}

TEST_F(DamagedSound, FailedDecodeStopsAStreamedSound) {
  auto source = std::make_unique<SoundOGG>();
  ASSERT_TRUE(source->OpenMemory(SoundTest::WithSetupByteInverted(Click(), kHalfBuildingByte)));
  Sound music(&mDevice, std::move(source), "music.ogg", Sound::kTypeStreamed, 1);
  ASSERT_FALSE(music.IsInert());
  ASSERT_EQ(music.Play(false), 0);
  std::vector<int16_t> mixed(2 * 8192);
  for (int step = 0; step < 40 && music.IsPlaying(); ++step) {
    mDevice.Mix(mixed.data(), 8192);
    music.UpdateStream();
  }
  EXPECT_FALSE(music.IsPlaying()) << "a stream whose data ended must stop";
}

TEST_F(DamagedSound, LengthClaimedByTheLastPageDoesNotSizeTheBlock) {
  // A billion frames claimed, eight seconds held: the first audio page
  // tells where the sound starts, so it must not be the last one too.
  constexpr int kHeld = 8 * 22050;
  const std::vector<char> lying = SoundTest::WithLastGranule(
      SoundTest::EncodeOgg(SoundTest::Tone(kHeld, 1, 22050, 500, 0.5), 1, 22050), 0x3FFF0000);
  auto source = std::make_unique<SoundOGG>();
  ASSERT_TRUE(source->OpenMemory(lying));
  ASSERT_GT(source->mDecodedSize, 1'000'000'000) << "the fixture no longer lies";

  Sound click(&mDevice, std::move(source), "click.ogg", Sound::kTypeStatic, 2);
  ASSERT_FALSE(click.IsInert());
  // What the data holds: with the last page's length a lie, its last block
  // is not trimmed, and that is all.
  EXPECT_GE(click.GetBuffer(0)->GetSize(), 2u * kHeld);
  EXPECT_LT(click.GetBuffer(0)->GetSize(), 2u * kHeld + 8192u);
  EXPECT_TRUE(click.GetBuffer(1)->SharesBlockWith(*click.GetBuffer(0)));
}

// ---- Sound lists -------------------------------------------------------------

class DamagedSoundList : public DamagedSound {
 protected:
  DamagedSoundList() {
    mFiles.AddSearchPath("media");
    std::filesystem::create_directories(mDir.Path() / "media");
    SoundTest::WriteFile(mDir.Path() / "media", "click.ogg", Click());
    mDir.Write("media/broken.ogg", std::string(3000, 'x'));
  }

  std::unique_ptr<SoundManager> Start(const std::string& list) {
    mDir.Write("media/audiolist.audio", list);
    return std::make_unique<SoundManager>(std::make_unique<AudioDevice>(), nullptr);
  }
};

TEST_F(DamagedSoundList, ThousandsOfEntriesAreCutAndShareOneDecodedFile) {
  // Names differ, the file does not (in any case of its name).
  const auto manager = Start(
      "audiolist = {} for i = 1, 3000 do\n"
      "  audiolist[i] = { Name = 'c' .. i, File = (i % 2 == 0) and 'click.ogg' or 'CLICK.OGG', Cache = 16 }\n"
      "end");
  EXPECT_EQ(manager->GetSoundCount(), static_cast<std::size_t>(SoundManager::kMaxListEntries));
  EXPECT_TRUE(Logged("Sound list cut to 512 entries"));
  const Orvik::Platform::AudioBuffer* first = manager->GetSound("c1")->GetBuffer(0);
  for (const char* name : {"c2", "c3", "c300"}) {
    Sound* sound = manager->GetSound(name);
    ASSERT_NE(sound, nullptr) << name;
    EXPECT_TRUE(sound->GetBuffer(0)->SharesBlockWith(*first)) << name;
    EXPECT_TRUE(sound->GetBuffer(15)->SharesBlockWith(*first)) << name;
  }
}

TEST_F(DamagedSoundList, SharedFileKeepsEachEntrysOwnSettings) {
  const auto manager = Start(
      "audiolist = { { Name = 'loud', File = 'click.ogg', Volume = 1, Pan = 1, Frequency = 2 },\n"
      "              { Name = 'plain', File = 'click.ogg' } }");
  Sound* plain = manager->GetSound("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->GetBuffer(0)->SharesBlockWith(*manager->GetSound("loud")->GetBuffer(0)));
  EXPECT_EQ(plain->GetBuffer(0)->GetPan(), 0);
  EXPECT_EQ(plain->GetBuffer(0)->GetFrequency(), 22050u);
  EXPECT_EQ(plain->GetBufferVolume(0), 0.0f);
}

TEST_F(DamagedSoundList, TakenNameIsRefusedBeforeItsFileIsDecoded) {
  const auto manager = Start(
      "audiolist = { { Name = 'click', File = 'click.ogg' }, { Name = 'click', File = 'broken.ogg' } }");
  EXPECT_EQ(manager->GetSoundCount(), 1u);
  EXPECT_TRUE(mReports.Saw("File with the name click already exists"));
  EXPECT_FALSE(Logged("sound file is bad: broken.ogg")) << "the second file was decoded";
}

// ---- Volumes from data ----------------------------------------------------------

struct VolumeCase {
  const char* name;
  float given;
  float kept;  // from 0.25
};

class VolumeFromData : public DamagedSoundList, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeFromData, IsKeptInRangeAndSurvivesAFocusLoss) {
  const VolumeCase& c = GetParam();
  EXPECT_EQ(Sound::FitVolume(c.given, 0.25f), c.kept);

  const auto manager = Start("audiolist = { { Name = 'click', File = 'click.ogg', Volume = 1 } }");
  manager->SetVolume(0.25f, Sound::kTypeStatic);
  manager->SetVolume(0.25f, Sound::kTypeStreamed);
  manager->SetVolume(c.given, Sound::kTypeStatic);
  manager->SetVolume(c.given, Sound::kTypeStreamed);
  EXPECT_EQ(manager->GetSoundVolume(), c.kept);
  EXPECT_EQ(manager->GetMusicVolume(), c.kept);
  EXPECT_EQ(manager->GetSound("click")->GetVolume(), c.kept);

  // Losing the focus and coming back gives the volumes back, every time.
  for (int round = 0; round < 2; ++round) {
    manager->MuteAll();
    EXPECT_EQ(manager->GetSoundVolume(), 0.0f);
    manager->RestoreVolumes();
    EXPECT_EQ(manager->GetSoundVolume(), c.kept) << "round " << round;
    EXPECT_EQ(manager->GetMusicVolume(), c.kept) << "round " << round;
  }
}

const VolumeCase kVolumes[] = {
    {"Negative", -0.5f, 0.0f},
    {"MinusHundred", -100.0f, 0.0f},
    {"AboveOne", 3.0f, 1.0f},
    {"Infinite", std::numeric_limits<float>::infinity(), 1.0f},
    {"NotANumber", std::nanf(""), 0.25f},
    {"InRange", 0.75f, 0.75f},
};

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeFromData, ::testing::ValuesIn(kVolumes),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

TEST_F(DamagedSoundList, VolumeOfAListEntryIsKeptInRange) {
  const auto manager = Start(
      "audiolist = { { Name = 'neg', File = 'click.ogg', Volume = -3 },\n"
      "              { Name = 'nan', File = 'click.ogg', Volume = 0/0 } }");
  EXPECT_EQ(manager->GetSound("neg")->GetVolume(), 0.0f);
  EXPECT_EQ(manager->GetSound("neg")->GetBufferVolume(0), 0.0f);
  EXPECT_FALSE(std::isnan(manager->GetSound("nan")->GetVolume()));
  EXPECT_FALSE(std::isnan(manager->GetSound("nan")->GetBufferVolume(0)));
}

}  // namespace

/*
 * Runs the sound manager against files in a temporary folder. A list script names Ogg files, the
 * manager loads them in its constructor or through LoadScript, and the tests then look at the
 * sounds, their volumes, the log and the reported assertions. The log, the file system and the
 * assertion recorder must exist before a manager is made, because it reaches them without being
 * handed them. Faults in a list entry cost that entry alone, and the tests tell those that are
 * reported from those that are only logged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/AudioDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "tests/engine/sound/OggFixture.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::Sound;
using Orvik::SoundManager;
using Orvik::Platform::AudioDevice;

// A data folder with a short mono click, a music track and the engine's own
// sound list; the manager mixes on an unopened device, so nothing moves
// unless a test mixes.
class Manager : public ::testing::Test {
 protected:
  Manager() : mFiles(mDir.Path().string()) {
    mLog.OpenDebugWindow();
    mFiles.AddSearchPath("media");
    Ogg("click.ogg", 0.1, 1, 22050);
    Ogg("music.ogg", 1.0, 2, 44100);
    // This file exists but is no Ogg, which sets a failed decode apart from a missing file.
    mDir.Write("media/broken.ogg", std::string(3000, 'x'));
  }

  void Ogg(const char* name, double seconds, int channels, int rate) {
    auto bytes = SoundTest::EncodeOgg(SoundTest::Tone(static_cast<int>(seconds * rate), channels, rate, 500, 0.5),
                                      channels, rate);
    // WriteFile creates no folders, so this one must exist first; a repeated call changes nothing.
    std::filesystem::create_directories(mDir.Path() / "media");
    SoundTest::WriteFile(mDir.Path() / "media", name, bytes);
  }

  void List(const std::string& text) { mDir.Write("media/audiolist.audio", text); }

  // The list has to be on disk before the manager is made, as the constructor reads it. Both type
  // volumes are then set to 1, so that a sound is heard at the volume its list entry gives.
  std::unique_ptr<SoundManager> Start(const std::string& list) {
    List(list);
    auto manager = std::make_unique<SoundManager>(std::make_unique<AudioDevice>(), nullptr);
    manager->SetVolume(1.0f, Sound::kTypeStatic);
    manager->SetVolume(1.0f, Sound::kTypeStreamed);
    return manager;
  }

  bool Logged(const std::string& fragment) const {
    return mLog.mDebugWindow->mText.find(fragment) != std::string::npos;
  }

  // The order matters: mFiles is built from mDir's path, so mDir has to be declared first, and it
  // is destroyed last. A manager made in a test body is gone before any of these.
  TestSupport::TempDir mDir;
  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
};

// Four of the six fields become sounds. The string under `notes` and the bare 7 are not tables and
// are passed over without a report; the Type of 2 in `odd` ends up as a static sound.
constexpr const char* kList = R"(
audiolist = {
  { Name = "click", File = "click.ogg", Cache = 3, Volume = 0.5, Pan = -1, Frequency = 1.5 },
  { Name = "quiet", File = "click.ogg" },
  { Name = "MainMenu", File = "music.ogg", Type = 1, Volume = 1 },
  { Name = "odd", File = "click.ogg", Type = 2, Volume = 1 },
  notes = "not a table",
  7,
}
)";

TEST_F(Manager, ListEntriesApplyTheirKeysAndDefaults) {
  auto manager = Start(kList);
  EXPECT_EQ(manager->GetSoundCount(), 4u);
  EXPECT_EQ(manager->GetStreamedCount(), 1u);
  EXPECT_TRUE(Logged("audiolist.audio,audiolist"));
  EXPECT_TRUE(Logged("Load Sound: click"));

  Sound* click = manager->GetSound("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->GetSlotCount(), 3);
  EXPECT_FALSE(click->IsStreamed());
  // Slot 2 is the last of the three copies, so these checks show that the settings reach each copy
  // and not just the first.
  EXPECT_EQ(click->GetBufferVolume(2), 0.5f);
  EXPECT_EQ(click->GetBuffer(2)->GetPan(), -10000);
  // Frequency is a multiple of 44100 and not of the file's own 22050 Hz: 1.5 * 44100 = 66150.
  // Without the key the file's rate stays, as `quiet` shows.
  EXPECT_EQ(click->GetBuffer(2)->GetFrequency(), 66150u);

  // Without "Volume" the buffers stay at 0: the sound plays, silently.
  Sound* quiet = manager->GetSound("quiet");
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->GetBufferVolume(0), 0.0f);
  EXPECT_EQ(quiet->GetBuffer(0)->GetFrequency(), 22050u);
  EXPECT_EQ(quiet->Play(false), 0);
  EXPECT_EQ(quiet->GetBuffer(0)->GetVolume(), -10000);

  EXPECT_TRUE(manager->GetSound("MainMenu")->IsStreamed());
  EXPECT_EQ(manager->GetSound("odd")->GetType(), Sound::kTypeStatic);
  EXPECT_FALSE(manager->GetSound("odd")->IsStreamed());
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_F(Manager, UnknownNameLogsAndReturnsNull) {
  auto manager = Start(kList);
  // Names are matched by case: the list has "click".
  EXPECT_EQ(manager->GetSound("Click"), nullptr);
  EXPECT_TRUE(Logged("File not found: Click"));
}

TEST_F(Manager, EntryWithoutNameOrFileIsReportedAndLeftOut) {
  auto manager = Start(R"(audiolist = {
    { File = "click.ogg", Volume = 1 },
    { Name = "", File = "click.ogg" },
    { Name = "nofile", Volume = 1 },
    { Name = "ok", File = "click.ogg" },
  })");
  // A faulty entry does not end the list: the good one after the three bad ones is still loaded.
  EXPECT_EQ(manager->GetSoundCount(), 1u);
  EXPECT_TRUE(mReports.Saw("Name='' (SoundManager::ReadScript)"));
  EXPECT_TRUE(mReports.Saw("file='' (SoundManager::ReadScript)"));
  // The two nameless entries are one fault, reported once.
  EXPECT_EQ(mReports.Count(), 2u);
}

TEST_F(Manager, FileThatDoesNotDecodeIsLoggedAndSkipped) {
  auto manager = Start(R"(audiolist = {
    { Name = "broken", File = "broken.ogg", Volume = 1 },
    { Name = "gone", File = "gone.ogg", Volume = 1 },
  })");
  EXPECT_EQ(manager->GetSoundCount(), 0u);
  EXPECT_TRUE(Logged("sound file is bad: broken.ogg"));
  EXPECT_TRUE(Logged("File not load: gone.ogg"));
  EXPECT_EQ(manager->GetSound("broken"), nullptr);
  // Neither failure may leave a buffer behind on the device.
  EXPECT_EQ(manager->GetDevice()->GetBufferCount(), 0u);
  // Bad files are only logged, while an entry without a name or file is a reported assertion.
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_F(Manager, DuplicateNameIsReportedFreedAndTheFirstKept) {
  auto manager = Start(R"(audiolist = {
    { Name = "twice", File = "click.ogg", Volume = 1 },
    { Name = "twice", File = "music.ogg", Type = 1, Cache = 2, Volume = 1 },
  })");
  EXPECT_TRUE(mReports.Saw("File with the name twice already exists. (SoundManager::Add)"));
  EXPECT_EQ(manager->GetSound("twice")->GetFileName(), "click.ogg");
  // The refused entry was streamed and had two copies. Nothing of it may remain: no stream is
  // counted, and the one buffer left belongs to the first entry.
  EXPECT_EQ(manager->GetStreamedCount(), 0u);
  EXPECT_EQ(manager->GetDevice()->GetBufferCount(), 1u);
}

TEST_F(Manager, NullSoundIsReported) {
  auto manager = Start("audiolist = {}");
  manager->Add("nothing", nullptr);
  EXPECT_TRUE(mReports.Saw("sound==NULL (SoundManager::Add)"));
  EXPECT_EQ(manager->GetSoundCount(), 0u);
}

TEST_F(Manager, MissingListIsOnlyLoggedAndSecondListAdds) {
  // Made without Start, because here the list file must not exist when the constructor looks for
  // it.
  auto manager = std::make_unique<SoundManager>(std::make_unique<AudioDevice>(), nullptr);
  EXPECT_EQ(manager->GetSoundCount(), 0u);
  EXPECT_EQ(mReports.Count(), 0u);
  mDir.Write("media/audiolist1.audio", R"(audiolist1 = { { Name = "Track1", File = "music.ogg", Type = 1 } })");
  // The first argument is the name of the table inside the script, the second the file that holds
  // it.
  manager->LoadScript("audiolist1", "audiolist1.audio");
  EXPECT_NE(manager->GetSound("Track1"), nullptr);
  EXPECT_EQ(manager->GetStreamedCount(), 1u);
}

TEST_F(Manager, CachedCopiesOverlapUpToTheCacheCount) {
  auto manager = Start(kList);
  Sound* click = manager->GetSound("click");
  EXPECT_EQ(click->Play(false), 0);
  EXPECT_EQ(click->Play(false), 1);
  EXPECT_EQ(click->Play(false), 2);
  // All three slots are busy, as nothing has been mixed and so none could end. A further Play
  // gives -1 and does not cut off a running copy.
  EXPECT_EQ(click->Play(false), -1);
  std::vector<std::int16_t> out(2 * 44100);
  // One second outlasts the click by far: its 2205 frames at 66150 Hz take a thirtieth of a
  // second. All slots are free again and the first is handed out.
  manager->GetDevice()->Mix(out.data(), 44100);
  EXPECT_EQ(click->Play(false), 0);
}

TEST_F(Manager, CacheCountsFromTheListAreKeptInRange) {
  auto manager = Start(R"(audiolist = {
    { Name = "many", File = "click.ogg", Cache = 100000 },
    { Name = "negative", File = "click.ogg", Cache = -1 },
  })");
  // Each copy is one buffer on the device: 16 for `many` and 1 for `negative`, 17 in all.
  EXPECT_EQ(manager->GetDevice()->GetBufferCount(),
            static_cast<std::size_t>(SoundManager::kMaxCachedCopies) + 1u);
  EXPECT_TRUE(Logged("Cache=100000 of many cut to 16"));
  EXPECT_TRUE(Logged("Cache=-1 of negative cut to 1"));
  Sound* negative = manager->GetSound("negative");
  EXPECT_EQ(negative->Play(false), 0);
  EXPECT_EQ(negative->Play(false), -1);
}

TEST_F(Manager, VolumesByTypeReachOnlyTheirSounds) {
  auto manager = Start(kList);
  manager->SetVolume(0.25f, Sound::kTypeStreamed);
  EXPECT_EQ(manager->mMusicVolume, 0.25f);
  EXPECT_EQ(manager->mSoundVolume, 1.0f);
  EXPECT_EQ(manager->GetSound("MainMenu")->GetVolume(), 0.25f);
  EXPECT_EQ(manager->GetSound("click")->GetVolume(), 1.0f);
  manager->SetVolume(0.5f, Sound::kTypeStatic);
  EXPECT_EQ(manager->GetSound("MainMenu")->GetVolume(), 0.25f);
  EXPECT_EQ(manager->GetSound("click")->GetVolume(), 0.5f);
  // The type volume and the entry's own volume are multiplied before the change to decibels: 0.5 *
  // 0.5 = 0.25.
  EXPECT_EQ(manager->GetSound("click")->GetBuffer(0)->GetVolume(), Sound::VolumeToDecibels(0.25f));
}

TEST_F(Manager, MuteAllThenRestoreBringsBothVolumesBack) {
  auto manager = Start(kList);
  manager->SetVolume(0.8f, Sound::kTypeStatic);
  manager->SetVolume(0.6f, Sound::kTypeStreamed);
  Sound* music = manager->GetSound("MainMenu");
  Sound* click = manager->GetSound("click");

  manager->MuteAll();
  // The two volumes are muted in different ways. mSoundVolume itself drops to 0 and its old value
  // has to be saved, while mMusicVolume keeps its 0.6 and only the music sounds fall silent.
  EXPECT_EQ(manager->mSoundVolume, 0.0f);
  EXPECT_EQ(manager->mMusicVolume, 0.6f);
  EXPECT_EQ(music->GetVolume(), 0.0f);
  EXPECT_EQ(click->GetVolume(), 0.0f);
  EXPECT_EQ(music->GetBuffer(0)->GetVolume(), -10000);
  // A second loss of focus must not save the silence.
  manager->MuteAll();

  manager->RestoreVolumes();
  EXPECT_EQ(manager->mSoundVolume, 0.8f);
  EXPECT_EQ(manager->mMusicVolume, 0.6f);
  EXPECT_EQ(music->GetVolume(), 0.6f);
  EXPECT_EQ(click->GetVolume(), 0.8f);
  // The saved value is used up by the restore. This marker is what tells a later call that there
  // is nothing to bring back.
  EXPECT_EQ(manager->mSavedSoundVolume, SoundManager::kNoSavedVolume);

  manager->SetVolume(0.3f, Sound::kTypeStatic);
  // With nothing saved this must change nothing: the 0.3 set since then stays and does not jump
  // back to 0.8.
  manager->RestoreVolumes();
  EXPECT_EQ(manager->mSoundVolume, 0.3f);
}

TEST_F(Manager, StopMusicThenPlayStartsTheTrackFromItsBeginning) {
  auto manager = Start(kList);
  Sound* music = manager->GetSound("MainMenu");
  ASSERT_EQ(music->Play(true), 0);
  // Half a second of a track of one second, so the stop comes in the middle and a missing rewind
  // would be heard.
  std::vector<std::int16_t> out(2 * 22050);
  manager->GetDevice()->Mix(out.data(), 22050);
  manager->StopMusic();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(music->GetBuffer(0)->IsPlaying());
  EXPECT_EQ(music->GetBuffer(0)->GetCurrentPosition(), 0u);
  // Stopping also refills the stream from the start of the track: exactly one buffer's worth
  // counts as written, ready for the next Play.
  EXPECT_EQ(music->GetWritten(), Sound::kStreamBytes);

  ASSERT_EQ(music->Play(true), 0);
  manager->GetDevice()->Mix(out.data(), 22050);
  TestSupport::TempDir dir;
  std::ifstream in(mDir.Path() / "media" / "music.ogg", std::ios::binary);
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto pcm = SoundTest::DecodeWithVorbisfile(SoundTest::WriteFile(dir.Path(), "m.ogg", file));
  // The comparison can be exact because nothing alters the samples: the track is 44100 Hz stereo,
  // and both its own volume and the music volume are 1. It covers 22050 frames of 4 bytes, the
  // first half second.
  EXPECT_EQ(std::memcmp(out.data(), pcm.data(), out.size() * 2), 0);
}

TEST_F(Manager, WithoutADeviceEverythingIsSilentAndNothingIsReported) {
  List(kList);
  // The list is there, but without a device nothing is loaded from it. The calls below must still
  // be harmless, so callers need no check of their own, and the thread runs all the same.
  SoundManager manager(nullptr, nullptr);
  EXPECT_EQ(manager.GetSound("click"), nullptr);
  EXPECT_EQ(manager.GetSoundCount(), 0u);
  manager.LoadScript("audiolist", "audiolist.audio");
  manager.MuteAll();
  manager.RestoreVolumes();
  manager.StopMusic();
  EXPECT_TRUE(manager.IsStreamThreadRunning());
  EXPECT_EQ(mReports.Count(), 0u);
  EXPECT_TRUE(Logged("Error DirectSoundCreate8"));
}

TEST_F(Manager, SoundThreadRunsUntilReleaseJoinsIt) {
  auto manager = Start(kList);
  EXPECT_TRUE(manager->IsStreamThreadRunning());
  manager->ReleaseAll();
  // The thread has ended by the time ReleaseAll returns, and both counts are back at 0.
  EXPECT_FALSE(manager->IsStreamThreadRunning());
  EXPECT_EQ(manager->GetSoundCount(), 0u);
  EXPECT_EQ(manager->GetStreamedCount(), 0u);
}

TEST_F(Manager, SoundThreadFeedsMusicOnTheSystemDevice) {
  List(kList);
  SoundManager manager;
  EXPECT_EQ(Orvik::_GetSoundManager(), &manager);
  // A machine without audio output cannot play in real time, so the test is skipped there and does
  // not fail.
  if (!manager.GetDevice()) GTEST_SKIP() << "no audio output here";
  manager.SetVolume(1.0f, Sound::kTypeStreamed);
  Sound* music = manager.GetSound("MainMenu");
  ASSERT_EQ(music->Play(true), 0);
  // The dummy driver plays in real time: the thread must refill what was
  // played, and its refill wakes the wait (a thread that never refills
  // ends the test at ctest's timeout).
  music->WaitUntilWritten(Sound::kStreamBytes);
  // The first kStreamBytes are in place before playback, so a larger count can only come from a
  // refill.
  EXPECT_GT(music->GetWritten(), Sound::kStreamBytes);
}

TEST(StagedMedia, BothSoundListsLoadEverySoundWithoutAReport) {
  TestSupport::AssertionRecorder reports;
  Orvik::LogManager log;
  log.OpenDebugWindow();
  Orvik::FileSysManager files(MEDIA_DIR);
  SoundManager manager(std::make_unique<AudioDevice>(), nullptr);
  // Taken between the two lists: the constructor has loaded the first, and the second must add to
  // this number and not replace it.
  const std::size_t engineSounds = manager.GetSoundCount();
  EXPECT_GE(engineSounds, 3u);
  manager.LoadScript("audiolist1", "audiolist1.audio");
  EXPECT_GT(manager.GetSoundCount(), engineSounds);
  for (const char* music : {"MainMenu", "Track1", "Track2", "Track3"}) {
    ASSERT_NE(manager.GetSound(music), nullptr) << music;
    EXPECT_TRUE(manager.GetSound(music)->IsStreamed()) << music;
  }
  for (const char* effect : {"click_button", "show_window", "hide_window", "upgrade"}) {
    ASSERT_NE(manager.GetSound(effect), nullptr) << effect;
    // An entry without a Volume key loads without complaint but plays silently, so a forgotten key
    // would show only here.
    EXPECT_GT(manager.GetSound(effect)->GetBufferVolume(0), 0.0f) << effect;
  }
  EXPECT_EQ(reports.Count(), 0u);
  // A file that fails to decode is logged as "sound file is bad" without an assertion, so the
  // report count alone would miss it.
  EXPECT_EQ(log.mDebugWindow->mText.find("bad"), std::string::npos) << log.mDebugWindow->mText;
}

TEST(SoundManagerGetter, ReportsWhenThereIsNoManager) {
  TestSupport::AssertionRecorder reports;
  // No manager may be alive here. One destroyed earlier in the same process must have cleared the
  // singleton, or this would return a dangling pointer.
  EXPECT_EQ(Orvik::_GetSoundManager(), nullptr);
  EXPECT_TRUE(reports.Saw("SoundManager::mSingleton==NULL"));
}

}  // namespace

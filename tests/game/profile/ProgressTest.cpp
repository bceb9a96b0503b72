// Map settings, default settings and the limits the progress file keeps.
#include <cmath>
#include <ostream>

#include "engine/platform/AudioDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/EducationHolder.h"
#include "tests/game/profile/SaveFixtures.h"

namespace ProfileTest {
namespace {

using Progress = ProfileFixture;

// The array ends at the first missing key: 1, 2 and 3 are read, [10] lies beyond a gap, so the
// count is 3. Levels count from 1 in Lua and from 0 in GetItem. An entry of the wrong kind, the
// string 'skip', is left out of shopItems, so two of its three remain.
TEST_F(Progress, MapSettingsAreReadAsAnArrayLevelOneFirst) {
  // Explicit keys after the array part come in no order Lua promises.
  WriteMedia("mapsettings.lua",
             "ProgressStartLevel = 7\n"
             "MapSettings = {\n"
             "  { sceneryItem = 4, shopItems = { { id = 30, upgrade = 2 }, { id = 5 }, 'skip' } },\n"
             "  { newCharacter = 'boy' },\n"
             "  [3] = { sceneryItem = 9.9 },\n"
             "  [10] = { sceneryItem = 1 },\n"
             "}\n");
  MapSettings settings;
  settings.Load();
  ASSERT_EQ(settings.GetItemCount(), 3u);
  EXPECT_EQ(settings.GetItem(0).sceneryItem, 4);
  ASSERT_EQ(settings.GetItem(0).shopItems.size(), 2u);
  EXPECT_EQ(settings.GetItem(0).shopItems[0].id, 30);
  EXPECT_EQ(settings.GetItem(0).shopItems[0].upgrade, 2);
  // What the Lua text leaves out takes a default: upgrade 1, sceneryItem -1, ProgressSwapLevel 20.
  EXPECT_EQ(settings.GetItem(0).shopItems[1].upgrade, 1);
  EXPECT_EQ(settings.GetItem(1).sceneryItem, -1);
  // A fraction is cut, not rounded.
  EXPECT_EQ(settings.GetItem(2).sceneryItem, 9);
  EXPECT_EQ(settings.ProgressStartLevel, 7);
  EXPECT_EQ(settings.ProgressSwapLevel, 20);
  // Must stand before the call below: item 3 lies past 0..2, which adds a report and gives item 0
  // itself.
  EXPECT_EQ(mReports.Count(), 0u);
  EXPECT_EQ(&settings.GetItem(3), &settings.GetItem(0));
  EXPECT_TRUE(mReports.Saw("Trying to get wrong level while loading map settings!"));
}

// Without a Load there is no item 0 to fall back on, yet GetItem must still return one with
// default values.
TEST_F(Progress, EmptyMapSettingsStillGiveAnItem) {
  MapSettings settings;
  EXPECT_EQ(settings.GetItem(0).sceneryItem, -1);
  EXPECT_TRUE(mReports.Saw("Trying to get wrong level while loading map settings!"));
}

struct DefaultsCase {
  const char* name;
  // The text of config.cfg; with null no such file is written.
  const char* config;
  float music;
  float sound;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DefaultsCase& c, std::ostream* os) { *os << c.name; }

class DefaultSettings : public ProfileFixture, public testing::WithParamInterface<DefaultsCase> {};

// No settings file is written for the player, so the volumes come from config.cfg or the defaults,
// and LoadSettings still returns true.
TEST_P(DefaultSettings, ANewPlayerGetsTheConfiguredVolumesClamped) {
  if (GetParam().config) WriteMedia("config.cfg", GetParam().config);
  gUsersLoaded = true;
  ASSERT_TRUE(mProfile->LoadSettings(true));
  EXPECT_FLOAT_EQ(mProfile->mMusicVolume, GetParam().music);
  EXPECT_FLOAT_EQ(mProfile->mSoundVolume, GetParam().sound);
}

// Numbers are clamped, 1.5 to 1 and -3 to 0. What gives no usable number falls back to 0.7: the
// NaN of 0/0, the text 'loud', a DefaultSettings that is no table. A string that reads as a number
// counts, so '0.4' gives 0.4.
const DefaultsCase kDefaults[] = {
    {"NoConfig", nullptr, 0.7f, 0.7f},
    {"Clamped", "DefaultSettings = { Music = 1.5, Sound = 0.2 }", 1.0f, 0.2f},
    {"BelowZero", "DefaultSettings = { Music = -3, Sound = '0.4' }", 0.0f, 0.4f},
    {"NotANumber", "DefaultSettings = { Music = 0/0, Sound = 'loud' }", 0.7f, 0.7f},
    {"NotATable", "DefaultSettings = 5", 0.7f, 0.7f},
};

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique in
// its suite.
INSTANTIATE_TEST_SUITE_P(Config, DefaultSettings, testing::ValuesIn(kDefaults),
                         [](const testing::TestParamInfo<DefaultsCase>& info) { return info.param.name; });

TEST_F(Progress, StoredVolumesAreKeptBetweenZeroAndOne) {
  gUsersLoaded = true;
  mProfile->mUserId = kUser;
  // Sound comes before music, then three flag bytes. 7.0 is clamped to 1; NaN compares false with
  // both bounds, so it needs its own check to end as the default 0.7.
  WriteFile(SlotName(1), ByteBuilder().U32(877).F32(7.0f).F32(std::nanf("")).U8(1).U8(0).U8(1).Get());
  ASSERT_TRUE(mProfile->LoadSettings(true));
  EXPECT_EQ(mProfile->mSoundVolume, 1.0f);
  EXPECT_EQ(mProfile->mMusicVolume, 0.7f);
}

// The first pair is what the file holds, the loaded pair what GameInfo must hold afterwards.
struct ClampCase {
  const char* name;
  uint16_t levels;
  int32_t money;
  uint16_t loadedLevels;
  int32_t loadedMoney;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ProgressLimits : public ProfileFixture, public testing::WithParamInterface<ClampCase> {};

TEST_P(ProgressLimits, CountAndMoneyAreKeptInRange) {
  gUsersLoaded = true;
  mProfile->mUserId = kUser;
  ByteBuilder b;
  // After the version come the byte for gMapLevelChosen, the completed count, the money, the
  // pending clip and six clip flags, then 67 level passes.
  b.U32(877).U8(0).U16(GetParam().levels).I32(GetParam().money).I32(-1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
  for (int i = 0; i < 67; ++i) b.I32(-1);
  WriteFile(SlotName(5), b.Get());
  ASSERT_TRUE(mProfile->LoadProgress());
  EXPECT_EQ(mInfo->mLevelsCompleted, GetParam().loadedLevels);
  EXPECT_EQ(mInfo->mPlayerMoney, GetParam().loadedMoney);
}

// The count stops at 66 although the file has 67 passes, so 67 is the first value cut.
const ClampCase kClamps[] = {
    {"InRange", 66, 0, 66, 0},
    {"SeventyLevels", 70, 10, 66, 10},
    {"SixtySevenLevels", 67, 10, 66, 10},
    {"NegativeMoney", 3, -5, 3, 0},
    {"LowestMoney", 0, INT32_MIN, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Files, ProgressLimits, testing::ValuesIn(kClamps),
                         [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

TEST_F(Progress, TheMapShowsTheSceneryOfCompletedLevels) {
  gUsersLoaded = true;
  mProfile->mUserId = kUser;
  // An even level shows the item of its own index, an odd one shows none. With 12 levels done,
  // indexes 0 to 11 count: item 10 is the last one shown and item 12 waits.
  for (int level = 0; level < 66; ++level) mMap->mSettings.mItems.push_back({level % 2 ? -1 : level, {}});
  for (int item = 0; item < 70; ++item) {
    mMap->mItems.push_back(new MapItem());
    // Draw and effect start switched on, so a false further down proves that the load cleared it.
    mMap->mItems.back()->mDraw = 1;
    mMap->mItems.back()->mEffectOn = 1;
  }
  WriteFile(SlotName(5), ProgressFile());  // 12 levels done
  ASSERT_TRUE(mProfile->LoadProgress());
  EXPECT_TRUE(mMap->mItems[10]->mDraw);
  EXPECT_FALSE(mMap->mItems[12]->mDraw);
  EXPECT_FALSE(mMap->mItems[1]->mDraw) << "reset before the file is read";
  EXPECT_TRUE(mMap->mItems[28]->mDraw && mMap->mItems[29]->mDraw) << "the first scenery stands until its level";
  EXPECT_FALSE(mMap->mItems[10]->mEffectOn) << "no effect after a load";
}

// Replacing clip 2 by 3 drops the flag of 2; -1 is ignored and leaves 3 pending.
TEST_F(Progress, ANewPendingClipClearsTheFlagOfTheOldOne) {
  mProfile->mClipFlags[2] = true;
  mProfile->SetCurrentClip(2);
  mProfile->SetCurrentClip(3);
  EXPECT_FALSE(mProfile->mClipFlags[2]);
  EXPECT_EQ(mProfile->mPendingClip, 3);
  mProfile->SetCurrentClip(-1);
  EXPECT_EQ(mProfile->mPendingClip, 3);
}

}  // namespace
}  // namespace ProfileTest

namespace ProfileTest {
namespace {

TEST_F(Progress, AppliedSettingsReachTheSoundsTheTutorialAndTheWindowChoice) {
  // Both receivers must exist before LoadSettings, which passes the values on to them. The
  // tutorial is reached through the link, while the sound manager is not handed to the profile
  // here.
  Orvik::SoundManager sounds(nullptr, nullptr);
  EducationHolder tutorial;
  mProfile->mLinks.mTutorial = &tutorial;
  gUsersLoaded = true;
  mProfile->mUserId = kUser;
  WriteFile(SlotName(1), SettingsFile());
  ASSERT_TRUE(mProfile->LoadSettings(true));
  EXPECT_EQ(sounds.GetSoundVolume(), 0.25f);
  EXPECT_EQ(sounds.GetMusicVolume(), 0.5f);
  EXPECT_EQ(tutorial.mEnabled, 0);
  EXPECT_EQ(mProfile->mStartWindowed, 1);

  // SaveSettings takes its values from the live objects, not from those last read: the changes
  // made here must reach the file, while music keeps its 0.5. These fractions are exact in binary,
  // so the bytes compare equal.
  sounds.SetVolume(0.125f, Orvik::Sound::kTypeStatic);
  tutorial.mEnabled = 1;
  ASSERT_TRUE(mProfile->SaveSettings());
  ASSERT_TRUE(mProfile->LoadSettings(false));
  EXPECT_EQ(ReadFile(SlotName(1)), ByteBuilder().U32(877).F32(0.125f).F32(0.5f).U8(1).U8(1).U8(0).Get());
}

}  // namespace
}  // namespace ProfileTest

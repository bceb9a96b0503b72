// The demo data set holds what the profile loads by a fixed name.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/file/FileSysManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/TextConversion.h"
#include "game/map/MapSettings.h"
#include "game/records/AchievementSystem.h"
#include "tests/support/AssertionRecorder.h"

namespace {

// Reads the real data folder instead of a temporary one. The root is the parent of MEDIA_DIR, so
// that path must not end in a slash, or parent_path would strip just the slash. mReports stands
// before mFiles to be recording while the file system is set up.
class DemoData : public testing::Test {
 protected:
  DemoData() : mFiles(std::filesystem::path(MEDIA_DIR).parent_path().string()) { mFiles.AddSearchPath("media"); }

  TestSupport::AssertionRecorder mReports;
  Orvik::FileSysManager mFiles;
};

TEST_F(DemoData, MapSettingsHaveEveryLevelInOrder) {
  MapSettings settings;
  settings.Load();
  // Stops the test on a short list, before the fixed indices below are read; 66 is the last of the
  // 67.
  ASSERT_EQ(settings.GetItemCount(), 67u);
  EXPECT_EQ(settings.GetItem(0).sceneryItem, 0);
  EXPECT_EQ(settings.GetItem(29).sceneryItem, 29);
  EXPECT_EQ(settings.GetItem(66).sceneryItem, -1);
  EXPECT_LT(settings.ProgressStartLevel, settings.ProgressSwapLevel);
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_F(DemoData, EveryAchievementTheGameCountsIsDefinedWithItsTexts) {
  Orvik::LocaleManager locale;
  locale.Load("strings.xml");
  AchievementSystem achievements;
  achievements.Load();
  for (uint32_t id = 0; id <= 14; ++id) {
    const Achievement* achievement = achievements.GetAchievement(id);
    // Ends the test at a missing id, since the pointer is followed next.
    ASSERT_NE(achievement, nullptr) << id;
    EXPECT_GT(achievement->MaxProgress, 0u) << id;
    for (const std::string& key : {achievement->GetHeader(), achievement->GetDescription()}) {
      EXPECT_FALSE(Orvik::getStringByNameAsUtf16(key).empty()) << key;
      // Text equal to its own key counts as missing.
      EXPECT_NE(Orvik::getStringByNameAsUtf16(key), Orvik::AnsiToUtf16(key)) << key << " has no text";
    }
  }
  EXPECT_EQ(mReports.Count(), 0u);
}

}  // namespace

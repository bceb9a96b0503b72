/*
 * Loads the staged config.cfg and strings.xml through the engine's own file lookup and checks the
 * folder list, the default volumes and the game's name in them, expecting no assertion report
 * along the way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "tests/support/AssertionRecorder.h"

namespace {

// The staged data folder, found the way the game finds it: "media" below
// the folder it starts in.
class MediaDataTest : public testing::Test {
 protected:
  // The parent is taken because the search path adds "media" again.
  MediaDataTest() : mFiles(std::filesystem::path(MEDIA_DIR).parent_path().string()) {
    mFiles.AddSearchPath("media");
  }

  TestSupport::AssertionRecorder mReports;
  Orvik::FileSysManager mFiles;
};

TEST_F(MediaDataTest, ConfigListsSearchFoldersAndDefaultVolumes) {
  Orvik::LuaScript script;
  ASSERT_FALSE(script.DoFile("config.cfg", true)) << script.GetLastError();
  Orvik::LuaStackGuard guard(script);
  Orvik::LuaObject folders = script.GetGlobal("FileSysLocal");
  ASSERT_TRUE(folders.IsTable());
  std::vector<std::string> list;
  folders.GetStringList(list);
  // A string list leaves out entries that are not strings, so equal counts mean that none was
  // skipped.
  EXPECT_EQ(static_cast<int>(list.size()), folders.GetLength()) << "every entry is a folder name";

  Orvik::LuaObject defaults = script.GetGlobal("DefaultSettings");
  ASSERT_TRUE(defaults.IsTable());
  for (const char* key : {"Music", "Sound"}) {
    // -1 lies outside 0 to 1, so a volume that was not read fails the range check too.
    float volume = -1;
    EXPECT_TRUE(defaults.ReadNumber(key, volume)) << key;
    EXPECT_GE(volume, 0.0f);
    EXPECT_LE(volume, 1.0f);
  }
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_F(MediaDataTest, StringTableNamesTheGame) {
  Orvik::LocaleManager locale;
  ASSERT_TRUE(locale.Load("strings.xml"));
  EXPECT_EQ(locale.getStringByNameAsUtf16("game_name"), u"Verdalia");
  EXPECT_EQ(mReports.Count(), 0u);
}

}  // namespace

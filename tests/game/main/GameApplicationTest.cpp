/*
 * Runs GameApplication::Configure against a media folder set up in a scratch working directory and
 * checks what it leaves behind: search paths, title and default volumes. Configure finds its files
 * by relative path, so each test creates the directory and its contents before it builds the
 * application. Most cases also hold a recorder, started before Configure, and expect it to count
 * no reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/file/FileSysManager.h"
#include "game/main/GameApplication.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

TEST(GameApplication, ConfigureAddsMediaThenTheConfiguredFoldersAndLoadsTheTitle) {
  TestSupport::ScopedCurrentDir here;
  here.Dir().Write("media/config.cfg", "FileSysLocal = { \"extra\", 42, \"media\", \"more\" }\n");
  here.Dir().Write("media/strings.xml",
                   "<root><string><text>game_name</text><translate>Verdalia \xC3\xA9</translate></string></root>");
  TestSupport::AssertionRecorder recorder;
  GameApplication app;
  app.Configure();
  // Numbers count as strings in Lua; the duplicate "media" is dropped.
  EXPECT_EQ(Orvik::_GetFileSysManager()->GetSearchPaths(),
            (std::vector<std::string>{"media", "extra", "42", "more"}));
  // The last two bytes are one UTF-8 character; the title has to carry both unchanged from the
  // string table.
  EXPECT_EQ(app.GetTitle(), "Verdalia \xC3\xA9");
  EXPECT_EQ(recorder.Count(), 0u);
}

TEST(GameApplication, TheShippedDataSetConfiguresWithoutReports) {
  TestSupport::ScopedCurrentDir here;
  // The link puts the shipped data under the relative path media, where Configure looks, without
  // copying it.
  std::filesystem::create_directory_symlink(MEDIA_DIR, here.Dir().Path() / "media");
  TestSupport::AssertionRecorder recorder;
  GameApplication app;
  app.Configure();
  EXPECT_EQ(app.GetTitle(), "Verdalia");
  EXPECT_EQ(recorder.Count(), 0u);
}

// A title from a damaged string table stays within what a window system
// takes (X refused the window of a 16 MiB one), cut at a character's start.
TEST(GameApplication, TheTitleIsCutAtItsBound) {
  // The accented character takes two bytes. After kMaxTitleBytes - 1 letters it would end one byte
  // past the bound, so it is dropped whole; after kMaxTitleBytes - 2 it ends exactly on the bound
  // and stays.
  const struct {
    const char* label;
    std::string name;
    std::string title;
  } cases[] = {
      {"sixteen mebibytes", std::string(16u << 20, 'V'), std::string(GameApplication::kMaxTitleBytes, 'V')},
      {"a character across the bound", std::string(GameApplication::kMaxTitleBytes - 1, 'V') + "\xC3\xA9",
       std::string(GameApplication::kMaxTitleBytes - 1, 'V')},
      {"at the bound", std::string(GameApplication::kMaxTitleBytes - 2, 'V') + "\xC3\xA9",
       std::string(GameApplication::kMaxTitleBytes - 2, 'V') + "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    TestSupport::ScopedCurrentDir here;
    here.Dir().Write("media/config.cfg", "DefaultSettings = {}\n");
    here.Dir().Write("media/strings.xml",
                     "<root><string><text>game_name</text><translate>" + c.name + "</translate></string></root>");
    TestSupport::AssertionRecorder recorder;
    GameApplication app;
    app.Configure();
    const std::string title = app.GetTitle();
    EXPECT_EQ(title.size(), c.title.size()) << c.label;
    // Compared as a bool so that a failure doesn't print megabytes of text; the size check above
    // gives the useful number.
    EXPECT_TRUE(title == c.title) << c.label;
    EXPECT_EQ(recorder.Count(), 0u) << c.label;
  }
}

// A negative volume would later read as "no volume saved" and never come
// back after a focus loss; NaN would play silent.
TEST(GameApplication, DefaultVolumesFromTheConfigAreKeptInRange) {
  // Lua evaluates 0/0 to NaN, which becomes full volume, and -1/0 to minus infinity, which is
  // clamped to 0 like any negative value.
  const struct {
    const char* settings;
    float music;
    float sound;
  } cases[] = {
      {"Music = -1, Sound = 5", 0.0f, 1.0f},
      {"Music = 0/0, Sound = -1/0", 1.0f, 0.0f},
      {"Music = 0.25, Sound = 0.5", 0.25f, 0.5f},
  };
  for (const auto& c : cases) {
    TestSupport::ScopedCurrentDir here;
    here.Dir().Write("media/config.cfg", std::string("DefaultSettings = { ") + c.settings + " }\n");
    here.Dir().Write("media/strings.xml", "<root/>");
    TestSupport::AssertionRecorder recorder;
    GameApplication app;
    app.Configure();
    EXPECT_EQ(app.mDefaultMusicVolume, c.music) << c.settings;
    EXPECT_EQ(app.mDefaultSoundVolume, c.sound) << c.settings;
  }
}

}  // namespace

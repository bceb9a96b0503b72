// The save trouble's question names the folder the game could not save in.
// A folder deep down a long path, one of its names wider than the question
// by itself, is broken into lines that each stay inside the question's
// box, and nothing of the path is lost on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/gui/GuiText.h"
#include "engine/script/TextConversion.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScreenLayout.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveTroublePath, ALongFolderIsBrokenIntoLinesThatFitTheQuestion) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  // The saves' folder home, put back by the game's sandbox.
  fs::path home = game.Folder() / "data" / "farm-games-of-the-whole-family" / std::string(70, 'n');
  fs::create_directories(home);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  ASSERT_TRUE(game.Open());
  TestSupport::FileSizeLimit fullDisk(16);
  ASSERT_TRUE(fullDisk.Set());
  ASSERT_TRUE(game.ToMenu());
  ASSERT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_YES_NO; }, 120));
  ASSERT_TRUE(game.Step(30));
  Orvik::GuiText* text = MenuTest::DamagedText(game);
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->mVisible);
  EXPECT_EQ(text->mText.mCaption, "yesno_unsaved_disk_full");

  for (const std::string& fault : TestSupport::LayoutFaults(game))
    ADD_FAILURE() << fault << "\n" << Orvik::Utf16ToAnsi(text->mText.mText);
  // Every line inside the box, the buttons below it left clear.
  const Orvik::Rect glyphs = TestSupport::GlyphBounds(*text);
  const Orvik::Rect& box = text->mText.mTextArea;
  EXPECT_GE(glyphs.left, box.left);
  EXPECT_LE(glyphs.right, box.right);
  EXPECT_GE(glyphs.top, box.top);
  EXPECT_LE(glyphs.bottom, box.bottom);
  std::u16string words = text->mText.mText;
  EXPECT_GE(std::count(words.begin(), words.end(), u'\n'), 4) << "the folder takes more than a line";
  words.erase(std::remove(words.begin(), words.end(), u'\n'), words.end());
  EXPECT_NE(words.find(Orvik::AnsiToUtf16((home / "verdalia").string() + "/")), std::u16string::npos)
      << "the whole folder, in order";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

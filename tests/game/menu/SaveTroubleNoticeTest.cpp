// Save files the disk will not read or keep, met by the real game: a save
// folder it may not write in, a folder in the progress file's place, a full
// disk, a progress file it may not read. The player is told once, in words
// naming the place, on the question drawn over the menu; the game goes on
// and tries every later save, which keeps the farm once the trouble is
// mended; a file it could not read is never saved over nor called damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/GuiText.h"
#include "engine/script/TextConversion.h"
#include "game/gui/YesNoAlertGui.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/ScreenLayout.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}


// The files a first game wrote for its player "Tester" (id 0).
void FirstGameFiles(const fs::path& into) {
  TestSupport::GameDriver first;
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(first.TheProfile().SaveAll());
  for (const auto& entry : fs::directory_iterator(first.Folder() / "data" / "verdalia"))
    fs::copy_file(entry.path(), into / entry.path().filename());
}

// The question's words as the player sees them: the question in place, its
// text inside the screen's tidy layout and drawn (its glyphs' pixels change
// when it is hidden). Empty when any of it fails.
std::u16string ShownWords(TestSupport::GameDriver& game) {
  auto* ask = dynamic_cast<YesNoAlertGui*>(MenuTest::Dialogs(game).Get(GMT_YES_NO));
  Orvik::GuiText* text = MenuTest::DamagedText(game);
  if (!ask || !text || MenuTest::Dialog(game) != GMT_YES_NO || !ask->mWindow->InPlace() || !text->mVisible) return {};
  for (const std::string& fault : TestSupport::LayoutFaults(game)) ADD_FAILURE() << fault;
  const Orvik::Rect glyphs = TestSupport::GlyphBounds(*text);
  if (glyphs.IsEmpty()) return {};
  const int x = static_cast<int>(glyphs.left), y = static_cast<int>(glyphs.top);
  const int width = static_cast<int>(glyphs.right - glyphs.left), height = static_cast<int>(glyphs.bottom - glyphs.top);
  const std::vector<uint8_t> drawn = game.ReadPicture(x, y, width, height);
  text->mVisible = 0;
  game.Step();
  const std::vector<uint8_t> without = game.ReadPicture(x, y, width, height);
  text->mVisible = 1;
  game.Step();
  return drawn != without ? text->mText.mText : std::u16string();
}

enum class Cause { kReadOnlyFolder, kFolderInPlace, kFullDisk, kUnreadableFile };

struct TroubleCase {
  const char* name;
  Cause cause;
  const char* caption;  // what the player is told
  const char* named;    // the file the words name
};

void PrintTo(const TroubleCase& c, std::ostream* os) { *os << c.name; }

const TroubleCase kTroubles[] = {
    {"AReadOnlySaveFolder", Cause::kReadOnlyFolder, "yesno_unsaved_not_allowed", "Users.dat"},
    {"AFolderInTheProgressFilesPlace", Cause::kFolderInPlace, "yesno_folder_in_save", "Save0_5.dat"},
    {"AFullDisk", Cause::kFullDisk, "yesno_unsaved_disk_full", "Users.dat"},
    {"AProgressFileTheGameMayNotRead", Cause::kUnreadableFile, "yesno_unreadable_save", "Save0_5.dat"},
};

// The game with a trouble made, up to its question; Mend mends it as the
// player would. The first game's files are made before this game, as one
// game runs at a time.
class SaveTroubleGame : public testing::Test {
 protected:
  fs::path Saves() const { return mGame->Folder() / "data" / "verdalia"; }

  void StartToTheQuestion(Cause cause) {
    TestSupport::TempDir first;
    if (cause != Cause::kReadOnlyFolder) FirstGameFiles(first.Path());
    mGame = std::make_unique<TestSupport::GameDriver>();
    fs::create_directories(Saves());
    if (cause != Cause::kReadOnlyFolder) {
      for (const auto& entry : fs::directory_iterator(first.Path()))
        fs::copy_file(entry.path(), Saves() / entry.path().filename());
      mProgress = ReadAll(Saves() / "Save0_5.dat");
      // No good copy to fall back on.
      fs::remove(Saves() / "Save0_5.dat.bak");
    }
    ASSERT_TRUE(mGame->Open());
    switch (cause) {
      case Cause::kReadOnlyFolder:
        TestSupport::OrdinaryUser::OpenUp(mGame->Folder(), Saves(), 0555);
        mUser.emplace();
        ASSERT_TRUE(mUser->Binds());
        break;
      case Cause::kFolderInPlace:
        fs::remove(Saves() / "Save0_5.dat");
        fs::create_directory(Saves() / "Save0_5.dat");
        std::ofstream(Saves() / "Save0_5.dat" / "mine.txt") << "mine";
        break;
      case Cause::kFullDisk:
        mLimit.emplace(16);
        ASSERT_TRUE(mLimit->Set());
        break;
      case Cause::kUnreadableFile:
        ::chmod((Saves() / "Save0_5.dat").c_str(), 0);
        mUser.emplace();
        ASSERT_TRUE(mUser->Binds());
        break;
    }
    ASSERT_TRUE(mGame->ToMenu());
    ASSERT_TRUE(mGame->StepUntil([&] { return MenuTest::Dialog(*mGame) == GMT_YES_NO; }, 120));
    ASSERT_TRUE(mGame->Step(30));
  }

  void Mend(Cause cause) {
    switch (cause) {
      case Cause::kReadOnlyFolder:
      case Cause::kUnreadableFile:
        mUser->End();
        break;
      case Cause::kFolderInPlace:
        fs::rename(Saves() / "Save0_5.dat", Saves() / "moved away");
        break;
      case Cause::kFullDisk:
        mLimit.reset();
        break;
    }
  }

  // Closes the game as its window's close does.
  void Close() {
    gQuit = 1;
    mGame->StepUntil([&] { return mGame->Ended(); }, 120);
  }

  TestSupport::AssertionRecorder mReports;
  std::unique_ptr<TestSupport::GameDriver> mGame;
  // Both end before the game goes, whose folder is then removed by root.
  std::optional<TestSupport::OrdinaryUser> mUser;
  std::optional<TestSupport::FileSizeLimit> mLimit;
  Bytes mProgress;
};

class SaveTrouble : public SaveTroubleGame, public testing::WithParamInterface<TroubleCase> {};

TEST_P(SaveTrouble, IsToldOnceInWordsAndEverySaveIsTriedAgain) {
  const TroubleCase& c = GetParam();
  StartToTheQuestion(c.cause);
  if (HasFatalFailure()) return;
  TestSupport::GameDriver& game = *mGame;
  Orvik::GuiText* text = MenuTest::DamagedText(game);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->mText.mCaption, c.caption);
  const std::u16string words = ShownWords(game);
  EXPECT_NE(words.find(Orvik::AnsiToUtf16(Saves().string() + "/\n")), std::u16string::npos) << "names the folder";
  EXPECT_NE(words.find(Orvik::AnsiToUtf16("\n" + std::string(c.named) + "\n")), std::u16string::npos)
      << "names the file";

  ASSERT_TRUE(MenuTest::PressIn(game, GMT_YES_NO, "YESNO_OK"));
  ASSERT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_NONE; }, 120));
  EXPECT_FALSE(game.TheProfile().SaveAll()) << "the trouble stays: a later save fails, and says so";
  ASSERT_TRUE(game.Step(60));
  EXPECT_NE(MenuTest::Dialog(game), GMT_YES_NO) << "told once";
  if (c.cause == Cause::kFolderInPlace) {
    EXPECT_EQ(ReadAll(Saves() / "Save0_5.dat" / "mine.txt"), (Bytes{'m', 'i', 'n', 'e'})) << "the folder untouched";
  }

  Mend(c.cause);
  Close();
  ASSERT_TRUE(game.Ended());
  if (c.cause == Cause::kUnreadableFile) {
    // This run's progress was made without the file: kept out of its place.
    EXPECT_TRUE(game.TheProfile().LastSaveFailed());
    EXPECT_EQ(ReadAll(Saves() / "Save0_5.dat"), mProgress) << "left where it was, as it was";
    EXPECT_FALSE(fs::exists(Saves() / "Save0_5.dat.damaged")) << "whole bytes are no damage";
    EXPECT_TRUE(fs::exists(Saves() / "Users.dat"));
  } else {
    EXPECT_FALSE(game.TheProfile().LastSaveFailed()) << "the save on the way out kept everything";
    for (const char* file : {"Users.dat", "Save0_5.dat", "Save0b.dat"})
      EXPECT_TRUE(fs::is_regular_file(Saves() / file)) << file;
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Troubles, SaveTrouble, testing::ValuesIn(kTroubles),
                         [](const testing::TestParamInfo<TroubleCase>& info) { return info.param.name; });

// "No" closes the game as its window's close does, which tries the saves
// once more: mended meanwhile, they keep the farm; not, the run ends
// knowing its last save failed (the program's exit status says so).
class NoToASaveTrouble : public SaveTroubleGame, public testing::WithParamInterface<bool> {};

TEST_P(NoToASaveTrouble, ClosesTheGameTryingTheSavesOnceMore) {
  const bool mended = GetParam();
  StartToTheQuestion(Cause::kReadOnlyFolder);
  if (HasFatalFailure()) return;
  if (mended) Mend(Cause::kReadOnlyFolder);
  ASSERT_TRUE(MenuTest::PressIn(*mGame, GMT_YES_NO, "YESNO_CANCEL"));
  mGame->StepUntil([&] { return mGame->Ended(); }, 120);
  ASSERT_TRUE(mGame->Ended());
  EXPECT_EQ(mGame->TheProfile().LastSaveFailed(), !mended);
  EXPECT_EQ(fs::is_regular_file(Saves() / "Save0_5.dat"), mended);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Folders, NoToASaveTrouble, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "MendedMeanwhile" : "StillReadOnly";
                         });

}  // namespace

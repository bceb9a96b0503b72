// Save files damaged with no good copy, met by the real game at start-up:
// the main menu tells the player of each once, naming where it is kept,
// before anything is saved in its place. "Yes" goes on with the file
// afresh, saved at once; "No" closes the game with nothing in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/GuiText.h"
#include "engine/script/TextConversion.h"
#include "game/gui/YesNoAlertGui.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CopyFixture(const std::string& folder, const fs::path& saves) {
  for (const auto& entry : fs::directory_iterator(fs::path(FIXTURES_DIR) / "saves" / folder))
    fs::copy_file(entry.path(), saves / entry.path().filename());
}

// A player "Tester" (id 0) and the files a first game wrote for him.
void FirstGameFiles(const fs::path& saves) {
  TestSupport::GameDriver first;
  ASSERT_TRUE(first.Start());
  const fs::path written = first.Folder() / "data" / "verdalia";
  for (const auto& entry : fs::directory_iterator(written)) fs::copy_file(entry.path(), saves / entry.path().filename());
}

// The save folder of a game about to start: the case's files, made before
// the game is, as one game runs at a time.
class SavesOfTheCase {
 public:
  explicit SavesOfTheCase(const std::function<void(const fs::path&)>& make) { make(mFiles.Path()); }
  void CopyInto(TestSupport::GameDriver& game) const {
    const fs::path saves = game.Folder() / "data" / "verdalia";
    fs::create_directories(saves);
    for (const auto& entry : fs::directory_iterator(mFiles.Path()))
      fs::copy_file(entry.path(), saves / entry.path().filename());
  }

 private:
  TestSupport::TempDir mFiles;
};

struct NoticeCase {
  const char* name;
  const char* file;     // the damaged file, in the save folder
  const char* caption;  // what the notice says of it
  // Puts the files of the case into the save folder.
  std::function<void(const fs::path&)> make;
  // The file stands in its place only once the player has answered.
  bool withheld;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

const NoticeCase kNotices[] = {
    {"AnOptionsFileOf16Bytes", "Save0_1.dat", "yesno_damaged_settings",
     [](const fs::path& saves) {
       FirstGameFiles(saves);
       // Version, two volumes, three flags: 15 bytes, and one more.
       WriteAll(saves / "Save0_1.dat", {'\x6d', '\x03', 0, 0, 0, 0, 0x20, 0x3f, 0, 0, 0x20, 0x3f, 1, 0, 1, 0});
     },
     true},
    {"AchievementsWithBytesAfterTheirLastRecord", "Save0_2.dat", "yesno_damaged_achievements",
     [](const fs::path& saves) {
       FirstGameFiles(saves);
       Bytes achievements = ReadAll(saves / "Save0_2.dat");
       achievements.insert(achievements.end(), 4, 0);
       WriteAll(saves / "Save0_2.dat", achievements);
       fs::remove(saves / "Save0_2.dat.bak");
     },
     true},
    {"AListOf1000PlayersSharingAnId", "Users.dat", "yesno_damaged_users",
     [](const fs::path& saves) { CopyFixture("crowded_list", saves); }, false},
};

class DamagedSavesNotice : public testing::TestWithParam<NoticeCase> {};

TEST_P(DamagedSavesNotice, TellsWhereTheFileIsKeptOnceAndPlaysOnAfresh) {
  const NoticeCase& c = GetParam();
  const SavesOfTheCase files(c.make);
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  files.CopyInto(game);
  const fs::path saves = game.Folder() / "data" / "verdalia";
  const Bytes damaged = ReadAll(saves / c.file);
  ASSERT_FALSE(damaged.empty());

  Orvik::GuiText* text = MenuTest::StartToDamagedQuestion(game);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->mVisible);
  EXPECT_EQ(text->mText.mCaption, c.caption);
  const std::u16string shown = text->mText.mText;
  EXPECT_NE(shown.find(Orvik::AnsiToUtf16(saves.string() + "/")), std::u16string::npos);
  EXPECT_NE(shown.find(Orvik::AnsiToUtf16("\n" + std::string(c.file) + ".damaged\n")), std::u16string::npos);
  if (c.withheld) {
    EXPECT_FALSE(fs::exists(saves / c.file)) << "nothing saved in its place yet";
  }

  ASSERT_TRUE(MenuTest::PressIn(game, GMT_YES_NO, "YESNO_OK"));
  ASSERT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_NONE; }, 120));
  EXPECT_TRUE(fs::exists(saves / c.file)) << "a fresh one is saved at once";
  EXPECT_EQ(ReadAll(saves / (std::string(c.file) + ".damaged")), damaged) << "kept as it was";
  game.Step(60);
  EXPECT_NE(MenuTest::Dialog(game), GMT_YES_NO) << "told once";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSavesNotice, testing::ValuesIn(kNotices),
                         [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// "No" closes the game as the window's close would: the other files are
// saved, the damaged one's place stays empty for the kept file to go back.
TEST(DamagedSavesNotice, NoClosesTheGameWithNothingInTheFilesPlace) {
  const SavesOfTheCase files(kNotices[1].make);
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  files.CopyInto(game);
  const fs::path saves = game.Folder() / "data" / "verdalia";
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_YES_NO; }, 60));
  game.Step(30);
  ASSERT_TRUE(MenuTest::PressIn(game, GMT_YES_NO, "YESNO_CANCEL"));
  game.StepUntil([&] { return game.Ended(); }, 120);
  EXPECT_TRUE(game.Ended());
  EXPECT_FALSE(fs::exists(saves / "Save0_2.dat"));
  EXPECT_TRUE(fs::exists(saves / "Save0_2.dat.damaged"));
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

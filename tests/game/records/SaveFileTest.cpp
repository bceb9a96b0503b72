#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/LogManager.h"
#include "game/records/SaveFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::BinaryReader;
using Bytes = std::vector<unsigned char>;

class SaveFileTest : public testing::Test {
 protected:
  SaveFileTest() { mLog.OpenDebugWindow(); }

  std::string Path(const std::string& name) const { return (mDir.Path() / "a" / "b" / name).string(); }
  Bytes Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& path, const std::string& text) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  bool Logged(const std::string& fragment) const {
    return mLog.mDebugWindow->mText.find(fragment) != std::string::npos;
  }
  // Good files start with 0x77.
  static bool IsGood(BinaryReader& reader) { return reader.ReadU8() == 0x77; }
  // The first byte of the file read, or -1 when none was.
  static int FirstByte(const std::string& path, SaveFile::Source* source = nullptr) {
    int first = -1;
    const SaveFile::Source from = SaveFile::Read(path, [&](BinaryReader& reader) {
      const uint8_t byte = reader.ReadU8();
      if (byte != 0x77 && byte != 0x78) return false;
      first = byte;
      return true;
    });
    if (source) *source = from;
    return first;
  }

  TestSupport::TempDir mDir;
  Orvik::LogManager mLog;
};

TEST_F(SaveFileTest, TheReplacedFileBecomesTheCopy) {
  const std::string path = Path("x.dat");
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 1}, IsGood));
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 2}, IsGood));
  EXPECT_EQ(Read(path), (Bytes{0x77, 2}));
  EXPECT_EQ(Read(path + ".bak"), (Bytes{0x77, 1}));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(SaveFileTest, ADamagedFileNeverPushesOutTheGoodCopy) {
  const std::string path = Path("x.dat");
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 1}, IsGood));
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 2}, IsGood));
  Write(path, "torn");
  EXPECT_EQ(Read(path + ".bak"), (Bytes{0x77, 1})) << "damage to the file must not reach its copy";
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 3}, IsGood));
  EXPECT_EQ(Read(path + ".bak"), (Bytes{0x77, 1}));
  EXPECT_EQ(Read(path + ".damaged"), (Bytes{'t', 'o', 'r', 'n'})) << "nor is it written over";
  EXPECT_TRUE(Logged("x.dat is damaged; kept as " + path + ".damaged"));
}

// The read that falls back to the copy moves the damaged file aside; the
// saves that follow keep the copy until a new file has been read back, and
// never touch what was kept aside.
TEST_F(SaveFileTest, TheCopyReadInsteadOutlivesTheNextSave) {
  const std::string path = Path("x.dat");
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 1}, IsGood));
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 2}, IsGood));
  Write(path, "q");
  SaveFile::Source source;
  EXPECT_EQ(FirstByte(path, &source), 0x77);
  EXPECT_EQ(source, SaveFile::Source::Backup);
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 3}, IsGood));
  EXPECT_EQ(Read(path + ".bak"), (Bytes{0x77, 1}));
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 4}, IsGood));
  EXPECT_EQ(Read(path + ".bak"), (Bytes{0x77, 3}));
  EXPECT_EQ(Read(path + ".damaged"), (Bytes{'q'}));
}

TEST_F(SaveFileTest, AFileThatDoesNotReadBackIsAFailureAndTheCopyHolds) {
  const std::string path = Path("x.dat");
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 1}, IsGood));
  EXPECT_FALSE(SaveFile::Write(path, {0x10}, IsGood));
  EXPECT_TRUE(Logged("does not read back"));
  SaveFile::Source source;
  EXPECT_EQ(FirstByte(path, &source), 0x77);
  EXPECT_EQ(source, SaveFile::Source::Backup);
}

// Every damaged file is kept: later ones are numbered, a damaged copy goes
// aside before a good file takes its place, and with every name taken the
// damaged file is not written over.
TEST_F(SaveFileTest, DamagedFilesAreNumberedAndNoneIsLost) {
  const std::string path = Path("x.dat");
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 1}, IsGood));
  Write(path, "one");
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 2}, IsGood));
  Write(path, "two");
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 3}, IsGood));
  EXPECT_EQ(Read(path + ".damaged"), (Bytes{'o', 'n', 'e'}));
  EXPECT_EQ(Read(path + ".damaged.2"), (Bytes{'t', 'w', 'o'}));

  Write(path + ".bak", "old");
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 4}, IsGood));
  EXPECT_EQ(Read(path + ".bak.damaged"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(Read(path + ".bak"), (Bytes{0x77, 3}));

  for (int n = 3; n <= SaveFile::kMaxDamagedCopies; ++n) Write(SaveFile::DamagedName(path, n), "");
  Write(path, "last");
  EXPECT_FALSE(SaveFile::Write(path, {0x77, 5}, IsGood));
  EXPECT_EQ(Read(path), (Bytes{'l', 'a', 's', 't'}));
  EXPECT_TRUE(Logged("x.dat is not saved over"));
}

TEST_F(SaveFileTest, ReadingFallsBackToTheCopyAndSaysSo) {
  const std::string path = Path("x.dat");
  SaveFile::Source source;
  EXPECT_EQ(FirstByte(path, &source), -1);
  EXPECT_EQ(source, SaveFile::Source::None);
  ASSERT_TRUE(SaveFile::Write(path, {0x78}, nullptr));
  ASSERT_TRUE(SaveFile::Write(path, {0x77}, nullptr));
  EXPECT_EQ(FirstByte(path, &source), 0x77);
  EXPECT_EQ(source, SaveFile::Source::Main);
  Write(path, "q");
  EXPECT_EQ(FirstByte(path, &source), 0x78);
  EXPECT_EQ(source, SaveFile::Source::Backup);
  EXPECT_NE(mLog.mDebugWindow->mText.find("is damaged; reading"), std::string::npos);
  std::filesystem::remove(path);
  EXPECT_EQ(FirstByte(path, &source), 0x78) << "a missing file is read from its copy";
  EXPECT_TRUE(SaveFile::Remove(path));
  EXPECT_FALSE(SaveFile::Exists(path));
  EXPECT_EQ(FirstByte(path), -1);
  EXPECT_EQ(Read(path + ".damaged"), (Bytes{'q'})) << "what was kept aside stays for the player";
}

TEST_F(SaveFileTest, AFileWhereTheFolderShouldBeFailsTheWrite) {
  std::filesystem::create_directories(mDir.Path() / "a");
  std::ofstream(mDir.Path() / "a" / "b") << "in the way";
  EXPECT_FALSE(SaveFile::Write(Path("x.dat"), {1}, nullptr));
  EXPECT_NE(mLog.mDebugWindow->mText.find("cannot make the folder"), std::string::npos);
}

// A file the system does not let the game read holds whole bytes, maybe
// the newest the player has: it is no damaged file. Read leaves it where it
// is and falls back to its copy, and Write refuses to save over it; both
// say why.
TEST_F(SaveFileTest, AFileThatCannotBeReadIsLeftWhereItIsAndNotSavedOver) {
  const std::string path = Path("x.dat");
  ASSERT_TRUE(SaveFile::Write(path, {0x78}, nullptr));
  ASSERT_TRUE(SaveFile::Write(path, {0x77, 9}, nullptr));
  // Root's own file, of mode 0: root without its powers over modes may not
  // read it.
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  TestSupport::OrdinaryUser user;
  ASSERT_TRUE(user.Binds());

  SaveFile::Fault fault;
  int first = -1;
  const SaveFile::Source source = SaveFile::Read(path, [&](BinaryReader& reader) {
    first = reader.ReadU8();
    return true;
  }, &fault);
  EXPECT_EQ(source, SaveFile::Source::Backup);
  EXPECT_EQ(first, 0x78);
  EXPECT_EQ(fault.mTrouble, SaveFile::Trouble::kCannotRead);
  EXPECT_EQ(fault.mPath, path);
  EXPECT_TRUE(Logged("x.dat cannot be read"));
  EXPECT_FALSE(SaveFile::Write(path, {0x77, 10}, IsGood, &fault));
  EXPECT_EQ(fault.mTrouble, SaveFile::Trouble::kCannotRead);
  user.End();
  EXPECT_EQ(Read(path), (Bytes{0x77, 9})) << "where it was, as it was";
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  EXPECT_EQ(Read(path + ".bak"), (Bytes{0x78}));
}

// What a write that fails says of it, for the player's words.
struct WriteFaultCase {
  const char* name;
  // Makes the trouble in the folder; what it returns ends it.
  std::function<std::function<void()>(const std::filesystem::path& top, const std::filesystem::path& folder)> make;
  SaveFile::Trouble trouble;
};

void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }

class SaveFileWriteFault : public SaveFileTest, public testing::WithParamInterface<WriteFaultCase> {};

TEST_P(SaveFileWriteFault, SaysWhatKeptTheFileFromTheDisk) {
  const std::string path = Path("x.dat");
  std::filesystem::create_directories(mDir.Path() / "a" / "b");
  const std::function<void()> end = GetParam().make(mDir.Path(), mDir.Path() / "a" / "b");
  SaveFile::Fault fault;
  EXPECT_FALSE(SaveFile::Write(path, Bytes(64, 0x77), IsGood, &fault));
  end();
  EXPECT_EQ(fault.mTrouble, GetParam().trouble);
  EXPECT_EQ(fault.mPath, path);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  ASSERT_TRUE(SaveFile::Write(path, Bytes(64, 0x77), IsGood, &fault)) << "the next save, the trouble gone";
  EXPECT_EQ(fault.mTrouble, SaveFile::Trouble::kNone);
}

const WriteFaultCase kWriteFaults[] = {
    {"AFolderTheGameMayNotWriteIn",
     [](const std::filesystem::path& top, const std::filesystem::path& folder) -> std::function<void()> {
       TestSupport::OrdinaryUser::OpenUp(top, folder, 0555);
       auto user = std::make_shared<TestSupport::OrdinaryUser>();
       EXPECT_TRUE(user->Binds());
       return [user] { user->End(); };
     },
     SaveFile::Trouble::kCannotWrite},
    {"AFolderInTheFilesPlace",
     [](const std::filesystem::path&, const std::filesystem::path& folder) -> std::function<void()> {
       std::filesystem::create_directory(folder / "x.dat");
       return [folder] { std::filesystem::remove(folder / "x.dat"); };
     },
     SaveFile::Trouble::kNotAFile},
    {"AFullDisk",
     [](const std::filesystem::path&, const std::filesystem::path&) -> std::function<void()> {
       // The bytes past the limit are refused as a full disk refuses them;
       // the program is not ended by SIGXFSZ for them.
       rlimit before{};
       getrlimit(RLIMIT_FSIZE, &before);
       rlimit limit = before;
       limit.rlim_cur = 16;
       EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
       return [before] { setrlimit(RLIMIT_FSIZE, &before); };
     },
     SaveFile::Trouble::kDiskFull},
};

INSTANTIATE_TEST_SUITE_P(Troubles, SaveFileWriteFault, testing::ValuesIn(kWriteFaults),
                         [](const testing::TestParamInfo<WriteFaultCase>& info) { return info.param.name; });

}  // namespace

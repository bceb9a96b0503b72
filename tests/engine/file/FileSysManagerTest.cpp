/*
 * Exercises file lookup on real files in temporary folders: search order, path resolution, letter
 * case, refused file kinds and open modes, and the buffer a loaded file ends up in. The main
 * fixture roots a FileSysManager at its own temporary folder; tests write files there, add search
 * folders and look names up. The fixture's log and assertion recorder are read afterwards to tell
 * a silent miss from a reported one. Tests that need a different start folder or no manager build
 * their own objects instead.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::FileData;
using Orvik::FileSysManager;

class FileSysManagerTest : public testing::Test {
 protected:
  // The temporary folder becomes the manager's start folder, so relative search folders resolve
  // below it. The debug window is opened here because LogText reads the log through it.
  FileSysManagerTest() : mFiles(mDir.Path().string()) { mLog.OpenDebugWindow(); }

  void Write(const std::string& relative, const std::string& content) { mDir.Write(relative, content); }

  // The file's text, or "<none>" when it is not found.
  std::string Find(const std::string& name) {
    FileData data;
    if (!mFiles.FindFileData(name, data, "rb")) return "<none>";
    // Built from pointer and size, not as a C string, so a zero byte inside a file would not cut
    // the comparison short.
    return std::string(data.Text(), static_cast<std::size_t>(data.Size()));
  }

  const std::string& LogText() const { return mLog.mDebugWindow->mText; }

  // Declaration order matters: mFiles takes its path from mDir in the constructor, and the
  // recorder and log exist before the manager and outlive it.
  TestSupport::TempDir mDir;
  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  FileSysManager mFiles;
};

TEST_F(FileSysManagerTest, SearchFoldersInOrderThenTheBareName) {
  Write("media/a.txt", "from media");
  Write("extra/a.txt", "from extra");
  Write("extra/b.txt", "b from extra");
  Write("c.txt", "next to the program");
  mFiles.AddSearchPath("media");
  mFiles.AddSearchPath("extra");

  EXPECT_EQ(Find("a.txt"), "from media");
  EXPECT_EQ(Find("b.txt"), "b from extra");
  EXPECT_EQ(Find("c.txt"), "next to the program");
  EXPECT_EQ(Find("missing.txt"), "<none>");
  EXPECT_EQ(mReports.Count(), 0u);
  EXPECT_EQ(LogText(), "") << "a file found nowhere is the caller's business";
}

// Entries are compared by exact spelling, so "Media" is a third entry although file lookups
// disregard case. The repeated "media" neither adds an entry nor moves the first one back in the
// order.
TEST_F(FileSysManagerTest, SameFolderTwiceKeepsOneEntryButCaseMakesAnother) {
  mFiles.AddSearchPath("media");
  mFiles.AddSearchPath("extra");
  mFiles.AddSearchPath("media");
  mFiles.AddSearchPath("Media");
  EXPECT_EQ(mFiles.GetSearchPaths(), (std::vector<std::string>{"media", "extra", "Media"}));
}

TEST_F(FileSysManagerTest, RelativeFoldersAreTakenAgainstTheStartFolderNotTheCurrentOne) {
  Write("media/a.txt", "found");
  mFiles.AddSearchPath("media");
  // Changes the process's current folder after the search folder was added; a lookup relative to
  // the current folder would now miss.
  TestSupport::ScopedCurrentDir elsewhere;
  EXPECT_EQ(Find("a.txt"), "found");
  EXPECT_EQ(std::filesystem::current_path(), elsewhere.Dir().Path()) << "the current folder is left alone";
}

// The order of the objects is the test: the manager is built while "here" is current, and
// "elsewhere" takes over before the lookup. The file is found only if the start folder was fixed
// at construction.
TEST(FileSysManagerStart, StartFolderIsTheCurrentFolderAtConstruction) {
  TestSupport::ScopedCurrentDir here;
  here.Dir().Write("media/a.txt", "found");
  FileSysManager files;
  files.AddSearchPath("media");
  TestSupport::ScopedCurrentDir elsewhere;
  FileData data;
  ASSERT_TRUE(files.FindFileData("a.txt", data, "rb"));
  EXPECT_STREQ(data.Text(), "found");
}

// "A = 1" is five bytes, so index 5 is the added terminator. It lets the text be used as a C
// string, while Size and the reader leave it out.
TEST_F(FileSysManagerTest, BufferEndsWithAZeroOnePastItsSize) {
  Write("media/text.lua", "A = 1");
  mFiles.AddSearchPath("media");
  FileData data;
  ASSERT_TRUE(mFiles.FindFileData("text.lua", data, "rb"));
  EXPECT_EQ(data.Size(), 5);
  EXPECT_EQ(data.Text()[5], '\0');
  Orvik::BinaryReader reader = data.Reader();
  EXPECT_EQ(reader.Size(), 5u);
  EXPECT_EQ(reader.Position(), 0u);
  EXPECT_EQ(reader.ReadU8(), 'A');
}

// The name is a folder under media and a file under extra. The first match is logged and passed
// over instead of ending the search.
TEST_F(FileSysManagerTest, AFolderIsNotAFileAndTheSearchGoesOn) {
  Write("media/sounds/x.ogg", "x");
  Write("extra/sounds", "a file called sounds");
  mFiles.AddSearchPath("media");
  mFiles.AddSearchPath("extra");
  EXPECT_EQ(Find("sounds"), "a file called sounds");
  EXPECT_NE(LogText().find("media/sounds is not a regular file"), std::string::npos) << LogText();
  EXPECT_EQ(Find(""), "<none>") << "an empty name must not load the start folder";
}

// Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain
// blocking open would hang the test rather than fail it.
TEST_F(FileSysManagerTest, AFifoIsRefusedWithoutBlocking) {
  std::filesystem::create_directories(mDir.Path() / "media");
  ASSERT_EQ(mkfifo((mDir.Path() / "media/pipe.lua").c_str(), 0600), 0);
  mFiles.AddSearchPath("media");
  EXPECT_EQ(Find("pipe.lua"), "<none>");
  EXPECT_NE(LogText().find("not a regular file"), std::string::npos);
}

TEST_F(FileSysManagerTest, AShortReadIsAFailedLoad) {
  // sysfs files claim a size of a page and hold a few bytes: the read comes
  // up short, as it would for a file cut while it is read.
  const char* kShortFile = "/sys/devices/system/cpu/online";
  std::error_code ec;
  // The error_code overload does not throw for a missing file but returns the largest value of its
  // type, so that case is skipped too.
  if (std::filesystem::file_size(kShortFile, ec) != 4096) GTEST_SKIP() << "no sysfs here";
  FileData data;
  EXPECT_FALSE(mFiles.FindFileData(kShortFile, data, "rb"));
  // The bytes that did arrive must not be left behind as a loaded file.
  EXPECT_FALSE(data.IsLoaded());
  EXPECT_NE(LogText().find(std::string("short read of ") + kShortFile), std::string::npos) << LogText();
}

// Emptiness is reported but is not a failure: the call returns true and the text is a valid
// pointer to the terminator alone. Exactly two reports are expected, one for the size and one for
// "size==0".
TEST_F(FileSysManagerTest, AnEmptyFileIsReportedTwiceAndLoadsEmpty) {
  Write("media/empty.lua", "");
  mFiles.AddSearchPath("media");
  FileData data;
  ASSERT_TRUE(mFiles.FindFileData("empty.lua", data, "rb"));
  EXPECT_EQ(data.Size(), 0);
  ASSERT_NE(data.Text(), nullptr);
  EXPECT_EQ(data.Text()[0], '\0');
  EXPECT_TRUE(data.Reader().AtEnd());
  ASSERT_EQ(mReports.Count(), 2u);
  EXPECT_TRUE(mReports.Saw("Problem getting file size: media/empty.lua"));
  EXPECT_TRUE(mReports.Saw("size==0"));
}

// Opening with "wb" would truncate the file, so the refusal has to come before any open. The last
// lookup proves the content survived both attempts.
TEST_F(FileSysManagerTest, AWritingModeIsRefusedAndTheFileKept) {
  Write("media/keep.txt", "precious");
  mFiles.AddSearchPath("media");
  FileData data;
  EXPECT_FALSE(mFiles.FindFileData("keep.txt", data, "wb"));
  EXPECT_FALSE(mFiles.FindFileData("keep.txt", data, "r+b"));
  EXPECT_EQ(Find("keep.txt"), "precious");
}

TEST_F(FileSysManagerTest, AbsoluteSearchFolderIsUsedAsGiven) {
  TestSupport::TempDir other;
  other.Write("far.txt", "far away");
  mFiles.AddSearchPath(other.Path().string());
  EXPECT_EQ(Find("far.txt"), "far away");
}

// The same pointer on both sides shows that the buffer changes owner without a copy. The failed
// Allocate(-1) also drops the three bytes that second already held, so a failure never leaves old
// content looking loaded.
TEST(FileData, MovingHandsTheBufferOver) {
  TestSupport::AssertionRecorder reports;
  FileData first;
  ASSERT_TRUE(first.Allocate(3));
  const char* buffer = first.Text();
  FileData second = std::move(first);
  EXPECT_EQ(second.Text(), buffer);
  EXPECT_EQ(second.Size(), 3);
  EXPECT_FALSE(first.IsLoaded());
  EXPECT_FALSE(second.Allocate(-1));
  EXPECT_FALSE(second.IsLoaded());
}

// Data written for a case-insensitive file system: names in any case and
// with "\" reach the same file.
struct CaseLookup {
  const char* label;
  // Path written below the start folder; the next two fields are the search folder to add and the
  // name to ask for.
  const char* onDisk;
  const char* folder;
  const char* asked;
};

void PrintTo(const CaseLookup& c, std::ostream* os) { *os << c.label; }

class FileSysCaseTest : public testing::TestWithParam<CaseLookup> {};

TEST_P(FileSysCaseTest, FindsTheFile) {
  const CaseLookup& c = GetParam();
  TestSupport::TempDir dir;
  TestSupport::AssertionRecorder reports;
  dir.Write(c.onDisk, "here");
  FileSysManager files(dir.Path().string());
  files.AddSearchPath(c.folder);
  FileData data;
  ASSERT_TRUE(files.FindFileData(c.asked, data, "rb"));
  EXPECT_STREQ(data.Text(), "here");
}

// In the last row no media folder exists, so the match comes from the bare name below the start
// folder, with both the folder and the file in another case.
const CaseLookup kCaseLookups[] = {
    {"Exact", "media/gui/menu.lua", "media", "gui/menu.lua"},
    {"LowerNameUpperFile", "media/GUI/Menu.LUA", "media", "gui/menu.lua"},
    {"UpperNameLowerFile", "media/gui/menu.lua", "media", "GUI/MENU.LUA"},
    {"BackslashesReadAsSlashes", "media/gui/sub/menu.lua", "media", "GUI\\Sub\\menu.lua"},
    {"FolderInOtherCase", "Media/menu.lua", "media", "menu.lua"},
    {"FolderWithBackslash", "data/more/menu.lua", "data\\more", "menu.lua"},
    {"BareNameInOtherCase", "Levels/Lev01.lev", "media", "levels/lev01.lev"},
};

INSTANTIATE_TEST_SUITE_P(Names, FileSysCaseTest, testing::ValuesIn(kCaseLookups),
                         [](const testing::TestParamInfo<CaseLookup>& info) { return info.param.label; });

// Needs a case-sensitive file system, where the two names are separate files. Asking for both
// spellings shows that the result does not depend on which one a listing yields first.
TEST(FileSysCase, ExactSpellingWinsOverOtherCases) {
  TestSupport::TempDir dir;
  dir.Write("media/a.txt", "lower");
  dir.Write("media/A.txt", "upper");
  FileSysManager files(dir.Path().string());
  files.AddSearchPath("media");
  FileData data;
  ASSERT_TRUE(files.FindFileData("A.txt", data, "rb"));
  EXPECT_STREQ(data.Text(), "upper");
  ASSERT_TRUE(files.FindFileData("a.txt", data, "rb"));
  EXPECT_STREQ(data.Text(), "lower");
}

// The path handed back is built from the lower-cased name: Bird.PNG on disk comes out as
// media/bird.png. A folder is not indexed, so asking for it logs a miss and gives an empty string.
TEST(FileSysLocal, IndexesAFolderByLowerCasedNameAndSkipsFolders) {
  TestSupport::TempDir dir;
  TestSupport::AssertionRecorder reports;
  Orvik::LogManager log;
  log.OpenDebugWindow();
  dir.Write("media/Bird.PNG", "x");
  dir.Write("media/sub/inner.txt", "x");
  Orvik::FileSysLocal local(dir.Path());
  EXPECT_EQ(local.GetTypeName(), "FileSysLocal");
  local.DirGetFiles("media");
  EXPECT_EQ(local.GetFullPath("bird.png"), "media/bird.png");
  EXPECT_EQ(local.GetFullPath("sub"), "");
  EXPECT_NE(log.mDebugWindow->mText.find("File not found: sub"), std::string::npos);
  local.DirGetFiles("nowhere");
  EXPECT_TRUE(reports.Saw("Cannot open requested directory: nowhere (FileSysLocal::DirGetFiles)"));
}

}  // namespace

namespace {

// A folder is listed once for names that match only without regard to case
// (and for names that are missing), and listed again when its time changes
// or the game says it wrote there.
TEST_F(FileSysManagerTest, KeptListingsLearnOfNewFilesByTimeOrByNote) {
  namespace fs = std::filesystem;
  Write("media/Picture.JPG", "colour");
  mFiles.AddSearchPath("media");
  const fs::path media = mDir.Path() / "media";
  // Taken before the first lookup, so it is the folder time that the listing will be kept under.
  const fs::file_time_type listed = fs::last_write_time(media);
  EXPECT_EQ(Find("picture_a.jpg"), "<none>");

  // Written behind the listing's back, with the folder's time put back: the
  // kept listing still answers.
  Write("media/Picture_A.JPG", "alpha");
  fs::last_write_time(media, listed);
  EXPECT_EQ(Find("picture_a.jpg"), "<none>");

  // The folder's time is still the old one, so only this note can make the next lookup list the
  // folder again.
  mFiles.NoteWritten((media / "Picture_A.JPG").string());
  EXPECT_EQ(Find("picture_a.jpg"), "alpha");

  Write("media/Other.TXT", "other");
  // Set five seconds ahead explicitly, since two writes close together may get the same time stamp
  // and the change would go unnoticed.
  fs::last_write_time(media, listed + std::chrono::seconds(5));
  EXPECT_EQ(Find("other.txt"), "other");
  EXPECT_EQ(Find("PICTURE.jpg"), "colour");
}

}  // namespace

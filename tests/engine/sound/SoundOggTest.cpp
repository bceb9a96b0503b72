/*
 * Checks SoundOGG's decoding of Ogg Vorbis data held in memory or found by name, and the
 * stdio-style callbacks it hands to vorbisfile. The fixture encodes one stereo tone and decodes it
 * independently with vorbisfile, and the tests compare what SoundOGG returns with that reference
 * byte for byte. Sequential reads move a shared position, so looping, padding and rewinding are
 * tested by first reading up to a chosen place. The callback tests need no Ogg data: they work on
 * a small MemorySource over a plain array.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/sound/SoundOGG.h"
#include "tests/engine/sound/OggFixture.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::SoundOGG;

class OggSource : public ::testing::Test {
 protected:
  // Encoding and reference decoding run once for the whole suite. The tests only read the two
  // vectors, so they can share them in any order.
  static void SetUpTestSuite() {
    TestSupport::TempDir dir;
    sFile = new std::vector<char>(SoundTest::EncodeOgg(SoundTest::Tone(22050, 2, 44100, 440, 0.5), 2, 44100));
    sPcm = new std::vector<char>(SoundTest::DecodeWithVorbisfile(SoundTest::WriteFile(dir.Path(), "tone.ogg", *sFile)));
  }
  static void TearDownTestSuite() {
    delete sFile;
    delete sPcm;
  }
  // Each test gets a new fixture object and so a source at position 0. A failed ASSERT here also
  // keeps the test body from running on a source that did not open.
  void SetUp() override { ASSERT_TRUE(mSource.OpenMemory(*sFile)); }

  std::vector<char> Read(int bytes, bool loop, int* returned = nullptr) {
    // The 'x' filling makes bytes that Read left untouched differ from silence, so missing padding
    // cannot pass as zeros.
    std::vector<char> out(bytes, 'x');
    int n = mSource.Read(out.data(), bytes, loop);
    if (returned) *returned = n;
    return out;
  }

  static inline std::vector<char>* sFile = nullptr;
  static inline std::vector<char>* sPcm = nullptr;
  SoundOGG mSource;
};

// Block align is 2 channels * 2 bytes = 4, and the byte rate is 44100 * 4 = 176400. The decoded
// size counts bytes, not frames: 22050 frames * 4 = 88200.
TEST_F(OggSource, FormatAndSizeComeFromTheStream) {
  EXPECT_EQ(mSource.mFormat.mFormatTag, 1);
  EXPECT_EQ(mSource.mFormat.mChannels, 2);
  EXPECT_EQ(mSource.mFormat.mSamplesPerSec, 44100u);
  EXPECT_EQ(mSource.mFormat.mBlockAlign, 4);
  EXPECT_EQ(mSource.mFormat.mAvgBytesPerSec, 176400u);
  EXPECT_EQ(mSource.mFormat.mBitsPerSample, 16);
  EXPECT_EQ(mSource.mDecodedSize, static_cast<int>(sPcm->size()));
  EXPECT_EQ(mSource.mDecodedSize, 22050 * 4);
}

TEST_F(OggSource, WholeReadEqualsVorbisfilesOwnDecode) {
  int n = 0;
  EXPECT_EQ(Read(mSource.mDecodedSize, false, &n), *sPcm);
  EXPECT_EQ(n, mSource.mDecodedSize);
}

// The first read stops at byte 87600 of 88200. The next 1000 bytes are then the last 600 followed
// by the first 400, and the position wraps to 400 instead of growing past the size.
TEST_F(OggSource, LoopingReadPastTheEndContinuesFromTheStart) {
  Read(mSource.mDecodedSize - 600, false);
  int n = 0;
  auto out = Read(1000, true, &n);
  EXPECT_EQ(n, 1000);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 600, sPcm->end() - 600));
  EXPECT_TRUE(std::equal(out.begin() + 600, out.end(), sPcm->begin()));
  EXPECT_EQ(mSource.mPosition, 400);
}

// The return value counts decoded bytes only, 600 here, while the remaining 400 bytes of the
// caller's buffer must still be cleared.
TEST_F(OggSource, PlainReadPastTheEndPadsWithSilence) {
  Read(mSource.mDecodedSize - 600, false);
  int n = 0;
  auto out = Read(1000, false, &n);
  EXPECT_EQ(n, 600);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 600, sPcm->end() - 600));
  EXPECT_EQ(std::vector<char>(out.begin() + 600, out.end()), std::vector<char>(400, 0));
}

// One call has to wrap twice: 88200 + 88200 + 100 bytes, each turn beginning at the first sample.
TEST_F(OggSource, LoopingReadLongerThanTheSoundRepeatsIt) {
  int size = mSource.mDecodedSize;
  auto out = Read(2 * size + 100, true);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + size, sPcm->begin()));
  EXPECT_TRUE(std::equal(out.begin() + size, out.begin() + 2 * size, sPcm->begin()));
  EXPECT_TRUE(std::equal(out.begin() + 2 * size, out.end(), sPcm->begin()));
}

TEST_F(OggSource, RewindStartsAgainFromTheFirstSample) {
  Read(12345 * 4, false);
  mSource.Rewind();
  EXPECT_EQ(mSource.mPosition, 0);
  auto out = Read(8000, false);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), sPcm->begin()));
}

// The same object is tried with no data, with non-Ogg bytes and with a stream cut to its first
// quarter. After these refusals it must still report itself closed, and Read must return 0 even
// when asked to loop.
TEST(OggSourceFailure, GarbageAndEmptyDataDoNotOpen) {
  SoundOGG source;
  EXPECT_FALSE(source.OpenMemory({}));
  EXPECT_FALSE(source.OpenMemory(std::vector<char>(5000, 'O')));
  std::vector<char> file = SoundTest::EncodeOgg(SoundTest::Tone(4410, 1, 22050, 300, 0.5), 1, 22050);
  file.resize(file.size() / 4);
  EXPECT_FALSE(source.OpenMemory(file));
  EXPECT_FALSE(source.IsOpen());
  char out[16];
  EXPECT_EQ(source.Read(out, sizeof out, true), 0);
}

// LogManager and FileSysManager are created before Open is called, since Open gets only a name and
// takes neither of them as an argument.
TEST(OggSourceByName, FoundThroughTheFileSystemOrLoggedAsNotLoaded) {
  TestSupport::TempDir dir;
  TestSupport::AssertionRecorder reports;
  Orvik::LogManager log;
  log.OpenDebugWindow();
  Orvik::FileSysManager files(dir.Path().string());
  files.AddSearchPath("media");
  std::filesystem::create_directories(dir.Path() / "media");
  SoundTest::WriteFile(dir.Path() / "media", "beep.ogg",
                       SoundTest::EncodeOgg(SoundTest::Tone(2205, 1, 22050, 800, 0.3), 1, 22050));
  SoundOGG source;
  EXPECT_TRUE(source.Open("beep.ogg"));
  EXPECT_EQ(source.mFormat.mChannels, 1);
  EXPECT_EQ(source.mDecodedSize, 2205 * 2);
  // This Open follows a successful one on the same object. A failure must not leave the earlier
  // sound open.
  EXPECT_FALSE(source.Open("no such sound.ogg"));
  EXPECT_FALSE(source.IsOpen());
  EXPECT_NE(log.mDebugWindow->mText.find("File not load: no such sound.ogg"), std::string::npos);
  EXPECT_EQ(reports.Count(), 0u);
}

// A stream with headers but no samples does open. A looping read of it has nothing to repeat, so
// it must end instead of wrapping forever, return 0 and clear the buffer.
TEST(OggSourceFailure, LoopingReadOfAnEmptyStreamFillsSilence) {
  SoundOGG source;
  ASSERT_TRUE(source.OpenMemory(SoundTest::EncodeOgg({}, 2, 44100)));
  EXPECT_EQ(source.mDecodedSize, 0);
  std::vector<char> out(64, 'x');
  EXPECT_EQ(source.Read(out.data(), 64, true), 0);
  EXPECT_EQ(out, std::vector<char>(64, 0));
}

// The memory callbacks, with the stdio rules vorbisfile expects.
struct SeekCase {
  const char* name;
  int start;
  long long offset;
  int origin;
  int result;
  // Expected MemoryTell after the call. A refused seek leaves it equal to start.
  int position;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of raw bytes.
void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

class MemorySeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(MemorySeek, FollowsStdioRules) {
  unsigned char data[100] = {};
  SoundOGG::MemorySource source{data, 100, GetParam().start};
  EXPECT_EQ(SoundOGG::MemorySeek(&source, GetParam().offset, GetParam().origin), GetParam().result);
  EXPECT_EQ(SoundOGG::MemoryTell(&source), GetParam().position);
}

// The end itself, 100, is a valid position, but 101 is not. Seeking -20 from 50 gives 30, while
// -51 would give -1 and is refused. The offset 1 << 40 would become 0 if cut to 32 bits and so
// look valid, which is why the range check needs the full width.
INSTANTIATE_TEST_SUITE_P(Cases, MemorySeek,
                         ::testing::ValuesIn(std::vector<SeekCase>{
                             {"FromStart", 50, 10, SEEK_SET, 0, 10},
                             {"FromCurrent", 50, -20, SEEK_CUR, 0, 30},
                             {"EndItself", 5, 0, SEEK_END, 0, 100},
                             {"BackFromEnd", 5, -100, SEEK_END, 0, 0},
                             {"PastEndRefused", 50, 1, SEEK_END, -1, 50},
                             {"BeforeStartRefused", 50, -51, SEEK_CUR, -1, 50},
                             {"HugeOffsetRefused", 50, 1LL << 40, SEEK_SET, -1, 50},
                             {"UnknownOriginRefused", 50, 0, 7, -1, 50},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// From position 3 there are 7 bytes left, which is two whole items of 3, so the position moves to
// 9. The last byte is too short for another item of 3 but can still be read as an item of 1.
TEST(MemoryCallbacks, ReadReturnsOnlyWholeItemsThatRemain) {
  unsigned char data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  SoundOGG::MemorySource source{data, 10, 3};
  unsigned char out[16] = {};
  EXPECT_EQ(SoundOGG::MemoryRead(out, 3, 5, &source), 2u);
  EXPECT_EQ(SoundOGG::MemoryTell(&source), 9);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[5], 8);
  EXPECT_EQ(SoundOGG::MemoryRead(out, 3, 1, &source), 0u);
  EXPECT_EQ(SoundOGG::MemoryRead(out, 1, 5, &source), 1u);
  EXPECT_EQ(SoundOGG::MemoryRead(out, 1, 5, &source), 0u);
}

// A zero item size is refused along with null pointers, since the number of whole items cannot be
// computed by dividing by it.
TEST(MemoryCallbacks, MissingPartsAreRefused) {
  unsigned char data[4] = {};
  SoundOGG::MemorySource source{data, 4, 0};
  unsigned char out[4];
  EXPECT_EQ(SoundOGG::MemoryRead(nullptr, 1, 4, &source), 0u);
  EXPECT_EQ(SoundOGG::MemoryRead(out, 1, 4, nullptr), 0u);
  EXPECT_EQ(SoundOGG::MemoryRead(out, 0, 4, &source), 0u);
  EXPECT_EQ(SoundOGG::MemorySeek(nullptr, 0, SEEK_SET), -1);
  EXPECT_EQ(SoundOGG::MemoryTell(nullptr), -1);
  EXPECT_EQ(SoundOGG::MemoryClose(nullptr), -1);
  EXPECT_EQ(SoundOGG::MemoryClose(&source), 0);
}

}  // namespace

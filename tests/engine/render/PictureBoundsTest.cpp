// The bounds on pictures, loaded as the game loads them on a device that
// takes 16384 a side: headers that claim far more pixels than the game draws
// or than their bytes can hold are refused with one log line before the
// memory they claim is taken; honest pictures at the edges, and every demo
// picture, still load.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/render/Texture.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/TempDir.h"

namespace {

constexpr long kPeakGrowthLimitKb = 64 * 1024;

std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(FIXTURES_DIR) + "/render/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The peak resident ("VmHWM") or mapped ("VmPeak") size of this process.
long PeakKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

struct Outcome {
  bool loaded = false;
  long growthKb = -1;         // of the resident peak
  long mappedGrowthKb = -1;   // of the mapped peak: memory taken, touched or not
  std::string log;
};

// Loads the file in a child process, so that the peaks measured are what
// this one load took (a fork starts its peaks at what it holds).
Outcome LoadInChild(const std::filesystem::path& folder, const std::string& file) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    TestSupport::AssertionRecorder reports;
    Orvik::LogManager log;
    log.OpenDebugWindow();
    Orvik::FileSysManager files(folder.string());
    TestSupport::RecordingDevice device;
    device.mMaxTextureSize = 16384;
    Orvik::Texture texture(&device);
    const long resident = PeakKb("VmHWM");
    const long mapped = PeakKb("VmPeak");
    const bool loaded = texture.Load(file);
    const std::string report = std::to_string(loaded) + " " + std::to_string(PeakKb("VmHWM") - resident) + " " +
                               std::to_string(PeakKb("VmPeak") - mapped) + "\n" + log.mDebugWindow->mText;
    for (std::size_t sent = 0; sent < report.size();) {
      const ssize_t wrote = write(out[1], report.data() + sent, report.size() - sent);
      if (wrote <= 0) break;
      sent += static_cast<std::size_t>(wrote);
    }
    _exit(0);
  }
  close(out[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return {};
  Outcome outcome;
  std::istringstream lines(report);
  int loaded = 0;
  lines >> loaded >> outcome.growthKb >> outcome.mappedGrowthKb;
  lines.ignore(1);
  outcome.loaded = loaded != 0;
  outcome.log.assign(std::istreambuf_iterator<char>(lines), {});
  return outcome;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

struct HostileCase {
  const char* name;
  const char* fixture;
  uint32_t claimedSide;  // 0: as the fixture has it
  const char* claim;     // how the refusal line names the picture
  const char* why;       // and why it refuses it
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kTooLarge = "refused: the largest side is 4096";
constexpr const char* kPngTooShort = "bytes of image data cannot hold it";
constexpr const char* kJpegTooShort = "bytes of scans cannot hold it";

// Claims above the largest picture, and claims within it that the file's
// compressed bytes cannot hold.
const HostileCase kHostileCases[] = {
    {"Png", "huge_claim.png", 0, "PNG of 16384 x 16384", kTooLarge},
    {"CutPng", "huge_claim_cut.png", 0, "PNG of 16384 x 16384", kTooLarge},
    {"BaselineJpeg", "huge_claim_baseline.jpg", 0, "JPEG of 16384 x 16384", kTooLarge},
    {"ProgressiveJpeg", "huge_claim_progressive.jpg", 0, "JPEG of 16384 x 16384", kTooLarge},
    {"PngWithinTheSide", "huge_claim.png", 4096, "PNG of 4096 x 4096", kPngTooShort},
    {"CutPngWithinTheSide", "huge_claim_cut.png", 4096, "PNG of 4096 x 4096", kPngTooShort},
    {"BaselineJpegWithinTheSide", "huge_claim_baseline.jpg", 4096, "JPEG of 4096 x 4096", kJpegTooShort},
    {"ProgressiveJpegWithinTheSide", "huge_claim_progressive.jpg", 4096, "JPEG of 4096 x 4096", kJpegTooShort},
    {"PngChunkLongerThanTheFile", "huge_chunk.png", 0, "PNG of 120 x 40", "a chunk of 1073741824 bytes runs past"},
};

class HostilePicture : public testing::TestWithParam<HostileCase> {};

TEST_P(HostilePicture, IsRefusedWithOneLineAndLittleMemory) {
  const HostileCase& c = GetParam();
  std::string bytes = Fixture(c.fixture);
  ASSERT_FALSE(bytes.empty()) << c.fixture;
  if (c.claimedSide) bytes = TestSupport::ClaimingSize(bytes, c.claimedSide);
  TestSupport::TempDir dir;
  const std::string file = std::string("picture") + (c.fixture + std::strlen(c.fixture) - 4);
  dir.Write(file, bytes);

  const Outcome outcome = LoadInChild(dir.Path(), file);
  EXPECT_FALSE(outcome.loaded);
  EXPECT_GE(outcome.growthKb, 0);
  EXPECT_LT(outcome.growthKb, kPeakGrowthLimitKb);
  EXPECT_LT(outcome.mappedGrowthKb, kPeakGrowthLimitKb);
  EXPECT_EQ(Count(outcome.log, " refused"), 1u) << outcome.log;
  EXPECT_EQ(Count(outcome.log, std::string(c.claim) + " refused"), 1u) << outcome.log;
  EXPECT_EQ(Count(outcome.log, c.why), 1u) << outcome.log;
  EXPECT_EQ(Count(outcome.log, "Create Texture Failed: " + file), 1u) << outcome.log;
}

INSTANTIATE_TEST_SUITE_P(Textures, HostilePicture, testing::ValuesIn(kHostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A companion that lies about its size is refused alone: the picture loads
// opaque, as without a companion.
TEST(HostileCompanion, IsRefusedAndThePictureLoadsOpaque) {
  TestSupport::TempDir dir;
  dir.Write("leaf.jpg", TestSupport::EncodeJpeg(16, 8, 3, TestSupport::SolidPixels(16, 8, {200, 100, 50})));
  dir.Write("leaf_a.jpg", Fixture("huge_claim_progressive.jpg"));

  const Outcome outcome = LoadInChild(dir.Path(), "leaf.jpg");
  EXPECT_TRUE(outcome.loaded);
  EXPECT_LT(outcome.growthKb, kPeakGrowthLimitKb);
  EXPECT_LT(outcome.mappedGrowthKb, kPeakGrowthLimitKb);
  EXPECT_EQ(Count(outcome.log, " refused"), 1u) << outcome.log;
  EXPECT_EQ(Count(outcome.log, "JPEG of 16384 x 16384 refused"), 1u) << outcome.log;
  EXPECT_EQ(Count(outcome.log, "Create Texture: leaf.jpg"), 1u) << outcome.log;
}

struct HonestCase {
  const char* name;
  const char* file;
  std::string (*bytes)();
  bool loads;
};

void PrintTo(const HonestCase& c, std::ostream* os) { *os << c.name; }

constexpr int kSide = 4096;  // the largest side the game draws
constexpr int kRows = 64;

std::string BlankPng() { return TestSupport::EncodePng(kSide, kRows, std::vector<uint8_t>(kSide * kRows * 4, 0)); }
std::string TooWidePng() { return TestSupport::EncodePng(kSide + 1, 1, std::vector<uint8_t>((kSide + 1) * 4, 0)); }
std::string LeanestGreyJpeg() {
  return TestSupport::EncodeJpeg(kSide, kRows, 1, TestSupport::SolidPixels(kSide, kRows, {90}), 75,
                                 TestSupport::JpegScans::LeanestProgressive);
}
std::string LeanestColourJpeg() {
  return TestSupport::EncodeJpeg(kSide, kRows, 3, TestSupport::SolidPixels(kSide, kRows, {90, 160, 30}), 75,
                                 TestSupport::JpegScans::LeanestProgressive);
}
std::string ProgressiveColourJpeg() {
  return TestSupport::EncodeJpeg(kSide, kRows, 3, TestSupport::SolidPixels(kSide, kRows, {90, 160, 30}), 75,
                                 TestSupport::JpegScans::Progressive);
}
std::string TooTallJpeg() {
  return TestSupport::EncodeJpeg(1, kSide + 1, 1, TestSupport::SolidPixels(1, kSide + 1, {90}));
}

// The most compressible data each format has, at the largest side: deflate
// near its 1032:1, and progressive JPEGs at one bit a block.
const HonestCase kHonestCases[] = {
    {"BlankPng", "blank.png", BlankPng, true},
    {"LeanestGreyJpeg", "grey.jpg", LeanestGreyJpeg, true},
    {"LeanestColourJpeg", "colour.jpg", LeanestColourJpeg, true},
    {"ProgressiveColourJpeg", "progressive.jpg", ProgressiveColourJpeg, true},
    {"PngOneWiderThanTheBound", "wide.png", TooWidePng, false},
    {"JpegOneTallerThanTheBound", "tall.jpg", TooTallJpeg, false},
};

class HonestPicture : public testing::TestWithParam<HonestCase> {};

TEST_P(HonestPicture, LoadsUpToTheLargestSide) {
  const HonestCase& c = GetParam();
  TestSupport::TempDir dir;
  dir.Write(c.file, c.bytes());
  TestSupport::AssertionRecorder reports;
  Orvik::LogManager log;
  log.OpenDebugWindow();
  Orvik::FileSysManager files(dir.Path().string());
  TestSupport::RecordingDevice device;
  device.mMaxTextureSize = 16384;
  Orvik::Texture texture(&device);
  EXPECT_EQ(texture.Load(c.file), c.loads) << log.mDebugWindow->mText;
  EXPECT_EQ(Count(log.mDebugWindow->mText, " refused"), c.loads ? 0u : 1u) << log.mDebugWindow->mText;
  if (c.loads) {
    EXPECT_EQ(texture.mWidth, static_cast<float>(kSide));
  }
}

INSTANTIATE_TEST_SUITE_P(Textures, HonestPicture, testing::ValuesIn(kHonestCases),
                         [](const testing::TestParamInfo<HonestCase>& info) { return info.param.name; });

TEST(DemoPictures, EveryOneLoads) {
  TestSupport::AssertionRecorder reports;
  Orvik::LogManager log;
  log.OpenDebugWindow();
  Orvik::FileSysManager files(MEDIA_DIR);
  TestSupport::RecordingDevice device;
  Orvik::Texture texture(&device);
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MEDIA_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".png" && extension != ".jpg") continue;
    ++pictures;
    EXPECT_TRUE(texture.Load(entry.path().filename().string())) << entry.path();
  }
  EXPECT_GT(pictures, 100);
  EXPECT_EQ(Count(log.mDebugWindow->mText, " refused"), 0u) << log.mDebugWindow->mText;
}

}  // namespace

// Textures and their manager on a recording device: sharing by lower-cased
// name, owner counts, decoding of PNG and JPEG with the alpha companion,
// damaged files, and render textures across a mode switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/render/JpegImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/TempDir.h"

using Orvik::Texture;
using Orvik::TextureManager;
using TestSupport::EncodeJpeg;
using TestSupport::EncodePng;
using TestSupport::SolidPixels;

namespace {

// The members' order matters: mFiles takes its path from mDir, mOwner its device from mDevice, and
// mManager refers to what mOwner holds. Destruction runs the other way, so the manager unloads its
// textures while the device and the log still exist.
class TextureManagerTest : public testing::Test {
 protected:
  TextureManagerTest()
      : mFiles(mDir.Path().string()), mOwner(std::make_unique<TextureManager>(&mDevice)), mManager(*mOwner) {
    mLog.OpenDebugWindow();
  }

  void Write(const std::string& name, const std::string& bytes) { mDir.Write(name, bytes); }
  // The appended line break ties the match to the end of a logged line; its start is left open.
  bool Logged(const std::string& line) const {
    return mLog.mDebugWindow->mText.find(line + "\n") != std::string::npos;
  }
  // at() throws for a device texture that is no longer there, so a test cannot read the pixels of
  // a destroyed one.
  const TestSupport::RecordingDevice::TextureRecord& Pixels(const Texture* texture) {
    return mDevice.mTextures.at(texture->GetDeviceTexture());
  }
  // RGBA of one texel.
  std::vector<int> Texel(const Texture* texture, int x, int y) {
    const auto& record = Pixels(texture);
    // Four bytes a texel, rows from the top: in a picture 16 wide, texel (13, 4) starts at (4 * 16
    // + 13) * 4 = 308.
    const std::size_t at = (static_cast<std::size_t>(y) * record.mWidth + x) * 4;
    return {record.mPixels[at], record.mPixels[at + 1], record.mPixels[at + 2], record.mPixels[at + 3]};
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::TempDir mDir;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
  TestSupport::RecordingDevice mDevice;
  std::unique_ptr<TextureManager> mOwner;
  TextureManager& mManager;
};

// A 16 x 8 JPEG of one colour and a grey companion: white left half, black right.
void WriteLeaf(TestSupport::TempDir& dir, int companionWidth = 16) {
  dir.Write("leaf.jpg", EncodeJpeg(16, 8, 3, SolidPixels(16, 8, {200, 100, 50})));
  std::vector<uint8_t> grey;
  // One grey byte a pixel. At width 16, x from 0 to 7 gets 255 and x from 8 to 15 gets 0.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < companionWidth; ++x) grey.push_back(x < companionWidth / 2 ? 255 : 0);
  }
  // The companion carries the picture's name with "_a" before the extension. Its height stays 8,
  // so another companionWidth makes the sizes differ in width alone.
  dir.Write("leaf_a.jpg", EncodeJpeg(companionWidth, 8, 1, grey));
}

TEST_F(TextureManagerTest, SameNameInAnyCaseSharesOneTextureUntilTheLastUnload) {
  Write("tree.png", EncodePng(2, 2, SolidPixels(2, 2, {1, 2, 3, 4})));
  Texture* first = mManager.Load("Tree.PNG");
  Texture* second = mManager.Load("tree.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // mOwners counts the owners beyond the first: two loads give 1, and 0 still means one owner.
  EXPECT_EQ(first->mOwners, 1);
  EXPECT_EQ(mManager.mTextures.count("tree.png"), 1u);

  mManager.Unload(first);
  EXPECT_EQ(mManager.mTextures.size(), 1u);
  EXPECT_EQ(first->mOwners, 0);
  EXPECT_TRUE(mDevice.mDestroyed.empty());

  // Read before the last unload, since the texture must not be touched after it.
  const unsigned deviceTexture = second->GetDeviceTexture();
  mManager.Unload(second);
  EXPECT_TRUE(mManager.mTextures.empty());
  EXPECT_EQ(mDevice.mDestroyed, std::vector<unsigned>{deviceTexture});
  EXPECT_TRUE(Logged("Unload Texture: tree.png"));
}

TEST_F(TextureManagerTest, KeptReleasedTexturesComeBackWithoutAReadAndTheRestGoWhenTheKeepEnds) {
  Write("field.png", EncodePng(2, 1, {1, 2, 3, 255, 4, 5, 6, 255}));
  Write("old.png", EncodePng(1, 1, {9, 9, 9, 255}));
  Texture* field = mManager.Load("field.png");
  Texture* old = mManager.Load("old.png");
  ASSERT_NE(field, nullptr);
  ASSERT_NE(old, nullptr);
  const unsigned fieldTexture = field->GetDeviceTexture();
  const unsigned oldTexture = old->GetDeviceTexture();
  // The baseline for the counts below: only reads after this point matter.
  const uint64_t read = mManager.GetFilesLoaded();

  mManager.KeepReleased(true);
  mManager.Unload(field);
  mManager.Unload(old);
  // Released textures leave mTextures at once even while they are kept; only their device textures
  // live on.
  EXPECT_TRUE(mManager.mTextures.empty());
  EXPECT_TRUE(mDevice.mDestroyed.empty());
  Texture* again = mManager.Load("Field.png");
  // The kept object itself comes back, found by its lower-cased name, with its owner count at 0 as
  // after a first load.
  EXPECT_EQ(again, field);
  EXPECT_EQ(again->GetDeviceTexture(), fieldTexture);
  EXPECT_EQ(again->mOwners, 0);
  EXPECT_EQ(mManager.GetFilesLoaded(), read);
  EXPECT_EQ(Texel(again, 1, 0), (std::vector<int>{4, 5, 6, 255}));

  mManager.KeepReleased(false);
  // Ending the keep frees only what nobody loaded again: "field.png" is registered once more, so
  // "old.png" alone goes.
  EXPECT_EQ(mDevice.mDestroyed, std::vector<unsigned>{oldTexture});
  EXPECT_TRUE(Logged("Unload Texture: old.png"));
  // No longer kept: the last unload frees at once, and a load reads again.
  mManager.Unload(again);
  EXPECT_EQ(mDevice.mDestroyed, (std::vector<unsigned>{oldTexture, fieldTexture}));
  EXPECT_NE(mManager.Load("old.png"), nullptr);
  // "old.png" was freed when the keep ended, so this load costs exactly one more read.
  EXPECT_EQ(mManager.GetFilesLoaded(), read + 1);
}

TEST_F(TextureManagerTest, RenderTexturesAreNeverKept) {
  Texture* target = mManager.CreateRenderTexture("Picture");
  ASSERT_NE(target, nullptr);
  const unsigned deviceTexture = target->GetDeviceTexture();
  mManager.KeepReleased(true);
  mManager.Unload(target);
  // Destroyed by the unload itself, although the keep is still on.
  EXPECT_EQ(mDevice.mDestroyed, std::vector<unsigned>{deviceTexture});
  EXPECT_TRUE(mManager.mRenderTextures.empty());
  mManager.KeepReleased(false);
}

TEST_F(TextureManagerTest, UnloadOfAnUnknownTextureOnlyLogs) {
  Write("a.png", EncodePng(1, 1, {9, 9, 9, 255}));
  Texture* known = mManager.Load("a.png");
  // Made on the same device but not by the manager, so it is not registered. Unloading it or null
  // must leave the known texture and its owner count alone.
  Texture stranger(&mDevice);
  mManager.Unload(&stranger);
  mManager.Unload(nullptr);
  EXPECT_TRUE(Logged("Texture not find"));
  EXPECT_EQ(mManager.mTextures.size(), 1u);
  EXPECT_EQ(known->mOwners, 0);
}

TEST_F(TextureManagerTest, MissingFileLogsAndIsTriedAgainLater) {
  EXPECT_EQ(mManager.Load("Later.png"), nullptr);
  EXPECT_TRUE(Logged("File not load: later.png"));
  EXPECT_TRUE(Logged("NULL later.png"));
  // The failed load leaves no entry under the name; a remembered failure would hide the file
  // written below.
  EXPECT_TRUE(mManager.mTextures.empty());

  Write("later.png", EncodePng(1, 1, {9, 9, 9, 255}));
  EXPECT_NE(mManager.Load("later.png"), nullptr);
}

TEST_F(TextureManagerTest, PngKeepsItsPixelsAndAlphaTopRowFirst) {
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128,   // top row
                                     0, 0, 255, 0, 255, 255, 255, 255};  // bottom row
  Write("cursor.png", EncodePng(2, 2, rgba));
  Texture* texture = mManager.Load("cursor.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->mWidth, 2.0f);
  EXPECT_EQ(texture->mHeight, 2.0f);
  // Byte for byte equal: rows are not flipped and colours are not multiplied by alpha. The blue
  // texel with alpha 0 keeps its 255.
  EXPECT_EQ(Pixels(texture).mPixels, rgba);
  EXPECT_TRUE(Logged("Create Texture: cursor.png"));
}

TEST_F(TextureManagerTest, JpegTakesItsAlphaFromTheCompanionsGreyLevel) {
  WriteLeaf(mDir);
  Texture* texture = mManager.Load("leaf.jpg");
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(Logged("_Create Texture: leaf.jpg"));
  // JPEG codes 8 x 8 blocks, and the companion changes from white to black at x = 8, on a block's
  // edge. Both samples thus lie in blocks of one grey, and alpha can be compared exactly, while
  // the colours get a tolerance of 2 for the lossy coding.
  const auto left = Texel(texture, 2, 4);
  const auto right = Texel(texture, 13, 4);
  EXPECT_NEAR(left[0], 200, 2);
  EXPECT_NEAR(left[1], 100, 2);
  EXPECT_NEAR(left[2], 50, 2);
  EXPECT_EQ(left[3], 255);
  EXPECT_EQ(right[3], 0);
}

TEST_F(TextureManagerTest, CompanionOfAnotherSizeIsIgnored) {
  // 8 pixels wide against the picture's 16.
  WriteLeaf(mDir, 8);
  Texture* texture = mManager.Load("leaf.jpg");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->mWidth, 16.0f);
  // With the companion applied this texel would be in the black half; without it the whole picture
  // is opaque.
  EXPECT_EQ(Texel(texture, 13, 4)[3], 255);
  EXPECT_TRUE(Logged("Create Texture: leaf.jpg"));
}

TEST_F(TextureManagerTest, CompanionLoadedByItselfIsAnOpaqueGreyPicture) {
  WriteLeaf(mDir);
  Texture* texture = mManager.Load("leaf_a.jpg");
  ASSERT_NE(texture, nullptr);
  // Here the grey level fills the colour channels and alpha is 255, whereas loading "leaf.jpg"
  // turns the same grey into alpha.
  EXPECT_EQ(Texel(texture, 13, 4), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(Texel(texture, 2, 4), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(TextureManagerTest, DestructionUnloadsEverythingStillRegistered) {
  Write("a.png", EncodePng(1, 1, {9, 9, 9, 255}));
  ASSERT_NE(mManager.Load("a.png"), nullptr);
  // A second owner, so the destructor has to free the texture whatever its count says.
  ASSERT_NE(mManager.Load("A.png"), nullptr);
  // Destroys the manager ahead of the fixture, while the device and the log can still be checked.
  // mManager dangles from here on.
  mOwner.reset();
  EXPECT_TRUE(mDevice.mTextures.empty());
  EXPECT_TRUE(Logged("Unload Texture: a.png"));
  EXPECT_EQ(mReports.Count(), 0u);
}

// Damaged images: each logs and yields no texture, and the process goes on.
struct DamagedCase {
  // Also becomes part of the test's name, so only letters and digits fit.
  std::string name;
  // In lower case, because the log lines expected below carry the lower-cased name.
  std::string file;
  // A function rather than the bytes, so the encoders run inside the test and not during static
  // initialisation.
  std::string (*bytes)();
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

std::string Junk() { return "not an image at all"; }
// The first half keeps the PNG signature, so the file is recognised, but its closing chunks are
// gone.
std::string TruncatedPng() {
  const std::string png = EncodePng(32, 32, SolidPixels(32, 32, {1, 2, 3, 255}));
  return png.substr(0, png.size() / 2);
}
std::string TruncatedJpeg() {
  std::vector<uint8_t> noise;
  // Values that jump by 37 from byte to byte compress badly, which makes the picture data long.
  // The cut at nine tenths then falls within that data, after intact headers.
  for (int i = 0; i < 64 * 64 * 3; ++i) noise.push_back(static_cast<uint8_t>(i * 37));
  const std::string jpeg = EncodeJpeg(64, 64, 3, noise);
  return jpeg.substr(0, jpeg.size() * 9 / 10);
}
std::string JpegHeaderOnly() {
  const std::string jpeg = EncodeJpeg(8, 8, 3, SolidPixels(8, 8, {1, 2, 3}));
  return jpeg.substr(0, 200);
}
// A JPEG whose frame header claims 60000 x 60000 pixels.
std::string JpegOfHugeClaimedSize() {
  std::string jpeg = EncodeJpeg(8, 8, 3, SolidPixels(8, 8, {1, 2, 3}));
  // FF C0 marks a baseline frame header. Two bytes of length and one of precision follow, so the
  // height is at offsets 5 and 6 and the width at 7 and 8, high byte first: 0xEA60 = 60000.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  // Without that marker the picture stays intact and loads, which makes the test fail instead of
  // passing untested.
  if (frame == std::string::npos) return jpeg;
  const char big[2] = {static_cast<char>(0xEA), static_cast<char>(0x60)};
  jpeg[frame + 5] = big[0];
  jpeg[frame + 6] = big[1];
  jpeg[frame + 7] = big[0];
  jpeg[frame + 8] = big[1];
  return jpeg;
}

class DamagedImage : public TextureManagerTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedImage, LogsAndYieldsNoTexture) {
  Write(GetParam().file, GetParam().bytes());
  EXPECT_EQ(mManager.Load(GetParam().file), nullptr);
  EXPECT_TRUE(Logged("Create Texture Failed: " + GetParam().file));
  EXPECT_TRUE(Logged("NULL " + GetParam().file));
  EXPECT_TRUE(mManager.mTextures.empty());
  // Nothing may stay behind on the device either, not just in the manager's map.
  EXPECT_TRUE(mDevice.mTextures.empty());
}

const DamagedCase kDamagedCases[] = {
    {"JunkNamedPng", "junk.png", Junk},
    {"TruncatedPng", "half.png", TruncatedPng},
    {"TruncatedJpeg", "cut.jpg", TruncatedJpeg},
    {"JpegHeaderOnly", "head.jpg", JpegHeaderOnly},
    {"JpegClaimingAHugeSize", "huge.jpg", JpegOfHugeClaimedSize},
};

INSTANTIATE_TEST_SUITE_P(Textures, DamagedImage, testing::ValuesIn(kDamagedCases),
                         [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST(JpegDecoder, GreyLevelsFillAllThreeChannels) {
  const std::string jpeg = EncodeJpeg(2, 2, 1, SolidPixels(2, 2, {77}));
  auto image = Orvik::DecodeJpeg(jpeg.data(), jpeg.size());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mWidth, 2);
  // 77 is 0x4D, so the last of the four pixels is 0x004D4D4D: the decoder leaves the alpha byte at
  // 0.
  EXPECT_EQ(image->mPixels[3], 77u | 77u << 8 | 77u << 16);
}

TEST(RenderTextures, KeepTheirObjectAndSizeAcrossAModeSwitch) {
  TestSupport::AssertionRecorder reports;
  auto owned = std::make_unique<TestSupport::RecordingDevice>();
  // The render system takes ownership below; this pointer is good for as long as it lives.
  auto* device = owned.get();
  Orvik::RenderSystem render(std::move(owned), nullptr, 1024u, 768u, true);
  Texture* target = render.mTextureManager->CreateRenderTexture("RenderTexture");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(render.mTextureManager->mTextures.count("rendertexture"), 1u);
  const unsigned deviceTexture = target->GetDeviceTexture();

  render.Reset(true);
  EXPECT_EQ(render.mTextureManager->mRenderTextures, std::vector<Texture*>{target});
  EXPECT_EQ(target->GetDeviceTexture(), deviceTexture);
  EXPECT_EQ(target->mWidth, 1024.0f);
  EXPECT_EQ(target->mHeight, 768.0f);

  render.mTextureManager->ReleaseRenderTextures();
  // Releasing drops the device texture only. The Texture object and its size remain, so pointers
  // to it stay good and the restore can make it again at 1024 x 768.
  EXPECT_EQ(target->GetDeviceTexture(), 0u);
  render.mTextureManager->RestoreAllTextures();
  ASSERT_NE(target->GetDeviceTexture(), 0u);
  EXPECT_EQ(device->mTextures.at(target->GetDeviceTexture()).mWidth, 1024);
  EXPECT_EQ(device->mTextures.at(target->GetDeviceTexture()).mHeight, 768);

  render.BeginScene(target);
  render.EndScene();
  // 0 stands for the back buffer: the end of the scene must leave no render texture bound.
  EXPECT_EQ(device->mTarget, 0u);
  EXPECT_EQ(reports.Count(), 0u);
}

TEST(RenderTextures, SceneOnAReleasedTargetDrawsOnTheBackBuffer) {
  auto owned = std::make_unique<TestSupport::RecordingDevice>();
  auto* device = owned.get();
  Orvik::RenderSystem render(std::move(owned), nullptr, 1024u, 768u, true);
  Texture* target = render.mTextureManager->CreateRenderTexture("RenderTexture");
  // The target's device texture is now 0, the same value that selects the back buffer, so the line
  // drawn below lands there.
  render.mTextureManager->ReleaseRenderTextures();
  render.BeginScene(target);
  render.DrawLine(0, 0, 5, 5, 0xFFFFFFFFu);
  render.EndScene();
  ASSERT_EQ(device->mDraws.size(), 1u);
  EXPECT_EQ(device->mDraws[0].mTarget, 0u);
}

}  // namespace

namespace {

TEST(RenderTextures, SecondOfTheSameNameIsKeptAndFreedToo) {
  TestSupport::RecordingDevice device;
  {
    // The inner scope ends the manager before the device, so the check after it sees what the
    // destructor freed.
    TextureManager manager(&device);
    Texture* first = manager.CreateRenderTexture("RenderTexture");
    Texture* second = manager.CreateRenderTexture("RenderTexture");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager.mTextures.size(), 2u);
    EXPECT_EQ(manager.mRenderTextures, (std::vector<Texture*>{first, second}));
    // Unloading goes by the object, not by the shared name, so the first one stays and is left to
    // the destructor.
    manager.Unload(second);
    EXPECT_EQ(manager.mRenderTextures, std::vector<Texture*>{first});
  }
  EXPECT_TRUE(device.mTextures.empty());
}

}  // namespace

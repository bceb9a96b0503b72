#pragma once
// A profile with its neighbours, its save folder in a temporary data home
// and its Lua data in a temporary media folder; every process-wide value the
// saves touch starts afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/map/Map.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/TableCost.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/TempDir.h"

namespace ProfileTest {

using Bytes = std::vector<unsigned char>;

// Builds a file byte by byte from its layout, apart from the game's writer.
class ByteBuilder {
 public:
  ByteBuilder& U8(uint32_t v) { return Put(v, 1); }
  ByteBuilder& U16(uint32_t v) { return Put(v, 2); }
  ByteBuilder& U32(uint32_t v) { return Put(v, 4); }
  ByteBuilder& I32(int32_t v) { return Put(static_cast<uint32_t>(v), 4); }
  ByteBuilder& F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return Put(bits, 4);
  }
  ByteBuilder& U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) mBytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return *this;
  }
  ByteBuilder& Utf16(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    return *this;
  }
  ByteBuilder& Append(const Bytes& more) {
    mBytes.insert(mBytes.end(), more.begin(), more.end());
    return *this;
  }
  // The sum of every byte so far, as the user list's trailer.
  ByteBuilder& ByteSum() {
    uint64_t sum = 0;
    for (unsigned char b : mBytes) sum += b;
    return U64(sum);
  }
  const Bytes& Get() const { return mBytes; }
  std::size_t Size() const { return mBytes.size(); }

 private:
  ByteBuilder& Put(uint32_t v, int width) {
    for (int i = 0; i < width; ++i) mBytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return *this;
  }
  Bytes mBytes;
};

class ProfileFixture : public testing::Test {
 public:
  ProfileFixture();
  ~ProfileFixture() override;

  std::filesystem::path Folder() const { return mDir.Path() / "data" / "verdalia"; }
  std::string PathOf(const std::string& name) const { return (Folder() / name).string(); }
  Bytes ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const Bytes& bytes) const;
  static void WriteFileAt(const std::filesystem::path& path, const std::string& text);
  bool FileThere(const std::string& name) const { return std::filesystem::exists(Folder() / name); }
  // Every file of the save folder with its bytes.
  std::map<std::string, Bytes> Snapshot() const;
  void WriteMedia(const std::string& name, const std::string& text) const { mDir.Write("media/" + name, text); }
  const std::string& LogText() const { return mLog.mDebugWindow->mText; }
  bool Logged(const std::string& fragment) const { return LogText().find(fragment) != std::string::npos; }

  // Copies the files of a save folder of tests/fixtures/saves into the
  // save folder.
  void CopyFixture(const std::string& folder) const;
  // Adds achievements with ids 1..count, each of goal 10 and prize 100 x id.
  void DefineAchievements(int count);
  // Makes a loaded user list of the names, ids 0, 1, ..., the last current.
  void MakeUsers(const std::vector<std::u16string>& names);

  TestSupport::TempDir mDir;
  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
  std::string mOldDataHome;
  bool mHadDataHome = false;

  std::unique_ptr<TableCost> mCosts;
  std::unique_ptr<GameInfo> mInfo;
  std::unique_ptr<AchievementSystem> mAchievements;
  std::unique_ptr<Map> mMap;
  std::unique_ptr<RewardAlertSystemGui> mRewards;
  std::unique_ptr<Profile> mProfile;
};

}  // namespace ProfileTest

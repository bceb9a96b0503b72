// The tutorial stand-in: started from the demo tutorials by the screens'
// slot, its tips saved with the level, and a record that does not fit its
// file refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/file/FileSysManager.h"
#include "game/gui/Education.h"
#include "game/gui/EducationHolder.h"
#include "game/profile/SaveLoadManager.h"
#include "tests/support/AssertionRecorder.h"

namespace {

class Tutorial : public testing::Test {
 protected:
  Tutorial() : mFiles(std::filesystem::path(MEDIA_DIR).parent_path().string()) { mFiles.AddSearchPath("media"); }
  ~Tutorial() override {
    delete mHolder.mEducation;
    mHolder.mEducation = nullptr;
  }

  TestSupport::AssertionRecorder mReports;
  Orvik::FileSysManager mFiles;
  EducationHolder mHolder;
};

TEST_F(Tutorial, StartReadsTheDemoTutorialsAndRegistersForSaving) {
  SaveLoadManager registry;
  for (const char* file : {"Education1.lua", "Education2.lua"}) {
    mHolder.Start(true, file, 0);
    ASSERT_NE(mHolder.mEducation, nullptr);
    EXPECT_FALSE(mHolder.mEducation->mGroups.empty()) << file;
    EXPECT_EQ(mHolder.mEducation->mEnabledByte, 1);
  }
  EXPECT_EQ(mHolder.mEducation->mGroups.at(0).events.size(), 2u);
  EXPECT_EQ(mHolder.mEducation->mGroups.at(0).events[0].hintName, "EduWell");
  EXPECT_EQ(registry.GetCount(), 2u);
  mHolder.Start(false, "Education1.lua", 1);
  EXPECT_EQ(mHolder.mScreen, 1u);
  EXPECT_EQ(mHolder.mEducation->mEnabledByte, 0);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(Tutorial, RecordRoundTripsAndAChangedFileIsAMismatch) {
  Education saved("Education1.lua");
  saved.Load();
  saved.mGroups[0].mILocal = 1;
  saved.mGroups[0].events[0].startTime = 0.5f;
  saved.mIGroup = 1;
  Orvik::BinaryWriter writer;
  saved.Save(writer);
  // Three tips of 20 bytes, two groups of 5, the group and three bytes.
  EXPECT_EQ(writer.Size(), 3u * 20 + 2 * 5 + 4 + 3);

  Education loaded("Education1.lua");
  loaded.Load();
  Orvik::BinaryReader reader(writer.Bytes().data(), writer.Size());
  static_cast<SaveLoadObject&>(loaded).Load(reader);
  EXPECT_TRUE(reader.Ok() && reader.AtEnd());
  EXPECT_EQ(loaded.mGroups[0].mILocal, 1);
  EXPECT_EQ(loaded.mGroups[0].events[0].startTime, 0.5f);
  EXPECT_EQ(loaded.mIGroup, 1);

  Education other("Education2.lua");
  other.Load();
  Orvik::BinaryReader again(writer.Bytes().data(), writer.Size());
  static_cast<SaveLoadObject&>(other).Load(again);
  EXPECT_FALSE(again.Ok() && again.AtEnd()) << "another file's tips read another length";
}

}  // namespace

// The level save stream: each record followed by its length, a record of
// another layout caught, and a level save that does not fit dropped.
#include <ostream>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "tests/game/profile/SaveFixtures.h"
#include "tests/game/profile/TestLevel.h"

namespace ProfileTest {
namespace {

class EmptyRecord : public SaveLoadObject {
 public:
  explicit EmptyRecord(SaveLoadManager& manager) { manager.Register(this); }
};

TEST(SaveLoadManager, EachRecordIsFollowedByItsLength) {
  SaveLoadManager manager;
  Crate crate(manager);
  crate.mKind = 7;
  crate.mMoney = 0x01020304;
  crate.mTime = 1.0f;
  EmptyRecord nothing(manager);
  Orvik::BinaryWriter writer;
  manager.SaveAll(writer);
  EXPECT_EQ(writer.Bytes(), (Bytes{7, 4, 3, 2, 1, 0, 0, 0x80, 0x3F, 9, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(SaveLoadManager, NoObjectsMakeAnEmptyStream) {
  SaveLoadManager manager;
  Orvik::BinaryWriter writer;
  manager.SaveAll(writer);
  EXPECT_EQ(writer.Size(), 0u);
  Orvik::BinaryReader reader(nullptr, 0);
  EXPECT_TRUE(manager.LoadAll(reader));
}

struct StreamCase {
  const char* name;
  bool firstReadsShort;
  std::size_t cut;  // bytes of the stream kept; 0 keeps all
  bool loads;
  bool secondLoaded;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class LevelStream : public testing::TestWithParam<StreamCase> {};

TEST_P(LevelStream, LoadsOnlyWhenEveryLengthMatches) {
  Bytes stream;
  {
    TestLevel saved;
    saved.mFirst.mMoney = 11;
    saved.mSecond.mMoney = 22;
    Orvik::BinaryWriter writer;
    saved.mManager.SaveAll(writer);
    stream = writer.Bytes();
  }
  if (GetParam().cut) stream.resize(GetParam().cut);
  TestLevel loaded(GetParam().firstReadsShort);
  Orvik::BinaryReader reader(stream.data(), stream.size());
  EXPECT_EQ(loaded.mManager.LoadAll(reader), GetParam().loads);
  EXPECT_EQ(loaded.mSecond.mMoney, GetParam().secondLoaded ? 22 : 0) << "objects after a mismatch keep their fresh state";
}

const StreamCase kStreams[] = {
    {"Whole", false, 0, true, true},
    {"FirstReadsOneByteShort", true, 0, false, false},
    {"EndsInTheFirstLength", false, 11, false, false},
    {"EndsInTheSecondRecord", false, 16, false, false},
    {"EndsInTheLastLength", false, 24, false, true},
};

INSTANTIATE_TEST_SUITE_P(Streams, LevelStream, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

class LevelSave : public ProfileFixture {
 protected:
  LevelSave() {
    gUsersLoaded = true;
    mProfile->mUserId = kUser;
    mProfile->mLinks.mInLevel = [this] { return mInLevel; };
    mProfile->mLinks.mLevelNumber = [] { return 5; };
    mProfile->mLinks.mStartLevel = [this](int level) {
      mStarts.push_back(level);
      mLevel.reset();
      mLevel = std::make_unique<TestLevel>(mReadsShort);
      return mStartsLevel;
    };
    mProfile->mLinks.mShowDialog = [this](int id) { mDialogs.push_back(id); };
  }
  ~LevelSave() override { mLevel.reset(); }

  bool mInLevel = true;
  bool mReadsShort = false;
  bool mStartsLevel = true;
  std::unique_ptr<TestLevel> mLevel;
  std::vector<int> mStarts;
  std::vector<int> mDialogs;
};

TEST_F(LevelSave, OnlyALevelBeingPlayedIsSaved) {
  mInLevel = false;
  EXPECT_TRUE(mProfile->SaveLevel());
  EXPECT_FALSE(FileThere(SlotName(4)));
  mInLevel = true;
  mLevel = std::make_unique<TestLevel>();
  EXPECT_TRUE(mProfile->SaveLevel());
  EXPECT_TRUE(FileThere(SlotName(4)));
  EXPECT_EQ(mProfile->mLevelIndex, 4);
}

TEST_F(LevelSave, TheMapIsOfferedOnlyTheLevelThatWasSaved) {
  WriteFile(SlotName(4), LevelFile());
  mProfile->mLevelIndex = 4;
  EXPECT_EQ(mProfile->GetSavedLevel(), 4);
  mProfile->mLevelIndex = 5;
  EXPECT_EQ(mProfile->GetSavedLevel(), -1);
  WriteFile(SlotName(4), ByteBuilder().U32(876).U32(5).Get());
  EXPECT_EQ(mProfile->GetSavedLevel(), -1);
  EXPECT_TRUE(Logged("Wrong program version"));
}

TEST_F(LevelSave, ASaveOfAnotherLayoutIsDroppedAndTheLevelStartsAfresh) {
  WriteFile(SlotName(4), LevelFile());
  mReadsShort = true;
  mProfile->mLevelIndex = 4;
  mRewards->mQueue = {1};
  EXPECT_TRUE(mProfile->LoadLevel());
  EXPECT_FALSE(FileThere(SlotName(4)));
  EXPECT_EQ(mStarts, (std::vector<int>{5, 5}));
  EXPECT_EQ(mDialogs, (std::vector<int>{Profile::kNewCharacterDialog, Profile::kTaskLevelDialog}));
  EXPECT_EQ(mLevel->mSecond.mMoney, 0) << "the restarted level is fresh";
  EXPECT_TRUE(mRewards->mQueue.empty());
}

TEST_F(LevelSave, ALevelThatIsRefusedLoadsNoSave) {
  WriteFile(SlotName(4), LevelFile());
  mStartsLevel = false;
  mProfile->mLevelIndex = 4;
  EXPECT_FALSE(mProfile->LoadLevel());
  EXPECT_EQ(mStarts, (std::vector<int>{5}));
  EXPECT_EQ(mLevel->mFirst.mMoney, 0) << "nothing was read into the empty level";
  EXPECT_TRUE(FileThere(SlotName(4))) << "the save waits for a level that can be built";
}

TEST_F(LevelSave, ADamagedSaveFallsBackToItsCopyInAFreshLevel) {
  Bytes damaged = LevelFile();
  damaged.resize(30);
  WriteFile(SlotName(4), damaged);
  WriteFile(SlotName(4) + ".bak", LevelFile());
  mProfile->mLevelIndex = 4;
  EXPECT_TRUE(mProfile->LoadLevel());
  EXPECT_EQ(mStarts, (std::vector<int>{5, 5}));
  EXPECT_EQ(mLevel->mFirst.mMoney, 250);
  EXPECT_EQ(mLevel->mSecond.mMoney, -3);
  EXPECT_EQ(ReadFile(SlotName(4) + ".damaged"), damaged) << "the damaged save is kept aside";
  EXPECT_EQ(ReadFile(SlotName(4) + ".bak"), LevelFile());
}

// Continuing level 5 with a save of level 4 whose records would fit: as
// the file itself, or as the copy read in place of a damaged file.
struct OtherLevelCase {
  const char* name;
  bool damagedFileBeside;
};

void PrintTo(const OtherLevelCase& c, std::ostream* os) { *os << c.name; }

class LevelSaveOfAnotherLevel : public LevelSave, public testing::WithParamInterface<OtherLevelCase> {};

TEST_P(LevelSaveOfAnotherLevel, IsNotContinued) {
  Bytes otherLevel = LevelFile();
  otherLevel[4] = 3;
  const std::string file = SlotName(4) + (GetParam().damagedFileBeside ? ".bak" : "");
  WriteFile(file, otherLevel);
  if (GetParam().damagedFileBeside) {
    Bytes damaged = LevelFile();
    damaged.resize(30);
    WriteFile(SlotName(4), damaged);
  }
  mProfile->mLevelIndex = 4;
  EXPECT_TRUE(mProfile->LoadLevel());
  EXPECT_EQ(mLevel->mFirst.mMoney, 0) << "the level starts afresh";
  EXPECT_EQ(mDialogs.back(), Profile::kTaskLevelDialog);
  EXPECT_EQ(gRivalCounter, 0u);
  EXPECT_EQ(ReadFile(file), otherLevel) << "the other level's save is left as it is";
}

INSTANTIATE_TEST_SUITE_P(Saves, LevelSaveOfAnotherLevel,
                         testing::Values(OtherLevelCase{"AsTheFile", false}, OtherLevelCase{"AsTheCopy", true}),
                         [](const testing::TestParamInfo<OtherLevelCase>& info) { return info.param.name; });

TEST_F(LevelSave, DeletingTheSaveTakesItsCopyToo) {
  WriteFile(SlotName(4), LevelFile());
  WriteFile(SlotName(4) + ".bak", LevelFile());
  mProfile->DeleteLevelSave();
  mProfile->mLevelIndex = 4;
  EXPECT_EQ(mProfile->GetSavedLevel(), -1) << "a won level must not come back from its copy";
}

}  // namespace
}  // namespace ProfileTest

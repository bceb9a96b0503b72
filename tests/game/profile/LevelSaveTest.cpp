// The level save stream: each record followed by its length, a record of
// another layout caught, and a level save that does not fit dropped.
#include <ostream>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/records/SaveLoadManager.h"
#include "tests/game/profile/SaveFixtures.h"
#include "tests/game/profile/TestLevel.h"

namespace ProfileTest {
namespace {

// Registers itself and adds no fields, so its record is empty and just the length word remains in
// the stream.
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
  // The crate takes 1 + 4 + 4 = 9 bytes: the kind, the money low byte first, and 1.0f as 00 00 80
  // 3F. Its length 9 follows as four bytes, then the length 0 of the empty record, 17 bytes in
  // all. Records come in the order of registration.
  EXPECT_EQ(writer.Bytes(), (Bytes{7, 4, 3, 2, 1, 0, 0, 0x80, 0x3F, 9, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(SaveLoadManager, NoObjectsMakeAnEmptyStream) {
  SaveLoadManager manager;
  Orvik::BinaryWriter writer;
  manager.SaveAll(writer);
  EXPECT_EQ(writer.Size(), 0u);
  // A null pointer with size 0 stands for the empty stream, and loading it counts as success.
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
    // The saved level lives in its own block, so it is gone before the loading one is built; the
    // tests keep one registry at a time.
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
  // Values already read are not taken back when a later length fails. In EndsInTheLastLength the
  // second crate has its 22 although LoadAll returns false, which is why LoadLevel has to start
  // the level again after a failure.
  EXPECT_EQ(loaded.mSecond.mMoney, GetParam().secondLoaded ? 22 : 0) << "objects after a mismatch keep their fresh state";
}

// Each crate takes 9 bytes and its length 4, so the whole stream has 26. A cut at 11 ends in the
// first length (bytes 9 to 12), one at 16 in the second record (13 to 21) and one at 24 in the
// last length (22 to 25).
const StreamCase kStreams[] = {
    {"Whole", false, 0, true, true},
    {"FirstReadsOneByteShort", true, 0, false, false},
    {"EndsInTheFirstLength", false, 11, false, false},
    {"EndsInTheSecondRecord", false, 16, false, false},
    {"EndsInTheLastLength", false, 24, false, true},
};

INSTANTIATE_TEST_SUITE_P(Streams, LevelStream, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// Stands in for the game around the profile: the links build a TestLevel on request and note the
// started levels and the dialogs, so a test can check the order of events. The flags below must be
// set before LoadLevel, as the links read them when they are called.
class LevelSave : public ProfileFixture {
 protected:
  LevelSave() {
    gUsersLoaded = true;
    mProfile->mUserId = kUser;
    mProfile->mLinks.mInLevel = [this] { return mInLevel; };
    // The game counts levels from 1 and the save from 0, so level 5 goes with mLevelIndex 4
    // throughout these tests.
    mProfile->mLinks.mLevelNumber = [] { return 5; };
    mProfile->mLinks.mStartLevel = [this](int level) {
      mStarts.push_back(level);
      // The old level goes first. Assigning straight from make_unique would build the new one
      // while the old one still lives, and two registries would exist at once.
      mLevel.reset();
      mLevel = std::make_unique<TestLevel>(mReadsShort, mBuiltWithTutorial);
      // The level is built even when the answer is false, so a test can look into it and see that
      // nothing was read.
      return mStartsLevel;
    };
    mProfile->mLinks.mSetTutorial = [this](bool on) {
      // Giving the tutorial can be refused, taking it away cannot.
      if (on && !mTutorialToGive) return false;
      mLevel->SetTutorial(on);
      return true;
    };
    mProfile->mLinks.mShowDialog = [this](int id) { mDialogs.push_back(id); };
  }
  ~LevelSave() override { mLevel.reset(); }

  bool mInLevel = true;
  bool mReadsShort = false;
  bool mStartsLevel = true;
  // As the progress has it: a first play builds the level's tutorial.
  bool mBuiltWithTutorial = false;
  // False makes a level that has no tutorial to give, so a save that holds one cannot be
  // continued.
  bool mTutorialToGive = true;
  std::unique_ptr<TestLevel> mLevel;
  std::vector<int> mStarts;
  std::vector<int> mDialogs;
};

TEST_F(LevelSave, OnlyALevelBeingPlayedIsSaved) {
  mInLevel = false;
  // Having no level to save counts as success, and no file is written.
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
  // The file names level index 5, the same as mLevelIndex, so the old version 876 is what refuses
  // it.
  WriteFile(SlotName(4), ByteBuilder().U32(876).U32(5).Get());
  EXPECT_EQ(mProfile->GetSavedLevel(), -1);
  EXPECT_TRUE(Logged("Wrong program version"));
}

TEST_F(LevelSave, ASaveOfAnotherLayoutIsDroppedAndTheLevelStartsAfresh) {
  WriteFile(SlotName(4), LevelFile());
  mReadsShort = true;
  mProfile->mLevelIndex = 4;
  // A leftover reward, there to show that the fresh start empties the queue.
  mRewards->mQueue = {1};
  EXPECT_TRUE(mProfile->LoadLevel());
  EXPECT_FALSE(FileThere(SlotName(4)));
  // The first start is the level the save is read into; the second replaces it after the mismatch,
  // since the first may hold half a save.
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
  // One start and no second try: the save was not at fault, so it is neither moved aside nor
  // deleted.
  EXPECT_EQ(mStarts, (std::vector<int>{5}));
  EXPECT_EQ(mLevel->mFirst.mMoney, 0) << "nothing was read into the empty level";
  EXPECT_TRUE(FileThere(SlotName(4))) << "the save waits for a level that can be built";
}

TEST_F(LevelSave, ADamagedSaveFallsBackToItsCopyInAFreshLevel) {
  Bytes damaged = LevelFile();
  // 30 bytes end before the records do, so the reading fails after the level was started.
  damaged.resize(30);
  WriteFile(SlotName(4), damaged);
  WriteFile(SlotName(4) + ".bak", LevelFile());
  mProfile->mLevelIndex = 4;
  EXPECT_TRUE(mProfile->LoadLevel());
  // The level is built again before the copy is read, so no values from the damaged file mix with
  // those of the copy.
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
  // Byte 4 is the low byte of the level index that follows the version, so the file now belongs to
  // index 3, which is level 4.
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
  // The save's third word would set this counter to 7; zero shows that not even the head was
  // applied.
  EXPECT_EQ(gRivalCounter, 0u);
  EXPECT_EQ(ReadFile(file), otherLevel) << "the other level's save is left as it is";
}

INSTANTIATE_TEST_SUITE_P(Saves, LevelSaveOfAnotherLevel,
                         testing::Values(OtherLevelCase{"AsTheFile", false}, OtherLevelCase{"AsTheCopy", true}),
                         [](const testing::TestParamInfo<OtherLevelCase>& info) { return info.param.name; });

// A level save continued into the level built with or without its
// tutorial, as the progress has it: the save says which it holds (a save
// of the first layout is read both ways) and the level follows the save.
struct TutorialCase {
  const char* name;
  uint32_t layout;  // kFirstLayout: no layout word
  bool saveHolds;
  bool builtWith;
};

void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }

// Writes the file by hand: version, level index and rival counter, then for a later layout the
// marked layout word, the record count and the held flag. The records thus start at byte 12 in the
// first layout and at byte 24 otherwise. A held tutorial is one more 9-byte record with its
// length, placed after the level's two and before the queue.
Bytes LevelFileOf(const TutorialCase& c) {
  ByteBuilder file;
  file.U32(877).U32(4).U32(7);
  if (c.layout != SaveLoadManager::kFirstLayout)
    file.U32(0x80000000u | c.layout).U32(c.saveHolds ? 3 : 2).U32(c.saveHolds ? 1 : 0);
  file.Append(LevelRecords());
  if (c.saveHolds) file.U8(3).I32(77).F32(2.0f).U32(9);
  return file.Append(QueueRecord()).Get();
}

class LevelSaveTutorial : public LevelSave, public testing::WithParamInterface<TutorialCase> {};

TEST_P(LevelSaveTutorial, TheLevelContinuesWithTheTutorialItsSaveHolds) {
  const TutorialCase& c = GetParam();
  const Bytes file = LevelFileOf(c);
  WriteFile(SlotName(4), file);
  // Covers the ids 6 and 9 that the saved queue holds.
  DefineAchievements(10);
  mBuiltWithTutorial = c.builtWith;
  mProfile->mLevelIndex = 4;
  EXPECT_TRUE(mProfile->LoadLevel());
  EXPECT_EQ(mLevel->mFirst.mMoney, 250) << "the save is continued";
  EXPECT_EQ(mLevel->mSecond.mTime, 0.25f);
  // Must be an ASSERT, as the tutorial is followed just below.
  ASSERT_EQ(mLevel->mTutorial != nullptr, c.saveHolds);
  if (c.saveHolds) {
    EXPECT_EQ(mLevel->mTutorial->mMoney, 77);
  }
  EXPECT_EQ(mRewards->mQueue, (std::vector<uint32_t>{6, 9}));
  EXPECT_EQ(gRivalCounter, 7u);
  EXPECT_EQ(mDialogs.back(), Profile::kNewCharacterDialog) << "no task window: the level goes on";
  EXPECT_EQ(ReadFile(SlotName(4)), file);
  EXPECT_FALSE(FileThere(SlotName(4) + ".damaged"));
}

INSTANTIATE_TEST_SUITE_P(Saves, LevelSaveTutorial,
                         testing::Values(TutorialCase{"HeldIntoALevelBuiltWithout", 2, true, false},
                                         TutorialCase{"NotHeldIntoALevelBuiltWith", 2, false, true},
                                         TutorialCase{"HeldIntoALevelBuiltWith", 2, true, true},
                                         TutorialCase{"NotHeldIntoALevelBuiltWithout", 2, false, false},
                                         TutorialCase{"LayoutOneHeldIntoALevelBuiltWith", 1, true, true},
                                         TutorialCase{"FirstLayoutHeldIntoALevelBuiltWithout", 0, true, false},
                                         TutorialCase{"FirstLayoutNotHeldIntoALevelBuiltWith", 0, false, true},
                                         TutorialCase{"FirstLayoutHeldIntoALevelBuiltWith", 0, true, true}),
                         [](const testing::TestParamInfo<TutorialCase>& info) { return info.param.name; });

// The game's own save says what it holds, and continues into the level
// built the other way.
TEST_F(LevelSave, ASavedLevelSaysWhetherItHoldsTheTutorial) {
  DefineAchievements(10);
  for (const bool tutorial : {true, false}) {
    mLevel.reset();  // one registry at a time
    mLevel = std::make_unique<TestLevel>(false, tutorial);
    mLevel->mFirst.mMoney = 11;
    if (tutorial) mLevel->mTutorial->mMoney = 33;
    mRewards->mQueue = {4};
    ASSERT_TRUE(mProfile->SaveLevel());
    const Bytes saved = ReadFile(SlotName(4));
    // Skips the version, level index and rival counter, 12 bytes, and takes the next three words.
    // With the tutorial they are the marked layout, 3 records and held 1; without it 2 records and
    // held 0.
    const Bytes head(saved.begin() + 12, saved.begin() + 24);
    EXPECT_EQ(head, ByteBuilder()
                        .U32(0x80000000u | SaveLoadManager::kLayout)
                        .U32(tutorial ? 3 : 2)
                        .U32(tutorial ? 1 : 0)
                        .Get());

    // The level is rebuilt the other way round, so the load has to add the tutorial in the first
    // round and remove it in the second.
    mBuiltWithTutorial = !tutorial;
    // Emptied so that the id 4 expected below can come from the save alone.
    mRewards->mQueue.clear();
    EXPECT_TRUE(mProfile->LoadLevel());
    EXPECT_EQ(mLevel->mFirst.mMoney, 11) << "tutorial " << tutorial;
    ASSERT_EQ(mLevel->mTutorial != nullptr, tutorial);
    if (tutorial) {
      EXPECT_EQ(mLevel->mTutorial->mMoney, 33);
    }
    EXPECT_EQ(mRewards->mQueue, (std::vector<uint32_t>{4}));
  }
}

// Saves that fail a check of their own: each is kept aside and the level
// starts afresh, nothing of it applied.
struct RefusedCase {
  const char* name;
  Bytes (*file)();
  bool tutorialToGive;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Lengthens the file with zero bytes and leaves what was there unchanged.
Bytes WithTail(Bytes file, std::size_t bytes) {
  file.resize(file.size() + bytes, 0);
  return file;
}

// The head words come from the caller while the records are always the level's own two, so a case
// can make the head disagree with what follows.
Bytes LevelFileWithHead(uint32_t mark, uint32_t records, uint32_t held, const Bytes& tail) {
  return ByteBuilder()
      .U32(877).U32(4).U32(7).U32(mark).U32(records).U32(held)
      .Append(LevelRecords())
      .Append(tail)
      .Get();
}

// Most cases break a single thing. AQueueCutShort announces two ids and holds one.
// AQueueLongerThanAnyQueue has the 400000 bytes its 100000 ids need at four bytes each, so the
// count itself must be refused. The record counts 3 and 1 stand against two records.
// AnUnknownRecordHeld sets a bit other than the tutorial's 1.
const RefusedCase kRefused[] = {
    {"AByteAfterTheQueue", [] { return WithTail(LevelFile(), 1); }, true},
    {"AMegabyteAfterTheQueue", [] { return WithTail(LevelFile(), 1u << 20); }, true},
    {"FirstLayoutWithAByteAfterTheQueue", [] { return WithTail(FirstLayoutLevelFile(), 1); }, true},
    {"AQueueCutShort", [] { return LevelFileWithHead(0x80000002, 2, 0, ByteBuilder().U32(2).U32(6).Get()); }, true},
    {"AQueueLongerThanAnyQueue",
     [] { return LevelFileWithHead(0x80000002, 2, 0, WithTail(ByteBuilder().U32(100000).Get(), 400000)); }, true},
    {"MoreRecordsThanTheLevelHas", [] { return LevelFileWithHead(0x80000002, 3, 0, QueueRecord()); }, true},
    {"FewerRecordsThanTheLevelHas", [] { return LevelFileWithHead(0x80000002, 1, 0, QueueRecord()); }, true},
    {"AnUnknownRecordHeld", [] { return LevelFileWithHead(0x80000002, 2, 2, QueueRecord()); }, true},
    {"ALaterLayout",
     [] { return LevelFileWithHead(0x80000000u | (SaveLoadManager::kLayout + 1), 2, 0, QueueRecord()); }, true},
    {"TheFirstLayoutMarked", [] { return LevelFileWithHead(0x80000000, 2, 0, QueueRecord()); }, true},
    {"ATutorialTheLevelCannotHave",
     [] {
       // A well-formed file with three records and the tutorial held; it fails because the level
       // declines to give one.
       return LevelFileWithHead(0x80000002, 3, 1,
                                ByteBuilder().U8(3).I32(77).F32(2.0f).U32(9).Append(QueueRecord()).Get());
     },
     false},
};

class RefusedLevelSave : public LevelSave, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLevelSave, IsKeptAsideAndTheLevelStartsAfresh) {
  const Bytes file = GetParam().file();
  WriteFile(SlotName(4), file);
  DefineAchievements(10);
  mTutorialToGive = GetParam().tutorialToGive;
  mProfile->mLevelIndex = 4;
  EXPECT_TRUE(mProfile->LoadLevel());
  EXPECT_FALSE(FileThere(SlotName(4)));
  // Moved aside with its bytes unchanged, including the extra megabyte of the longest tail.
  EXPECT_EQ(ReadFile(SlotName(4) + ".damaged"), file);
  EXPECT_EQ(mLevel->mFirst.mMoney, 0) << "the restarted level is fresh";
  EXPECT_EQ(mLevel->mTutorial, nullptr);
  EXPECT_TRUE(mRewards->mQueue.empty());
  // The counter stands in the head, ahead of the part that fails, so it must not be left at the 7
  // of the refused save.
  EXPECT_EQ(gRivalCounter, 0u);
  EXPECT_EQ(mDialogs.back(), Profile::kTaskLevelDialog);
}

INSTANTIATE_TEST_SUITE_P(Saves, RefusedLevelSave, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(LevelSave, DeletingTheSaveTakesItsCopyToo) {
  WriteFile(SlotName(4), LevelFile());
  WriteFile(SlotName(4) + ".bak", LevelFile());
  mProfile->DeleteLevelSave();
  // The index names the deleted level again, so -1 has to come from the files being gone and not
  // from a mismatched index.
  mProfile->mLevelIndex = 4;
  EXPECT_EQ(mProfile->GetSavedLevel(), -1) << "a won level must not come back from its copy";
}

}  // namespace
}  // namespace ProfileTest

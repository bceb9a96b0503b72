// The tutorial over the demo tutorials and levels built in memory: each
// file fits its chooser; the record, laid out by hand, reads and writes
// back byte for byte, and a record that could not have been written is
// refused; the last tip closes its group; the choosers of levels 3, 4, 8
// and 21 move their tips from the level's state (level 3's after the thief
// it points at); the registry is left when the tutorial goes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/FontManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/TextConversion.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/Education.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Main.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersThiefManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/pers/PersRunThief.h"
#include "game/records/GameInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"
#include "tests/game/game/LevelSketch.h"
#include "tests/support/LevelWorld.h"
#include "tests/support/ScopedCurrentDir.h"
#include "tests/support/ScriptedInput.h"

namespace {

using LevelTest::LevelSketch;

constexpr float kStep = 1.0f / 60.0f;

class Tutorial : public testing::Test {
 protected:
  Tutorial() {
    TestSupport::ScriptedInput::Reset();
    mLocale.Load("strings.xml");
  }
  ~Tutorial() override {
    gSelectLocked = false;
    gClickLocked = false;
    gGamePaused = false;
    TestSupport::ScriptedInput::Reset();
  }

  // A level of that number, on its first play: its tutorial starts.
  std::unique_ptr<Level> Build(LevelSketch& sketch, uint16_t number) {
    mMain.mGameInfo->mLevelsCompleted = static_cast<uint16_t>(number - 1);
    return TestSupport::BuildLevel(sketch.file, number, {.objects = false, .characters = false, .begin = false});
  }
  Education& Current() { return *mMain.mEducation->mEducation; }
  int32_t Tip() { return Current().mGroups.at(Current().mIGroup).mILocal; }
  void Frames(int count) {
    for (int k = 0; k < count; ++k) {
      mInput.Update();
      Current().Update(kStep);
      mMain.mHintManager->Update(kStep);
    }
  }
  std::string ReportText() const { return mWorld.mReports.Count() ? mWorld.mReports.Reports()[0] : ""; }

  TestSupport::ScopedCurrentDir mHere;
  // Bare: the demo data's own strings and the game's shell come with the case.
  TestSupport::LevelWorld mLevelWorld{TestSupport::LevelWorld::Options{.managers = false}};
  TestSupport::DrawableWorld& mWorld = mLevelWorld.Drawables();
  Orvik::FontManager mFonts;  // the tips' windows
  Orvik::LocaleManager mLocale;
  GamePanel mPanel;
  Orvik::InputManager mInput;
  Main mMain;
};

TEST_F(Tutorial, EachDemoTutorialFitsItsChooserAndNamesItsHints) {
  struct Case {
    const char* file;
    std::map<int32_t, std::size_t> tips;
  };
  const Case cases[] = {{"Education1.lua", {{0, 6}, {1, 1}, {2, 4}}}, {"Education2.lua", {{0, 11}, {2, 2}}},
                        {"Education3.lua", {{0, 3}, {1, 1}, {Education::kHireWayBackGroup, 1}}},
                        {"Education4.lua", {{0, 3}, {Education::kWayBackGroup, 2}}},
                        {"Education8.lua", {{0, 1}}},
                        {"Education21.lua", {{0, 2}, {1, 2}, {Education::kHireWayBackGroup, 2}}}};
  for (const Case& c : cases) {
    mMain.mEducation->Start(true, c.file, 0);
    const Education& tutorial = Current();
    std::map<int32_t, std::size_t> tips;
    for (const auto& [number, group] : tutorial.mGroups) {
      tips[number] = group.events.size();
      for (const EducationEvent& event : group.events) {
        EXPECT_NE(mMain.mHintManager->GetByName(event.hintName), nullptr) << c.file << " " << event.hintName;
        EXPECT_NE(Orvik::getStringByNameAsUtf16(event.hintName), Orvik::AnsiToUtf16(event.hintName))
            << event.hintName << " has no text";
      }
    }
    EXPECT_EQ(tips, c.tips) << c.file;
  }
  // Level 8's only tip waits for its sleeper; level 3's thief tip waits for
  // its thief and leaves the field to the clicks it asks for.
  mMain.mEducation->Start(true, "Education8.lua", 0);
  EXPECT_EQ(Current().mGroups.at(0).events[0].startTime, -1.0f);
  mMain.mEducation->Start(true, "Education3.lua", 0);
  EXPECT_EQ(Current().mGroups.at(1).events[0].startTime, -1.0f);
  EXPECT_EQ(Current().mGroups.at(1).events[0].lock, 0);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
}

// Education1.lua's record, field by field: six tips of group 0, one of
// group 1 and four of group 2, each group's place after its tips, then the
// group and three bytes.
std::vector<unsigned char> HandLaidRecord() {
  Orvik::BinaryWriter w;
  const float x[] = {360, 660, 210, 120, 600, 700, 512, 324, 460, 248, 240};
  const float y[] = {300, 395, 640, 455, 520, 110, 250, 346, 710, 300, 700};
  const float start[] = {0.5f, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0};
  const int32_t type[] = {0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1};
  const int32_t lock[] = {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
  for (int tip = 0; tip < 11; ++tip) {
    w.WriteI32(type[tip]);
    w.WriteF32(x[tip]);
    w.WriteF32(y[tip]);
    w.WriteF32(start[tip]);
    w.WriteI32(lock[tip]);
    if (tip == 5) {
      w.WriteI32(2);  // group 0 on its third tip
      w.WriteU8(0);
    }
    if (tip == 6) {
      w.WriteI32(0);  // group 1: its only tip, not done
      w.WriteU8(0);
    }
  }
  w.WriteI32(1);  // group 2 on its second tip
  w.WriteU8(0);
  w.WriteI32(0);  // mIGroup
  w.WriteU8(0);
  w.WriteU8(1);
  w.WriteU8(0);
  return w.Bytes();
}

TEST_F(Tutorial, AHandLaidRecordIsReadAndWrittenBackByteForByte) {
  const std::vector<unsigned char> bytes = HandLaidRecord();
  ASSERT_EQ(bytes.size(), 11u * 20 + 3 * 5 + 4 + 3);
  Education tutorial("Education1.lua");
  tutorial.Load();
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  static_cast<SaveLoadObject&>(tutorial).Load(reader);
  ASSERT_TRUE(reader.Ok() && reader.AtEnd());
  EXPECT_EQ(tutorial.mGroups.at(0).mILocal, 2);
  EXPECT_EQ(tutorial.mGroups.at(2).mILocal, 1);
  EXPECT_EQ(tutorial.mGroups.at(0).events[0].startTime, 0.5f);
  EXPECT_EQ(tutorial.mGroups.at(0).events[0].hintName, "Edu1Welcome") << "names come from the file";
  Orvik::BinaryWriter writer;
  tutorial.Save(writer);
  EXPECT_EQ(writer.Bytes(), bytes);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
}

TEST_F(Tutorial, ARecordThatCouldNotHaveBeenWrittenIsAMismatch) {
  // Offsets into the hand-laid record: tip k at 20 k (k < 6), group 0's
  // place at 120, tip 6 at 125, group 1's place at 145, group 2's tips
  // from 150 and its place at 230, mIGroup at 235, the three bytes from 239.
  auto putI32 = [](std::vector<unsigned char>& b, std::size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
  auto putF32 = [](std::vector<unsigned char>& b, std::size_t at, float v) { std::memcpy(&b[at], &v, 4); };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> spoil;
  };
  const Case cases[] = {
      {"mIGroup not a group of the file", [&](auto& b) { putI32(b, 235, 3); }},
      {"mILocal negative", [&](auto& b) { putI32(b, 120, -1); }},
      {"mILocal past the tips", [&](auto& b) { putI32(b, 120, 6); }},
      {"done above 1", [&](auto& b) { b[124] = 2; }},
      {"done on a tip that is not the last", [&](auto& b) { b[124] = 1; }},
      {"a countdown past an hour", [&](auto& b) { putF32(b, 12, 3600.5f); }},
      {"a negative start that is not -1", [&](auto& b) { putF32(b, 12, -0.5f); }},
      {"a start that is no number", [&](auto& b) { putF32(b, 12, nan); }},
      {"a tip's place off the screen's numbers", [&](auto& b) { putF32(b, 4, inf); }},
      {"enabled above 1", [&](auto& b) { b[240] = 2; }},
      {"group 2's place past its tips", [&](auto& b) { putI32(b, 230, 4); }},
      {"cut short", [&](auto& b) { b.resize(b.size() - 1); }},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = HandLaidRecord();
    c.spoil(bytes);
    Education tutorial("Education1.lua");
    tutorial.Load();
    Orvik::BinaryReader reader(bytes.data(), bytes.size());
    static_cast<SaveLoadObject&>(tutorial).Load(reader);
    EXPECT_FALSE(reader.Ok() && reader.AtEnd()) << c.what;
    EXPECT_EQ(tutorial.mGroups.at(0).mILocal, 0) << c.what << ": the tips stay as loaded";
    EXPECT_EQ(tutorial.mGroups.at(0).events[0].startTime, 2.0f) << c.what;
  }
  // The edges that are fine: an hour's countdown, a done last tip.
  std::vector<unsigned char> bytes = HandLaidRecord();
  putF32(bytes, 12, 3600.0f);
  putI32(bytes, 120, 5);
  bytes[124] = 1;
  Education tutorial("Education1.lua");
  tutorial.Load();
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  static_cast<SaveLoadObject&>(tutorial).Load(reader);
  EXPECT_TRUE(reader.Ok() && reader.AtEnd());
  EXPECT_EQ(tutorial.mGroups.at(0).done, 1);
}

TEST_F(Tutorial, TheLastTipClosesItsGroupAndStaysTheCurrentTip) {
  Education tutorial("Education4.lua");
  tutorial.Load();
  gGamePaused = gClickLocked = gSelectLocked = true;
  tutorial.NextTip();
  tutorial.NextTip();
  EXPECT_TRUE(gGamePaused) << "moving inside the group keeps the locks";
  EXPECT_EQ(tutorial.mGroups.at(0).done, 0);
  tutorial.NextTip();
  const Education::TipGroup& group = tutorial.mGroups.at(0);
  EXPECT_EQ(group.done, 1);
  EXPECT_EQ(group.mILocal, 2);
  ASSERT_NE(tutorial.GetCurrentEvent(), nullptr);
  EXPECT_EQ(tutorial.GetCurrentEvent()->startTime, -1.0f);
  EXPECT_FALSE(gGamePaused || gClickLocked || gSelectLocked);
  // Once more: the group closes again on its last tip.
  tutorial.NextTip();
  EXPECT_EQ(tutorial.mGroups.at(0).mILocal, 2);
  EXPECT_EQ(tutorial.mGroups.at(0).done, 1);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
  // A place past the tips (never from a record that fits): reported, and
  // the group is closed as at its end.
  tutorial.mGroups.at(0).mILocal = 5;
  tutorial.NextTip();
  EXPECT_EQ(mWorld.mReports.Count(), 1u);
  EXPECT_EQ(tutorial.mGroups.at(0).mILocal, 2);

  // A group the file does not have: reported once, no tip handed out, and
  // an update does nothing.
  tutorial.mIGroup = 7;
  EXPECT_EQ(tutorial.GetCurrentEvent(), nullptr);
  EXPECT_EQ(tutorial.GetCurrentEvent(), nullptr);
  EXPECT_EQ(mWorld.mReports.Count(), 2u);
  EXPECT_EQ(tutorial.mGroups.count(7), 0u);
}

TEST_F(Tutorial, ATutorialLeavesItsLevelsRegistryTheMapShopsJoinsNone) {
  SaveLoadManager registry;
  EducationHolder holder;
  holder.Start(true, "Education1.lua", 0);
  EXPECT_EQ(registry.GetCount(), 1u);
  holder.Start(false, "Education1.lua", 1);
  EXPECT_EQ(registry.GetCount(), 0u) << "the level's tutorial left; the map shop's joined none";
  EXPECT_EQ(holder.mEducation->mEnabledByte, 0);
  EXPECT_TRUE(holder.HasActiveTip()) << "its first tip counts down";
  holder.mEducation->mGroups.at(0).events[0].startTime = -1.0f;
  EXPECT_FALSE(holder.HasActiveTip()) << "a waiting tip is not active";
}

// The order's tip comes once its button works: the plot bought, the
// press's worker hired, the money for an order.
TEST_F(Tutorial, LevelFourOrdersTheJuicePressOncePlotWorkerAndMoneyAreThere) {
  LevelSketch sketch;
  for (int i = 1; i <= 4; ++i) sketch.Object(i, 13, 29);  // the juice press plot, for sale
  sketch.file.mMoney = 410;
  auto level = Build(sketch, 4);
  auto* press = dynamic_cast<EntityBuilding*>(level->mEntityManager->GetByKind(TE_JUICER));
  ASSERT_NE(press, nullptr);
  ASSERT_EQ(press->mForSale, 1);
  Frames(1);
  EXPECT_EQ(Tip(), 0);
  press->mClicked = 1;
  press->mPanelTab = 1;
  Frames(1);
  EXPECT_EQ(Tip(), 0) << "the worker's tab is not the plot's";
  press->mPanelTab = 0;
  Frames(1);
  EXPECT_EQ(Tip(), 1);
  press->mClicked = -1;
  Frames(1);
  EXPECT_EQ(Tip(), 0) << "back while the plot is still for sale";
  press->mClicked = 1;
  Frames(1);
  press->mForSale = 0;
  Frames(1);
  EXPECT_EQ(Tip(), 2);
  EXPECT_EQ(Current().GetCurrentEvent()->startTime, -1.0f);
  LevelTaskInfo::Instance()->mMoney = 60;
  Frames(1);
  EXPECT_EQ(Current().GetCurrentEvent()->startTime, -1.0f) << "not enough money for an order";
  LevelTaskInfo::Instance()->mMoney = 70;
  Frames(1);
  EXPECT_EQ(Current().GetCurrentEvent()->startTime, -1.0f) << "the press has no worker: its button is grey";
  Pers* boy = level->mPersManager->AddPers(TE_WORKER_BOY);
  press->mWorker = boy;
  Frames(1);
  EXPECT_EQ(Current().GetCurrentEvent()->startTime, -1.0f) << "a worker not hired yet";
  boy->mIsActive = 1;
  Frames(1);
  EXPECT_GE(Current().GetCurrentEvent()->startTime, 0.0f);
  press->mOrders.push_back(89);
  Frames(1);
  EXPECT_EQ(Current().mGroups.at(0).done, 1);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
}

// Level two's last tip waits for an order at the well given in this play:
// a tutorial read back at that tip counts from the orders it finds, not
// from those an earlier tutorial of the process saw.
TEST_F(Tutorial, LevelTwosWellTipCountsOnlyTheOrdersOfItsOwnPlay) {
  constexpr int32_t kWellTip = 10;
  struct Case {
    const char* name;
    std::size_t earlierOrders;  // at the well of the tutorial before, if any
    std::size_t orders;         // at this one's well as it is read back
  };
  const Case cases[] = {{"Alone", SIZE_MAX, 2}, {"AfterOneWithNone", 0, 2}, {"AfterOneWithMore", 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto play = [&](std::size_t orders, bool thenOneMore) {
      LevelSketch sketch;
      sketch.Objects({{2, 13, 5}, {3, 13, 5}, {10, 13, 14}});
      sketch.file.mMoney = 100;
      auto level = Build(sketch, 2);
      Entity* well = level->mEntityManager->GetByKind(TE_WATERWELL);
      EXPECT_NE(well, nullptr);
      if (!well) return;
      Current().mGroups.at(0).mILocal = kWellTip;
      well->mClicked = 1;  // the tip's place: the well chosen, the money there
      well->mOrders.assign(orders, 1);
      Frames(2);
      EXPECT_EQ(Tip(), kWellTip) << "no order given in this play yet";
      EXPECT_EQ(Current().mGroups.at(0).done, 0);
      if (!thenOneMore) return;
      well->mOrders.push_back(1);
      Frames(1);
      EXPECT_EQ(Current().mGroups.at(0).done, 1) << "an order given: the tip is done";
    };
    if (c.earlierOrders != SIZE_MAX) play(c.earlierOrders, false);
    play(c.orders, true);
  }
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
}

TEST_F(Tutorial, LevelThreeWaitsForMoneyAndThePointForSale) {
  LevelSketch sketch;
  // A rope of four points through column 4, anchored on the plank above.
  sketch.Ground(4, 12, LevelTest::kRopeAnchor);
  for (int j = 13; j <= 14; ++j) sketch.Object(4, j, 1);
  sketch.file.mMoney = 100;
  auto level = Build(sketch, 3);
  auto* rope = dynamic_cast<EntityRope*>(level->mEntityManager->GetByKind(TE_ROPE));
  ASSERT_NE(rope, nullptr);
  const auto points = static_cast<int32_t>(rope->mPoints.size());
  rope->mClicked = points;
  Frames(1);
  EXPECT_EQ(Tip(), 0) << "below 120 money nothing moves";
  LevelTaskInfo::Instance()->mMoney = 120;
  Frames(1);
  EXPECT_EQ(Tip(), 1);
  rope->mClicked = -1;
  Frames(1);
  EXPECT_EQ(Tip(), 0);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
}

// The thief's tip comes once a thief is out of his bush, where a click
// reaches him: it points at him, the clock runs and the field takes clicks
// while it shows, and it ends once he is caught.
TEST_F(Tutorial, LevelThreesThiefTipPointsAtTheThiefOutAndLetsHimBeClicked) {
  Orvik::SkeletonManager skeletons;  // the thief's figure
  Orvik::ParticleManager particles;
  PersAnimationManager sets;
  LevelSketch sketch;
  sketch.Ground(4, 12, LevelTest::kRopeAnchor);
  for (int j = 13; j <= 14; ++j) sketch.Object(4, j, 1);
  auto level = Build(sketch, 3);
  auto* thief = dynamic_cast<PersRunThief*>(level->mPersManager->AddPers(TE_THIEF));
  ASSERT_NE(thief, nullptr);
  thief->Load();
  thief->SetActive(true);
  thief->SetAnimation("bush", Pers::kKeepDirection);
  level->mPersManager->mThiefManager->mStartedCount = 1;
  Frames(1);
  EXPECT_EQ(Current().mIGroup, 0) << "in his bush no click reaches him";
  thief->mHidden = 0;
  thief->mPos = Orvik::Vector2(800.0f, 560.0f);
  Frames(1);
  ASSERT_EQ(Current().mIGroup, 1);
  const EducationEvent& tip = *Current().GetCurrentEvent();
  EXPECT_GE(tip.startTime, 0.0f);
  EXPECT_FALSE(gGamePaused || gClickLocked || gSelectLocked) << "the clock runs and clicks reach him";
  // His figure: the middle of the box that takes the mouse.
  const Orvik::Rect box = thief->BodyRect();
  const Orvik::Rect body(box.left + 12.0f, box.top, box.right - 12.0f, box.bottom);
  EXPECT_TRUE(body.Contains(tip.hintPos.x, tip.hintPos.y))
      << "points at " << tip.hintPos.x << "," << tip.hintPos.y << ", off the thief";
  const HintManager::HintEntry* hint = mMain.mHintManager->GetByName("Edu3Thief");
  ASSERT_NE(hint, nullptr);
  const Orvik::Rect window = hint->hint->WindowAt(tip.hintPos);
  EXPECT_TRUE(window.right <= body.left || window.left >= body.right || window.bottom <= body.top ||
              window.top >= body.bottom)
      << "its window keeps off him";
  // He runs on: the tip follows him.
  thief->mPos = Orvik::Vector2(700.0f, 560.0f);
  Frames(1);
  EXPECT_TRUE(thief->BodyRect().Contains(Current().GetCurrentEvent()->hintPos.x, Current().GetCurrentEvent()->hintPos.y));
  // Caught: the tip is over for good.
  thief->SetActive(false);
  Frames(1);
  EXPECT_EQ(Current().mGroups.at(1).done, 1);
  EXPECT_EQ(Current().mIGroup, 0);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
}

// Level 8's tip points at the sleeper once he stops, beside him, and ends
// once he is woken.
TEST_F(Tutorial, LevelEightPointsAtTheSleeperOnceHeStopsUntilHeIsWoken) {
  // The buyers with their animations.
  Orvik::SkeletonManager skeletons;
  Orvik::ParticleManager particles;
  PersAnimationManager sets;
  LevelSketch sketch;
  auto level = Build(sketch, 8);
  level->mPersManager->Load();
  Frames(5);
  EXPECT_EQ(Current().GetCurrentEvent()->startTime, -1.0f);
  PersRunBuyer* sleeper = nullptr;
  for (const auto& [id, buyer] : level->mPersManager->mBuyersPersList)
    if (buyer->mKind == PersRunBuyer::kSleeper) sleeper = buyer;
  ASSERT_NE(sleeper, nullptr);
  sleeper->SetActive(true);
  sleeper->SetAnimation("walk_idle", 0);
  sleeper->mPos = Orvik::Vector2(400.0f, 300.0f);
  Frames(1);
  const EducationEvent& tip = *Current().GetCurrentEvent();
  const Orvik::Rect box = sleeper->BodyRect();
  const Orvik::Rect body(box.left + 12.0f, box.top, box.right - 12.0f, box.bottom);
  EXPECT_TRUE(body.Contains(tip.hintPos.x, tip.hintPos.y)) << tip.hintPos.x << "," << tip.hintPos.y << " off him";
  const Orvik::Rect window = mMain.mHintManager->GetByName("Edu8Sleeper")->hint->WindowAt(tip.hintPos);
  EXPECT_TRUE(window.right <= body.left || window.left >= body.right || window.bottom <= body.top ||
              window.top >= body.bottom)
      << "its window keeps off him";
  EXPECT_GE(tip.startTime, 0.0f);
  // Woken by the click the tip asks for: the tip is over.
  sleeper->SetAnimation("run", 0);
  Frames(1);
  EXPECT_EQ(Current().mGroups.at(0).done, 1);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
}

TEST_F(Tutorial, LevelTwentyOneMovesIntoTheStorehouseWindowForGood) {
  LevelSketch sketch;
  auto level = Build(sketch, 21);
  Frames(1);
  EXPECT_EQ(Current().mIGroup, 0);
  EXPECT_GT(Current().GetCurrentEvent()->startTime, 0.0f) << "on its start time";
  mMain.GetGameGuiManager()->Show(GMT_STORE_HOUSE);
  Frames(1);
  EXPECT_EQ(Current().mIGroup, 1);
  EXPECT_EQ(Current().mGroups.at(0).done, 1) << "the field's tips are over";
  EXPECT_EQ(Tip(), 0);
  EXPECT_GE(Current().GetCurrentEvent()->startTime, 0.0f);
  auto* store = dynamic_cast<StoreHouseGUI*>(mMain.GetGameGuiManager()->Get(GMT_STORE_HOUSE));
  ASSERT_NE(store, nullptr);
  store->mPage = 1;
  Frames(1);
  EXPECT_EQ(Tip(), 1) << "the buy page is open";
  // Another dialog: the field's group, which stays closed.
  mMain.GetGameGuiManager()->Show(GMT_GAME_MENU);
  Frames(1);
  EXPECT_EQ(Current().mIGroup, 0);
  EXPECT_EQ(Current().mGroups.at(0).done, 1);
  mMain.GetGameGuiManager()->Show(GMT_NONE);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << ReportText();
}

TEST_F(Tutorial, ALevelWithoutItsObjectReportsAndItsChooserStops) {
  LevelSketch sketch;
  auto level = Build(sketch, 2);
  Frames(3);
  EXPECT_EQ(Tip(), 0);
  EXPECT_GE(mWorld.mReports.Count(), 1u) << "no garden on level 2";
  const std::size_t reports = mWorld.mReports.Count();
  level.reset();
  auto four = Build(sketch, 4);
  Frames(1);
  EXPECT_GT(mWorld.mReports.Count(), reports) << "no juice press on level 4";
}

}  // namespace

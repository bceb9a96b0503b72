// The real map over the demo data, on a fixed step with clicks as the
// player's: which level buttons do what, the cut-scenes arranged before
// levels, the shop for levels that want goods, the continue dialog, and the
// way back to the main menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/StartNewLevelGui.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/records/TypeEntity.h"
#include "game/scene/ScriptMoview.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/SaveFile.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/SaveVersion.h"
#include "game/records/TableCost.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

// Plays the map with clicks, keys and stepped frames, then reads the outcome from the dialogs, the
// button states, the profile and the records. SetUp goes in through the main menu, so each test
// begins on the map screen with its 67 buttons. Progress and purchases live in shared records, and
// a change made there directly reaches the buttons only once the map is started again. Button
// indexes count from 0, so index 4 is level 5.
class MapPlay : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    _GetProfile()->mPendingClip = 0;  // past the introduction
    mGame.Step(2);
    mGame.Click(850, 156);  // "Play"
    ASSERT_TRUE(mGame.StepUntil([&] { return Main_().mCurrent == Map::kMapScreen; }, 50));
    mMap = Map::Instance();
    ASSERT_NE(mMap, nullptr);
    ASSERT_EQ(mMap->mButtons.size(), 67u);
  }

  // The trailing underscore keeps the method apart from the class Main that it returns.
  Main& Main_() { return mGame.TheMain(); }
  GameGuiManager& Dialogs() { return *Main_().GetGameGuiManager(); }
  // Clicks a point 17 across and 25 down from the button's position, which lies on the signpost's
  // board, so the click counts for this button.
  void ClickButton(int index) {
    const Orvik::Vector2 at = mMap->mButtons[static_cast<std::size_t>(index)]->mPos;
    mGame.Click(static_cast<int>(at.x) + 17, static_cast<int>(at.y) + 25);
  }
  // Levels done so far, the map started again as when it comes back.
  void Progress(int levels) {
    GameInfo::Instance()->mLevelsCompleted = static_cast<uint16_t>(levels);
    // Only the first results are written; those past the count stay as they were.
    for (int i = 0; i < levels; ++i) GameInfo::Instance()->mLevelPass[static_cast<unsigned>(i)] = kPassed;
    mMap->Start();
    mGame.Step(1);
  }
  // Cancels by switching to no dialog instead of pressing one of its buttons, so no button's
  // action runs.
  void CloseDialog() {
    Dialogs().Show(GMT_NONE);
    mGame.Step(2);
  }

  // Members are built in this order and destroyed in reverse, so the recorder exists before the
  // game does and is still there while the game is torn down.
  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  Map* mMap = nullptr;
};

TEST_F(MapPlay, ANewPlayerSeesTheFirstLevelOpenAndTheRestLocked) {
  EXPECT_EQ(mMap->mButtons[0]->mLevelState, MapButton::kNext);
  for (std::size_t i = 1; i < mMap->mButtons.size(); ++i) EXPECT_EQ(mMap->mButtons[i]->mLevelState, MapButton::kLocked);
  EXPECT_TRUE(mMap->mMenuButtons->GetByName("MAP_SHOP")->mDisabled) << "the shop opens after two levels";
  ClickButton(5);
  mGame.Step(2);
  EXPECT_EQ(Dialogs().GetCurrentId(), GMT_NONE) << "a locked level does nothing";
  // The click on the locked level must not count as a pick; the click on the first level then sets
  // this to 1.
  EXPECT_EQ(gMapLevelChosen, 0);
  ClickButton(0);
  EXPECT_EQ(Dialogs().GetCurrentId(), GMT_START_LEVEL);
  EXPECT_EQ(gMapLevelChosen, 1);
  EXPECT_EQ(_GetProfile()->mLevelIndex, 0);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// A level save of a layout still to come, as a later version would write
// it: kept aside, and the player told where before the level can start in
// its place; the level is chosen again after.
TEST_F(MapPlay, ALevelSaveOfAnotherLayoutIsToldOfBeforeTheLevelStartsAfresh) {
  Profile& profile = *_GetProfile();
  const std::string slot = profile.GetSlotFileName(Profile::kLevel, profile.mUserId);
  Orvik::BinaryWriter save;
  save.WriteU32(gSaveVersion);
  save.WriteU32(0);
  save.WriteU32(0);
  // The layout word has its high bit set, as in the continue test's save, and a number one above
  // kLayout. Built from the constant, it stays unknown to the loader even when kLayout grows.
  save.WriteU32(0x80000000u | (SaveLoadManager::kLayout + 1));
  save.WriteU32(0);
  save.WriteU32(0);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the click makes the map read the file.
  std::ofstream(slot, std::ios::binary)
      .write(reinterpret_cast<const char*>(save.Bytes().data()), static_cast<std::streamsize>(save.Size()));

  ClickButton(0);
  ASSERT_EQ(Dialogs().GetCurrentId(), GMT_YES_NO);
  mGame.Step(30);
  auto& ask = *static_cast<YesNoAlertGui*>(Dialogs().Get(GMT_YES_NO));
  auto* text = dynamic_cast<Orvik::GuiText*>(ask.mWindow->GetByName(YesNoAlertGui::kDamagedText));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->mVisible);
  EXPECT_EQ(text->mText.mCaption, "yesno_damaged_level");
  // The caption holds the name of the string, while the filled text carries the name of the file
  // kept aside, on a line of its own.
  EXPECT_NE(text->mText.mText.find(u"\nSave0_4.dat.damaged\n"), std::u16string::npos);
  EXPECT_TRUE(std::filesystem::exists(slot + ".damaged"));

  // Hands the OK element to the GUI manager as a message, which takes the place of a mouse click
  // on it.
  Orvik::GuiManager::Instance()->mMessages.push_back(ask.mWindow->GetByName("YESNO_OK"));
  ASSERT_TRUE(mGame.StepUntil([&] { return Dialogs().GetCurrentId() == GMT_NONE; }, 120));
  // Half a second in which a second notice would have time to come up.
  mGame.Step(30);
  EXPECT_EQ(Dialogs().GetCurrentId(), GMT_NONE) << "told once";
  // The same click now reaches the start dialog, because the save kept aside no longer stands in
  // the way.
  ClickButton(0);
  EXPECT_EQ(Dialogs().GetCurrentId(), GMT_START_LEVEL);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(MapPlay, TheThirdLevelComesAfterItsSceneOnceAndACancelLeavesNothingBehind) {
  Progress(2);
  ClickButton(2);
  auto* start = dynamic_cast<StartNewLevelGui*>(Dialogs().Get(GMT_START_LEVEL));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(Dialogs().GetCurrentId(), GMT_START_LEVEL);
  EXPECT_EQ(start->mPendingClip, 2);
  // The pending level counts from 1, so button index 2 gives 3 here, while the dialog's
  // mLevelIndex below stays 2.
  EXPECT_EQ(ScriptMoview::Instance()->mPendingLevel, 3);
  CloseDialog();
  // A level without a scene clears what the cancelled one arranged.
  ClickButton(1);
  EXPECT_EQ(start->mPendingClip, -1);
  EXPECT_EQ(ScriptMoview::Instance()->mPendingLevel, ScriptMoview::kNoLevel);
  CloseDialog();
  // The profile's number and the dialog's differ: the dialog arranged clip 2 for this level, and a
  // 1 in the profile is enough for it to arrange none.
  _GetProfile()->mPendingClip = 1;  // its scene seen
  ClickButton(2);
  EXPECT_EQ(start->mPendingClip, -1);
  EXPECT_EQ(start->mLevelIndex, 2);
}

TEST_F(MapPlay, ALevelWantingGoodsOpensTheShopAndASavedLevelTheContinueDialog) {
  // Level 5 wants the rope bought.
  Progress(4);
  ASSERT_EQ(mMap->mButtons[4]->mLevelState, MapButton::kNeedsShop);
  // Cleared first, so that the 1 checked below can only come from this click.
  gMapLevelChosen = 0;
  ClickButton(4);
  EXPECT_EQ(Dialogs().GetCurrentId(), GMT_NONE) << "the shop, not a dialog";
  EXPECT_EQ(gMapLevelChosen, 1);
  EXPECT_FALSE(mMap->mMenuButtons->GetByName("MAP_SHOP")->mDisabled);

  TableCost::Instance()->GetCostPtr(TE_ROPE)->mBought = 1;
  // The purchase changes only the cost table; the button moves from kNeedsShop to kNext when the
  // map starts again.
  mMap->Start();
  EXPECT_EQ(mMap->mButtons[4]->mLevelState, MapButton::kNext);
  // A level save of level 2: its head (version, level index, rival
  // counter, layout, records, the optional ones held) is what the map reads.
  gUsersLoaded = true;
  // The slot's file name is made from the user id, so the id is set before the save is written and
  // stays the same for the click that looks for it.
  _GetProfile()->mUserId = 3;
  Orvik::BinaryWriter save;
  save.WriteU32(gSaveVersion);
  // The level index counts from 0, so 1 is level 2, the button clicked below.
  save.WriteU32(1);
  save.WriteU32(0);
  save.WriteU32(0x80000001u);
  save.WriteU32(0);
  save.WriteU32(0);
  // The save is only a head of six words, so the check passed along accepts it without reading
  // anything.
  ASSERT_TRUE(SaveFile::Write(_GetProfile()->GetSlotFileName(Profile::kLevel, _GetProfile()->mUserId), save.Bytes(),
                              [](Orvik::BinaryReader&) { return true; }));
  ClickButton(1);
  EXPECT_EQ(Dialogs().GetCurrentId(), GMT_CONTINUE_LEVEL);
}

TEST_F(MapPlay, MenuGoesBackToTheMainMenuInTheSameFrame) {
  Orvik::GuiElement* menu = mMap->mMenuButtons->GetByName("MAP_MENU");
  ASSERT_NE(menu, nullptr);
  mGame.Click(static_cast<int>(menu->mPos.x) + 50, static_cast<int>(menu->mPos.y) + 20);
  // There is no Step between the click and this check, so the screen has to change within the
  // click itself.
  EXPECT_EQ(Main_().mCurrent, Map::kMainMenuScreen);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(MapPlay, ACupLevelSparklesAndTheSceneryComesWithItsLevel) {
  Progress(3);
  // Progress has just written plain wins, so the cups go in after it, and a second Start is needed
  // for the buttons to show them.
  GameInfo::Instance()->mLevelPass[0] = kGoldCup;
  GameInfo::Instance()->mLevelPass[1] = kSilverCup;
  mMap->Start();
  EXPECT_EQ(mMap->mButtons[0]->mLevelState, MapButton::kGold);
  EXPECT_EQ(mMap->mButtons[1]->mLevelState, MapButton::kSilver);
  EXPECT_EQ(mMap->mButtons[2]->mLevelState, MapButton::kDone);
  // The list has an entry for each button, whether or not its level has a cup, so it can be
  // indexed by level.
  EXPECT_EQ(mMap->mCupEffects[0].size(), 67u);
  mGame.Step(240);  // four seconds: every delay is past
  EXPECT_LT(mMap->mCupEffects[0][0].delay, 3.0f);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(MapPlay, DeveloperKeysWinLevelsAndGiveMoneyOnlyWithTheSwitch) {
  mGame.PressKey("N");
  EXPECT_EQ(GameInfo::Instance()->mLevelsCompleted, 0) << "off without VERDALIA_DEBUG=1";
  // The game is already running, and the next key press obeys the variable, so the switch is not
  // fixed at startup.
  setenv("VERDALIA_DEBUG", "1", 1);
  // The money is compared with what was there before the key, so the check doesn't depend on the
  // starting sum.
  const int32_t money = GameInfo::Instance()->mPlayerMoney;
  mGame.PressKey("G");
  EXPECT_EQ(GameInfo::Instance()->mPlayerMoney, money + 1000);
  // Each press wins one level with a gold cup: 21 presses take the count from 0 to 21, the last
  // result is at index 20, and button 21, level 22, becomes the next one.
  for (int i = 0; i < 21; ++i) mGame.PressKey("N");
  // The environment belongs to the whole process, so the switch is taken out again before later
  // tests run.
  unsetenv("VERDALIA_DEBUG");
  EXPECT_EQ(GameInfo::Instance()->mLevelsCompleted, 21);
  EXPECT_EQ(GameInfo::Instance()->GetLevelPass(20), kGoldCup);
  EXPECT_EQ(mMap->mButtons[20]->mLevelState, MapButton::kGold);
  EXPECT_EQ(mMap->mButtons[21]->mLevelState, MapButton::kNext);
  EXPECT_EQ(mMap->mBoards.mCurrent, ProgressBoardList::kMoneyBoard) << "from level 20 on";
  EXPECT_EQ(mMap->mBoards.Money().mMoney, 148u + 296u);
  EXPECT_EQ(mMap->mBoards.Money().mMaxMoney, 30000u) << "the target its caption spells";
}

}  // namespace

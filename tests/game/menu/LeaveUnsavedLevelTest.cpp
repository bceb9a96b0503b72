// Leaving a level from the pause menu: the level is saved first, and the
// question says what came of it. With a save folder the game may not write
// in, it never says the level is kept: the player learns that what was done
// in it is lost while still in it, and may go back; once the folder is
// mended, leaving saves it and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/GuiText.h"
#include "engine/script/LocaleManager.h"
#include "game/gui/YesNoAlertGui.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameScreens.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/ScreenLayout.h"

namespace {

namespace fs = std::filesystem;

Orvik::GuiText* LeaveText(TestSupport::GameDriver& game) {
  auto* ask = dynamic_cast<YesNoAlertGui*>(MenuTest::Dialogs(game).Get(GMT_YES_NO));
  return ask && ask->mWindow ? dynamic_cast<Orvik::GuiText*>(ask->mWindow->GetByName(YesNoAlertGui::kLeaveText))
                             : nullptr;
}

// From the level in play, through the pause menu's button, to the question
// shown whole; its leave text's caption as drawn on screen, inside the
// screen's tidy layout, or empty when any of it fails.
std::string AskToLeave(TestSupport::GameDriver& game, const char* button) {
  if (!game.PressKey("Escape") || !game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_GAME_MENU; }, 120) ||
      !game.Step(30) || !TestSupport::ClickElement(game, button) ||
      !game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_YES_NO; }, 120) || !game.Step(30))
    return {};
  auto* ask = dynamic_cast<YesNoAlertGui*>(MenuTest::Dialogs(game).Get(GMT_YES_NO));
  Orvik::GuiText* text = LeaveText(game);
  if (!ask || !text || !ask->mWindow->InPlace() || !text->mVisible) return {};
  for (const std::string& fault : TestSupport::LayoutFaults(game)) ADD_FAILURE() << fault;
  const Orvik::Rect glyphs = TestSupport::GlyphBounds(*text);
  if (glyphs.IsEmpty()) return {};
  const int x = static_cast<int>(glyphs.left), y = static_cast<int>(glyphs.top);
  const int width = static_cast<int>(glyphs.right - glyphs.left), height = static_cast<int>(glyphs.bottom - glyphs.top);
  const std::vector<uint8_t> drawn = game.ReadPicture(x, y, width, height);
  text->mVisible = 0;
  game.Step();
  const std::vector<uint8_t> without = game.ReadPicture(x, y, width, height);
  text->mVisible = 1;
  game.Step();
  return drawn != without ? text->mText.mCaption : std::string();
}

struct LeaveCase {
  const char* name;
  const char* button;
  bool readOnly;  // the save folder the game may not write in
  const char* caption;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

const LeaveCase kLeaves[] = {
    {"ToTheMapSaved", "GAMEMENU_MAPE_BUTTON", false, "yesno_leave"},
    {"ToTheMainMenuSaved", "GAMEMENU_MAINMENU_BUTTON", false, "yesno_leave"},
    {"ToTheMapFromAReadOnlyFolder", "GAMEMENU_MAPE_BUTTON", true, "yesno_leave_unsaved"},
    {"ToTheMainMenuFromAReadOnlyFolder", "GAMEMENU_MAINMENU_BUTTON", true, "yesno_leave_unsaved"},
};

class LevelToLeave : public testing::Test {
 protected:
  fs::path Saves() const { return mGame.Folder() / "data" / "verdalia"; }

  void MakeReadOnly() {
    TestSupport::OrdinaryUser::OpenUp(mGame.Folder(), Saves(), 0555);
    mUser.emplace();
    ASSERT_TRUE(mUser->Binds());
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  // Ends before the game goes, whose folder is then removed by root.
  std::optional<TestSupport::OrdinaryUser> mUser;
};

class LeaveTheLevel : public LevelToLeave, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTheLevel, AsksInWordsThatSayWhetherTheLevelIsKept) {
  const LeaveCase& c = GetParam();
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(TestSupport::ToLevel(mGame, 1));
  fs::remove(Saves() / "Save0_4.dat");
  if (c.readOnly) MakeReadOnly();
  if (HasFatalFailure()) return;
  EXPECT_EQ(AskToLeave(mGame, c.button), c.caption);
  const std::u16string words = Orvik::getStringByNameAsUtf16(c.caption);
  EXPECT_EQ(words.find(u"It is saved") == std::u16string::npos, c.readOnly) << "promises only a kept level";
  EXPECT_EQ(fs::is_regular_file(Saves() / "Save0_4.dat"), !c.readOnly);

  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_YES_NO, "YESNO_OK"));
  ASSERT_TRUE(mGame.StepUntil([&] { return mGame.TheMain().mCurrent != 0; }, 600)) << "the level is left";
  mUser.reset();
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Folders, LeaveTheLevel, testing::ValuesIn(kLeaves),
                         [](const testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// "No" keeps the player in the level the save could not keep; with the
// folder mended meanwhile, leaving again saves it and says so.
TEST_F(LevelToLeave, SavesAgainWhenAskedAgainAfterTheFolderIsMended) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_TRUE(TestSupport::ToLevel(mGame, 1));
  fs::remove(Saves() / "Save0_4.dat");
  MakeReadOnly();
  if (HasFatalFailure()) return;
  EXPECT_EQ(AskToLeave(mGame, "GAMEMENU_MAPE_BUTTON"), "yesno_leave_unsaved");
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_YES_NO, "YESNO_CANCEL"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_GAME_MENU; }, 120));
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_GAME_MENU, "GAMEMENU_CONTINUE_BUTTON"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }, 120));
  EXPECT_EQ(mGame.TheMain().mCurrent, 0) << "still in the level";

  mUser->End();
  EXPECT_EQ(AskToLeave(mGame, "GAMEMENU_MAPE_BUTTON"), "yesno_leave");
  EXPECT_TRUE(fs::is_regular_file(Saves() / "Save0_4.dat"));
  mUser.reset();
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace

// The name window, the user selection and the delete confirmation in the
// real game on a fixed step, with typed keys and clicks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

#include "engine/gui/GuiEdit.h"
#include "engine/gui/GuiList.h"
#include "engine/gui/Font.h"
#include "engine/gui/GuiText.h"
#include "engine/platform/EventInjector.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/TextConversion.h"
#include "game/gui/DeleteUserGui.h"
#include "game/gui/PlayerSelectGui.h"
#include "game/gui/TypeNameGui.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/profile/UsersFile.h"
#include "game/records/GameInfo.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameScreens.h"

namespace {

using Injector = Orvik::Platform::EventInjector;

class ProfileDialogs : public testing::Test {
 protected:
  GameGuiManager& Dialogs() { return MenuTest::Dialogs(mGame); }
  TypeNameGui& Names() { return *static_cast<TypeNameGui*>(Dialogs().Get(GMT_TYPE_NAME)); }
  PlayerSelectGui& Select() { return *static_cast<PlayerSelectGui*>(Dialogs().Get(GMT_PROFILES)); }
  DeleteUserGui& Deleter() { return *static_cast<DeleteUserGui*>(Dialogs().Get(GMT_DELETE_USER)); }
  UserList& Users() { return mGame.TheProfile().mUserList; }

  // Shows the dialog and lets its window fade in.
  void Open(GameMenuType id) {
    Dialogs().Show(id);
    mGame.Step(30);
  }
  bool ShowsWrongName() { return Names().GetHint()->mText.mCaption == Names().mWrongKey; }
  // Enter pressed and held for the frames, then let go.
  void Enter(int heldFrames) {
    const int key = Injector::Scancode("Return");
    Injector::Key(key, true);
    mGame.Step(heldFrames);
    Injector::Key(key, false);
    mGame.Step();
  }
  // Key by key, as the edit takes one character a frame with its key.
  void TypeKeys(const std::string& text) {
    for (char c : text) {
      const char key[2] = {static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c), 0};
      const char typed[2] = {c, 0};
      Injector::Key(Injector::Scancode(key), true);
      Injector::Text(typed);
      mGame.Step();
      Injector::Key(Injector::Scancode(key), false);
      mGame.Step();
    }
  }
  void MakeUser(const std::string& name) {
    Open(GMT_TYPE_NAME);
    TypeKeys(name);
    Enter(1);
    mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }, 120);
  }
  // A left click on the list's row, as the player gives it.
  bool ClickRow(int row) {
    Orvik::GuiList* list = Select().GetList();
    if (!list) return false;
    const float x = list->mPos.x + list->mListRect.left + list->mRowWidth / 2;
    const float y = list->mPos.y + list->mListRect.top + (static_cast<float>(row) + 0.5f) * list->mRowHeight;
    return mGame.Click(static_cast<int>(x), static_cast<int>(y));
  }
  std::optional<uint32_t> IdOf(const std::u16string& name) {
    for (const UserList::Item& item : Users().Items())
      if (item.mName == name) return item.mId;
    return std::nullopt;
  }
  // The money a player's progress file holds on disk (after the version,
  // the hint flag and the levels completed).
  std::optional<int32_t> MoneyOnDisk(uint32_t id) {
    std::ifstream in(mGame.TheProfile().GetSaveFolder() + "/Save" + std::to_string(id) + "_5.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 11) return std::nullopt;
    int32_t money = 0;
    std::memcpy(&money, bytes.data() + 7, sizeof money);
    return money;
  }

  // A save folder of tests/fixtures/saves, where the game keeps its saves.
  void UseSaves(const char* folder) {
    const std::filesystem::path saves = mGame.Folder() / "data" / "verdalia";
    std::filesystem::create_directories(saves);
    const std::filesystem::path fixture = std::filesystem::path(FIXTURES_DIR) / "saves" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(fixture))
      std::filesystem::copy_file(entry.path(), saves / entry.path().filename());
  }
  std::string SaveFile(const std::string& name) { return mGame.TheProfile().GetSaveFolder() + "/" + name; }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;  // "Tester" made at the first start
};

TEST_F(ProfileDialogs, TheNameWindowTakesOnlyANewNonBlankNameOnce) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_EQ(Users().Count(), 1u);
  ASSERT_FALSE(Names().mWrongKey.empty());
  const struct {
    const char* typed;
    int held;                // frames Enter is held
    const char* changedTo;   // typed after a first Enter, then Enter again
    const char16_t* made;    // the player made, or none
    bool refused;            // the wrong-name text shown after the first Enter
  } cases[] = {
      {"", 1, nullptr, nullptr, false},
      {"   ", 1, nullptr, nullptr, false},
      {"Tester", 1, nullptr, nullptr, true},
      {"Tester", 1, "2", u"Tester2", true},
      {"Bea", 12, nullptr, u"Bea", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    const std::size_t before = Users().Count();
    Open(GMT_TYPE_NAME);
    ASSERT_EQ(MenuTest::Dialog(mGame), GMT_TYPE_NAME);
    // The edit takes no spaces from the keys; a name of them can only be
    // set.
    if (std::string(c.typed) == "   ")
      Names().GetEdit()->SetText(u"   ");
    else
      TypeKeys(c.typed);
    Enter(c.held);
    EXPECT_EQ(ShowsWrongName(), c.refused);
    if (c.refused) {
      mGame.Step(30);
      EXPECT_TRUE(ShowsWrongName()) << "until the name changes";
      EXPECT_EQ(MenuTest::Dialog(mGame), GMT_TYPE_NAME);
    }
    if (c.changedTo) {
      TypeKeys(c.changedTo);
      EXPECT_FALSE(ShowsWrongName()) << "a changed name takes the hint back";
      Enter(1);
    }
    mGame.Step(60);
    if (c.made) {
      EXPECT_EQ(Users().Count(), before + 1) << "exactly one player";
      ASSERT_NE(Users().GetSelectedItem(), nullptr);
      EXPECT_EQ(Users().GetSelectedItem()->mName, c.made);
      EXPECT_EQ(_GetGameInfo()->mPlayerName, c.made);
      EXPECT_EQ(MenuTest::Dialog(mGame), GMT_NONE);
    } else {
      EXPECT_EQ(Users().Count(), before);
      EXPECT_EQ(MenuTest::Dialog(mGame), GMT_TYPE_NAME) << "the window stays";
      Dialogs().Show(GMT_NONE);
      mGame.Step(30);
    }
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// A name typed faster than the frames come (a loaded machine, a quick
// typist): every letter is kept in the order typed, and Enter or OK takes
// the whole name, not the letters that were in by then.
struct FastName {
  const char* name;
  const char* typed;  // capitals with Shift, as the player types them
  int keysPerFrame;   // keys between two frames, Enter among them
  bool okByClick;     // OK clicked along with the last keys, else Enter
};

void PrintTo(const FastName& c, std::ostream* os) { *os << c.name; }

const FastName kFastNames[] = {
    {"AllBetweenTwoFrames", "Nora", 5, false},
    {"TwoKeysAFrame", "Ida", 2, false},
    {"OkClickedWithLettersWaiting", "Bea", 3, true},
};

class FastTyping : public ProfileDialogs, public testing::WithParamInterface<FastName> {
 protected:
  // Pressed and let go, with its character; nothing runs a frame.
  static void QueueKey(char c) {
    const bool capital = c >= 'A' && c <= 'Z';
    const char name[2] = {static_cast<char>(capital || c < 'a' ? c : c - 'a' + 'A'), 0};
    const char typed[2] = {c, 0};
    const int key = Injector::Scancode(name);
    const int shift = Injector::Scancode("Left Shift");
    const unsigned modifiers = capital ? Injector::kLeftShift : Injector::kNoModifier;
    if (capital) Injector::Key(shift, true, modifiers);
    Injector::Key(key, true, modifiers);
    Injector::Text(typed);
    Injector::Key(key, false, modifiers);
    if (capital) Injector::Key(shift, false);
  }
  static void QueueEnter() {
    Injector::Key(Injector::Scancode("Return"), true);
    Injector::Key(Injector::Scancode("Return"), false);
  }
};

TEST_P(FastTyping, KeepsEveryLetterOfTheName) {
  const FastName& c = GetParam();
  ASSERT_TRUE(mGame.Start());
  Open(GMT_TYPE_NAME);
  ASSERT_EQ(MenuTest::Dialog(mGame), GMT_TYPE_NAME);
  const std::string typed = c.typed;
  const int keys = static_cast<int>(typed.size()) + (c.okByClick ? 0 : 1);
  for (int k = 0; k < keys; ++k) {
    if (k < static_cast<int>(typed.size())) {
      QueueKey(typed[static_cast<std::size_t>(k)]);
    } else {
      QueueEnter();
    }
    const bool last = k + 1 == keys;
    if (last && c.okByClick) {
      const std::optional<Orvik::Rect> ok = TestSupport::ElementRect(mGame, "TYPENAME_OK");
      ASSERT_TRUE(ok.has_value());
      ASSERT_TRUE(mGame.Click(static_cast<int>((ok->left + ok->right) / 2), static_cast<int>((ok->top + ok->bottom) / 2)));
    } else if (last || (k + 1) % c.keysPerFrame == 0) {
      ASSERT_TRUE(mGame.Step());
    }
  }
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }, 120)) << "the window stays";
  const std::u16string name = Orvik::AnsiToUtf16(typed);
  EXPECT_EQ(_GetGameInfo()->mPlayerName, name);
  EXPECT_TRUE(IdOf(name).has_value());
  EXPECT_EQ(Users().Count(), 2u) << "one player made";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Names, FastTyping, testing::ValuesIn(kFastNames),
                         [](const auto& info) { return std::string(info.param.name); });

// A full list takes no new player: the window stays and says why, where it
// closed as if the player had been made.
TEST_F(ProfileDialogs, AFullListRefusesANewNameInTheWindow) {
  ASSERT_TRUE(mGame.Start());
  ASSERT_FALSE(Names().mFullKey.empty());
  for (uint32_t id = 1; Users().Count() < UsersFile::kMaxUsers; ++id)
    Users().AddItem(u"p" + Orvik::AnsiToUtf16(std::to_string(id)), 1000 + id);
  Open(GMT_TYPE_NAME);
  TypeKeys("Zed");
  Enter(1);
  mGame.Step(60);
  EXPECT_EQ(MenuTest::Dialog(mGame), GMT_TYPE_NAME) << "the window stays";
  Orvik::GuiText* hint = Names().GetHint();
  EXPECT_EQ(hint->mText.mCaption, Names().mFullKey);
  ASSERT_NE(hint->mText.mFont, nullptr);
  const std::u16string said = Orvik::_GetLocaleManager()->getStringByNameAsUtf16(Names().mFullKey);
  EXPECT_NE(said, Orvik::AnsiToUtf16(Names().mFullKey)) << "a text of its own";
  EXPECT_LE(hint->mText.mFont->GetTextSize(said).x, hint->mText.mTextArea.Width()) << "on one line";
  EXPECT_EQ(Users().Count(), UsersFile::kMaxUsers);
  EXPECT_FALSE(IdOf(u"Zed"));
  EXPECT_EQ(_GetGameInfo()->mPlayerName, u"Tester");
  TypeKeys("a");
  EXPECT_EQ(Names().GetHint()->mText.mCaption, Names().mHintKey) << "a changed name takes the hint back";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(ProfileDialogs, DeletingTheOnlyPlayerWarnsAndKeepsHim) {
  ASSERT_TRUE(mGame.Start());
  const uint32_t id = *IdOf(u"Tester");
  Open(GMT_PROFILES);
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_PROFILES, "Profiles_Delete"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_DELETE_USER; }, 120));
  mGame.Step(30);
  EXPECT_EQ(Deleter().mWindow, Deleter().mWarningWindow);
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_DELETE_USER, "DELETE_USER_OK_WARNING"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_PROFILES; }, 120));
  ASSERT_EQ(Users().Count(), 1u);
  EXPECT_EQ(Users().Items()[0].mName, u"Tester");
  EXPECT_TRUE(MoneyOnDisk(id).has_value()) << "his files stay";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(ProfileDialogs, CancelKeepsThePlayerAndOkSavesHimBeforeLoadingTheChosenOne) {
  ASSERT_TRUE(mGame.Start());
  MakeUser("Bea");
  ASSERT_EQ(Users().Count(), 2u);
  ASSERT_EQ(_GetGameInfo()->mPlayerName, u"Bea");
  const uint32_t bea = *IdOf(u"Bea");
  const int32_t testersMoney = *MoneyOnDisk(*IdOf(u"Tester"));

  // A row picked, then Cancel: Bea stays, selected in the list as well.
  Open(GMT_PROFILES);
  ASSERT_TRUE(ClickRow(0));
  ASSERT_EQ(Users().GetSelected(), 0) << "the click selects in the profile's list";
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_PROFILES, "Profiles_Cancel"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }, 120));
  ASSERT_NE(Users().GetSelectedItem(), nullptr);
  EXPECT_EQ(Users().GetSelectedItem()->mName, u"Bea");
  EXPECT_EQ(_GetGameInfo()->mPlayerName, u"Bea");
  EXPECT_EQ(mGame.TheProfile().mUserId, bea);

  // Bea earns money, then OK on Tester: her file holds it, his are loaded.
  const int32_t earned = testersMoney + 777;
  _GetGameInfo()->mPlayerMoney = earned;
  ASSERT_NE(MoneyOnDisk(bea), earned);
  Open(GMT_PROFILES);
  EXPECT_EQ(Select().GetList()->mSelected, 1) << "the list shows the current player again";
  ASSERT_TRUE(ClickRow(0));
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_PROFILES, "Profiles_OK"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }, 120));
  EXPECT_EQ(MoneyOnDisk(bea), earned) << "the old player's files written first";
  EXPECT_EQ(_GetGameInfo()->mPlayerName, u"Tester");
  EXPECT_EQ(_GetGameInfo()->mPlayerMoney, testersMoney) << "then the new player's read";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// "abc" and "def" with one id (tests/fixtures/saves/shared_id): deleting
// "def" through the dialogs leaves "abc" his farm.
TEST_F(ProfileDialogs, DeletingOneOfTwoPlayersWhoSharedAnIdLeavesTheOthersFarm) {
  UseSaves("shared_id");
  ASSERT_TRUE(mGame.Start());
  ASSERT_EQ(Users().Count(), 2u);
  ASSERT_EQ(IdOf(u"abc"), 0u);
  const uint32_t def = *IdOf(u"def");
  EXPECT_NE(def, 0u) << "each player has an id of his own";
  EXPECT_EQ(MoneyOnDisk(def), 500) << "with the farm he played";

  Open(GMT_PROFILES);
  ASSERT_TRUE(ClickRow(1));
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_PROFILES, "Profiles_Delete"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_DELETE_USER; }, 120));
  mGame.Step(30);
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_DELETE_USER, "DELETE_USER_OK"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_PROFILES; }, 120));
  ASSERT_EQ(Users().Count(), 1u);
  EXPECT_EQ(Users().Items()[0].mName, u"abc");
  EXPECT_FALSE(MoneyOnDisk(def).has_value());
  EXPECT_EQ(MoneyOnDisk(0), 500);
  EXPECT_EQ(_GetGameInfo()->mPlayerName, u"abc");
  EXPECT_EQ(_GetGameInfo()->mLevelsCompleted, 3);
  EXPECT_EQ(_GetGameInfo()->mPlayerMoney, 500);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// A user list cut short (tests/fixtures/saves/damaged_list): the game
// starts on its players, "abc" as the list still names him and the other
// as "Player 1", with their farms, and asks for no new name.
TEST_F(ProfileDialogs, ADamagedPlayerListIsRebuiltFromTheFilesOnDisk) {
  UseSaves("damaged_list");
  ASSERT_TRUE(mGame.Start());
  EXPECT_NE(MenuTest::Dialog(mGame), GMT_TYPE_NAME);
  ASSERT_EQ(Users().Count(), 2u);
  EXPECT_EQ(IdOf(u"abc"), 0u);
  EXPECT_EQ(IdOf(u"Player 1"), 1u);
  EXPECT_EQ(_GetGameInfo()->mPlayerName, u"abc");
  EXPECT_EQ(_GetGameInfo()->mPlayerMoney, 500);
  Open(GMT_PROFILES);
  ASSERT_TRUE(ClickRow(1));
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_PROFILES, "Profiles_OK"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }, 120));
  EXPECT_EQ(_GetGameInfo()->mPlayerMoney, 700);
  EXPECT_EQ(_GetGameInfo()->mLevelsCompleted, 5);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// A progress file with a stray byte and no copy
// (tests/fixtures/saves/damaged_progress): the menu tells the player where
// it is kept before anything is saved in its place. "Yes" plays on with a
// fresh farm, saved at once; "No" closes the game and leaves no progress
// file in its place.
class DamagedProgressNotice : public testing::TestWithParam<bool> {};

// The game's save folder, holding the fixture's files.
std::filesystem::path WithDamagedProgress(TestSupport::GameDriver& game) {
  const std::filesystem::path saves = game.Folder() / "data" / "verdalia";
  std::filesystem::create_directories(saves);
  for (const char* name : {"Users.dat", "Save0_5.dat"})
    std::filesystem::copy_file(std::filesystem::path(FIXTURES_DIR) / "saves" / "damaged_progress" / name, saves / name);
  return saves;
}

TEST_P(DamagedProgressNotice, TellsWhereTheFileIsKeptBeforeAnythingTakesItsPlace) {
  const bool yes = GetParam();
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  const std::filesystem::path saves = WithDamagedProgress(game);
  Orvik::GuiText* text = MenuTest::StartToDamagedQuestion(game);
  ASSERT_NE(text, nullptr);
  auto& ask = *static_cast<YesNoAlertGui*>(MenuTest::Dialogs(game).Get(GMT_YES_NO));
  EXPECT_TRUE(text->mVisible);
  EXPECT_FALSE(ask.mWindow->GetByName(YesNoAlertGui::kLeaveText)->mVisible);
  const std::u16string shown = text->mText.mText;
  EXPECT_NE(shown.find(Orvik::AnsiToUtf16(saves.string() + "/")), std::u16string::npos);
  EXPECT_NE(shown.find(u"\nSave0_5.dat.damaged\n"), std::u16string::npos);
  EXPECT_FALSE(std::filesystem::exists(saves / "Save0_5.dat")) << "nothing saved in its place yet";

  ASSERT_TRUE(MenuTest::PressIn(game, GMT_YES_NO, yes ? "YESNO_OK" : "YESNO_CANCEL"));
  game.StepUntil([&] { return game.Ended() || MenuTest::Dialog(game) == GMT_NONE; }, 120);
  game.Step(5);
  EXPECT_EQ(game.Ended(), !yes);
  EXPECT_EQ(std::filesystem::exists(saves / "Save0_5.dat"), yes);
  EXPECT_EQ(std::filesystem::file_size(saves / "Save0_5.dat.damaged"), 290u) << "kept as it was";
  if (yes) {
    game.Step(60);
    EXPECT_NE(MenuTest::Dialog(game), GMT_YES_NO) << "told once";
  }
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// Clicks to hurry the start on, made while the question comes in, land
// where its "No" passes: they answer nothing, and the game waits for an
// answer given once the question can be read.
TEST(DamagedProgressQuestion, TakesNoClickWhileItComesIn) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  const std::filesystem::path saves = WithDamagedProgress(game);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_YES_NO; }, 60));
  auto& ask = *static_cast<YesNoAlertGui*>(MenuTest::Dialogs(game).Get(GMT_YES_NO));
  GuiWindow& window = *ask.mWindow;
  const auto noAt = [&] {
    const Orvik::GuiElement& no = *window.GetByName("YESNO_CANCEL");
    return Orvik::Vector2(no.mPos.x + (no.mHitRect.left + no.mHitRect.right) / 2.0f,
                          no.mPos.y + (no.mHitRect.top + no.mHitRect.bottom) / 2.0f);
  };
  int clicks = 0;
  while (!window.InPlace() && !game.Ended() && clicks < 100) {
    const Orvik::Vector2 at = noAt();
    game.Click(static_cast<int>(at.x), static_cast<int>(at.y));
    ++clicks;
  }
  EXPECT_GT(clicks, 3);
  ASSERT_FALSE(game.Ended()) << "a click while the question came in closed the game";
  ASSERT_TRUE(game.Step(30));
  EXPECT_EQ(MenuTest::Dialog(game), GMT_YES_NO);
  EXPECT_EQ(window.mState, GuiWindow::kShowing);
  const Orvik::Vector2 at = noAt();
  game.Click(static_cast<int>(at.x), static_cast<int>(at.y));
  game.StepUntil([&] { return game.Ended(); }, 120);
  EXPECT_TRUE(game.Ended()) << "\"No\" read and clicked closes the game";
  EXPECT_FALSE(std::filesystem::exists(saves / "Save0_5.dat"));
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// A double click whose first click lands as the question comes in and whose
// second comes as it gets in place: the frame that brought it in place was
// not on the screen yet when that press was made, at any frame rate (eight
// frames a second is a machine under load). Neither click answers; one
// made once the question is seen in place does.
class DoubleClickOnTheQuestion : public testing::TestWithParam<int> {};

TEST_P(DoubleClickOnTheQuestion, AnswersNothingWhenItEndsAsTheQuestionComesInPlace) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = GetParam();
  TestSupport::GameDriver game(options);
  WithDamagedProgress(game);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_YES_NO; }, 60));
  GuiWindow& window = *static_cast<YesNoAlertGui*>(MenuTest::Dialogs(game).Get(GMT_YES_NO))->mWindow;
  const auto clickNo = [&] {
    const Orvik::GuiElement& no = *window.GetByName("YESNO_CANCEL");
    const Orvik::Vector2 offset = window.mShownPoint - window.mPosition;
    game.Click(static_cast<int>(no.mPos.x + offset.x + (no.mHitRect.left + no.mHitRect.right) / 2.0f),
               static_cast<int>(no.mPos.y + offset.y + (no.mHitRect.top + no.mHitRect.bottom) / 2.0f));
  };
  int clicks = 0;
  while (!window.InPlace() && !game.Ended() && clicks < 100) {
    clickNo();
    ++clicks;
  }
  clickNo();
  ASSERT_FALSE(game.Ended()) << "a double click made as the question came in closed the game";
  ASSERT_TRUE(game.Step(10));
  EXPECT_EQ(MenuTest::Dialog(game), GMT_YES_NO);
  EXPECT_EQ(window.mState, GuiWindow::kShowing);
  clickNo();
  game.StepUntil([&] { return game.Ended(); }, 120);
  EXPECT_TRUE(game.Ended()) << "\"No\" clicked once the question is seen closes the game";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// The screen behind the updates, as on a machine under load: the
// question's updates bring it in place and whole while the frames that
// reach the screen still hold something else (here, frames drawn without
// it). A double click then answers nothing, however many updates found it
// in place; once a frame showing it whole is on the screen, a click does.
TEST_P(DoubleClickOnTheQuestion, AnswersNothingBeforeAFrameShowingItWholeIsOnTheScreen) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = GetParam();
  TestSupport::GameDriver game(options);
  WithDamagedProgress(game);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_YES_NO; }, 60));
  GuiWindow& window = *static_cast<YesNoAlertGui*>(MenuTest::Dialogs(game).Get(GMT_YES_NO))->mWindow;
  const auto clickNo = [&] {
    const Orvik::GuiElement& no = *window.GetByName("YESNO_CANCEL");
    game.Click(static_cast<int>(window.mShownPoint.x + no.mPos.x - window.mPosition.x +
                                (no.mHitRect.left + no.mHitRect.right) / 2.0f),
               static_cast<int>(window.mShownPoint.y + no.mPos.y - window.mPosition.y +
                                (no.mHitRect.top + no.mHitRect.bottom) / 2.0f));
  };
  game.SetPicture([] {});
  ASSERT_TRUE(game.StepUntil([&] { return window.InPlace(); }, 120));
  ASSERT_TRUE(game.Step(10));
  clickNo();
  clickNo();
  ASSERT_TRUE(game.Step(10)) << "a double click before the question was seen whole closed the game";
  EXPECT_EQ(MenuTest::Dialog(game), GMT_YES_NO);
  EXPECT_EQ(window.mState, GuiWindow::kShowing);
  EXPECT_FALSE(window.TakesClicks());

  game.SetPicture({});
  ASSERT_TRUE(game.StepUntil([&] { return window.TakesClicks(); }, 5)) << "a few frames once it is drawn";
  clickNo();
  game.StepUntil([&] { return game.Ended(); }, 120);
  EXPECT_TRUE(game.Ended()) << "\"No\" clicked once the question is seen closes the game";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DoubleClickOnTheQuestion, testing::Values(60, 8),
                         [](const testing::TestParamInfo<int>& info) {
                           return "At" + std::to_string(info.param) + "FramesASecond";
                         });

INSTANTIATE_TEST_SUITE_P(Answers, DamagedProgressNotice, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Yes" : "No"; });

}  // namespace

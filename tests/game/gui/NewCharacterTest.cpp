// The new-character window over a small settings table: which level shows
// it, what it shows, and the task window after it; over the game's own
// table, its words about climbing say what its picture crosses out.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiText.h"
#include "engine/render/Sprite.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/NewCharacterGui.h"
#include "game/main/Main.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

// Level 1 without, level 2 with an introduction, a stray non-table entry
// that takes no slot, level 3 with an empty one.
constexpr const char* kSettings = R"(
MapSettings = {
  { sceneryItem = 0 },
  { newCharacter = { description = "NewCharacter11", iconRect = {0, 128, 128, 256},
                     maxStuffRect = {128, 128, 256, 256}, walkTypeRect = {256, 128, 384, 256} } },
  7,
  { newCharacter = {} },
}
)";

class NewCharacter : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    mDialogs = mGame.TheMain().GetGameGuiManager();
    mWindow = dynamic_cast<NewCharacterGui*>(mDialogs->Get(GMT_NEW_CHARACTER));
    ASSERT_NE(mWindow, nullptr);
    Orvik::LuaScript script;
    ASSERT_FALSE(script.DoString(kSettings)) << "true reports an error";
    Orvik::LuaStackGuard guard(script);
    mWindow->LoadDescriptions(script.GetGlobal("MapSettings"));
  }
  // As the start dialog and the continue do it.
  void Introduce(int level) {
    mDialogs->Show(GMT_NEW_CHARACTER);
    mWindow->SetLevel(level);
  }
  Orvik::Rect Source(const char* name) {
    auto* image = dynamic_cast<Orvik::GuiImage*>(mWindow->mWindow->GetByName(name));
    return image ? image->mSprite->mSrcRect : Orvik::Rect();
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  GameGuiManager* mDialogs = nullptr;
  NewCharacterGui* mWindow = nullptr;
};

TEST_F(NewCharacter, OneSlotPerLevelTable) {
  ASSERT_EQ(mWindow->mDescriptions.size(), 3u);
  EXPECT_EQ(mWindow->GetDescription(0), nullptr);
  ASSERT_NE(mWindow->GetDescription(1), nullptr);
  EXPECT_EQ(mWindow->GetDescription(1)->description, "NewCharacter11");
  ASSERT_NE(mWindow->GetDescription(2), nullptr);
  EXPECT_EQ(mWindow->GetDescription(2)->iconRect.right, 0.0f) << "missing keys stay empty";
}

TEST_F(NewCharacter, ALevelWithoutOneGoesToItsTaskAtOnce) {
  for (int level : {0, 3, 40, -1}) {
    Introduce(level);
    EXPECT_EQ(mDialogs->GetCurrentId(), GMT_TASK_LEVEL) << level;
    mDialogs->Show(GMT_NONE);
  }
}

TEST_F(NewCharacter, AnIntroductionFillsTheWindowAndOkLeadsToTheTask) {
  for (int round = 0; round < 2; ++round) {
    // Continuing the level shows the same as starting it.
    Introduce(1);
    ASSERT_EQ(mDialogs->GetCurrentId(), GMT_NEW_CHARACTER);
    auto* text = dynamic_cast<Orvik::GuiText*>(mWindow->mWindow->GetByName("NC_DESCRIPTION_TEXT"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->mText.mCaption, "NewCharacter11");
    EXPECT_EQ(Source("NC_CHARACTER").top, 128.0f);
    EXPECT_EQ(Source("NC_MAXSTUFF").left, 128.0f);
    EXPECT_EQ(Source("NC_WALK_TYPE").left, 256.0f);
    ASSERT_TRUE(mGame.StepUntil([&] { return mWindow->mWindow->TakesClicks(); }, 120));
    const Orvik::GuiElement* ok = mWindow->mWindow->GetByName("NC_OK_BUTTON");
    ASSERT_NE(ok, nullptr);
    mGame.Click(static_cast<int>(ok->mPos.x) + 96, static_cast<int>(ok->mPos.y) + 24);
    EXPECT_EQ(mDialogs->GetCurrentId(), GMT_NEW_CHARACTER) << "it fades out first";
    ASSERT_TRUE(mGame.StepUntil([&] { return mDialogs->GetCurrentId() != GMT_NEW_CHARACTER; }, 60));
    EXPECT_EQ(mDialogs->mLastId, GMT_TASK_LEVEL);
    mDialogs->Show(GMT_NONE);
    mGame.Step(1);
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// The walk picture's cell of "newcharacter.png" (128 pixels, 7 a row) is
// 21 plus the buyer's fear of climbing: 0 none, 1 ropes, 2 ropes and rope
// ladders (which that buyer climbs as ropes), 3 ropes and ladders. Each
// introduction's words name what its picture crosses out, and nothing more.
TEST(NewCharacterWords, TellTheClimbsThePictureCrossesOut) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  auto* window = dynamic_cast<NewCharacterGui*>(game.TheMain().GetGameGuiManager()->Get(GMT_NEW_CHARACTER));
  ASSERT_NE(window, nullptr);
  int seen = 0;
  for (const auto& entry : window->mDescriptions) {
    if (!entry) continue;
    const int cell = static_cast<int>(entry->walkTypeRect.top / 128.0f) * 7 + static_cast<int>(entry->walkTypeRect.left / 128.0f);
    const int fear = cell - 21;
    ASSERT_TRUE(fear >= 0 && fear <= 3) << entry->description << ": walk cell " << cell;
    const std::u16string wide = Orvik::getStringByNameAsUtf16(entry->description);
    std::string words;
    for (char16_t c : wide) words += c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
    const bool ropes = words.find("rope") != std::string::npos;
    const bool ropeLadders = words.find("rope ladder") != std::string::npos;
    std::string rest = words;
    for (std::size_t at; (at = rest.find("rope ladder")) != std::string::npos;) rest.erase(at, 11);
    const bool ladders = rest.find("ladder") != std::string::npos;
    const bool said[4] = {!ropes && !ladders, ropes && !ropeLadders && !ladders, ropeLadders && !ladders,
                          ropes && ladders};
    EXPECT_TRUE(said[fear]) << entry->description << " \"" << words << "\" against its picture of fear " << fear;
    ++seen;
  }
  EXPECT_GE(seen, 10);
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace

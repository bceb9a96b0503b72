/*
 * Runs the window that stands between the start of a level and its play, filled from LevelTaskInfo
 * and the per-level star and time tables. Load gathers sprites, fonts and words, Start measures
 * the portraits, and SetEnabled locks the game panel underneath. Update then rewrites the texts,
 * advances the fade and watches for OK, while Draw lays goals and portraits over the window by
 * hand, at fixed offsets from its position. Those sprites are not window elements, so Update
 * copies the window's alpha to them. OK unlocks the panel at once, but the dialog closes only when
 * the fade reaches zero.
 */
#include "game/gui/TaskLevelGui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/Text.h"
#include "engine/log/ReportAssertion.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "game/game/FrameSequences.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanel.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Main.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include "game/util/HintManager.h"

namespace {

constexpr const char* kFile = "TaskLevelGui.gui";

// A frame past the last shows the last.
void DrawClamped(Orvik::AnimatedSprite* sprite, int32_t frame, int x, int y) {
  // An empty sprite must leave before the size is taken, as its last frame would come out as -1.
  // Negative frames draw nothing rather than the first picture.
  if (!sprite || sprite->mFrames.empty() || frame < 0) return;
  const int32_t last = static_cast<int32_t>(sprite->mFrames.size()) - 1;
  sprite->DrawFrame(static_cast<uint16_t>(std::min(frame, last)), x, y);
}

void Append(std::u16string& out, const char* ascii) {
  for (const char* c = ascii; *c; ++c) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
}

}  // namespace

TaskLevelGui::TaskLevelGui() : GameDialog("TaskWindowGui", kFile) { mBuffer.reserve(32); }

TaskLevelGui::~TaskLevelGui() = default;

void TaskLevelGui::Load() {
  bool failed = false;
  Orvik::ScriptFileCache::Read(kFile, false,
                               [&](Orvik::LuaScript& script) { failed = !script.GetLastError().empty(); });
  Orvik::Verify(!failed, "Game.exe", "Source\\GUI\\TaskLevelGui", "TaskLevelGui.gui not found", 24);
  // mGoods stands for all four sprites: once it is set, a second Load creates none of them again.
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance(); sprites && !mGoods) {
    mGoods = sprites->CreateAnimatedSpriteFromScript(kFile, "TaskItemSprites");
    mPortraits = sprites->CreateAnimatedSpriteFromScript("Panel.gui", "PersPanelAnimSprite");
    mMounts = sprites->CreateAnimatedSpriteFromScript(kFile, "SaleMounts");
    mCoin = sprites->CreateSpriteFromScript(kFile, "GoalCoin");
  }
  GameDialog::Load();
  if (!mGoalText) mGoalText = std::make_unique<Orvik::Text>(kFile, "TextList");
  if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mFont = fonts->GetFont("font04.fnt");
  if (mWindow) mCaption = mWindow->GetByName("TASKLEVEL_LEVEL_CAPTION");
  if (Orvik::LocaleManager::Instance()) mLevelWord = Orvik::getStringByNameAsUtf16("Level");
}

void TaskLevelGui::SetSpriteAlpha(float alpha) {
  for (Orvik::AnimatedSprite* sprite : {mMounts, mGoods, mPortraits})
    if (sprite) sprite->SetColour(1.0f, 1.0f, 1.0f, alpha);
  if (mCoin) mCoin->SetColour(1.0f, 1.0f, 1.0f, alpha);
}

void TaskLevelGui::Start() {
  mPortraitWidth = 0;
  mPortraitHeight = 0;
  if (mPortraits && !mPortraits->mFrames.empty()) {
    const Orvik::Rect& frame = mPortraits->mFrames[0];
    // Frame 0 sets the size for every portrait. A rectangle with its edges reversed counts as 0,
    // since converting a negative float to unsigned is undefined.
    mPortraitWidth = static_cast<uint32_t>(std::max(0.0f, frame.right - frame.left));
    mPortraitHeight = static_cast<uint32_t>(std::max(0.0f, frame.bottom - frame.top));
  }
  if (mWindow) mWindow->UpdateWindow(0.0f);
  SetSpriteAlpha(0.0f);
}

void TaskLevelGui::SetEnabled(bool en) {
  GameDialog::SetEnabled(en);
  // Only opening touches the panel. Disabling returns here without unlocking anything, because
  // Update gives the panel back when OK is pressed.
  if (!en) return;
  GamePanel* panel = GamePanel::Instance();
  if (!panel) return;
  if (Orvik::GuiContainer* current = panel->CurrentPanel()) current->SetDisabled(true);
  if (!panel->mTopInfo.empty() && panel->mTopInfo[0]) {
    Orvik::GuiContainer* top = panel->mTopInfo[0];
    // The top info is enabled just long enough for UpdateInfo to run, then locked, so it ends
    // disabled whatever state it was in.
    top->SetDisabled(false);
    panel->UpdateInfo();
    top->SetDisabled(true);
  }
}

bool TaskLevelGui::HasMoneyGoal() {
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  return task && !task->mGoals.empty() && task->mGoals[0] && task->mGoals[0]->good == GOOD_MONEY;
}

int32_t TaskLevelGui::FirstPortraitX(float qx, std::size_t count, uint32_t width) {
  const float n = static_cast<float>(count);
  // With three portraits 40 wide and a gap of 10 the step is 50, so they lie at qx + 168, qx + 218
  // and qx + 268. A single portrait lies at qx + 218 itself.
  return static_cast<int32_t>(qx + 218.0f - (n - 1.0f) * 0.5f * static_cast<float>(width + kPortraitGap));
}

void TaskLevelGui::SetText(const char* name, const std::u16string& text) {
  if (!mWindow) return;
  // The cast gives null for a null element as well as for one that is not a text, so both are
  // skipped.
  if (auto* element = dynamic_cast<Orvik::GuiText*>(mWindow->GetByName(name))) element->mText.mText = text;
}

void TaskLevelGui::WriteTexts() {
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!task) return;
  // One scratch array serves all the fields, and write below copies whatever it holds at that
  // moment, so each snprintf has to come directly before its write.
  char digits[32];
  if (auto* caption = dynamic_cast<Orvik::GuiText*>(mCaption)) {
    mBuffer = mLevelWord;
    std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(task->mLevel));
    Append(mBuffer, digits);
    caption->mText.mText = mBuffer;
  }
  auto write = [&](const char* name) {
    mBuffer.clear();
    Append(mBuffer, digits);
    SetText(name, mBuffer);
  };
  std::snprintf(digits, sizeof digits, "%02d:%02d", task->mGoldMinutes, task->mGoldSeconds);
  write("TASKLEVEL_GOLD_TIME");
  std::snprintf(digits, sizeof digits, "%02d:%02d", task->mSilverMinutes, task->mSilverSeconds);
  write("TASKLEVEL_SILVER_TIME");
  // Past the tables: zeros and no name.
  LevelStar star;
  // Levels count from 1 and the tables from 0, so level 5 reads entry 4. For level 0 the unsigned
  // subtraction wraps to a huge index; the checks on mLevel and on the table sizes keep such
  // values out.
  const unsigned index = task->mLevel - 1u;
  if (task->mLevel > 0 && index < gLevelStars.size()) star = gLevelStars[index];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(star.mNormal));
  write("TASKLEVEL_BONUS_OK");
  std::snprintf(digits, sizeof digits, "+%d", static_cast<int>(star.mGold));
  write("TASKLEVEL_BONUS_GOLD");
  std::snprintf(digits, sizeof digits, "+%d", static_cast<int>(star.mSilver));
  write("TASKLEVEL_BONUS_SILVER");
  TimeScoreItem best;
  if (task->mLevel > 0 && index < gTimeScores.size()) best = gTimeScores[index];
  std::snprintf(digits, sizeof digits, "%s%d:%s%d", best.mMinutes < 10 ? "0" : "", static_cast<int>(best.mMinutes),
                best.mSeconds < 10 ? "0" : "", static_cast<int>(best.mSeconds));
  write("TASKLEVEL_BEST_TIME");
  SetText("TASKLEVEL_BEST_TIME_USERNAME", best.mName);
}

// Finds the portrait under the mouse by walking the same row that DrawPortraits draws, from the
// same FirstPortraitX and with the same step. The two must change together, or hints would show
// for the wrong buyer.
void TaskLevelGui::HintPortraits() {
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  const Main* main = Main::Instance();
  HintManager* hints = main ? main->mHintManager : nullptr;
  if (!task || !hints || !mWindow) return;
  const Orvik::Vector2 q = mWindow->mPos;
  const Orvik::Vector2 mouse = Orvik::GuiMousePosition();
  if (mouse.x < q.x + 103.0f || mouse.x > q.x + 363.0f || mouse.y < q.y + 433.0f || mouse.y > q.y + 473.0f) return;
  const int32_t w = static_cast<int32_t>(mPortraitWidth);
  const int32_t h = static_cast<int32_t>(mPortraitHeight);
  const int32_t firstX = FirstPortraitX(q.x, task->mBuyerKinds.size(), mPortraitWidth);
  const int32_t y = static_cast<int32_t>(q.y + 435.0f);
  for (std::size_t i = 0; i < task->mBuyerKinds.size(); ++i) {
    // The gap belongs to neither neighbour: with a width of 40, portraits cover 0 to 40 and 50 to
    // 90 from firstX, and a mouse at 45 hits none.
    const int32_t x = firstX + static_cast<int32_t>(i) * (w + kPortraitGap);
    if (mouse.x < x || mouse.x > x + w || mouse.y < y || mouse.y > y + h) continue;
    // Kinds are numbered from kFirstKind, the hints from 0. A kind outside the list has no hint
    // but keeps its place in the row, so the others do not shift.
    const int32_t kind = task->mBuyerKinds[i] - PersRunBuyer::kFirstKind;
    if (kind < 0 || static_cast<std::size_t>(kind) >= hints->mCharacterHints.size()) continue;
    hints->Show(hints->mCharacterHints[static_cast<std::size_t>(kind)], HintManager::kHoverPriority,
                Orvik::Vector2(static_cast<float>(x + w / 2 - 4), static_cast<float>(y + h / 2)));
  }
}

bool TaskLevelGui::Update(Real eltime) {
  if (!mWindow) {
    // Without its layout the window cannot be answered: the level goes on.
    ShowDialog(GMT_NONE);
    return true;
  }
  WriteTexts();
  mWindow->UpdateWindow(eltime);
  // Taken after UpdateWindow, so the sprites drawn by hand have this frame's alpha and not the
  // last one's.
  SetSpriteAlpha(mWindow->mAlpha);
  // While the fade runs nothing below is reached, so OK cannot be taken twice and no hint is asked
  // for. At zero the window is disabled and the dialog ends.
  if (mWindow->mState == GuiWindow::kHiding) {
    if (mWindow->mAlpha <= 0.0f) {
      mWindow->SetDisabled(true);
      ShowDialog(GMT_NONE);
    }
    return true;
  }
  if (ClickedName() == kOkButton) {
    PlayClick();
    mWindow->Hide();
    // Undoes the locks of SetEnabled at the click, before the fade is over. The children's mouse
    // state is cleared so that nothing they kept from before the lock carries into play.
    if (GamePanel* panel = GamePanel::Instance()) {
      if (Orvik::GuiContainer* current = panel->CurrentPanel()) current->SetDisabled(false);
      if (!panel->mTopInfo.empty() && panel->mTopInfo[0]) {
        Orvik::GuiContainer* top = panel->mTopInfo[0];
        top->SetDisabled(false);
        for (Orvik::GuiElement* child : top->mChildren) child->ClearMouseState();
      }
    }
  }
  HintPortraits();
  return true;
}

void TaskLevelGui::Draw() {
  if (!mWindow) return;
  if (mWindow->mState == GuiWindow::kHiding && mWindow->mAlpha <= 0.0f) {
    mWindow->SetDisabled(true);
    return;
  }
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!task) {
    mWindow->Draw();
    return;
  }
  const bool hasGoals = !task->mGoals.empty();
  bool goods = false;
  for (const LevelTaskInfo::Obj* goal : task->mGoals) goods = goods || (goal && goal->good != GOOD_MONEY);
  // Money alone has the coin's plate under its caption; goods, with or
  // without money, the rows' plate under the goals' heading.
  const bool moneyPlate = HasMoneyGoal() && !goods;
  // Both captions are elements of the window, so their visibility must be settled before
  // mWindow->Draw.
  if (Orvik::GuiElement* caption = mWindow->GetByName("TASKLEVEL_GETMONEY_TASK_CAPTION")) caption->mVisible = moneyPlate;
  if (Orvik::GuiElement* heading = mWindow->GetByName("TASKLEVEL_GOALS_TEXT")) heading->mVisible = hasGoals && !moneyPlate;
  mWindow->Draw();
  const Orvik::Vector2 q = mWindow->mPos;
  // Reset first, so that after a level without goals mGoalRows is empty and mPlateFrame is -1,
  // while mPlateRect keeps its old value.
  mGoalRows.clear();
  mPlateFrame = -1;
  // No goals: no plate and no rows.
  if (hasGoals) DrawGoals(*task, moneyPlate, q);
  DrawPortraits(*task, q);
}

void TaskLevelGui::DrawRow(const Orvik::Rect& picture, const std::u16string& number) {
  const Orvik::Rect area(picture.right + 5.0f, picture.top, picture.right + 85.0f, picture.bottom);
  // The number's box starts 5 right of the picture and is 80 wide: a picture from 85 to 125 gives
  // 130 to 210. The row is recorded even when there is no text object to draw its number.
  mGoalRows.push_back({picture, area});
  if (!mGoalText) return;
  // A single Text is reused for every row and drawn before the next row overwrites it. Its own
  // red, green and blue are kept; only the alpha follows the window.
  Orvik::Colour colour = mGoalText->mColour;
  colour.a = mWindow->mAlpha;
  mGoalText->SetColour(colour);
  mGoalText->mTextArea = area;
  mGoalText->mText = number;
  mGoalText->Draw();
}

void TaskLevelGui::DrawGoals(const LevelTaskInfo& task, bool moneyPlate, const Orvik::Vector2& q) {
  mPlateFrame = moneyPlate ? 0 : 1;
  const int plateX = static_cast<int>(q.x + 43.0f);
  const int plateY = static_cast<int>(q.y + 133.0f);
  DrawClamped(mMounts, mPlateFrame, plateX, plateY);
  if (mMounts && !mMounts->mFrames.empty()) {
    const Orvik::Rect& frame = mMounts->mFrames[0];
    mPlateRect = Orvik::Rect(static_cast<float>(plateX), static_cast<float>(plateY),
                             static_cast<float>(plateX) + frame.Width(), static_cast<float>(plateY) + frame.Height());
  }
  char digits[24];
  if (moneyPlate) {
    // mGoals[0] may be used unchecked here: moneyPlate is true only when HasMoneyGoal found a
    // first goal that is not null.
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(task.mGoals[0]->target));
    mBuffer.clear();
    Append(mBuffer, digits);
    if (mFont)
      mFont->DrawText(Orvik::Vector2(q.x + 125.0f, q.y + 367.0f), mBuffer, 0.9f, Orvik::Colour(1.0f, 1.0f, 1.0f, 1.0f));
    return;
  }
  const int x = static_cast<int>(q.x + 85.0f);
  int y = static_cast<int>(q.y + 152.0f);
  for (const LevelTaskInfo::Obj* goal : task.mGoals) {
    if (!goal) continue;
    const Orvik::Rect picture(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 40),
                              static_cast<float>(y + 40));
    if (goal->good == GOOD_MONEY) {
      if (mCoin) mCoin->DrawStretched(x, y, 40, 40);
      std::snprintf(digits, sizeof digits, "%d", static_cast<int>(goal->target));
    } else {
      DrawClamped(mGoods, GetGoodImageIndex(goal->good), x, y);
      std::snprintf(digits, sizeof digits, "x %d", static_cast<int>(goal->target));
    }
    mBuffer.clear();
    Append(mBuffer, digits);
    DrawRow(picture, mBuffer);
    // Pictures are 40 high but rows step by 39, so neighbours overlap by one line: 152, 191 and
    // 230 below the window's top. A null goal skips this step and leaves no blank row.
    y += 39;
  }
}

void TaskLevelGui::DrawPortraits(const LevelTaskInfo& task, const Orvik::Vector2& q) {
  // A kind below kFirstKind gives a negative frame and so an empty place, while one past the last
  // picture shows the last.
  const int32_t firstX = FirstPortraitX(q.x, task.mBuyerKinds.size(), mPortraitWidth);
  const int portraitY = static_cast<int>(q.y + 432.0f);
  for (std::size_t i = 0; i < task.mBuyerKinds.size(); ++i)
    DrawClamped(mPortraits, task.mBuyerKinds[i] - PersRunBuyer::kFirstKind,
                firstX + static_cast<int>(i) * static_cast<int>(mPortraitWidth + kPortraitGap), portraitY);
}

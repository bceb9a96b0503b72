#include "game/gui/LevelStatisticsWindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/gui/GuiText.h"
#include "engine/script/TextConversion.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanel.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Game.h"
#include "game/profile/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/profile/TableCost.h"

namespace {
Orvik::GuiText* TextOf(GuiWindow* window, const char* name) {
  return window ? dynamic_cast<Orvik::GuiText*>(window->GetByName(name)) : nullptr;
}

// The level's bonus for the cup its time earned.
int32_t BonusFor(const LevelTaskInfo& task, LevelPassType cup) {
  const unsigned index = task.mLevel - 1u;
  if (task.mLevel == 0 || index >= gLevelStars.size()) return 0;
  const LevelStar& star = gLevelStars[index];
  if (cup == kGoldCup) return star.mGold;
  if (cup == kSilverCup) return star.mSilver;
  return star.mNormal;
}

LevelPassType CupOf(const LevelTaskInfo& task) {
  return Game::CupFor(task.mTime, task.mGoldMinutes, task.mGoldSeconds, task.mSilverMinutes, task.mSilverSeconds);
}
}  // namespace

void LevelStatisticsWindow::SetEnabled(bool en) {
  GameDialog::SetEnabled(en);
  if (!en) return;
  mFinished = false;
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!task) return;
  if (Orvik::GuiText* number = TextOf(mWindow, "LEV_STAT_LEVEL_NUM_TEXT"))
    number->mText.mText = Orvik::AnsiToUtf16(std::to_string(task->mLevel));
  if (Orvik::GuiText* time = TextOf(mWindow, "LEV_STAT_LEVEL_TIME_VALUE_TEXT"))
    time->mText.mText = Orvik::AnsiToUtf16(GamePanel::FormatClock(task->mTime));
  if (Orvik::GuiText* cup = TextOf(mWindow, "LEV_STAT_CUP_TEXT"))
    cup->mText.mCaption = "levstat_cup_" + std::to_string(CupOf(*task));
}

void LevelStatisticsWindow::Finish() {
  if (mFinished) return;
  mFinished = true;
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  Game* game = Game::Instance();
  if (!task || !game) return;
  const uint16_t level = task->mLevel;
  if (GameInfo* info = GameInfo::Instance()) {
    const int64_t money = int64_t{info->mPlayerMoney} + BonusFor(*task, CupOf(*task));
    info->mPlayerMoney = static_cast<int32_t>(std::clamp<int64_t>(money, 0, INT32_MAX));
  }
  game->LevelFinished();
  game->ReturnToMap();
  if (Profile* profile = Profile::Instance()) {
    profile->mLevelIndex = level - 1;
    profile->DeleteLevelSave();
    profile->SaveAll();
  }
}

void LevelStatisticsWindow::OnClick(const std::string& name) {
  if (name != kOkButton || mFinished) return;
  Finish();
  Close(0);
}

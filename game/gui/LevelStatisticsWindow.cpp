/*
 * Shows a finished level's result as a timed sequence, counts the extra points into the bonus and
 * pays the sum. SetEnabled gathers the level's time, cup, points and best time; Update then
 * reveals texts, cup and effects by mElapsed, and by mAfterCount once the count is done. The first
 * OK during the sequence jumps to its end through SkipAnimation, the next one leaves through
 * Finish or, after the last level, FinishWithEnding. mFinished keeps the points from being paid
 * twice, and mBonus is both the number on screen and the sum paid.
 */
#include "game/gui/LevelStatisticsWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/Text.h"
#include "engine/log/ReportAssertion.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/AchievementSystemGui.h"
#include "game/gui/GameMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/TableCost.h"

namespace {
// mCup indexes the cups and effects loaded from these two lists, so their order must match the cup
// constants.
constexpr const char* kCupFiles[3] = {"normal_cup.ani", "gold_cup.ani", "silver_cup.ani"};
constexpr const char* kCupEffects[3] = {"NormalCup", "GoldCup", "SilverCup"};
// Every text the sequence reveals, hidden until its step.
constexpr const char* kStagedTexts[] = {
    "LEV_STAT_NAME_TEXT",  "LEV_STAT_LEVEL_NUM_TEXT", "LEV_STAT_BONUS_COUNT_TEXT", "LEV_STAT_LEVEL_TIME_VALUE_TEXT",
    "LEV_STAT_BEST_TIME_VALUE_TEXT", "LEV_STAT_BONUS_TEXT", "LEV_STAT_STAR_ICON", "LEV_STAT_LEVEL_TIME_TEXT",
    "LEV_STAT_BEST_TIME_TEXT", "LEV_STAT_ACHIEVEMENTS_TEXT"};

// Gives null without a particle manager. The helpers below accept null, so the window also works
// without effects.
std::unique_ptr<Orvik::ParticleSystem> MakeEffect(const std::string& name) {
  if (!Orvik::ParticleManager::Instance()) return nullptr;
  return Orvik::ParticleManager::CreateRunning(name + ".particle", name);
}

void Advance(Orvik::ParticleSystem* effect, float dt) {
  if (effect) effect->Update(dt);
}
void Advance(const std::unique_ptr<Orvik::ParticleSystem>& effect, float dt) { Advance(effect.get(), dt); }

void DrawAt(Orvik::ParticleSystem* effect, float x, float y) {
  if (effect) effect->Draw(Orvik::Vector2(x, y));
}
void DrawAt(const std::unique_ptr<Orvik::ParticleSystem>& effect, float x, float y) { DrawAt(effect.get(), x, y); }

void Rewind(Orvik::ParticleSystem* effect) {
  if (effect) effect->Reset();
}

// Money grows by the points; nothing goes below 0 or past the counter.
void Pay(float points) {
  GameInfo* info = GameInfo::Instance();
  if (!info) return;
  // The fraction is dropped and a non-finite value pays nothing: 350.7 points on 100 money make
  // 450. The sum is formed in double, so it cannot overflow before it is clamped.
  const double paid = std::isfinite(points) ? std::trunc(double{points}) : 0.0;
  const double money = std::clamp(static_cast<double>(info->mPlayerMoney) + paid, 0.0, double{INT32_MAX});
  info->mPlayerMoney = static_cast<int32_t>(money);
}

std::u16string Decimal(int64_t value) { return Orvik::AnsiToUtf16(std::to_string(value)); }
}  // namespace

// Both times hold minutes at 0 and seconds at 1; they are sized here because the setters write by
// index.
LevelStatisticsWindow::LevelStatisticsWindow() : GameDialog("LevelStatisticsWindow", kFile) {
  mLevelTime.resize(2);
  mBestTime.resize(2);
}

// The cups and the extra text are held by plain pointers and belong to this window.
LevelStatisticsWindow::~LevelStatisticsWindow() {
  for (AniMeshContainer* cup : mCups) delete cup;
  delete mExtraText;
}

void LevelStatisticsWindow::Load() {
  // A second call must stop here, or cups and effects would be added to their lists twice.
  if (mWindow) return;
  for (const char* file : kCupFiles) {
    auto* cup = new AniMeshContainer();
    cup->Load(false, file);
    mCups.push_back(cup);
  }
  Orvik::ScriptFileCache::Read(kFile, true, [&](Orvik::LuaScript& script) {
    // The rectangle is relative to the window; Start and Draw add the window's position.
    script.GetGlobal("LinkRect").GetFloat4(mLinkRect.left, mLinkRect.top, mLinkRect.right, mLinkRect.bottom);
    const Orvik::LuaObject font = script.GetGlobal("LinkFontName");
    // Lua converts freely between numbers and strings, so a number is explicitly refused as a font
    // name.
    if (font.IsString() && !font.IsNumber()) mLinkFontName = font.ToString();
  });
  GameDialog::Load();
  mExtraText = new Orvik::Text(kFile, "ExtraPointsFont");
  mStatistics1 = MakeEffect("Statistics");
  mStatistics2 = MakeEffect("Statistics");
  mStatistics3 = MakeEffect("Statistics");
  mStatistics4 = MakeEffect("Statistics");
  mExtraEffect = MakeEffect("ExtraPoints");
  for (const char* name : kCupEffects) mCupEffects.push_back(MakeEffect(name));
  for (const char* name : kStagedTexts) SetShown(name, false);
}

void LevelStatisticsWindow::Start() {
  // The zero alphas do no harm: Draw replaces the alpha with the window's own.
  mLink.SetColours(Orvik::Colour(0.388f, 0.4156f, 0.6313f, 1.0f), Orvik::Colour(0.345f, 0.16862f, 0.0078f, 0.0f),
                   Orvik::Colour(0.545f, 0.36862f, 0.2078f, 0.0f));
  const Orvik::Vector2 at = mWindow ? mWindow->GetPos() : Orvik::Vector2(0.0f, 0.0f);
  // Clicks are tested against this rectangle, which is in screen coordinates.
  mLink.mRect = Orvik::Rect(at.x + mLinkRect.left, at.y + mLinkRect.top, at.x + mLinkRect.right,
                            at.y + mLinkRect.bottom);
  Orvik::FontManager* fonts = Orvik::FontManager::Instance();
  mLink.mFont = fonts && !mLinkFontName.empty() ? fonts->GetFont(mLinkFontName) : nullptr;
  mLinkVisible = 0;
  // A first result, replaced before anything is drawn.
  SetLevelNumber(11);
  SetLevelTime(4, 11);
  mCup = kGoldCup;
  mCupEffect = mCupEffects.size() > 1 ? mCupEffects[1].get() : nullptr;
  mBonus = 301.0f;
  SetBestTime(1, 15);
  // Must follow the bonus, which it adds in: 301 and 50 give a total of 351.
  SetExtraPoints(50.0f);
}

// Pads to two digits but never cuts: 4 and 11 give "04:11", 125 and 7 give "125:07".
std::string LevelStatisticsWindow::FormatTime(uint32_t minutes, uint32_t seconds) {
  std::string text = (minutes < 10 ? "0" : "") + std::to_string(minutes) + ":";
  return text + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

uint32_t LevelStatisticsWindow::WholeSeconds(float time) {
  // Negative, zero and non-finite times count as 0; the cap below keeps the conversion within
  // range. 83.9 becomes 83.
  if (!std::isfinite(time) || time <= 0.0f) return 0;
  return static_cast<uint32_t>(std::min(std::floor(double{time}), double{UINT32_MAX}));
}

// The limits are inclusive and gold is tried first: with gold at 2:30, 150 seconds still earn it,
// while 151 are measured against silver.
int32_t LevelStatisticsWindow::CupIndex(uint32_t seconds, const LevelTaskInfo& task) {
  if (seconds <= task.mGoldMinutes * 60u + task.mGoldSeconds) return kGoldCup;
  if (seconds <= task.mSilverMinutes * 60u + task.mSilverSeconds) return kSilverCup;
  return kNormalCup;
}

// Does nothing before loading or when the window lacks the element, so callers need not check.
void LevelStatisticsWindow::SetShown(const char* name, bool shown) {
  if (Orvik::GuiElement* element = mWindow ? mWindow->GetByName(name) : nullptr) element->mVisible = shown ? 1 : 0;
}

// An element that is not a text is left alone, as is a missing one.
void LevelStatisticsWindow::SetText(const char* name, const std::u16string& text) {
  if (auto* element = mWindow ? dynamic_cast<Orvik::GuiText*>(mWindow->GetByName(name)) : nullptr)
    element->mText.mText = text;
}

void LevelStatisticsWindow::SetLevelNumber(int32_t number) {
  mLevelNumber = number;
  SetText("LEV_STAT_LEVEL_NUM_TEXT", Decimal(number));
}

// The stored numbers matter beyond the text: SetEnabled and FinishWithEnding work out the cup from
// them.
void LevelStatisticsWindow::SetLevelTime(uint32_t minutes, uint32_t seconds) {
  mLevelTime[0] = minutes;
  mLevelTime[1] = seconds;
  SetText("LEV_STAT_LEVEL_TIME_VALUE_TEXT", Orvik::AnsiToUtf16(FormatTime(minutes, seconds)));
}

void LevelStatisticsWindow::SetBestTime(uint32_t minutes, uint32_t seconds) {
  // Each kept in one byte, as the best-time table keeps them.
  mBestTime[0] = static_cast<uint8_t>(minutes);
  mBestTime[1] = static_cast<uint8_t>(seconds);
  // The text is built from the stored values, so the window shows exactly what was kept.
  SetText("LEV_STAT_BEST_TIME_VALUE_TEXT", Orvik::AnsiToUtf16(FormatTime(mBestTime[0], mBestTime[1])));
}

void LevelStatisticsWindow::SetBestTimeName(const std::u16string& name) {
  mBestName = name;
  SetText("LEV_STAT_NAME_TEXT", name);
}

// The achievements element itself stays hidden and only lends the name of its localized string.
// The link draws that string followed by the count.
void LevelStatisticsWindow::SetAchievementsText(int32_t count) {
  mAchievementsCount = count;
  std::string key;
  if (auto* element = mWindow ? dynamic_cast<Orvik::GuiText*>(mWindow->GetByName("LEV_STAT_ACHIEVEMENTS_TEXT")) : nullptr)
    key = element->mText.mCaption;
  std::u16string caption = key.empty() ? std::u16string() : Orvik::getStringByNameAsUtf16(key);
  caption += u" ";
  caption += Decimal(count);
  mLink.mCaption = caption;
}

// mBonus must already be set, as the total is bonus plus extra without the fraction. The rate is
// half the extra per second, so counting takes about two seconds whatever the amount: 50 points
// run at 25 a second.
void LevelStatisticsWindow::SetExtraPoints(float extra) {
  mExtra = extra;
  const double total = std::trunc(double{extra} + double{mBonus});
  mTotal = static_cast<uint32_t>(std::clamp(total, 0.0, double{UINT32_MAX}));
  mRate = extra * 0.5f;
}

void LevelStatisticsWindow::PlaySound(const char* name) {
  // The callback hears of each sound, even when there is no sound manager to play it.
  if (mOnSound) mOnSound(name);
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (!sounds) return;
  if (Orvik::Sound* sound = sounds->GetSound(name)) sound->Play(false);
}

// Takes the sequence back to its first moment. It also zeroes the level time, so SetEnabled has to
// call it before storing the new one.
void LevelStatisticsWindow::Reset() {
  mAchievementsCount = 0;
  for (Orvik::ParticleSystem* effect : {mStatistics1.get(), mStatistics2.get(), mStatistics3.get(),
                                        mStatistics4.get(), mExtraEffect.get(), mCupEffect})
    Rewind(effect);
  for (const char* name : kStagedTexts) SetShown(name, false);
  mExtraVisible = 0;
  mLinkVisible = 0;
  mElapsed = 0.0f;
  mAfterCount = 0.0f;
  mCounted = 0;
  mSkipped = 0;
  for (AniMeshContainer* cup : mCups) cup->SetTime(0.0f);
  mLevelTime[0] = mLevelTime[1] = 0;
}

void LevelStatisticsWindow::SetEnabled(bool en) {
  GameDialog::SetEnabled(en);
  mLinkVisible = 0;
  // One flag per step, so its sound plays once per showing: 0 level time, 1 best time, 2 bonus, 3
  // cup.
  std::fill(std::begin(mShownOnce), std::end(mShownOnce), 0);
  // The first counting sound comes half a second into the count.
  mAddScoreTimer = 0.5f;
  if (!en) {
    mShown = 0;
    return;
  }
  mFinished = false;
  // The level is over: the HUD stays as it was, frozen.
  GameMenu::HudInPlay(false);
  Reset();
  mShown = 1;

  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  const uint32_t whole = task ? WholeSeconds(task->mTime) : 0;
  // Whole seconds are split for display: 131 becomes 2 and 11.
  SetLevelTime(whole / 60, whole % 60);
  SetLevelNumber(task ? task->mLevel : 0);

  // Beyond the table there is neither bonus nor extra.
  const unsigned index = static_cast<unsigned>(mLevelNumber - 1);
  // Levels count from 1 and the table from 0. A number below 1 is refused before its index is
  // used.
  const bool starred = mLevelNumber > 0 && index < gLevelStars.size();
  const LevelStar star = starred ? gLevelStars[index] : LevelStar{};
  mBonus = static_cast<float>(star.mNormal);
  // The cup is judged from the same whole seconds the window shows, so the two cannot disagree.
  mCup = task ? CupIndex(mLevelTime[0] * 60 + mLevelTime[1], *task) : kNormalCup;
  // Only gold and silver bring extra points; with the normal cup the total is just the bonus.
  const int32_t extra = mCup == kGoldCup ? star.mGold : mCup == kSilverCup ? star.mSilver : 0;
  if (static_cast<std::size_t>(mCup) < mCupEffects.size())
    mCupEffect = mCupEffects[static_cast<std::size_t>(mCup)].get();
  // Reset rewound the effect of the cup shown before, so the newly chosen one needs its own
  // rewind.
  Rewind(mCupEffect);
  SetExtraPoints(static_cast<float>(extra));

  if (GameInfo* info = GameInfo::Instance(); info && mLevelNumber > 0) {
    const unsigned level = static_cast<unsigned>(mLevelNumber - 1);
    // This run's time is handed in before the best is read back, so a record set just now can
    // appear as the best time.
    info->SetTimeScore(level, TimeScoreItem(static_cast<int32_t>(mLevelTime[0]), static_cast<int32_t>(mLevelTime[1]),
                                            info->mPlayerName));
    const TimeScoreItem best = info->GetTimeScore(level);
    SetBestTime(static_cast<uint32_t>(best.mMinutes), static_cast<uint32_t>(best.mSeconds));
    SetBestTimeName(best.mName);
  }
  const AchievementSystem* achievements = AchievementSystem::Instance();
  // The closing sound is held back while the achievement system has its changed flag set.
  if (!achievements || !achievements->mChanged) PlaySound("level_complete");
}

// Brings the window to the state the sequence would end in. mSkipped then makes Update return
// before the timed steps.
void LevelStatisticsWindow::SkipAnimation() {
  mSkipped = 1;
  for (const char* name : kStagedTexts)
    if (std::string(name) != "LEV_STAT_ACHIEVEMENTS_TEXT") SetShown(name, true);
  // One large step carries the cup's animation far ahead instead of playing it through.
  if (static_cast<std::size_t>(mCup) < mCups.size()) mCups[static_cast<std::size_t>(mCup)]->Update(100.0f);
  // Finish pays mBonus, so the extra not yet counted must be added here or skipping would lose it.
  if (mCup != kNormalCup) mBonus = static_cast<float>(mTotal);
  mExtraVisible = 0;
  const AchievementSystem* achievements = AchievementSystem::Instance();
  SetAchievementsText(achievements ? achievements->mCompletions : 0);
  // The link appears only when there is something to count.
  if (mAchievementsCount != 0) mLinkVisible = 1;
  for (Orvik::ParticleSystem* effect : {mStatistics1.get(), mStatistics2.get(), mStatistics3.get(),
                                        mStatistics4.get(), mExtraEffect.get(), mCupEffect})
    if (effect) effect->Stop();
}

void LevelStatisticsWindow::Finish() {
  // Both OK and the achievements link lead here; only the first call pays and saves.
  if (mFinished) return;
  mFinished = true;
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  // The level number is read before the game is told to leave the level.
  const int32_t level = task ? task->mLevel : mLevelNumber;
  Pay(mBonus);
  if (Game* game = Game::Instance()) {
    game->LevelFinished();
    game->ReturnToMap();
  }
  if (Profile* profile = Profile::Instance()) {
    profile->mLevelIndex = level - 1;
    profile->DeleteLevelSave();
    // Saving comes last, after the money, the level index and the removal of the level's save.
    profile->SaveAll();
  }
}

// Takes the place of Finish after the last level: it records the pass itself and plays the ending
// instead of returning to the map.
bool LevelStatisticsWindow::FinishWithEnding() {
  mFinished = true;
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (GameInfo* info = GameInfo::Instance()) {
    const int32_t cup = task ? CupIndex(mLevelTime[0] * 60 + mLevelTime[1], *task) : kNormalCup;
    // The leading :: picks the global pass values, which the class's own cup constants of the same
    // names would otherwise hide.
    const LevelPassType pass = cup == kGoldCup ? ::kGoldCup : cup == kSilverCup ? ::kSilverCup : kPassed;
    info->SetLevelPass(pass, kLastLevel - 1u);
  }
  // The points are the window's purpose, the ending's too.
  Pay(mBonus);
  Profile* profile = Profile::Instance();
  if (profile) {
    profile->mLevelIndex = kLastLevel - 1;
    profile->DeleteLevelSave();
  }
  AchievementSystemGui::PlayEnding();
  // Saved after the ending, so whatever that changes in the profile is written too.
  if (profile) profile->SaveAll();
  return false;
}

void LevelStatisticsWindow::OpenAchievements() {
  // The level is paid and saved first, because the next call puts another dialog up.
  Finish();
  ShowDialog(GMT_ACHIEVEMENTS);
  // The bookmark is set once the dialog has been shown; if it is of another type, nothing is set.
  if (auto* screen = dynamic_cast<AchievementSystemGui*>(GetDialog(GMT_ACHIEVEMENTS))) screen->SetBookMark(1);
}

bool LevelStatisticsWindow::Update(Real eltime) {
  if (!mWindow) return true;
  // The link is not an element of the window, so it must ask TakesClicks itself before it accepts
  // a press.
  if (mLinkVisible && mAchievementsCount > 0 && !mFinished && mWindow->TakesClicks() && mLink.IsClicked()) {
    OpenAchievements();
    return true;
  }
  mWindow->UpdateWindow(eltime);
  if (mWindow->IsClosed()) {
    mWindow->SetDisabled(true);
    mShown = 0;
    ShowDialog(GMT_NONE);
    return true;
  }
  mShown = 1;
  SetShown("LEV_STAT_LEVEL_NUM_TEXT", true);

  const std::string clicked = ClickedName();
  // The name must belong to this window, and a result already finished takes no further OK.
  if (clicked == kOkButton && mWindow->GetByName(clicked) && !mFinished) {
    PlaySound("click_button");
    // While points are still being counted, OK only skips to the end; the player leaves with the
    // next press.
    if (!mCounted && !mSkipped) {
      SkipAnimation();
    } else {
      const Profile* profile = Profile::Instance();
      // The ending runs only after the last level and only while the profile's clip value is below
      // kEndingSeen.
      if (mLevelNumber == kLastLevel && profile && profile->mPendingClip < kEndingSeen) return FinishWithEnding();
      ShowDialog(GMT_NONE);
      Finish();
      return false;
    }
  }

  const float frame = Orvik::GuiFrameTime();
  mElapsed += eltime;
  // Placed before the skip test, so the cup's effect is still updated after a skip.
  if (mElapsed > 4.0f) Advance(mCupEffect, frame);
  if (mSkipped) return true;

  if (mCounted) {
    // This second clock starts only when counting is over, so the steps that follow wait for the
    // count, however long it takes.
    mAfterCount += eltime;
    const AchievementSystem* achievements = AchievementSystem::Instance();
    const int32_t completions = achievements ? achievements->mCompletions : 0;
    if (mAfterCount > 1.5f && completions > 0) {
      // The sound plays on the frame the link first appears; the caption is refreshed on each
      // later one.
      if (!mLinkVisible) PlaySound("show_text");
      mLinkVisible = 1;
      Advance(mStatistics4, frame);
      SetAchievementsText(completions);
    }
  }
  // Once counted the extra has gone into the bonus: its sparks stay away.
  if (mElapsed > 4.3f && mCup != kNormalCup && !mCounted) mExtraVisible = 1;
  if (mElapsed > 5.2f) {
    // Without extra points there is nothing to count, so the sequence moves straight on.
    if (mCup == kNormalCup) {
      mCounted = 1;
    } else if (!mCounted) {
      if (mBonus < static_cast<float>(mTotal)) {
        // What leaves the extra enters the bonus. With 300 and 100 the total is 400 and the rate
        // 50 a second, so a 0.02 s frame moves one point.
        const float step = mRate * eltime;
        mExtra -= step;
        mBonus += step;
        Advance(mExtraEffect, eltime);
        mAddScoreTimer -= eltime;
        // Counting is accompanied by a sound about every half second.
        if (mAddScoreTimer < 0.0f) {
          PlaySound("add_score");
          mAddScoreTimer = 0.5f;
        }
      }
      if (mBonus >= static_cast<float>(mTotal)) {
        mExtraVisible = 0;
        // The last step may overshoot, so the bonus is set to the exact total that will be paid.
        mBonus = static_cast<float>(mTotal);
        mCounted = 1;
      }
    }
  }
  // The best time and its holder appear half a second after the count ends.
  if (mAfterCount > 0.5f) {
    SetShown("LEV_STAT_BEST_TIME_TEXT", true);
    SetShown("LEV_STAT_BEST_TIME_VALUE_TEXT", true);
    SetShown("LEV_STAT_NAME_TEXT", true);
    Advance(mStatistics3, eltime);
    if (!mShownOnce[1]) PlaySound("show_text");
    mShownOnce[1] = 1;
  }
  if (mElapsed > 3.0f) {
    // The cup's animation advances from the third second on, and only for the cup that was won.
    if (static_cast<std::size_t>(mCup) < mCups.size()) mCups[static_cast<std::size_t>(mCup)]->Update(eltime);
    if (!mShownOnce[3]) PlaySound("show_cup");
    mShownOnce[3] = 1;
  }
  // The bonus is on screen from the second second, well before counting begins at 5.2 s.
  if (mElapsed > 2.0f) {
    SetShown("LEV_STAT_BONUS_TEXT", true);
    SetShown("LEV_STAT_BONUS_COUNT_TEXT", true);
    SetShown("LEV_STAT_STAR_ICON", true);
    if (!mShownOnce[2]) PlaySound("show_text");
    mShownOnce[2] = 1;
    Advance(mStatistics2, eltime);
  }
  if (mElapsed > 1.0f) {
    if (!mShownOnce[0]) PlaySound("show_text");
    mShownOnce[0] = 1;
    SetShown("LEV_STAT_LEVEL_TIME_TEXT", true);
    SetShown("LEV_STAT_LEVEL_TIME_VALUE_TEXT", true);
    Advance(mStatistics1, frame);
  }
  return true;
}

void LevelStatisticsWindow::Draw() {
  if (!mShown || !mWindow) return;
  mWindow->Draw();
  // The number is rewritten on each draw, which makes it climb while the extra is counted in.
  if (Orvik::GuiElement* count = mWindow->GetByName("LEV_STAT_BONUS_COUNT_TEXT"); count && count->mVisible)
    SetText("LEV_STAT_BONUS_COUNT_TEXT", Decimal(static_cast<int64_t>(std::trunc(double{mBonus}))));
  DrawAt(mStatistics1, 115.0f, 78.0f);
  DrawAt(mStatistics2, 115.0f, 125.0f);
  DrawAt(mStatistics4, 115.0f, 380.0f);
  const Orvik::Vector2 at = mWindow->GetPos();
  // The cup is placed relative to the window and slides with it, while the effects have fixed
  // coordinates.
  if (static_cast<std::size_t>(mCup) < mCups.size())
    mCups[static_cast<std::size_t>(mCup)]->Draw(0, static_cast<int>(at.x - 55.0f), static_cast<int>(at.y - 85.0f),
                                                 false);
  DrawAt(mCupEffect, 73.0f, 60.0f);
  if (mExtraVisible) {
    // The "+" text disappears once the extra is used up.
    if (mExtraText && mExtra > 0.0f) {
      mExtraText->mText = u"+" + Decimal(static_cast<int64_t>(std::trunc(double{mExtra})));
      mExtraText->Draw();
    }
    DrawAt(mExtraEffect, 0.0f, 0.0f);
  }
  if (mLinkVisible && mLink.mFont) {
    // The area is worked out anew from the window's current position, so the link travels with the
    // window.
    const Orvik::Rect area(mLinkRect.left + at.x, mLinkRect.top + at.y, mLinkRect.right + at.x,
                           mLinkRect.bottom + at.y);
    Orvik::Colour colour = mLink.mColours[static_cast<std::size_t>(mLink.mState)];
    // Taking the window's alpha makes the link fade in and out with the dialog.
    colour.a = mWindow->mAlpha;
    mLink.mFont->DrawTextAlignedScaled(area, mLink.mCaption, 0.8f, 1.0f, 1.0f, 1.0f, colour, 12);
  }
  // One effect is drawn twice, 20 units apart, so a single update moves both.
  DrawAt(mStatistics3, 135.0f, 327.0f);
  DrawAt(mStatistics3, 135.0f, 347.0f);
}

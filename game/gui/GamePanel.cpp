/*
 * Runs the level's HUD: the top line with money, clock and bonus time, the goal table, and the
 * bottom strip with one of twelve sub-panels. Load builds the containers and sprites, Start hides
 * the sub-panels, and ResetContainers brings up the top line. Each Update compares LevelTaskInfo
 * with the values last shown and rewrites only what changed; Draw paints the result. mReady links
 * the two: while it is false nothing is drawn, and the next UpdateInfo with a level and a top line
 * writes every text. The selected object's tabs, icon and dots hang on a few fields that sub-panel
 * 0 clears.
 */
#include "game/gui/GamePanel.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "engine/app/InputManager.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/Clickable.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameParticleManager.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "game/records/AchievementSystem.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersThiefManager.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"

namespace {
constexpr const char* kLayout = "Panel.gui";
// In "Panel.gui", in the order of the sub-panel indices.
constexpr const char* kPanelTables[GamePanel::kSubPanels] = {
    "PanelEmpty",     "PanelGarden", "PanelWaterwell", "PanelBuilding", "PanelStorehouse",       "PanelShop",
    "PanelShopStore", "PanelRope",   "PanelGardener",  "PanelWorker",   "PanelBuyTableBuilding", "PanelBuyTableRope"};
// The two tabs above the strip, screen coordinates, edges inclusive.
constexpr float kTabTop = 635.0f;
constexpr float kTabBottom = 675.0f;
// Also the right edge of the only tab on sub-panels that have no second one.
constexpr float kTabSplit = 188.0f;
constexpr float kTabRight = 360.0f;
constexpr const char* kMenuButton = "GAMEPANELMENU";
// The bonus time's ink for a gold and for a silver cup.
const Orvik::Colour kGoldInk(0.68f, 0.23f, 0.0f, 1.0f);
const Orvik::Colour kSilverInk(0.23f, 0.23f, 0.23f, 1.0f);
// The goal cells' ink: the target, then "/" and the amount done.
const Orvik::Colour kTargetInk(0.42f, 0.14f, 0.01f, 1.0f);
const Orvik::Colour kDoneInk(0.76f, 0.27f, 0.0f, 1.0f);
constexpr uint32_t kRightMiddle = 6;
constexpr uint32_t kLeftMiddle = 5;
// The completed-goods effect.
constexpr uint32_t kGoalParticle = 5;
constexpr uint32_t kLateAchievement = 14;

// Null when the name is missing or belongs to an element that is not a text.
Orvik::GuiText* FindText(Orvik::GuiContainer* container, const char* name) {
  return dynamic_cast<Orvik::GuiText*>(container->GetByName(name));
}

void SetText(Orvik::GuiContainer* container, const char* name, const std::string& text) {
  if (Orvik::GuiText* element = FindText(container, name)) element->mText.mText = Orvik::AnsiToUtf16(text);
}

// Whole decimal digits into a kept buffer: no allocation once it has grown.
template <class Int>
void FormatNumber(std::u16string& out, const char* prefix, Int value) {
  // Room for a one-character prefix, the 20 characters of the longest 64-bit number with its sign,
  // and the end mark.
  char text[24];
  std::snprintf(text, sizeof text, "%s%lld", prefix, static_cast<long long>(value));
  out.clear();
  for (const char* c = text; *c; ++c) out.push_back(static_cast<char16_t>(*c));
}

bool IsMoneyGoal(const LevelTaskInfo::Obj* goal) { return goal && goal->good == GOOD_MONEY; }
}  // namespace

GamePanel* _GetGamePanel() {
  return Orvik::Singleton<GamePanel>::Get("Game.exe", "Source\\GUI\\GamePanel", 0, "GamePanel");
}

GamePanel::GamePanel() : mPersPanel(std::make_unique<GamePanelPers>()) {}

GamePanel::~GamePanel() = default;

// Each part is made only while it is absent, so a second call keeps the containers and sprites
// already there.
void GamePanel::Load() {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  if (gui && mTopInfo.empty()) {
    if (Orvik::GuiContainer* top = gui->CreateContainer(kLayout, "TopInfo", nullptr)) {
      top->SetDisabled(true);
      top->mVisible = 0;
      mTopInfo.push_back(top);
    }
  }
  if (gui && mPanels.empty()) {
    for (const char* table : kPanelTables) {
      Orvik::GuiContainer* panel = gui->CreateContainer(kLayout, table, nullptr);
      if (panel) panel->SetDisabled(true);
      // A sub-panel that could not be made still takes its place as null; otherwise the later ones
      // would move down and no longer match their indices.
      mPanels.push_back(panel);
    }
  }
  // Kept as laid out, because UpdateInfo puts the money text back into this area every frame.
  if (!mTopInfo.empty() && mTopInfo[0])
    if (Orvik::GuiText* money = FindText(mTopInfo[0], "Money_Text")) mMoneyRect = money->mArea;
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    if (!mIcons) mIcons = sprites->CreateAnimatedSpriteFromScript("MapShop.lua", "icons");
    if (!mUpgradeDots) mUpgradeDots = sprites->CreateAnimatedSpriteFromScript(kLayout, "UpgradeDots");
    if (!mGoalIcons) mGoalIcons = sprites->CreateAnimatedSpriteFromScript(kLayout, "TaskTableObjList");
    if (!mMedal) mMedal = sprites->CreateAnimatedSpriteFromScript(kLayout, "Medal");
    if (!mTabHighlight) mTabHighlight = sprites->CreateSpriteFromScript(kLayout, "SprSelectedTab");
  }
  if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mFont = fonts->GetFont("font01.fnt");
  if (mPersPanel) mPersPanel->Load();
  if (!mGoalPlate) mGoalPlate = std::make_unique<Orvik::GuiContainer>(kLayout, "GoalPlate");
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    if (!mClosingRod) mClosingRod = sprites->CreateAnimatedSpriteFromScript(kLayout, "ClosingRod");
    if (!mCheck) mCheck = sprites->CreateAnimatedSpriteFromScript(kLayout, "CheckSprite");
  }
  SetEnabled(false);
}

void GamePanel::Start() {
  if (mPersPanel) mPersPanel->Reset();
  // No index equals 200: every sub-panel is hidden until a level shows one.
  ShowPanel(200);
  // Draw stays silent until UpdateInfo has filled the texts for the new level.
  mReady = false;
}

bool GamePanel::Update(Real eltime) {
  UpdateInfo(eltime);
  Main* main = Main::Instance();
  if (mPersPanel) mPersPanel->Update(eltime, main ? main->mHintManager : nullptr);
  UpdateTabs();
  const Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  // Only the first message in the queue is looked at.
  if (gui && !gui->mMessages.empty() && gui->mMessages.front() && gui->mMessages.front()->mName == kMenuButton) {
    Orvik::SoundManager::PlayOnce("click_button");
    if (main && main->GetGameGuiManager()) main->GetGameGuiManager()->Show(GMT_GAME_MENU);
  }
  return true;
}

// Finds the tab under the mouse anew each frame, for the highlight and for a click. Without an
// owner or on a sub-panel without two tabs there is nothing to hover.
void GamePanel::UpdateTabs() {
  mHoverTab = -1;
  if (!mTabOwner || !IsTabbed(mCurrentPanel)) return;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (!input) return;
  Orvik::Vector2 point(input->mMouseX, input->mMouseY);
  // The tab edges are in virtual screen units, so the mouse position is converted before it is
  // compared.
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
  if (point.y < kTabTop || point.y > kTabBottom || point.x < 0.0f || point.x > kTabRight) return;
  // The split belongs to the first tab.
  mHoverTab = point.x <= kTabSplit ? 0 : 1;
  const bool freshPress = input->mLeftButton != 0 && input->mPrevLeftButton == 0;
  // The highlight still follows the mouse while the game is paused; only the click is dropped. A
  // button held from an earlier frame does not count as a press.
  if (!freshPress || gClickLocked || gGamePaused) return;
  mTabOwner->mPanelTab = mHoverTab;
  // The owner rebuilds its page from mPanelTab, so the new tab must be stored first.
  mTabOwner->ChangeGui();
  Orvik::SoundManager::PlayOnce("click_button");
}

// Cuts to whole seconds and wraps at the hour: 125.9 gives "02:05", and so does 3725. Negative,
// infinite and NaN times give "00:00".
std::string GamePanel::FormatClock(float seconds) {
  const double whole = std::isfinite(seconds) && seconds > 0.0f ? std::floor(seconds) : 0.0;
  // Minutes within the hour, as a wall clock shows them.
  const long long total = static_cast<long long>(std::fmod(whole, 3600.0));
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(total / 60), static_cast<int>(total % 60));
  return text;
}

// Gives 0 for gold, 1 for silver and 2 for neither; the limits themselves still count. With gold
// at 120 and silver at 180 seconds, 120 gives 0, 121 gives 1, 180 gives 1 and 181 gives 2.
int GamePanel::BonusCup(int64_t elapsed, int64_t gold, int64_t silver) {
  if (elapsed < gold + 1) return 0;
  if (elapsed < silver + 1) return 1;
  return 2;
}

// Plays the sound and the particle effect once for each goal that has just reached zero remaining.
// mGoalPending remembers which goals have not been celebrated yet; goals beyond its size get no
// effect.
void GamePanel::UpdateGoals() {
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  if (!info) return;
  // A money goal in first place has a wider cell, which pushes the goods cells 80 to the right,
  // here as in DrawTasks.
  const float offset = !info->mGoals.empty() && IsMoneyGoal(info->mGoals[0]) ? 80.0f : 0.0f;
  for (std::size_t i = 0; i < info->mGoals.size() && i < mGoalPending.size(); ++i) {
    const LevelTaskInfo::Obj* goal = info->mGoals[i];
    if (!goal || goal->remaining != 0 || !mGoalPending[i]) continue;
    mGoalPending[i] = false;
    // Kept: the name is too long to be built without an allocation.
    static const std::string kGoalSound = "complete_one_goods";
    Orvik::SoundManager::PlayOnce(kGoalSound);
    const float x = kGoalX + kGoalStep * static_cast<float>(i);
    const Orvik::Vector2 at = IsMoneyGoal(goal) ? Orvik::Vector2(x - 4.0f + 100.0f, 18.0f)
                                                : Orvik::Vector2(x + offset + 55.0f, 18.0f);
    if (GameParticleManager::Instance()) _GetGameParticleManager().AddParticleToDQ(kGoalParticle, at);
  }
}

// Shows the best cup still within reach, with its time limit and medal. The caller must have
// checked that the top line and LevelTaskInfo exist, as UpdateInfo does.
void GamePanel::UpdateBonus(int64_t elapsed) {
  Orvik::GuiContainer* top = mTopInfo[0];
  Orvik::GuiText* text = FindText(top, "BonuseTime_Text");
  if (!text) return;
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  const int64_t gold = info->mGoldMinutes * 60 + info->mGoldSeconds;
  const int64_t silver = info->mSilverMinutes * 60 + info->mSilverSeconds;
  const int cup = BonusCup(elapsed, gold, silver);
  // The text and the medal change only when the cup does; UpdateInfo sets mShownCup to -1 to force
  // a rewrite.
  if (cup == mShownCup) return;
  mShownCup = cup;
  if (cup == 0 || cup == 1) {
    const int64_t time = cup == 0 ? gold : silver;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(time / 60), static_cast<int>(time % 60));
    text->mText.mText = Orvik::AnsiToUtf16(clock);
    text->SetColour(cup == 0 ? kGoldInk : kSilverInk);
  } else {
    text->mText.mText.clear();
  }
  auto* medal = dynamic_cast<Orvik::GuiImage*>(top->GetByName("Medal"));
  if (medal && mMedal && !mMedal->mFrames.empty()) {
    // The cup number picks the medal's frame, held to the last one: with two frames, cup 2 shows
    // frame 1.
    const auto index = static_cast<uint16_t>(std::min<std::size_t>(cup, mMedal->mFrames.size() - 1));
    const Orvik::Rect& frame = mMedal->GetFrameRect(index);
    // The frame's edges are cut to whole pixels before they become the image's source area.
    medal->SetSrcRect(Orvik::Rect(std::trunc(frame.left), std::trunc(frame.top), std::trunc(frame.right),
                                  std::trunc(frame.bottom)));
  }
}

// Brings the HUD in line with the level. Goals and thieves come before the test for the top line,
// so they run even when that container is missing.
void GamePanel::UpdateInfo(Real eltime) {
  UpdateGoals();
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  if (!info) return;
  const double whole = std::isfinite(info->mTime) && info->mTime > 0.0f ? std::floor(info->mTime) : 0.0;
  // The thieves count whole minutes past the hour too.
  if (PersManager* characters = PersManager::Instance(); characters && characters->mThiefManager) {
    // Capped so that the minutes fit 32 bits. Unlike the clock this does not wrap: at 3725 seconds
    // the thieves get 62 minutes and 5 seconds, while the player reads "02:05".
    const auto total = static_cast<uint64_t>(std::min(whole, 4.0e9));
    characters->mThiefManager->Update(static_cast<uint32_t>(total / 60), static_cast<uint32_t>(total % 60),
                                      static_cast<float>(eltime));
  }
  if (mTopInfo.empty() || !mTopInfo[0]) return;
  Orvik::GuiContainer* top = mTopInfo[0];
  // The texts change once a second at most; they are written only then.
  const int64_t seconds = static_cast<int64_t>(std::fmod(whole, 3600.0));
  if (Orvik::GuiText* money = FindText(top, "Money_Text")) money->mArea = mMoneyRect;
  // Until mReady is set the kept value may belong to an earlier level, so the text is written
  // whatever it says.
  if (!mReady || info->mMoney != mShownMoney) {
    mShownMoney = info->mMoney;
    SetText(top, "Money_Text", std::to_string(static_cast<uint32_t>(mShownMoney)));
  }
  if (!mReady || seconds != mShownSeconds) {
    mShownSeconds = seconds;
    SetText(top, "Time_Text", FormatClock(info->mTime));
  }
  // Dawdling past half an hour counts towards an achievement, every frame.
  if (seconds / 60 >= 30 && seconds % 60 != 0)
    if (AchievementSystem* achievements = AchievementSystem::Instance())
      achievements->AddProgress(kLateAchievement, 1);
  // Has to come before UpdateBonus, which would otherwise keep the former level's cup when the
  // number happens to be the same.
  if (!mReady) mShownCup = -1;
  UpdateBonus(seconds);
  // Set last, once every text above has been brought up to date.
  mReady = true;
}

// Paints from back to front: the containers first, then the icon, goals, character panel, tab
// highlight and dots over them.
void GamePanel::Draw() {
  if (!mReady) return;
  // An index outside the sub-panels is reported and the whole HUD is left out for that frame.
  if (mCurrentPanel >= kSubPanels) {
    Orvik::Verify(false, "Game.exe", "Source\\GUI\\GamePanel", " GamePanel::Draw", 0);
    return;
  }
  for (Orvik::GuiContainer* top : mTopInfo)
    if (top && top->mVisible) top->Draw();
  if (Orvik::GuiContainer* panel = CurrentPanel()) panel->Draw();
  DrawIcon();
  DrawTasks();
  if (mPersPanel) mPersPanel->Draw();
  DrawTabHighlight();
  DrawDots();
}

void GamePanel::DrawIcon() {
  // A parameter below zero means no icon; one past the last frame shows the last frame.
  if (mPanelParam < 0 || !mIcons || mIcons->mFrames.empty()) return;
  const auto last = static_cast<int32_t>(mIcons->mFrames.size() - 1);
  mIcons->DrawFrame(static_cast<uint16_t>(std::min(mPanelParam, last)), kIconX, kIconY);
}

void GamePanel::DrawTabHighlight() {
  if (mHoverTab < 0 || mHoverTab > 1 || !mTabHighlight) return;
  mTabHighlight->Draw(kTabHighlightX[mHoverTab], kTabHighlightY);
}

// Draws the upgrade column, filled from the bottom, with one dot more than the level. With a count
// of 3 and level 0, empty is 2: the two upper dots use frame 0 and the lowest uses frame 1. At
// level 2 all three use frame 1.
void GamePanel::DrawDots() {
  if (mCurrentPanel == 0 || mUpgradeCount <= 0 || !mUpgradeDots || mUpgradeDots->mFrames.empty()) return;
  // Shorter columns start lower: three dots stand at 20, 35 and 50 below kDotsY, four at 7, 22, 37
  // and 52.
  const int offset = mUpgradeCount == 3 ? 20 : mUpgradeCount == 4 ? 7 : 0;
  const int empty = mUpgradeCount - mUpgradeLevel - 1;
  for (int k = 0; k < mUpgradeCount; ++k) mUpgradeDots->DrawFrame(k < empty ? 0 : 1, kDotsX, kDotsY + offset + 15 * k);
}

// Draws each goal as an icon with either a check mark or its two numbers. The plate goes first so
// that everything else lies on top of it.
void GamePanel::DrawTasks() {
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  if (!info || info->mGoals.empty()) return;
  const bool moneyFirst = IsMoneyGoal(info->mGoals[0]);
  const float offset = moneyFirst ? 80.0f : 0.0f;
  // The numbers are dark: over the sky they need their plate.
  if (const Orvik::Rect plate = GoalTableRect(); mGoalPlate && mGoalPlate->mBackground && !plate.IsEmpty()) {
    mGoalPlate->mPos = Orvik::Vector2(plate.left, plate.top);
    // The corner size is passed back unchanged; only the plate's width and height follow the
    // number of goals.
    mGoalPlate->SetWinSize(Orvik::Vector2(plate.Width(), plate.Height()), mGoalPlate->mFrame.AngleScrSize);
    mGoalPlate->Draw();
  }
  if (moneyFirst && mClosingRod)
    mClosingRod->DrawFrame(0, static_cast<int>(mClosingRod->mPos.x), static_cast<int>(mClosingRod->mPos.y));
  // Only grows, so the text buffers already allocated are used again from frame to frame.
  if (mGoalTexts.size() < info->mGoals.size()) mGoalTexts.resize(info->mGoals.size());
  for (std::size_t i = 0; i < info->mGoals.size(); ++i) {
    const LevelTaskInfo::Obj* goal = info->mGoals[i];
    if (!goal) continue;
    const bool money = IsMoneyGoal(goal);
    const float x = kGoalX + kGoalStep * static_cast<float>(i);
    const int image = GetGoodImageIndex(goal->good);
    if (image >= 0 && mGoalIcons && !mGoalIcons->mFrames.empty()) {
      const auto frame = static_cast<uint16_t>(std::min<std::size_t>(image, mGoalIcons->mFrames.size() - 1));
      mGoalIcons->DrawFrame(frame, static_cast<int>(money ? x + 9.0f : x + 9.0f + offset), static_cast<int>(kGoalY));
    }
    const float c = money ? x - 4.0f : x + offset;
    // A reached goal shows the check in place of its numbers.
    if (goal->remaining == 0) {
      if (mCheck) mCheck->DrawFrame(0, static_cast<int>(money ? c + 85.0f : c + 40.0f), static_cast<int>(kGoalY));
      continue;
    }
    if (!mFont) continue;
    GoalText& texts = mGoalTexts[i];
    // A target of 20 with 15 remaining gives done 5, drawn as "20" and "/5".
    const int32_t done = goal->target - goal->remaining;
    // Formatted again only when the number changes; the empty test covers the first drawing, when
    // the stored number may already be equal.
    if (texts.target != goal->target || texts.targetText.empty()) {
      texts.target = goal->target;
      FormatNumber(texts.targetText, "", static_cast<uint32_t>(goal->target));
    }
    if (texts.done != done || texts.doneText.empty()) {
      texts.done = done;
      FormatNumber(texts.doneText, "/", done);
    }
    Orvik::Rect target;
    Orvik::Rect reached;
    GoalNumberBoxes(i, money, moneyFirst, target, reached);
    mFont->DrawTextAligned(target, texts.targetText, kRightMiddle, kTargetInk, kGoalSpacing);
    mFont->DrawTextAligned(reached, texts.doneText, kLeftMiddle, kDoneInk, kGoalSpacing);
  }
}

// Gives the two boxes of a goal's numbers, which meet at split. The target is set against its
// right edge and the amount done against its left, so the pair reads as one whatever the digits.
// For a goods goal behind a money goal, c is x + 80, so the boxes run from x + 102 to x + 132 and
// on to x + 162.
void GamePanel::GoalNumberBoxes(std::size_t index, bool money, bool moneyFirst, Orvik::Rect& target,
                                Orvik::Rect& reached) {
  const float x = kGoalX + kGoalStep * static_cast<float>(index);
  const float c = money ? x - 4.0f : x + (moneyFirst ? 80.0f : 0.0f);
  // The money goal's cell is wider: its numbers sit further right.
  const float targetLeft = money ? c + 40.0f : c + 22.0f;
  const float split = money ? c + 100.0f : c + 52.0f;
  const float right = money ? c + 160.0f : c + 82.0f;
  target = Orvik::Rect(targetLeft, 4.0f, split, 28.0f);
  reached = Orvik::Rect(split, 4.0f, right, 28.0f);
}

// The area behind the whole goal table, empty when there are no goals, which keeps DrawTasks from
// drawing the plate. For a money goal and two goods goals the right edge is kGoalX + 2 * kGoalStep
// + 82 + 80, plus a margin of 8.
Orvik::Rect GamePanel::GoalTableRect() {
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  if (!info || info->mGoals.empty()) return {};
  // A goods cell ends 82 to the right of its start; the money cell, first
  // when there is one, is 80 wider and pushes the others along.
  const float offset = IsMoneyGoal(info->mGoals[0]) ? 80.0f : 0.0f;
  const float right = kGoalX + kGoalStep * static_cast<float>(info->mGoals.size() - 1) + 82.0f + offset;
  return Orvik::Rect(0.0f, 0.0f, right + 8.0f, kGoalPlateBottom);
}

// Null for an index past the list as well as for a sub-panel that could not be made, so callers
// test the result.
Orvik::GuiContainer* GamePanel::CurrentPanel() const {
  return mCurrentPanel < mPanels.size() ? mPanels[mCurrentPanel] : nullptr;
}

Orvik::GuiElement* GamePanel::GetElement(const std::string& name) const {
  Orvik::GuiContainer* panel = CurrentPanel();
  return panel ? panel->GetByName(name) : nullptr;
}

// Puts the top line on screen, enabled and laid out, then fills it at once through UpdateInfo, so
// that with a level present Draw can start without waiting for the next Update.
void GamePanel::ResetContainers() {
  if (mTopInfo.empty() || !mTopInfo[0]) return;
  Orvik::GuiContainer* top = mTopInfo[0];
  top->SetDisabled(false);
  top->Update();
  top->mVisible = 1;
  // Laying out may have marked an element under the mouse.
  top->SetDisabled(false);
  UpdateInfo();
}

// Forgets the selected object: without an owner the tabs take no clicks, a count of 0 draws no
// dots and -1 draws no icon.
void GamePanel::ClearShown() {
  mTabOwner = nullptr;
  mUpgradeLevel = 0;
  mUpgradeCount = 0;
  mPanelParam = -1;
}

void GamePanel::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  // Switching the HUD on starts from the empty sub-panel, with nothing selected.
  if (en) SetCurrent(0);
}

// Tells whether a point lies on the HUD's lower part: the strip itself, or the tabs above it.
// Sub-panel 0 has no tabs, tabbed ones reach to 360 and the others to 188. The top line is not
// included.
bool GamePanel::Contains(const Orvik::Vector2& point) const {
  if (point.x >= 0.0f && point.x <= 1026.0f && point.y >= 675.0f && point.y <= 770.0f) return true;
  if (mCurrentPanel == 0 || point.y < kTabTop || point.y > kTabBottom) return false;
  return point.x >= 0.0f && point.x <= (IsTabbed(mCurrentPanel) ? kTabRight : kTabSplit);
}

void GamePanel::SetCurrent(uint16_t index) {
  if (index >= kSubPanels) {
    Orvik::Verify(false, "Game.exe", "Source\\GUI\\GamePanel", "GamePanel::SetCurrent", 0);
    return;
  }
  // Only index 0 clears the selection; the other indices leave the owner, icon and dots as they
  // are.
  if (index == 0) ClearShown();
  mCurrentPanel = index;
  ShowPanel(index);
}

// Enables the sub-panel at the index and disables the others; an index past the list, such as the
// 200 from Start, disables them all.
void GamePanel::ShowPanel(uint16_t index) {
  for (std::size_t i = 0; i < mPanels.size(); ++i) {
    Orvik::GuiContainer* panel = mPanels[i];
    if (!panel) continue;
    const bool shown = i == index;
    // A sub-panel already in the wanted state is left alone, so showing the same one again does
    // not reset it.
    if (shown == (panel->mDisabled == 0)) continue;
    panel->SetDisabled(!shown);
  }
  // A newly shown sub-panel lays its elements out at once, so that it
  // draws in place this frame.
  if (index != mShownLast && index < mPanels.size() && mPanels[index]) mPanels[index]->Update();
  mShownLast = index;
}

// Picks the sub-panel for an object's type; the numbers are places in kPanelTables. Types that
// match nothing get the empty sub-panel, which also clears the selection.
void GamePanel::SetCurrentByType(uint8_t type) {
  switch (type) {
    case TE_ROPE: SetCurrent(7); return;
    case TE_GARDEN:
    case TE_GARDENER: SetCurrent(1); return;
    case TE_STOREHOUSE: SetCurrent(4); return;
    case TE_WATERWELL: SetCurrent(2); return;
    case TE_SHOP: SetCurrent(5); return;
    case 129: SetCurrent(11); return;
    default: break;
  }
  // Only every fourth type counts, from TE_PLOT_FIRST on: TE_PLOT_FIRST + 8 opens sub-panel 10,
  // while TE_PLOT_FIRST + 9 falls through to the next test.
  if (type >= TE_PLOT_FIRST && type < TE_FRIEDPOTATOES && (type - TE_PLOT_FIRST) % 4 == 0) {
    SetCurrent(10);
    return;
  }
  // The same step of four, counted from TE_MILL, with TE_FRIEDPOTATOES included this time. The
  // plot test comes first, so a type that met both would open sub-panel 10.
  if (type >= TE_MILL && type <= TE_FRIEDPOTATOES && (type - TE_MILL) % 4 == 0) {
    SetCurrent(3);
    return;
  }
  SetCurrent(0);
}

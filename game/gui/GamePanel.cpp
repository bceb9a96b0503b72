#include "game/gui/GamePanel.h"

#include <cmath>
#include <cstdio>

#include "engine/app/InputManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/Clickable.h"
#include "game/game/LevelTaskInfo.h"
#include "game/main/Main.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersThiefManager.h"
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
constexpr float kTabSplit = 188.0f;
constexpr float kTabRight = 360.0f;
// The glow is as wide as the second tab; over the first it sits centred.
constexpr int kGlowLeft = 8;

void SetText(Orvik::GuiContainer* container, const char* name, const std::string& text) {
  auto* element = dynamic_cast<Orvik::GuiText*>(container->GetByName(name));
  if (element) element->mText.mText = Orvik::AnsiToUtf16(text);
}
}  // namespace

GamePanel* _GetGamePanel() {
  return Orvik::Singleton<GamePanel>::Get("Game.exe", "Source\\GUI\\GamePanel", 0, "GamePanel");
}

uint16_t GamePanel::sShownLast = 0;

GamePanel::GamePanel() : mPersPanel(std::make_unique<GamePanelPers>()) {}

GamePanel::~GamePanel() = default;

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
      mPanels.push_back(panel);
    }
  }
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    if (!mTabHighlight) mTabHighlight = sprites->CreateAnimatedSpriteFromScript(kLayout, "SprSelectedTab");
    if (!mUpgradeDots) mUpgradeDots = sprites->CreateAnimatedSpriteFromScript(kLayout, "UpgradeDots");
  }
  if (mPersPanel) mPersPanel->Load();
  SetEnabled(false);
}

void GamePanel::Start() {
  if (mPersPanel) mPersPanel->Reset();
  // No index equals 200: every sub-panel is hidden until a level shows one.
  ShowPanel(200);
  mReady = false;
}

bool GamePanel::Update(Real eltime) {
  UpdateInfo(eltime);
  UpdateTabs();
  if (mPersPanel) {
    Main* main = Main::Instance();
    mPersPanel->Update(eltime, main ? main->mHintManager : nullptr);
  }
  return true;
}

void GamePanel::UpdateTabs() {
  mHoverTab = -1;
  if (!mTabOwner || !IsTabbed(mCurrentPanel)) return;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (!input) return;
  Orvik::Vector2 point(input->mMouseX, input->mMouseY);
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
  if (point.y < kTabTop || point.y > kTabBottom || point.x < 0.0f || point.x > kTabRight) return;
  mHoverTab = point.x <= kTabSplit ? 0 : 1;
  const bool freshPress = input->mLeftButton != 0 && input->mPrevLeftButton == 0;
  if (!freshPress || gClickLocked || gGamePaused) return;
  mTabOwner->mPanelTab = mHoverTab;
  mTabOwner->ChangeGui();
  Orvik::SoundManager::PlayOnce("click_button");
}

std::string GamePanel::FormatClock(float seconds) {
  const double whole = std::isfinite(seconds) && seconds > 0.0f ? std::floor(seconds) : 0.0;
  // Minutes within the hour, as a wall clock shows them.
  const long long total = static_cast<long long>(std::fmod(whole, 3600.0));
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(total / 60), static_cast<int>(total % 60));
  return text;
}

void GamePanel::UpdateInfo(Real eltime) {
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  if (!info) return;
  const int64_t seconds = std::isfinite(info->mTime) ? static_cast<int64_t>(info->mTime) : 0;
  // The thieves count whole minutes past the hour too.
  if (PersManager* characters = PersManager::Instance(); characters && characters->mThiefManager && seconds >= 0)
    characters->mThiefManager->Update(static_cast<uint32_t>(seconds / 60), static_cast<uint32_t>(seconds % 60),
                                      static_cast<float>(eltime));
  if (mTopInfo.empty() || !mTopInfo[0]) return;
  // The texts change once a second at most; they are written only then.
  if (!mReady || info->mMoney != mShownMoney) {
    mShownMoney = info->mMoney;
    SetText(mTopInfo[0], "Money_Text", std::to_string(static_cast<uint32_t>(mShownMoney)));
  }
  if (!mReady || seconds != mShownSeconds) {
    mShownSeconds = seconds;
    SetText(mTopInfo[0], "Time_Text", FormatClock(info->mTime));
  }
  mReady = true;
}

void GamePanel::Draw() {
  if (!mReady) return;
  if (Orvik::GuiContainer* panel = CurrentPanel()) {
    panel->Draw();
    DrawTabs();
  }
  for (Orvik::GuiContainer* top : mTopInfo)
    if (top && top->mVisible) top->Draw();
  if (mPersPanel) mPersPanel->Draw();
}

void GamePanel::DrawTabs() {
  if (!mTabOwner || !IsTabbed(mCurrentPanel)) return;
  // The glow marks the open tab; the hovered one is lighter.
  if (mTabHighlight) {
    const int shown = mTabOwner->mPanelTab == 0 ? 0 : 1;
    mTabHighlight->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    mTabHighlight->Draw(shown == 0 ? kGlowLeft : static_cast<int>(kTabSplit), static_cast<int>(kTabTop));
    if (mHoverTab >= 0 && mHoverTab != shown) {
      mTabHighlight->SetColour(1.0f, 1.0f, 1.0f, 0.4f);
      mTabHighlight->Draw(mHoverTab == 0 ? kGlowLeft : static_cast<int>(kTabSplit), static_cast<int>(kTabTop));
      mTabHighlight->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    }
  }
}

Orvik::GuiContainer* GamePanel::CurrentPanel() const {
  return mCurrentPanel < mPanels.size() ? mPanels[mCurrentPanel] : nullptr;
}

Orvik::GuiElement* GamePanel::GetElement(const std::string& name) const {
  Orvik::GuiContainer* panel = CurrentPanel();
  return panel ? panel->GetByName(name) : nullptr;
}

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

void GamePanel::ClearShown() {
  mTabOwner = nullptr;
  mUpgradeLevel = 0;
  mUpgradeCount = 0;
  mPanelParam = -1;
}

void GamePanel::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  if (en) SetCurrent(0);
}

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
  if (index == 0) ClearShown();
  mCurrentPanel = index;
  ShowPanel(index);
}

void GamePanel::ShowPanel(uint16_t index) {
  for (std::size_t i = 0; i < mPanels.size(); ++i) {
    Orvik::GuiContainer* panel = mPanels[i];
    if (!panel) continue;
    const bool shown = i == index;
    if (shown == (panel->mDisabled == 0)) continue;
    panel->SetDisabled(!shown);
  }
  // A newly shown sub-panel lays its elements out at once, so that it
  // draws in place this frame.
  if (index != sShownLast && index < mPanels.size() && mPanels[index]) mPanels[index]->Update();
  sShownLast = index;
}

void GamePanel::SetCurrentByType(uint8_t type) {
  switch (type) {
    case 1: SetCurrent(7); return;
    case 5:
    case 132: SetCurrent(1); return;
    case 10: SetCurrent(4); return;
    case 14: SetCurrent(2); return;
    case 17: SetCurrent(5); return;
    case 129: SetCurrent(11); return;
    default: break;
  }
  if (type >= 25 && type <= 65 && (type - 25) % 4 == 0) {
    SetCurrent(10);
    return;
  }
  if (type >= 26 && type <= 66 && (type - 26) % 4 == 0) {
    SetCurrent(3);
    return;
  }
  SetCurrent(0);
}

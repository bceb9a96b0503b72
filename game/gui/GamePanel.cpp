#include "game/gui/GamePanel.h"

#include <cmath>
#include <cstdio>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/script/TextConversion.h"
#include "game/game/LevelTaskInfo.h"

namespace {
constexpr const char* kLayout = "Panel.gui";

void SetText(Orvik::GuiContainer* container, const char* name, const std::string& text) {
  auto* element = dynamic_cast<Orvik::GuiText*>(container->GetByName(name));
  if (element) element->mText.mText = Orvik::AnsiToUtf16(text);
}
}  // namespace

GamePanel* _GetGamePanel() {
  return Orvik::Singleton<GamePanel>::Get("Game.exe", "Source\\GUI\\GamePanel", 0, "GamePanel");
}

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
  SetEnabled(false);
}

void GamePanel::Start() {
  if (mPersPanel) mPersPanel->Reset();
  mReady = false;
}

bool GamePanel::Update(Real) {
  UpdateInfo();
  return true;
}

std::string GamePanel::FormatClock(float seconds) {
  const double whole = std::isfinite(seconds) && seconds > 0.0f ? std::floor(seconds) : 0.0;
  // Minutes within the hour, as a wall clock shows them.
  const long long total = static_cast<long long>(std::fmod(whole, 3600.0));
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(total / 60), static_cast<int>(total % 60));
  return text;
}

void GamePanel::UpdateInfo() {
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  if (mTopInfo.empty() || !mTopInfo[0] || !info) return;
  // The texts change once a second at most; they are written only then.
  const int64_t seconds = std::isfinite(info->mTime) ? static_cast<int64_t>(info->mTime) : 0;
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
  for (Orvik::GuiContainer* top : mTopInfo)
    if (top && top->mVisible) top->Draw();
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
  mOwner = nullptr;
  mLevelShown = 0;
  mStepsShown = 0;
  mPanelParam = -1;
}

void GamePanel::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  if (!en) return;
  mCurrent = 0;
  ClearShown();
  mKind = 0;
}

bool GamePanel::Contains(const Orvik::Vector2& point) const {
  if (point.x >= 0.0f && point.x <= 1026.0f && point.y >= 675.0f && point.y <= 770.0f) return true;
  if (mCurrent == 0 || point.y < 635.0f || point.y > 675.0f) return false;
  const bool wide = mCurrent == 1 || mCurrent == 3 || mCurrent == 8 || mCurrent == 9;
  return point.x >= 0.0f && point.x <= (wide ? 360.0f : 188.0f);
}

void GamePanel::SetCurrent(uint16_t index) {
  if (index >= kSubPanels) {
    Orvik::Verify(false, "Game.exe", "Source\\GUI\\GamePanel", "GamePanel::SetCurrent", 0);
    return;
  }
  mCurrent = index;
  if (index == 0) ClearShown();
}

void GamePanel::SetCurrentByType(uint8_t type) {
  switch (type) {
    case 1: SetCurrent(7); return;
    case 5: SetCurrent(1); return;
    case 10: SetCurrent(4); return;
    case 14: SetCurrent(2); return;
    case 17: SetCurrent(5); return;
    default: break;
  }
  if (type >= 26 && type <= 66 && (type - 26) % 4 == 0) {
    SetCurrent(3);
    return;
  }
  SetCurrent(0);
}

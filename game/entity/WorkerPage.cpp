/*
 * Switches the worker's page between hiring, managing and firing, and carries out its clicks. The
 * caller's firing value holds the state between calls: -1 means that no firing runs, and anything
 * above it replaces the upgrade and firing buttons with the cancel elements. OnElement starts a
 * firing with 0 and cancels it with -1, while ShowFiring draws how far it has come. Hiring and
 * upgrading check every condition before they pay.
 */
#include "game/entity/WorkerPage.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiImage.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/FarmPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/Pers.h"

namespace {

constexpr const char* kCancelElements[] = {"CHAR_CANCEL_CHARACTER", "CHAR_CANCEL_PROGRESS", "CHAR_CANCEL_BORDER",
                                           "CHAR_CANCEL_PROGRESS_PANEL"};
constexpr float kFiringBarMin = 0.13f;
constexpr char16_t kTopGlyph = u'\u263A';

// No worker at all counts as not hired, so callers may pass null.
bool Hired(const Pers* worker) { return worker && worker->mIsActive; }

void FillHire(const Pers& worker, int64_t money, const WorkerPage::Look& look) {
  Orvik::GuiButton* hire = FarmPanel::Button("CHAR_BUY");
  if (!hire) return;
  const uint16_t price = worker.mCost.GetValue(0);
  FarmPanel::SetPrice(*hire, price);
  hire->SetFrame(look.hirePicture);
  hire->mDisabled = price > money ? 1 : 0;
}

void FillFire(const Pers& worker, const WorkerPage::Look& look) {
  Orvik::GuiButton* fire = FarmPanel::Button("CHAR_SALE");
  if (!fire) return;
  // The refund: half the hire price.
  FarmPanel::SetPrice(*fire, worker.mCost.GetValue(0) / 2u);
  // A first level of 0 means no limit, and the button's disabled state is then left untouched.
  if (look.firstFireLevel == 0) return;
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  // Without a task the level is unknown, and firing stays disabled.
  fire->mDisabled = !task || task->mLevel < look.firstFireLevel ? 1 : 0;
}

void FillUpgrade(const Pers& worker, int64_t money, const WorkerPage::Look& look) {
  Orvik::GuiButton* upgrade = FarmPanel::Button("CHAR_UPGRADE");
  if (!upgrade) return;
  // The top is tested first: a worker at step 3 with both last and opened step 3 meets the next
  // condition too and would be shown as locked.
  if (worker.mUpgrade >= worker.mCost.mLastStep) {
    if (!look.topKeepsFrame) upgrade->SetFrame(0);
    upgrade->SetText(std::u16string(1, kTopGlyph));
    upgrade->mDisabled = 1;
  } else if (worker.mUpgrade >= worker.mCost.mBoughtStep) {
    // The next step must be bought in the map shop first.
    upgrade->SetFrame(1);
    upgrade->SetCaption("");
    upgrade->SetText(u"");
    upgrade->mDisabled = 1;
  } else {
    const uint16_t price = worker.GetNextUpgradePrice();
    upgrade->SetFrame(0);
    FarmPanel::SetPrice(*upgrade, price);
    upgrade->mDisabled = price > money ? 1 : 0;
  }
}

}  // namespace

void WorkerPage::Fill(const Pers* worker, float firing, int64_t money, const Look& look) {
  const bool hired = Hired(worker);
  // A firing that has just started stands at 0 and already counts as running.
  const bool firingRuns = hired && firing > -1.0f;
  FarmPanel::Show("CHAR_BUY", !hired);
  FarmPanel::Show("CHAR_UPGRADE", hired && !firingRuns);
  FarmPanel::Show("CHAR_SALE", hired && !firingRuns);
  for (const char* name : kCancelElements) FarmPanel::Show(name, firingRuns);
  // During a firing the hire, upgrade and sale buttons are hidden, so there is nothing to fill.
  if (!worker || firingRuns) return;
  if (!hired) {
    FillHire(*worker, money, look);
    return;
  }
  FillFire(*worker, look);
  FillUpgrade(*worker, money, look);
}

WorkerPage::Click WorkerPage::OnElement(const std::string& name, Pers* worker, float& firing) {
  // Hiring and upgrading return their own result here and so skip the click sound at the end.
  if (name == "CHAR_BUY") return Hire(worker);
  if (name == "CHAR_UPGRADE") return Upgrade(worker);
  if (name == "CHAR_SALE") {
    // Only a hired worker is fired: the firing ends in a refund.
    if (!Hired(worker)) return Click::Refused;
    firing = 0.0f;
  } else if (name == "CHAR_CANCEL_CHARACTER") {
    firing = -1.0f;
  } else {
    return Click::None;
  }
  Orvik::SoundManager::PlayOnce("click_button");
  return Click::Done;
}

WorkerPage::Click WorkerPage::Hire(Pers* worker) {
  // A worker starts at the storehouse: without one there is nowhere to put
  // it, and nothing is paid.
  Level* level = Level::Instance();
  Entity* storehouse = level ? level->GetStorehouse() : nullptr;
  if (!worker || Hired(worker) || !storehouse) return Click::Refused;
  // Pay comes last among the checks, because nothing after it can refuse and give the money back.
  if (!FarmPanel::Pay(worker->mCost.GetValue(0))) return Click::Refused;
  // Placed first, so that the worker becomes active at the storehouse's cell.
  worker->SetIJ(storehouse->mCol, storehouse->mRow);
  worker->SetActive(true);
  Orvik::SoundManager::PlayOnce("buy_character");
  return Click::Hired;
}

WorkerPage::Click WorkerPage::Upgrade(Pers* worker) {
  // The step must be open before anything is paid.
  if (!worker || worker->mUpgrade + 1 > worker->mCost.mBoughtStep) return Click::Refused;
  // The price is read before Upgrade raises the level, as it belongs to the step being bought.
  if (!FarmPanel::Pay(worker->GetNextUpgradePrice())) return Click::Refused;
  worker->Upgrade();
  return Click::Done;
}

// Call it only while a firing runs: the raised value is written back, so -1 would become 0.13 and
// count as a firing.
void WorkerPage::ShowFiring(Orvik::GuiImage& bar, float& firing) {
  firing = std::max(firing, kFiringBarMin);
  bar.mLocalPos = Orvik::Vector2(470.0f, 53.0f);
  // The right edge stays at 310 and the left one moves away from it: 0.5 gives trunc(162.5) = 162,
  // a strip 148 wide, and 1 gives the full 295. The minimum of 0.13 keeps 39 visible at the start.
  bar.SetSrcRect(Orvik::Rect(std::trunc(310.0f - 295.0f * firing), 465.0f, 310.0f, 504.0f));
}

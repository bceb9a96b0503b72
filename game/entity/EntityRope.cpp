/*
 * Sells, upgrades, draws and saves the field's climbing places. The methods share two pairs of
 * marks: mHover and mClicked count the points for sale from 1, while the field's mHighlight[0] and
 * [1] hold the top cell of the device pointed at and selected. HitTest fills the first of a pair,
 * OnClick copies it to the second, and ChangeGui and OnPanelElement work from the second. A device
 * has no object of its own: its kind is read back from the ground codes that BuildRun and
 * UpgradeRun write, so saving scans the field and loading rewrites those codes.
 */
#include "game/entity/EntityRope.h"

#include <algorithm>
#include <cmath>

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/TextAlign.h"
#include "engine/log/LogManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/FarmPanel.h"
#include "game/entity/HintPlacement.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/GameParticleManager.h"
#include "game/game/HudPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"

namespace {

// The climb kind of a plain rope (2 to kLastKind are its upgrades).
constexpr uint8_t kRopeClimb = 1;
constexpr int32_t kPanelIcon = 62;
constexpr float kBoardWidth = 74.0f;
constexpr float kBoardHeight = 90.0f;
// A rope's ground codes: top, second, the rest; the foot: two above the
// first row below, one above, and that row.
constexpr uint16_t kRopeTop = 72;
constexpr uint16_t kRopeSecond = 88;
constexpr uint16_t kRopeCell = 40;
constexpr uint16_t kRopeFootHigh = 56;
constexpr uint16_t kRopeFoot = 66;
constexpr uint16_t kRopeBelow = 82;
// Rope cells of these codes count as this one when upgraded.
constexpr uint16_t kRopeUpgradeBase = 104;
// The foot of each kind from the rope ladder on: at the last run row and
// the row below.
constexpr uint16_t kFootOf[] = {0, 0, 147, 146, 145};
// Both tables are indexed by kind, and entries 0 and 1 are fillers. The codes fall by one per
// kind, the same step UpgradeRun takes, so a foot of 147 becomes 146 without a second lookup.
constexpr uint16_t kBelowOf[] = {0, 0, 163, 162, 161};
constexpr const char* kNameKeys[] = {"RopeNameText", "StairsNameText", "TeleportNameText"};

GameField* Field() {
  Level* level = Level::Instance();
  return level ? level->mField : nullptr;
}

// The bounds test comes first, so loops that walk a run stop at the field's edge as they do at the
// first foreign cell, without reading outside it.
bool IsRun(const GameField& field, int32_t column, int32_t row) {
  return IsInField(column, row) && field.GetObjectCode(column, row) == TE_ROPE;
}

// A device's top: a run cell with none above it and one below.
bool StartsRun(const GameField& field, int32_t column, int32_t row) {
  // A lone cell of the object code is no device, since the row below must belong to the run too.
  return IsRun(field, column, row) && (row == 0 || !IsRun(field, column, row - 1)) && IsRun(field, column, row + 1);
}

}  // namespace

EntityRope::EntityRope() : mHintArrow(new AniMeshContainer()) { SetType(TE_ROPE); }

EntityRope::~EntityRope() {
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    // The queue goes before its prototype, so no running effect is left behind when the prototype
    // is deleted.
    particles->ClearQueue(mQueue);
    if (mRopeUpPS) particles->DeletePrototype(mRopeUpPS);
  }
  mRopeUpPS = nullptr;
  if (mBoard)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mBoard);
  mBoard = nullptr;
  DeleteAniMeshContainer(&mHintArrow);
}

void EntityRope::Load() {
  if (mHintArrow) LoadHintArrow(&mHintArrow);
  SetType(TE_ROPE);
  TakeCost(TE_ROPE);
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    mBoard = sprites->CreateSpriteFromScript("Rope.lua", "RopeTable");
  if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mFont = fonts->GetFont("font01.fnt");
  Orvik::LuaScript script;
  // DoFile answers true when the file failed.
  if (!script.DoFile("Panel.gui")) {
    Orvik::LuaStackGuard guard(script);
    for (std::size_t k = 0; k < mNames.size(); ++k) {
      const Orvik::LuaObject name = script.GetGlobal(kNameKeys[k]);
      mNames[k] = name.IsString() ? name.ToString() : std::string();
    }
  }
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance())
    mRopeUpPS = particles->CreatePrototype("RopeUp.particle", "RopeUp");
}

bool EntityRope::Update(Real eltime) {
  UpdateHintArrow(&mHintArrow, static_cast<float>(eltime));
  // The effects run on the timer's own step, so a pause does not freeze them.
  const Orvik::TimerManager* timer = Orvik::TimerManager::Instance();
  const float step = timer ? timer->mDeltaTime : static_cast<float>(eltime);
  if (!mQueue.empty())
    if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) particles->UpdateQueue(mQueue, step);
  return true;
}

// ---- points and runs ----

void EntityRope::PointCell(const RopeTable& point, int32_t& column, int32_t& row) {
  // The casts cut toward zero, so a point a little left of or above the field still lands in
  // column or row 0, and FitsPoint has to test the signs itself. Adding kPointRise goes from the
  // board back down to the cell it stands over.
  column = static_cast<int32_t>(point.x / kCellWidth);
  row = static_cast<int32_t>((point.y + kPointRise - kFieldTop) / kCellHeight);
}

bool EntityRope::HasPointAt(int32_t column, int32_t row) const {
  for (const RopeTable& point : mPoints) {
    int32_t c = 0;
    int32_t r = 0;
    PointCell(point, c, r);
    if (c == column && r == row) return true;
  }
  return false;
}

void EntityRope::SetHintArrow(int32_t column, int32_t row) {
  for (RopeTable& point : mPoints) {
    int32_t c = 0;
    int32_t r = 0;
    PointCell(point, c, r);
    if (c == column && r == row) point.arrow = 1;
  }
}

// The start must already be a run cell, as HitTest makes sure, because only the cells above it are
// tested.
int32_t EntityRope::RunTop(const GameField& field, int32_t column, int32_t row) {
  while (row > 0 && IsRun(field, column, row - 1)) --row;
  return row;
}

// Stops at the first row past the run and sets the foot from there. A run of rows 3 to 7 leaves
// the loop at 8 and ends as 72, 88, 40, 56, 66 with 82 in row 8. With rows 3 and 4 alone, row 3
// ends as 56 and row 4 as 66.
void EntityRope::BuildRun(GameField& field, int32_t column, int32_t top) {
  int32_t r = top;
  for (; IsRun(field, column, r); ++r)
    field.SetGroundTile(column, r, r == top ? kRopeTop : r == top + 1 ? kRopeSecond : kRopeCell);
  // Later writes win on short runs.
  field.SetGroundTile(column, r - 1, kRopeFoot);
  field.SetGroundTile(column, r, kRopeBelow);
  field.SetGroundTile(column, r - 2, kRopeFootHigh);
  field.mPathDirty = 1;
}

// One kind up is one code down in each cell. The five-row rope of BuildRun's example becomes 71,
// 87, 103, 103, 147 with 163 below it; the next upgrade gives 70, 86, 102, 102, 146 and 162.
void EntityRope::UpgradeRun(GameField& field, int32_t column, int32_t top) {
  int32_t r = top;
  for (; IsRun(field, column, r); ++r) {
    uint16_t g = field.GetGroundTile(column, r);
    if (field.GetClimbType(column, r) == kRopeClimb && (g == 40 || g == 56 || g == 120)) g = kRopeUpgradeBase;
    field.SetGroundTile(column, r, static_cast<uint16_t>(g - 1));
  }
  // Read again after the loop, so this is the new kind. The row below lies outside the run and
  // needs its code at each upgrade; the foot row needs one at kind 2 alone, as the loop steps it
  // down from there.
  const uint8_t kind = field.GetClimbType(column, top);
  if (kind >= 2 && kind <= kLastKind) {
    field.SetGroundTile(column, r, kBelowOf[kind]);
    if (kind == 2) field.SetGroundTile(column, r - 1, kFootOf[kind]);
  }
  field.mPathDirty = 1;
}

// ---- pointing ----

void EntityRope::ResetHover() {
  mHover = -1;
  if (GameField* field = Field()) field->mHighlight[0] = IJ{-1, -1};
}

void EntityRope::ResetClick() {
  mClicked = -1;
  if (GameField* field = Field()) field->mHighlight[1] = IJ{-1, -1};
  for (RopeTable& point : mPoints) point.arrow = 0;
}

// Boards are tested before runs, so a board in front of a climbing place wins. A hit sets a hover
// but clears no older one, so ResetHover has to come first: a leftover mHover above 0 would still
// take the next click.
bool EntityRope::HitTest(const Orvik::Vector2& point) {
  GameField* field = Field();
  if (!field) return false;
  HintManager* hints = _GetLevelShell().GetHintManager();
  for (std::size_t k = 0; k < mPoints.size(); ++k) {
    const RopeTable& p = mPoints[k];
    if (point.x < p.x || point.x > p.x + kBoardWidth || point.y < p.y || point.y > p.y + kBoardHeight) continue;
    mHover = static_cast<int32_t>(k + 1);
    if (hints)
      hints->Show("BuyTableRopeHint", 1,
                  Orvik::Vector2((2 * p.x + kBoardWidth) / 2 + 15, (2 * p.y + kBoardHeight) / 2 + 10));
    return true;
  }
  // floor and not a plain cast: half a cell left of the field must give column -1, which IsRun
  // refuses, where a cast would give 0.
  const auto column = static_cast<int32_t>(std::floor(point.x / kCellWidth));
  const auto row = static_cast<int32_t>(std::floor((point.y - kFieldTop) / kCellHeight));
  if (!IsRun(*field, column, row)) return false;
  const int32_t top = RunTop(*field, column, row);
  const uint8_t kind = field->GetClimbType(column, top);
  if (kind == 0) return false;
  // The top stands for the whole run, so pointing at different cells of one ladder selects the
  // same device.
  field->mHighlight[0] = IJ{column, top};
  if (hints)
    hints->Show("RopeHint" + std::to_string(kind), 1,
                Orvik::Vector2(static_cast<float>(column * kCellWidth + 32), static_cast<float>(top * kCellHeight + kFieldTop + 12)));
  return true;
}

bool EntityRope::OnClick() {
  GameField* field = Field();
  if (!field) return false;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  // The button must be down now and up the time before, so holding it gives one click.
  const bool freshPress = input && input->mLeftButton != 0 && input->mPrevLeftButton == 0;
  if (!freshPress || gGamePaused) return false;
  // A board goes before a device. ChangeGui shows the buy button while mClicked is 1 or more, so a
  // click on a device shows its upgrade after ResetClick has dropped an earlier board.
  if (mHover > 0) {
    Orvik::SoundManager::PlayOnce("Board");
    mClicked = mHover;
    ChangeGui();
    return true;
  }
  if (field->mHighlight[0].i < 0) return false;
  Orvik::SoundManager::PlayOnce("Rope");
  field->mHighlight[1] = field->mHighlight[0];
  ChangeGui();
  return true;
}

// ---- panel ----

int EntityRope::SelectedLevel() const {
  // 0 stands for a plain rope, an unbuilt run and no selection alike, so OnPanelElement tests the
  // device's kind itself before an upgrade.
  const GameField* field = Field();
  if (!field || field->mHighlight[1].i < 0) return 0;
  const uint8_t kind = field->GetClimbType(field->mHighlight[1].i, field->mHighlight[1].j);
  return kind > 0 ? kind - 1 : 0;
}

void EntityRope::ChangeGui() {
  HudPanel* panel = _GetLevelShell().GetPanel();
  if (!panel) return;
  const int level = SelectedLevel();
  panel->SetCurrentByType(TE_ROPE);
  panel->mUpgradeLevel = level;
  panel->mUpgradeCount = kLastKind;
  panel->mTabOwner = nullptr;
  panel->mPanelParam = kPanelIcon + level;
  if (Orvik::GuiButton* text = FarmPanel::Button("ROPE_GARDEN_TEXT")) {
    if (level >= 0 && level <= 3)
      text->SetText(Orvik::AnsiToUtf16(mNames[level == 0 ? 0 : level == 3 ? 2 : 1]));
    else
      Orvik::LogManager::LogAlways("! Ошибка индекса апгрейда EntityRope::ChangeGui()");
  }
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  const int64_t money = task ? task->mMoney : 0;
  // No point chosen means the upgrade page. A purchase sets mClicked to 0, so the panel moves on
  // to the new rope's upgrade.
  if (mPoints.empty() || mClicked < 1) {
    FarmPanel::Show("TABROPE_BUY", false);
    FarmPanel::Show("ROPE_UPGRADE", true);
    Orvik::GuiButton* upgrade = FarmPanel::Button("ROPE_UPGRADE");
    if (!upgrade) return;
    // Step 0 is the price of a new rope, so a device pays for the step above its level: a plain
    // rope, level 0, pays step 1.
    const uint16_t price = mCost.GetValue(static_cast<uint16_t>(std::min<int>(level + 1, mCost.mLastStep)));
    if (level == mCost.mLastStep) {
      upgrade->SetFrame(0);
      upgrade->SetText(u"\u263A");
      upgrade->mDisabled = 1;
    } else if (level < mCost.mBoughtStep) {
      Orvik::LogManager::LogAlways("EntityRope::ChangeGui() = 1");
      upgrade->SetFrame(0);
      FarmPanel::SetPrice(*upgrade, price);
      upgrade->mDisabled = price > money ? 1 : 0;
    } else {
      Orvik::LogManager::LogAlways("EntityRope::ChangeGui() = 0");
      upgrade->SetFrame(1);
      upgrade->SetText(u"");
      upgrade->mDisabled = 1;
    }
    return;
  }
  FarmPanel::Show("ROPE_UPGRADE", false);
  FarmPanel::Show("TABROPE_BUY", true);
  if (Orvik::GuiButton* buy = FarmPanel::Button("TABROPE_BUY")) {
    FarmPanel::SetPrice(*buy, mCost.GetValue(0));
    buy->mDisabled = mCost.GetValue(0) > money ? 1 : 0;
  }
}

void EntityRope::OnPanelButton() {
  if (const Orvik::GuiElement* element = FarmPanel::Message()) OnPanelElement(element->mName);
}

// Answers true when something was bought. Both requests run through their refusals before Spend,
// so a refused one costs nothing.
bool EntityRope::OnPanelElement(const std::string& name) {
  GameField* field = Field();
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!field || !task) return false;
  if (name == "ROPE_UPGRADE") {
    const IJ device = field->mHighlight[1];
    if (device.i < 0 || field->GetClimbType(device.i, device.j) == 0) return false;
    const int level = SelectedLevel();
    if (level >= mCost.mBoughtStep || level >= mCost.mLastStep || level + 1 >= kLastKind) return false;
    const uint16_t price = mCost.GetValue(static_cast<uint16_t>(std::min<int>(level + 1, mCost.mLastStep)));
    if (!task->Spend(price)) return false;
    Orvik::SoundManager::PlayOnce("upgrade");
    UpgradeRun(*field, device.i, device.j);
    if (GameParticleManager* effects = GameParticleManager::Instance())
      for (int32_t r = device.j; IsRun(*field, device.i, r); ++r)
        effects->AddParticleToDQ(NP_ROPE_UPGRADE,
                                 Orvik::Vector2(static_cast<float>(device.i * kCellWidth + 10), static_cast<float>(r * kCellHeight + kFieldTop)));
  } else if (name == "TABROPE_BUY") {
    // Nothing is paid unless a point is chosen.
    if (mClicked < 1 || static_cast<std::size_t>(mClicked) > mPoints.size()) return false;
    if (!task->Spend(mCost.GetValue(0))) return false;
    Orvik::SoundManager::PlayOnce("ConstructionOf");
    const std::size_t index = static_cast<std::size_t>(mClicked - 1);
    int32_t column = 0;
    int32_t top = 0;
    PointCell(mPoints[index], column, top);
    // The new rope becomes the selected device, so ChangeGui at the end offers its first upgrade.
    field->mHighlight[1] = IJ{column, top};
    mClicked = 0;
    if (mRopeUpPS)
      if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance())
        for (int32_t r = top; IsRun(*field, column, r); ++r) {
          particles->AddToQueue(mQueue, *mRopeUpPS)
              ->SetPosition(Orvik::Vector2(static_cast<float>(column * kCellWidth + 32),
                                           static_cast<float>(r * kCellHeight + kFieldTop)));
        }
    BuildRun(*field, column, top);
    // Later points move up one place and get new numbers, which is why mClicked had to be cleared
    // before.
    mPoints.erase(mPoints.begin() + static_cast<std::ptrdiff_t>(index));
  } else {
    return false;
  }
  ChangeGui();
  return true;
}

// ---- drawing ----

void EntityRope::Draw() {
  for (std::size_t k = 0; k < mPoints.size(); ++k) {
    const RopeTable& p = mPoints[k];
    const bool highlighted = static_cast<int32_t>(k + 1) == mHover || static_cast<int32_t>(k + 1) == mClicked;
    const int x = static_cast<int>(std::lround(p.x));
    const int y = static_cast<int>(std::lround(p.y));
    if (mBoard) {
      mBoard->Draw(x, y);
      if (highlighted) {
        const int32_t blend = mBoard->mRenderData.mBlendMode;
        mBoard->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
        mBoard->Draw(x, y);
        mBoard->mRenderData.mBlendMode = blend;
      }
    }
    if (mFont) {
      const float shade = highlighted ? 0.5f : 1.0f;
      mFont->DrawTextAligned(Orvik::Rect(p.x, p.y + 34.0f, p.x + 70.0f, p.y + 56.0f),
                             Orvik::AnsiToUtf16(Orvik::ToString(static_cast<int>(mCost.GetValue(0)))),
                             Orvik::TA_HCENTER | Orvik::TA_VCENTER, Orvik::Colour(shade, shade, shade, 1.0f), 1.0f);
    }
  }
  if (!mQueue.empty())
    if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) particles->DrawQueue(mQueue);
  for (const RopeTable& p : mPoints)
    if (p.arrow) ::DrawHintArrow(&mHintArrow, HintPlacement::ArrowTipFor(Orvik::Vector2(p.x - 116.0f, p.y - 174.0f)));
}

// ---- record ----

namespace {

// Bytes per element in the file: 1 + 4 + 4 for arrow, x and y, and three 4-byte numbers for a
// device. They must follow ReadWrite below, where CountFits measures a count by them.
constexpr std::size_t kPointBytes = 9;
constexpr std::size_t kDeviceBytes = 12;

// Every run's top on the field, column by column, with its kind.
std::vector<EntityRope::Device> FindDevices(const GameField& field) {
  std::vector<EntityRope::Device> devices;
  // Columns outside, rows inside: FitsDevices compares by position, so another order here would
  // refuse older saves with several devices. Unbuilt runs are listed too, with kind 0.
  for (int32_t c = 0; c < kFieldColumns; ++c)
    for (int32_t r = 0; r < kFieldRows; ++r)
      if (StartsRun(field, c, r)) devices.push_back(EntityRope::Device{c, r, field.GetClimbType(c, r)});
  return devices;
}

bool FitsPoint(const EntityRope::RopeTable& point) {
  int32_t c = -1;
  int32_t r = -1;
  // A float outside the integer range must not be cast, so wild values skip PointCell and keep c
  // and r at -1, which IsInField refuses.
  if (std::isfinite(point.x) && std::isfinite(point.y) && std::fabs(point.x) < 1e6f && std::fabs(point.y) < 1e6f)
    EntityRope::PointCell(point, c, r);
  // The sign tests catch what the cast hides: x = -0.5 would pass as column 0.
  return point.arrow <= 1 && point.x >= 0.0f && point.y + EntityRope::kPointRise >= kFieldTop && IsInField(c, r);
}

// The runs come from the level file, in the order a save finds them; a
// built device never goes back to unbuilt, and a point still for sale has
// nothing built under it.
bool FitsDevices(const GameField& field, const EntityRope::Record& record) {
  const std::vector<EntityRope::Device> runs = FindDevices(field);
  if (runs.size() != record.mDevices.size()) return false;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const EntityRope::Device& device = record.mDevices[k];
    if (device.column != runs[k].column || device.top != runs[k].top) return false;
    if (device.kind < 0 || device.kind > EntityRope::kLastKind) return false;
    bool pointThere = false;
    for (const EntityRope::RopeTable& point : record.mPoints) {
      int32_t c = 0;
      int32_t r = 0;
      EntityRope::PointCell(point, c, r);
      pointThere = pointThere || (c == device.column && r == device.top);
    }
    const uint8_t now = field.GetClimbType(device.column, device.top);
    if ((device.kind == 0 && now != 0) || (device.kind != 0 && pointThere)) return false;
  }
  return true;
}

// Gives the run the saved device's kind.
void RestoreDevice(GameField& field, const EntityRope::Device& device) {
  const int32_t c = device.column;
  const int32_t t = device.top;
  const int s = device.kind;
  if (field.GetClimbType(c, t) == 0) {
    // A run the level file leaves unbuilt: buy it again and replay the
    // upgrades, so a paid ladder or teleport comes back as it was.
    if (s == 0) return;
    EntityRope::BuildRun(field, c, t);
    // BuildRun gives kind 1, so a saved kind 3 takes two upgrades.
    for (int kind = 1; kind < s; ++kind) EntityRope::UpgradeRun(field, c, t);
    return;
  }
  // A device of another kind: each cell takes the code of the saved kind.
  int32_t r = t;
  for (; IsRun(field, c, r); ++r) {
    uint16_t g = field.GetGroundTile(c, r);
    const uint8_t k = field.GetClimbType(c, r);
    if (k == kRopeClimb && (g == 40 || g == 56 || g == 120)) g = kRopeUpgradeBase;
    // Codes fall by one per kind, so the shift is present kind minus saved: a plain rope's 104
    // saved as kind 3 gives 104 + 1 - 3 = 102, the same as two upgrades.
    if (k != 0) field.SetGroundTile(c, r, static_cast<uint16_t>(g + k - s));
  }
  // The kind now read is the saved one, and r is the row below the run. The foot does not follow
  // the one-step rule between a rope and a ladder, so it is written anew.
  switch (field.GetClimbType(c, t)) {
    case 1:
      field.SetGroundTile(c, r - 2, kRopeFootHigh);
      field.SetGroundTile(c, r - 1, kRopeFoot);
      field.SetGroundTile(c, r, kRopeBelow);
      break;
    case 2:
    case 3:
    case 4: {
      const uint8_t kind = field.GetClimbType(c, t);
      field.SetGroundTile(c, r, kBelowOf[kind]);
      field.SetGroundTile(c, r - 1, kFootOf[kind]);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Reads and writes with the same code, so the order of the Io calls is the file's layout and both
// ways stay in step. A count that does not fit stops the call before anything is resized to it.
template <class Stream>
void EntityRope::Record::ReadWrite(Stream& s) {
  mBase.ReadWrite(s);
  auto points = static_cast<int32_t>(mPoints.size());
  s.Io(points);
  // Counts are checked against what the record still holds.
  if (!CountFits(s, points, kPointBytes, sizeof(int32_t))) return;
  mPoints.resize(static_cast<std::size_t>(points));
  for (RopeTable& point : mPoints) {
    s.Io(point.arrow);
    s.Io(point.x);
    s.Io(point.y);
  }
  auto devices = static_cast<int32_t>(mDevices.size());
  s.Io(devices);
  if (!CountFits(s, devices, kDeviceBytes)) return;
  mDevices.resize(static_cast<std::size_t>(devices));
  for (Device& device : mDevices) {
    s.Io(device.column);
    s.Io(device.top);
    s.Io(device.kind);
  }
}

void EntityRope::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void EntityRope::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

EntityRope::Record EntityRope::MakeRecord() const {
  const GameField* field = Field();
  return Record{Entity::MakeRecord(), mPoints, field ? FindDevices(*field) : std::vector<Device>()};
}

bool EntityRope::FitsRecord(const Record& record) const {
  // The points are tested before FitsDevices, which casts their coordinates without a test of its
  // own.
  const GameField* field = Field();
  return field && Entity::FitsRecord(record.mBase) &&
         std::all_of(record.mPoints.begin(), record.mPoints.end(), FitsPoint) && FitsDevices(*field, record);
}

void EntityRope::ApplyRecord(const Record& record) {
  Entity::ApplyRecord(record.mBase);
  // The saved points must be in place before the loop, as HasPointAt looks through them.
  mPoints = record.mPoints;
  GameField* field = Field();
  if (!field) return;
  for (const Device& device : record.mDevices) {
    // A device as saved stays, and so does a point still for sale.
    const uint8_t now = field->GetClimbType(device.column, device.top);
    if ((now == device.kind && device.kind != 0) || HasPointAt(device.column, device.top)) continue;
    RestoreDevice(*field, device);
  }
  // RestoreDevice's shift of codes does not set this itself.
  field->mPathDirty = 1;
}

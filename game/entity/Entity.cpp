/*
 * Holds what farm objects share: the upgrade level checked against the cost record, the upgrade
 * button and the base part of the saved record. TakeCost has to fill mCost before Upgrade,
 * SetUpgradeButton or FitsRecord is used, since they compare mUpgrade with its steps. A record is
 * read, tested by FitsRecord and then copied in by ApplyRecord.
 */
#include "game/entity/Entity.h"

#include <algorithm>
#include <vector>

#include "engine/gui/GuiButton.h"
#include "engine/log/LogManager.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"

namespace {
// The smiling face the upgrade button shows at the top step.
constexpr char16_t kTopGlyph = u'\u263A';
}  // namespace

Entity::Entity() : EntityTask(this) {
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
  Orvik::LogManager::LogAlways("Entity::Entity()");
}

Entity::~Entity() = default;

bool Entity::TakeCost(uint8_t kind) {
  const TableCost* costs = TableCost::Instance();
  if (costs && costs->GetCost(kind, mCost)) return true;
  Orvik::LogManager::LogAlways("Don't find cost");
  return false;
}

bool Entity::Upgrade() {
  // A refusal keeps the level as it is: an object the level file placed
  // above the bought step stays there.
  if (mUpgrade + 1 > mCost.mBoughtStep) return false;
  ++mUpgrade;
  if (Orvik::SoundManager* sounds = Orvik::SoundManager::Instance())
    if (Orvik::Sound* sound = sounds->GetSound("upgrade")) sound->Play(false);
  return true;
}

void Entity::SetUpgradeButton(const Entity& entity, uint16_t price, Orvik::GuiButton& button) {
  button.SetAlpha(1.0f);
  button.mDisabled = 0;
  // Tested before the bought step: an object at its last step, with that step bought, meets the
  // next condition too and would show the locked frame instead of the glyph.
  if (entity.mUpgrade == entity.mCost.mLastStep) {
    button.SetFrame(0);
    button.SetText(std::u16string(1, kTopGlyph));
    button.mDisabled = 1;
  } else if (entity.mUpgrade >= entity.mCost.mBoughtStep) {
    // The next step must be bought in the map shop first.
    button.mDisabled = 1;
    button.SetFrame(1);
    button.SetCaption("");
  } else {
    button.SetText(Orvik::AnsiToUtf16(Orvik::ToString(static_cast<int>(price))));
    button.SetFrame(0);
    button.mDisabled = 0;
    const LevelTaskInfo* task = LevelTaskInfo::Instance();
    const auto money = static_cast<uint32_t>(task ? task->mMoney : 0);
    if (price > money) button.mDisabled = 1;
  }
}

bool Entity::NothingToSteal(uint8_t, int32_t, int32_t) { return true; }

bool Entity::Steal(uint8_t, int32_t, int32_t) { return true; }

// The base ignores the mode, and a caller that wants only the answer may pass null.
bool Entity::GetTargetCell(TargetCell* out, uint8_t) {
  if (out) *out = TargetCell{mCol, mRow, this};
  return true;
}

// ---- record ----

template <class Stream>
void Entity::Record::ReadWrite(Stream& s) {
  s.Io(mSelectable);
  s.Io(mType);
  // The writer sends the real size; the reader overwrites it, so the check must come before the
  // resize or a wild count would size the vector.
  auto count = static_cast<int32_t>(mOrders.size());
  s.Io(count);
  if (!s.Check(count >= 0 && count <= EntityTask::kMaxOrders)) return;
  mOrders.resize(static_cast<std::size_t>(count));
  for (uint8_t& good : mOrders) s.Io(good);
  s.Io(mCapacity);
  s.Io(mUpgrade);
  s.Io(mDoorSide);
  s.Io(mWorkerInside);
}

// The template's body is in this source file, so both stream versions are instantiated here for
// records elsewhere that embed this one.
template void Entity::Record::ReadWrite(Orvik::BinaryReader&);
template void Entity::Record::ReadWrite(Orvik::BinaryWriter&);

void Entity::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void Entity::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

Entity::Record Entity::MakeRecord() const {
  const std::vector<uint8_t> orders(mOrders.begin(), mOrders.end());
  return Record{mSelectable, mTypeCode, orders, mCapacity, mUpgrade, mDoorSide, mWorkerInside};
}

bool Entity::FitsRecord(const Record& record, bool (*typeFits)(uint8_t type)) const {
  const bool type = typeFits ? typeFits(record.mType) : record.mType == mTypeCode;
  // Any step the map shop has opened, or the level the file placed the
  // object at, which may lie above it; never past the kind's last step.
  const uint16_t reachable = std::max(mCost.mBoughtStep, mUpgrade);
  // With step 1 bought and an object placed at level 2, a record of level 2 passes as long as
  // mLastStep allows it. The orders are held against the record's own capacity, not the object's
  // present one.
  return record.mSelectable <= 1 && type && record.mCapacity >= 1 && record.mCapacity <= EntityTask::kMaxOrders &&
         record.mOrders.size() <= record.mCapacity && record.mUpgrade <= mCost.mLastStep &&
         record.mUpgrade <= reachable && record.mDoorSide == mDoorSide && record.mWorkerInside <= 1;
}

// Copies without checks, so FitsRecord must have accepted the record first.
void Entity::ApplyRecord(const Record& record) {
  mSelectable = record.mSelectable;
  mOrders.assign(record.mOrders.begin(), record.mOrders.end());
  mCapacity = record.mCapacity;
  mUpgrade = record.mUpgrade;
  mWorkerInside = record.mWorkerInside;
}

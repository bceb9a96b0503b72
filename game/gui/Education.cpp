#include "game/gui/Education.h"

#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/profile/SaveLoadManager.h"

Education::Education(std::string fileName) : mFileName(std::move(fileName)) {
  if (SaveLoadManager* registry = SaveLoadManager::Instance()) registry->Register(this);
}

void Education::Load() {
  Orvik::LuaScript script;
  script.DoFile(mFileName);
  Orvik::LuaStackGuard guard(script);
  const Orvik::LuaObject tips = script.GetGlobal("Education");
  if (!tips.IsTable()) return;
  tips.ForEachTable([this](const Orvik::LuaObject&, const Orvik::LuaObject& tip) {
    int group = 0;
    if (!tip.ReadInt("iGroup", group)) {
      Orvik::Verify(false, "Game.exe", "Source\\Game\\Education", "Cannot Load iGroup (not found)", 74);
      return;
    }
    EducationEvent event;
    tip.ReadInt("eventType", event.eventType);
    tip.ReadVector2("hintPos", event.hintPos);
    tip.ReadString("hintName", event.hintName);
    tip.ReadNumber("startTime", event.startTime);
    tip.ReadInt("lock", event.lock);
    mGroups[group].events.push_back(std::move(event));
  });
}

namespace {
template <class Stream>
void IoGroups(Stream& s, std::map<int32_t, Education::TipGroup>& groups) {
  for (auto& [number, group] : groups) {
    for (EducationEvent& event : group.events) {
      s.Io(event.eventType);
      s.Io(event.hintPos.x);
      s.Io(event.hintPos.y);
      s.Io(event.startTime);
      s.Io(event.lock);
    }
    s.Io(group.mILocal);
    s.Io(group.done);
  }
}
}  // namespace

void Education::Save(Orvik::BinaryWriter& file) {
  IoGroups(file, mGroups);
  file.WriteI32(mIGroup);
  file.WriteU8(mReserved1);
  file.WriteU8(mEnabledByte);
  file.WriteU8(mReserved2);
}

void Education::Load(Orvik::BinaryReader& file) {
  // Read into a copy: a record that does not hold leaves the tips as loaded.
  std::map<int32_t, TipGroup> groups = mGroups;
  IoGroups(file, groups);
  const int32_t current = file.ReadI32();
  const uint8_t reserved1 = file.ReadU8();
  const uint8_t enabled = file.ReadU8();
  const uint8_t reserved2 = file.ReadU8();
  for (const auto& [number, group] : groups) {
    const auto tips = static_cast<int32_t>(group.events.size());
    file.Check(group.mILocal >= 0 && (tips == 0 || group.mILocal < tips) && group.done <= 1);
  }
  if (file.Failed()) return;
  mGroups = std::move(groups);
  mIGroup = current;
  mReserved1 = reserved1;
  mEnabledByte = enabled;
  mReserved2 = reserved2;
}

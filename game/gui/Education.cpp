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

template <class Stream>
void Education::Record::ReadWrite(Stream& s) {
  for (auto& [number, group] : mGroups) {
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
  s.Io(mIGroup);
  s.Io(mReserved1);
  s.Io(mEnabledByte);
  s.Io(mReserved2);
}

void Education::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void Education::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file, MakeRecord()); }

Education::Record Education::MakeRecord() const {
  return Record{mGroups, mIGroup, mReserved1, mEnabledByte, mReserved2};
}

bool Education::FitsRecord(const Record& record) const {
  for (const auto& [number, group] : record.mGroups) {
    const auto tips = static_cast<int32_t>(group.events.size());
    if (group.mILocal < 0 || (tips != 0 && group.mILocal >= tips) || group.done > 1) return false;
  }
  return true;
}

void Education::ApplyRecord(const Record& record) {
  mGroups = record.mGroups;
  mIGroup = record.mIGroup;
  mReserved1 = record.mReserved1;
  mEnabledByte = record.mEnabledByte;
  mReserved2 = record.mReserved2;
}

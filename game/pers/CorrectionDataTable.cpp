/*
 * Turns a Lua table of carried-object corrections into a map from animation name to frame to
 * record, and looks records up in it. Load asks the script cache for the table, Read builds it
 * when the cache needs it made, and Get searches the result. The finished table is const and
 * shared, so nothing changes it after Read returns.
 */
#include "game/pers/CorrectionDataTable.h"

#include <cmath>
#include <limits>

#include "engine/log/LogManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"

void CorrectionDataTable::ParseRecord(CorrectionData& record, const Orvik::LuaObject& entry) {
  if (!entry.IsTable()) {
    Orvik::LogManager::LogAlways("Error loading correction data table! object is not a table");
    return;
  }
  entry.ReadNumber("angle", record.angle);
  entry.ReadNumber("sX", record.sX);
  entry.ReadNumber("sY", record.sY);
  entry.ReadNumber("pX", record.pX);
  entry.ReadNumber("pY", record.pY);
}

void CorrectionDataTable::Load(const std::string& file, const std::string& tableName) {
  if (file.empty()) {
    Orvik::LogManager::LogAlways("Error loading file! file - %s", file.c_str());
    return;
  }
  mTable = Orvik::ScriptFileCache::Made<Table>(
      file, tableName, true, [&](Orvik::LuaScript& script) { return Read(script, tableName); });
}

std::shared_ptr<const CorrectionDataTable::Table> CorrectionDataTable::Read(Orvik::LuaScript& script,
                                                                            const std::string& tableName) {
  // An empty map comes back when the global is no table, so Get can search without a null check.
  auto read = std::make_shared<Table>();
  const Orvik::LuaObject table = script.GetGlobal(tableName);
  if (!table.IsTable()) return read;
  table.ForEachItem([&](int, const Orvik::LuaObject& animation) {
    std::string name;
    if (!animation.IsTable() || !animation.ReadString("name", name)) return;
    // A second block of the same name lands in the same map and can add frames the first lacked.
    std::map<int32_t, CorrectionData>& frames = (*read)[name];
    animation.GetField("data").ForEachItem([&](int, const Orvik::LuaObject& entry) {
      float id = 0.0f;
      if (!entry.IsTable() || !entry.ReadNumber("id", id)) return;
      // Frames are small numbers; a wild one is no frame.
      if (!std::isfinite(id) || std::fabs(id) > 1.0e6f) return;
      // The fraction is cut off, so 2.7 becomes frame 2. The range check has to come first, since
      // casting a NaN or an oversized float is undefined.
      const auto frame = static_cast<int32_t>(id);
      if (frames.count(frame)) return;
      CorrectionData record;
      ParseRecord(record, entry);
      frames.emplace(frame, record);
    });
  });
  return read;
}

// The pointer leads into the shared table, so don't keep it across a Load, which may drop that
// table.
const CorrectionDataTable::CorrectionData* CorrectionDataTable::Get(std::string_view name, int32_t frame) const {
  const auto animation = mTable->find(name);
  if (animation == mTable->end()) return nullptr;
  const auto found = animation->second.find(frame);
  return found == animation->second.end() ? nullptr : &found->second;
}

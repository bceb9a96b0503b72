#pragma once
// How a figure holds a carried object: per animation and per picture frame
// of the object, the angle, scale and offset of the bone that carries it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Orvik {
class LuaObject;
class LuaScript;
}

class CorrectionDataTable {
 public:
  struct CorrectionData {
    float angle = 0.0f;
    float sX = 0.0f;
    float sY = 0.0f;
    float pX = 0.0f;
    float pY = 0.0f;
  };

  // Looked up by views: a name asked for per frame costs nothing.
  using Table = std::map<std::string, std::map<int32_t, CorrectionData>, std::less<>>;

  virtual ~CorrectionDataTable() = default;

  // Records {name = ..., data = {{id = frame, angle, sX, sY, pX, pY}, ...}}
  // of the named table; the first record of a name or frame stays. While
  // a level loads, its characters of one kind share one reading of it.
  void Load(const std::string& file, const std::string& tableName);
  // The record of that animation and frame, or null.
  const CorrectionData* Get(std::string_view name, int32_t frame) const;
  const Table& GetTable() const { return *mTable; }
  // The numbers the entry has; the others stay 0.
  static void ParseRecord(CorrectionData& record, const Orvik::LuaObject& entry);

 private:
  static std::shared_ptr<const Table> Read(Orvik::LuaScript& script, const std::string& tableName);

  std::shared_ptr<const Table> mTable = std::make_shared<const Table>();
};

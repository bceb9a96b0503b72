/*
 * Runs input bytes as a Lua file to learn which global tables it defines, then calls make with the
 * file and each table name. The bytes are also written to the FuzzWorld under the same file name,
 * so make can load them again.
 */
#include "tests/fuzz/DefinitionFile.h"

#include <vector>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "tests/fuzz/FuzzWorld.h"

namespace Fuzz {

namespace {
constexpr std::size_t kMaxTables = 4;
constexpr const char* kFile = "fuzz_def.lua";
}  // namespace

void ForEachDefinition(const uint8_t* data, std::size_t size,
                       const std::function<void(const std::string& file, const std::string& table)>& make) {
  FuzzWorld& world = FuzzWorld::Get();
  world.Write(kFile, data, size);
  std::vector<std::string> names;
  {
    // The block ends this script before make runs. Only the copied names outlive it.
    Orvik::LuaScript script;
    script.DoString(std::string(reinterpret_cast<const char*>(data), size), kFile);
    Orvik::LuaStackGuard guard(script);
    // The libraries' own tables are left out: each name costs a run of the file.
    script.GetGlobal("_G").ForEachTable([&](const Orvik::LuaObject& key, const Orvik::LuaObject&) {
      // The cap of four bounds the cost of one input.
      if (names.size() >= kMaxTables || !key.IsString()) return;
      const std::string name = key.ToString();
      for (const char* library : {"_G", "string", "table", "math", "coroutine"}) {
        if (name == library) return;
      }
      names.push_back(name);
    });
  }
  for (const std::string& name : names) make(kFile, name);
}

}  // namespace Fuzz

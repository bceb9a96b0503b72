// Any text run as a Lua data file, then read through every reader kind.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/LuaTableWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld::Get();
  Orvik::LuaScript script;
  // Small limits: a fuzz input that runs into them is still one quick input.
  script.SetTimeLimit(std::chrono::milliseconds(100));
  script.SetMemoryLimit(16u * 1024u * 1024u);
  script.SetInstructionBudget(500'000);
  script.DoString(std::string(reinterpret_cast<const char*>(data), size), "fuzz.lua");
  Orvik::LuaStackGuard guard(script);
  Fuzz::TableWalk walk;
  script.GetGlobal("_G").ForEachPair([&walk](const Orvik::LuaObject&, const Orvik::LuaObject& value) {
    walk.Walk(value);
  });
  return 0;
}

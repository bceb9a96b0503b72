// Any text as a sound list: the sound manager reads the table "audiolist"
// it leaves (its files come from the demo data set).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/AudioDevice.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld::Get();
  // Made once: it reads the demo lists and starts its thread on the way.
  static Orvik::SoundManager sounds(std::make_unique<Orvik::Platform::AudioDevice>(), nullptr);
  sounds.ReleaseAll();
  Orvik::LuaScript script;
  script.DoString(std::string(reinterpret_cast<const char*>(data), size), "fuzz.audio");
  Orvik::LuaStackGuard guard(script);
  const Orvik::LuaObject table = script.GetGlobal("audiolist");
  if (table.IsTable()) sounds.ReadScript(table);
  sounds.SetVolume(0.5f, Orvik::Sound::kTypeStatic);
  sounds.MuteAll();
  sounds.RestoreVolumes();
  return 0;
}

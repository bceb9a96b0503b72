// Any bytes as the texts file, then every text it gave looked up.
#include <cstddef>
#include <cstdint>

#include "engine/script/LocaleManager.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.Write("fuzz_strings.xml", data, size);
  Orvik::LocaleManager locale;
  locale.Load("fuzz_strings.xml");
  for (const auto& [key, text] : locale.GetStrings()) locale.getStringByNameAsUtf16(key);
  return 0;
}

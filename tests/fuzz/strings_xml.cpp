// Any bytes as the texts file, then every text it gave looked up: none may
// be longer than the table's bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/script/LocaleManager.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.Write("fuzz_strings.xml", data, size);
  Orvik::LocaleManager locale;
  locale.Load("fuzz_strings.xml");
  for (const auto& [key, text] : locale.GetStrings()) {
    if (text.size() > Orvik::LocaleManager::kMaxTextBytes) std::abort();
    locale.getStringByNameAsUtf16(key);
  }
  return 0;
}

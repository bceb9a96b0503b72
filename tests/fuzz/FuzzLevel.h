#pragma once
// What the targets that build levels (level_stream, save_files) keep from
// one input to the next: each data file's Lua state (a file runs once per
// process: the demo data never changes under a target), every picture a
// level lets go of (read and decoded once), and the string table the
// windows draw their texts from. The level itself is built afresh for each
// input, as the game builds one before it reads a save; from what is kept
// here that costs milliseconds, where reading the data again cost seconds.
// Made on the fuzzing thread, after FuzzWorld.
#include <memory>

#include "engine/script/LocaleManager.h"
#include "engine/script/ScriptFileCache.h"

namespace Fuzz {

class FuzzLevel {
 public:
  static FuzzLevel& Get();

 private:
  FuzzLevel();

  Orvik::ScriptFileCache::Phase mPhase;
  std::unique_ptr<Orvik::LocaleManager> mLocale;
};

}  // namespace Fuzz

#pragma once
// The cut-scene player, the one of the process. A stand-in: it has no
// scenes yet, so it plays nothing and draws nothing.
#include <cstdint>

#include "engine/util/Singleton.h"
#include "game/util/Blank.h"

class ScriptMoview : public Blank, public Orvik::Singleton<ScriptMoview> {
 public:
  ScriptMoview() = default;

  void Load() override {}
  void Start() override {}
  bool Update(Real) override { return true; }
  void Draw() override {}

  int32_t mClip = -1;
};

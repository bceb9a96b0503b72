#pragma once
// The hints: named windows that farm objects request every frame while
// hovered. A request replaces the current hint only at a priority not
// below its own; a hint fades in once shown and goes when the requests
// stop. The hint windows themselves come with the in-level interface: so
// far the names of the hint files are read and the requests are kept.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/util/Vector2.h"

class Hint;

class HintManager {
 public:
  struct Record {
    Hint* mHint = nullptr;
    // Grows while the hint fades in, up to kFullFade.
    float mFade = 0.0f;
  };
  static constexpr float kFullFade = 3.0f;

  HintManager();
  ~HintManager();

  // "GameHint.lua", "CharacterHint.lua" and "MapHint.lua", each a global
  // "HintList" of hint names.
  void LoadAll();
  void Update(float eltime);
  Hint* GetByName(const std::string& name) const;
  void Show(const std::string& name, int32_t priority, const Orvik::Vector2& position);
  // No current hint, no request this frame, priority 1.
  void Reset();

  Record* mCurrent = nullptr;
  int32_t mState = 0;
  uint8_t mShownThisFrame = 0;
  uint32_t mPriority = 1;

 private:
  void LoadFile(const std::string& file);

  std::map<std::string, std::unique_ptr<Hint>> mHints;
  Record mRecord;
};

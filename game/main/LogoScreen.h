#pragma once
// The logos shown before anything else loads: each fades in during its
// second second, stays, fades out during its fourth; a click skips to the
// next. Only the first logo is decoded before the first frame; the others
// follow once it is on screen (it is still invisible then), so start-up
// waits for one picture, not four.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/util/Blank.h"

namespace Orvik {
class Sprite;
}

class LogoScreen : public Blank {
 public:
  static constexpr float kFadeInStart = 1.0f;
  static constexpr float kFadeOutStart = 3.0f;
  static constexpr float kLogoSeconds = 4.0f;

  void Load() override;
  void Start() override {}
  bool Update(Real eltime) override;
  void Draw() override;

  std::vector<Orvik::Sprite*> mLogos;  // owned by the sprite manager
  int32_t mIndex = -1;
  float mTime = 0.0f;
  float mAlpha = 0.0f;
  bool mActive = true;

  static constexpr std::size_t kFileCount = 4;
  // The next file of the four still to load; kFileCount when none is left.
  std::size_t mNextFile = kFileCount;
  bool mDrawn = false;

 private:
  bool AtEnd() const { return mIndex >= static_cast<int32_t>(mLogos.size()); }
  // Loads files from mNextFile on; stops after the first one kept when
  // firstOnly is set.
  void LoadFrom(bool firstOnly);
};

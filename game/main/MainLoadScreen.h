#pragma once
// The start-up progress screen: a background, a bar that grows from the
// left with the loaded fraction, and the panel over it ("main_load.lua").
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"
#include "game/util/ProgressScreen.h"

namespace Orvik {
class Sprite;
}

class MainLoadScreen : public ProgressScreen {
 public:
  // Each call eases the bar from the last fraction to the new one over this.
  static constexpr float kEaseSeconds = 0.2f;

  MainLoadScreen();
  ~MainLoadScreen() override;
  void DrawProgress(float p) override;

  // The bar's source rectangle and position for the shown fraction f.
  static Orvik::Rect BarSource(const Orvik::Rect& loaded, float f);

  Orvik::Sprite* mBackground = nullptr;
  Orvik::Sprite* mProgressbar = nullptr;
  Orvik::Sprite* mProgressbarPanel = nullptr;
  float mPrevious = 0.0f;
  float mCurrent = 0.0f;

 private:
  void DrawFrame(float f);
};

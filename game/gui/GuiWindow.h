#pragma once
// A dialog's window: a GUI container that slides in from the upper left
// while it fades in over a darkened screen, and slides out to the upper
// right while it fades out. It takes clicks once it is seen in place.
#include <cstdint>
#include <string>

#include "engine/gui/GuiContainer.h"
#include "engine/util/Vector2.h"
#include "game/gui/SeenWhole.h"

namespace Orvik {
class Sprite;
}

class GuiWindow : public Orvik::GuiContainer {
 public:
  static constexpr int32_t kShowing = 0;
  static constexpr int32_t kHiding = 2;
  static constexpr float kSpeed = 600.0f;
  static constexpr float kFadeSpeed = 2.5f;
  static constexpr float kDimmerAlpha = 0.4f;

  GuiWindow(const std::string& table, const std::string& file);
  ~GuiWindow() override;

  void Show();
  void Hide();
  void UpdateWindow(float eltime);
  void Draw() override;
  // The window's elements answer the mouse only once it is seen in place,
  // and only to a press made after that: a click made while it comes in,
  // or one pressed before it was shown, meant what was under it then.
  void ProcessInput() override;
  // Hiding has ended: the dialog may run the chosen action.
  bool IsClosed() const { return mState == kHiding && mAlpha <= 0.0f; }
  // Slid in and wholly faded in.
  bool InPlace() const { return mState == kShowing && mAlpha >= 1.0f && mPosition == mShownPoint; }
  // Clicks of its own (areas it hit-tests itself) count only while this
  // holds: on the screen in place and whole, and the button up since.
  bool TakesClicks() const { return mTakesClicks; }

  Orvik::Vector2 mStartPoint;
  Orvik::Vector2 mShownPoint;
  Orvik::Vector2 mEndPoint;
  Orvik::Vector2 mPosition;
  int32_t mState = kShowing;
  float mAlpha = 0.0f;
  float mSpeed = kSpeed;
  float mFadeSpeed = kFadeSpeed;
  Orvik::Sprite* mDimmer = nullptr;  // owned by the sprite manager
  bool mTakesClicks = false;
  SeenWhole mSeen;

 private:
  void MoveToward(const Orvik::Vector2& target, float eltime);
};

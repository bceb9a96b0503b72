#pragma once
// A dialog's window: a GUI container that slides in from the upper left
// while it fades in over a darkened screen, and slides out to the upper
// right while it fades out. It takes clicks once it is seen in place.
#include <cstdint>
#include <string>

#include "engine/gui/GuiContainer.h"
#include "engine/util/Vector2.h"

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
  // The button is read once a frame, before that frame is drawn, and a
  // frame reaches the screen while the next one runs: the button seen up in
  // the frame that brought the window in place, or in the next, may be up
  // between the two clicks of a double click made while the player still
  // saw the window coming in.
  static constexpr int kFramesUntilSeen = 2;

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
  // holds: in place and on the screen, and the button up since.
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
  // Updates that found it in place, counted up to one past kFramesUntilSeen.
  int mFramesInPlace = 0;

 private:
  void MoveToward(const Orvik::Vector2& target, float eltime);
};

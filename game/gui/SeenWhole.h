#pragma once
// Whether a window coming in has been on the screen whole, with the button
// up since: only a press after that is one made on it; before, the player
// pressed on what they saw coming in. A frame reaches the screen a frame
// or two after it is drawn, and slower under load, so it is the frames the
// render system knows shown that tell, not the updates run.
#include <cstdint>

class SeenWhole {
 public:
  // Coming in afresh: nothing of it drawn yet.
  void Restart();
  // As it is drawn: whole when in place and wholly faded in.
  void Drawn(bool whole);
  // In this frame's input: a frame that drew it whole was on the screen
  // before the input was read, and the button is up.
  bool SeenWithButtonUp() const;

 private:
  uint32_t mWholeFrom = 0;   // the first frame that drew it whole; 0 none
  uint32_t mPartFrame = 0;   // the last frame that drew it coming in
  bool mDrawnWhole = false;  // without a render system, drawn is seen
};

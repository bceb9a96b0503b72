#pragma once
// Back buffers of our own standing in for those of a window system that
// says how old each one's picture is (buffer age), as most desktops' drivers
// do: frames draw into a framebuffer object, and a present copies it into
// one more that stands for the screen (and into the window's own) and moves
// on to the next buffer, which holds whatever it held when it was last
// shown. The screen is a framebuffer object like the buffers, so that a
// picture drawn straight onto it is drawn as in them, pixel for pixel: the
// driver rasterizes into a window's framebuffer its own way. Which
// one comes next follows a list of ages, so that a frame can be made to
// draw over a picture any number of presents old, or over one that is
// lost. The offscreen driver offers no buffer age; this is how the redraw
// of what changed since an older picture is tried there.
// On the context's thread; the GL objects go with the object.
#include <cstddef>
#include <vector>

namespace Orvik::Platform {

class StandInBackBuffers {
 public:
  // The age of the buffer each present moves on to, in turn and over
  // again: 1 for the one just shown, n for the one shown n presents ago, 0
  // for one whose picture is lost (filled with a colour no frame draws).
  explicit StandInBackBuffers(std::vector<int> ages);
  ~StandInBackBuffers();
  StandInBackBuffers(const StandInBackBuffers&) = delete;
  StandInBackBuffers& operator=(const StandInBackBuffers&) = delete;

  // The framebuffer the frame draws the back buffer into, width x height;
  // a new size makes new buffers, every picture lost.
  unsigned Framebuffer(int width, int height);
  // How many presents ago the buffer to draw into was shown; 0 when its
  // picture is lost or it was never shown.
  int Age() const;
  // Shows the buffer drawn into (copies it onto the screen and into the
  // window's framebuffer) and moves on to the next.
  void Present();
  // The framebuffer that stands for the screen: what the last present
  // showed; 0 before the buffers are made.
  unsigned ScreenFramebuffer() const { return mScreen.framebuffer; }

 private:
  struct Buffer {
    unsigned framebuffer = 0;
    unsigned colour = 0;   // its renderbuffer
    long shownAt = -1;     // the present that showed it; -1: lost or never shown
  };
  void Make(int width, int height);
  void MakeBuffer(Buffer& buffer, int width, int height);
  void Drop();
  // Moves on to the buffer of the next age in the list.
  void Next();
  void Lose(Buffer& buffer);

  std::vector<int> mAges;
  std::size_t mNextAge = 0;
  std::vector<Buffer> mBuffers;
  Buffer mScreen;
  std::size_t mCurrent = 0;
  long mPresents = 0;
  int mWidth = 0;
  int mHeight = 0;
};

}  // namespace Orvik::Platform

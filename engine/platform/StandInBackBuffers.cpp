/*
 * Keeps a set of framebuffers numbered by the present that last showed them, and chooses the next
 * one to draw into by a repeating list of ages. Framebuffer makes the set on first use or on a new
 * size; the frame is drawn into the current buffer, Present copies it out and stamps it, and Next
 * selects the following one. Age works out from the stamp how old the current picture is. The work
 * saves and restores the GL bindings it changes, and all of it needs the context to be current.
 */
#include "engine/platform/StandInBackBuffers.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

namespace Orvik::Platform {

namespace {

// What the buffers' own work changes of the state the graphics device
// keeps track of, put back afterwards.
class KeptGlState {
 public:
  // The scissor test is switched off because it would clip both the clears and the blits made
  // while this object lives.
  KeptGlState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &mDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &mRead);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &mRenderbuffer);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, mClear);
    mScissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
  }
  ~KeptGlState() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(mDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(mRead));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(mRenderbuffer));
    glClearColor(mClear[0], mClear[1], mClear[2], mClear[3]);
    if (mScissor) glEnable(GL_SCISSOR_TEST);
  }
  KeptGlState(const KeptGlState&) = delete;
  KeptGlState& operator=(const KeptGlState&) = delete;

 private:
  GLint mDraw = 0, mRead = 0, mRenderbuffer = 0;
  GLfloat mClear[4] = {};
  GLboolean mScissor = GL_FALSE;
};

}  // namespace

StandInBackBuffers::StandInBackBuffers(std::vector<int> ages) : mAges(std::move(ages)) {
  // Make and Next both rely on the list having at least one entry.
  if (mAges.empty()) mAges.push_back(1);
  for (int& age : mAges) age = std::max(age, 0);
}

StandInBackBuffers::~StandInBackBuffers() { Drop(); }

void StandInBackBuffers::Drop() {
  for (Buffer& buffer : mBuffers) {
    glDeleteFramebuffers(1, &buffer.framebuffer);
    glDeleteRenderbuffers(1, &buffer.colour);
  }
  mBuffers.clear();
  // GL ignores the name 0, so a screen that was never made can be dropped too.
  glDeleteFramebuffers(1, &mScreen.framebuffer);
  glDeleteRenderbuffers(1, &mScreen.colour);
  mScreen = Buffer{};
  mCurrent = 0;
}

void StandInBackBuffers::MakeBuffer(Buffer& buffer, int width, int height) {
  glGenRenderbuffers(1, &buffer.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
  glGenFramebuffers(1, &buffer.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer.framebuffer);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer.colour);
  // New storage has undefined contents, so the buffer starts out as a lost one.
  Lose(buffer);
}

void StandInBackBuffers::Make(int width, int height) {
  Drop();
  mWidth = width;
  mHeight = height;
  // The buffers shown in the last (oldest age) presents, and one more to
  // draw into when a picture is lost.
  const int oldest = *std::max_element(mAges.begin(), mAges.end());
  // Ages {1, 3} give 3 + 1 = 4 buffers; {0} gives 1 + 1 = 2.
  mBuffers.resize(static_cast<std::size_t>(std::max(oldest, 1)) + 1);
  // Taken after Drop, so the bindings saved are not names that Drop has just deleted.
  const KeptGlState kept;
  for (Buffer& buffer : mBuffers) MakeBuffer(buffer, width, height);
  MakeBuffer(mScreen, width, height);
}

void StandInBackBuffers::Lose(Buffer& buffer) {
  // Next calls this after Present has put its state back, so it needs a saver of its own; inside
  // Make the two simply nest.
  const KeptGlState kept;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer.framebuffer);
  // A loud colour: a frame that takes a lost picture for its last shows it.
  glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  buffer.shownAt = -1;
}

unsigned StandInBackBuffers::Framebuffer(int width, int height) {
  // A width or height of zero or less leaves the present buffers as they are, and gives 0 if there
  // are none.
  if (width > 0 && height > 0 && (mBuffers.empty() || width != mWidth || height != mHeight)) Make(width, height);
  return mBuffers.empty() ? 0u : mBuffers[mCurrent].framebuffer;
}

int StandInBackBuffers::Age() const {
  if (mBuffers.empty() || mBuffers[mCurrent].shownAt < 0) return 0;
  // After present 5, a buffer stamped 5 has age 1 and one stamped 3 has age 3.
  return static_cast<int>(mPresents - mBuffers[mCurrent].shownAt + 1);
}

void StandInBackBuffers::Present() {
  if (mBuffers.empty()) return;
  {
    const KeptGlState kept;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mBuffers[mCurrent].framebuffer);
    // Framebuffer 0 is the window's own. Source and target have equal size, so the pixels are
    // copied unscaled.
    for (const unsigned shown : {mScreen.framebuffer, 0u}) {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shown);
      glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }
  // Counted up before stamping, so the first present is number 1 and stays clear of the -1 for
  // lost pictures.
  mBuffers[mCurrent].shownAt = ++mPresents;
  Next();
}

void StandInBackBuffers::Next() {
  const int age = mAges[mNextAge];
  mNextAge = (mNextAge + 1) % mAges.size();
  if (age >= 1) {
    // The reverse of Age: after present 5, age 1 looks for stamp 5 and age 3 for stamp 3.
    const long shownAt = mPresents - age + 1;
    for (std::size_t i = 0; i < mBuffers.size(); ++i) {
      if (mBuffers[i].shownAt == shownAt) {
        mCurrent = i;
        return;
      }
    }
  }
  // Lost, or not shown that long ago: the buffer shown longest ago, so the
  // pictures of the last presents stay for the ages to come.
  std::size_t oldest = 0;
  // A stamp of -1 is below every real one, so lost or unshown buffers are used up first; on a tie
  // the lower index wins.
  for (std::size_t i = 1; i < mBuffers.size(); ++i)
    if (mBuffers[i].shownAt < mBuffers[oldest].shownAt) oldest = i;
  mCurrent = oldest;
  Lose(mBuffers[mCurrent]);
}

}  // namespace Orvik::Platform

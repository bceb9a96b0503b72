#pragma once
// What the GUI needs around it, in a temporary data folder: the drawables'
// world (log, files, render system, sprites), the input manager, a timer
// stepped by hand, the font manager and the GUI manager. Frame runs the
// application's frame order with a fixed step and returns the name of the
// element clicked in it.
#include <memory>
#include <string>

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "tests/engine/drawables/DrawableWorld.h"
#include "tests/support/ScriptedInput.h"

namespace TestSupport {

// A sheet of four 32 x 32 looks in a row (normal red, over green, pressed
// blue, disabled grey) over a second row of white.
inline std::string LooksPng() {
  const uint8_t looks[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      if (y < 32) {
        rgba.insert(rgba.end(), {looks[x / 32][0], looks[x / 32][1], looks[x / 32][2], 255});
      } else {
        rgba.insert(rgba.end(), {255, 255, 255, 255});
      }
    }
  }
  return EncodePng(128, 64, rgba);
}

class GuiWorld {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  explicit GuiWorld(bool gl = false) : mDrawables(gl) {
    ScriptedInput::Reset();
    mInput = std::make_unique<Orvik::InputManager>();
    mTimer = std::make_unique<Orvik::TimerManager>();
    mFonts = std::make_unique<Orvik::FontManager>();
    mGui = std::make_unique<Orvik::GuiManager>();
    mDrawables.Write("looks.png", LooksPng());
  }

  ~GuiWorld() {
    mGui.reset();
    mFonts.reset();
    mTimer->RestoreAffinity();
    mTimer.reset();
    mInput.reset();
    ScriptedInput::Reset();
  }

  void Write(const std::string& name, const std::string& text) { mDrawables.Write(name, text); }

  // A container from a layout text holding the global table `table`,
  // after one frame that places its children (as its first frame in the
  // game would).
  Orvik::GuiContainer* Load(const std::string& layout, const std::string& table = "Window") {
    const std::string file = "w" + std::to_string(mFiles++) + ".gui";
    Write(file, layout);
    Orvik::GuiContainer* container = mGui->CreateContainer(file, table, mGui.get());
    Frame();
    return container;
  }

  // One frame: input poll, GUI input pass, GUI update, message removed.
  std::string Frame(float dt = kStep) {
    ScriptedInput::Pump();
    mTimer->mDeltaTime = dt;
    mInput->Update();
    mGui->ProcessInput();
    const std::string clicked = mGui->mMessages.empty() ? "" : mGui->mMessages.front()->mName;
    mGui->Update();
    if (!mGui->mMessages.empty()) mGui->mMessages.pop_front();
    return clicked;
  }

  // Moves the mouse, sets the left button and runs a frame.
  std::string Mouse(float x, float y, bool leftDown) {
    ScriptedInput::MoveMouse(x, y);
    ScriptedInput::SetLeftButton(leftDown);
    return Frame();
  }

  DrawableWorld mDrawables;
  std::unique_ptr<Orvik::InputManager> mInput;
  std::unique_ptr<Orvik::TimerManager> mTimer;
  std::unique_ptr<Orvik::FontManager> mFonts;
  std::unique_ptr<Orvik::GuiManager> mGui;

 private:
  int mFiles = 0;
};

}  // namespace TestSupport

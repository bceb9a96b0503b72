// Any text as a GUI layout: each global table becomes a container that
// takes a few frames of scripted mouse, wheel and keys, fades and is drawn.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/app/InputManager.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "tests/fuzz/DefinitionFile.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

// The mouse visits the corners and the middle of the screen, pressing and
// releasing, while a few keys go down and up.
void ScriptFrame(Orvik::InputManager& input, int step) {
  static const float kPoints[][2] = {{0, 0}, {512, 384}, {1024, 768}, {100, 100}, {300, 200}, {512, 384}};
  std::memcpy(input.mPrevKeys, input.mKeys, sizeof input.mKeys);
  std::memset(input.mKeys, 0, sizeof input.mKeys);
  const float* point = kPoints[step % 6];
  input.mMouseX = point[0];
  input.mMouseY = point[1];
  input.mPrevLeftButton = input.mLeftButton;
  input.mLeftButton = (step % 3 != 2) ? 0x80 : 0;
  input.mWheel = (step % 2) ? 120.0f : -240.0f;
  const uint8_t keys[] = {'A', 0x08, 0x2E, 0x24, 0x23, 0x25, 0x27, 'B'};
  input.mKeys[keys[step % 8]] = 0x80;
  input.mTyped = u"ab";
  input.mPressedKey = keys[step % 8];
  input.mPressedCharacter = input.mPressedKey == 'A' || input.mPressedKey == 'B' ? u"ab"[step % 2] : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  static Orvik::InputManager input;
  // Fonts and containers hold sprites: both go before the next input's
  // fresh sprite manager.
  Orvik::FontManager fonts;
  Orvik::GuiManager gui;
  Fuzz::ForEachDefinition(data, size, [&](const std::string& file, const std::string& table) {
    Orvik::GuiContainer* container = gui.CreateContainer(file, table, &gui);
    for (int step = 0; step < 12; ++step) {
      ScriptFrame(input, step);
      gui.ProcessInput();
      gui.Update();
      gui.mMessages.clear();
    }
    container->SetAlpha(0.5f);
    container->SetColour(Orvik::Colour(1.0f, 0.5f, 0.5f, 1.0f));
    world.Render().BeginScene(nullptr);
    container->Draw();
    world.Render().EndScene();
  });
  return 0;
}

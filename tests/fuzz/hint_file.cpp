// Any text as a hint file: the manager loads every hint its "HintList"
// names (and each of its first tables is also read as a hint on its own);
// a few are asked for until they come up, drawn at every corner of the
// screen and on the map, clicked, and given texts, picture rectangles and
// offsets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/InputManager.h"
#include "engine/gui/FontManager.h"
#include "engine/script/LocaleManager.h"
#include "game/util/HintManager.h"
#include "tests/fuzz/DefinitionFile.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

constexpr const char* kFile = "fuzz_hint.lua";
constexpr std::size_t kShown = 4;
// One anchor in each quarter of the screen, and the middle.
const Orvik::Vector2 kAnchors[] = {{100, 100}, {900, 100}, {100, 700}, {900, 700}, {512, 384}};

void Exercise(Hint& hint, bool& onMap, Fuzz::FuzzWorld& world) {
  Orvik::InputManager& input = *Orvik::InputManager::Instance();
  world.Render().BeginScene(nullptr);
  for (const Orvik::Vector2& anchor : kAnchors) {
    onMap = !onMap;
    hint.SetPosition(anchor.x, anchor.y);
    input.mMouseX = anchor.x + 5.0f;
    input.mMouseY = anchor.y + 5.0f;
    input.mPrevLeftButton = input.mLeftButton;
    input.mLeftButton = input.mLeftButton ? 0 : 0x80;
    hint.IsClicked();
    hint.Draw(Orvik::Colour(1.0f, 1.0f, 1.0f, 0.5f));
  }
  for (const auto& [name, text] : hint.mTexts) hint.SetText(name, u"fuzz");
  for (const auto& [name, image] : hint.mImages) {
    hint.SetImageRect(name, Orvik::Rect(1.0f, 2.0f, 30.0f, 40.0f));
    hint.GetImageOffset(name) = Orvik::Vector2(3.0f, -4.0f);
  }
  hint.Draw(Orvik::Colour(1.0f, 1.0f, 1.0f, 1.0f));
  world.Render().EndScene();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  // The demo set's texts, so that the captions are drawn.
  static Orvik::LocaleManager locale;
  static const bool loaded = locale.Load("strings.xml");
  (void)loaded;
  static Orvik::InputManager input;
  world.Write(kFile, data, size);
  // Fonts and hints hold sprites: both go before the next input's fresh
  // sprite manager.
  Orvik::FontManager fonts;
  bool onMap = false;
  {
    HintManager hints;
    hints.mOnMapScreen = [&onMap] { return onMap; };
    hints.Load(kFile, true);
    std::size_t shown = 0;
    for (auto& [name, entry] : hints.mEntries) {
      if (shown++ == kShown) break;
      for (int frame = 0; frame < 40 && hints.mCurrent != &entry; ++frame) {
        hints.Update(0.1f);
        hints.Show(name, shown % 2 ? 1 : 2, Orvik::Vector2(300.0f, 500.0f));
      }
      Exercise(*entry.hint, onMap, world);
    }
    hints.HideCurrent();
    hints.Show("not in the file", 1, Orvik::Vector2(0.0f, 0.0f));
    hints.Update(0.1f);
  }
  Fuzz::ForEachDefinition(data, size, [&](const std::string& file, const std::string& table) {
    Hint hint;
    if (hint.Load(file, table)) Exercise(hint, onMap, world);
  });
  return 0;
}

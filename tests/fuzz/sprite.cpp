// Any text as a sprite definition; each sprite is drawn every way.
#include <cstddef>
#include <cstdint>

#include "engine/render/Sprite.h"
#include "tests/fuzz/DefinitionFile.h"
#include "tests/fuzz/FuzzWorld.h"

// Gets a sprite manager from FreshSprites for each input, and has the callback turn each file and
// table pair into a sprite drawn in a scene of its own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  Orvik::SpriteManager& sprites = world.FreshSprites();
  Fuzz::ForEachDefinition(data, size, [&](const std::string& file, const std::string& table) {
    Orvik::Sprite* sprite = sprites.CreateSpriteFromScript(file, table);
    // A null sprite leaves before BeginScene, so no scene is left open for the next definition.
    if (!sprite) return;
    world.Render().BeginScene(nullptr);
    sprite->Draw(10, 20);
    sprite->DrawStretched(0, 0, 100, 50);
    sprite->DrawTransformed(100.0f, 100.0f, 2.0f, 0.5f, 0.7f, 3.0f, 4.0f);
    sprite->DrawClippedKeepRect(Orvik::Rect(0, 0, 50, 50), 20.0f, 20.0f);
    world.Render().EndScene();
  });
  return 0;
}

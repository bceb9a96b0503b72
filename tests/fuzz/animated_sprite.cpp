// Any text as an animated sprite definition; each sprite runs its frames and
// tracks for a while and is drawn every way.
#include <cstddef>
#include <cstdint>

#include "engine/render/AnimatedSprite.h"
#include "tests/fuzz/DefinitionFile.h"
#include "tests/fuzz/FuzzWorld.h"

// Builds a sprite from each table the input's script leaves, steps and draws it, then briefly does
// the same with a copy. Both come from a sprite manager made fresh for this input, so they last
// until the next input replaces it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  Orvik::SpriteManager& sprites = world.FreshSprites();
  Fuzz::ForEachDefinition(data, size, [&](const std::string& file, const std::string& table) {
    Orvik::AnimatedSprite* sprite = sprites.CreateAnimatedSpriteFromScript(file, table);
    // Ends only this table's call; the next table is still tried.
    if (!sprite) return;
    Orvik::AnimatedSprite* copy = sprites.CreateAnimatedSprite("empty");
    world.Render().BeginScene(nullptr);
    for (int step = 0; step < 12; ++step) {
      // Six short steps make 1.5 seconds, then six long ones add 9 more.
      sprite->Update(step < 6 ? 0.25f : 1.5f);
      sprite->DrawEx();
      sprite->DrawExAt(Orvik::Vector2(5.0f, 5.0f));
      // The index runs from 0 to 11 however many frames the table defines.
      sprite->DrawFrame(static_cast<uint16_t>(step), 1, 2);
      sprite->DrawFrameTransformed(static_cast<uint16_t>(step), 50.0f, 50.0f, 1.5f, 1.5f, 0.3f, 0.0f, 0.0f);
      sprite->DrawFrameClipped(static_cast<uint16_t>(step), 10.0f, 10.0f, Orvik::Rect(0, 0, 64, 64));
    }
    if (copy) {
      // Copied after the 10.5 seconds of updates, not from a fresh sprite.
      copy->CopyFrom(*sprite);
      copy->Update(0.5f);
      copy->DrawFrame(0, 0, 0);
    }
    world.Render().EndScene();
  });
  return 0;
}

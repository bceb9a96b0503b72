// Any text as a particle effect file; each effect it defines plays for a
// while in a queue and is drawn.
#include <cstddef>
#include <cstdint>

#include "engine/particle/ParticleManager.h"
#include "tests/fuzz/DefinitionFile.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  Orvik::ParticleManager particles;
  Orvik::ParticleQueue queue;
  Fuzz::ForEachDefinition(data, size, [&](const std::string& file, const std::string& table) {
    const Orvik::ParticlePrototype* prototype = particles.CreatePrototype(file, table);
    if (!prototype) return;
    particles.AddToQueue(queue, *prototype);
    world.Render().BeginScene(nullptr);
    for (int step = 0; step < 20; ++step) {
      particles.UpdateQueue(queue, step < 10 ? 0.05f : 0.7f);
      particles.DrawQueue(queue);
    }
    world.Render().EndScene();
  });
  particles.ClearQueue(queue);
  return 0;
}

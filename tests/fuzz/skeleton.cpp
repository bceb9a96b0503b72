// Any text as a skeleton file; each skeleton it defines is updated and drawn.
#include <cstddef>
#include <cstdint>

#include "engine/render/SkeletonManager.h"
#include "tests/fuzz/DefinitionFile.h"
#include "tests/fuzz/FuzzWorld.h"

// Takes fresh sprites before the local skeleton manager is made, then builds a skeleton from each
// file and table pair the callback receives.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  Orvik::SkeletonManager skeletons;
  Fuzz::ForEachDefinition(data, size, [&](const std::string& file, const std::string& table) {
    Orvik::Skeleton* skeleton = skeletons.CreateSkeleton(file, table);
    // Returning before BeginScene keeps the scene calls paired when no skeleton comes back.
    if (!skeleton) return;
    world.Render().BeginScene(nullptr);
    for (int step = 0; step < 4; ++step) {
      skeleton->Update();
      skeleton->Draw();
    }
    world.Render().EndScene();
  });
  return 0;
}

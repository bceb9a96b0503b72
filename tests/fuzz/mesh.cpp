// Any text as a mesh definition, read as a grid mesh and as a key-framed
// one; each is animated for a while and drawn.
#include <cstddef>
#include <cstdint>

#include "engine/render/AnimatedMesh.h"
#include "engine/render/Mesh.h"
#include "tests/fuzz/DefinitionFile.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  Orvik::SpriteManager& sprites = world.FreshSprites();
  Fuzz::ForEachDefinition(data, size, [&](const std::string& file, const std::string& table) {
    world.Render().BeginScene(nullptr);
    if (Orvik::Mesh* mesh = sprites.CreateMeshFromScript(file, table)) {
      mesh->OffsetVertexUV(1, 1, 0.1f, 0.1f);
      mesh->Draw(3, 4, 8, 8);
    }
    if (Orvik::AnimatedMesh* mesh = sprites.CreateAnimatedMeshFromScript(file, table)) {
      mesh->mLoop = 1;
      for (int step = 0; step < 8; ++step) {
        mesh->Update(0.3f);
        mesh->Draw(0, 0, 4, 4);
      }
    }
    world.Render().EndScene();
  });
  return 0;
}

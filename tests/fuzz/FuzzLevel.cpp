#include "tests/fuzz/FuzzLevel.h"

#include "engine/render/TextureManager.h"
#include "tests/fuzz/FuzzWorld.h"

namespace Fuzz {

FuzzLevel& FuzzLevel::Get() {
  static FuzzLevel world;
  return world;
}

FuzzLevel::FuzzLevel() : mLocale(std::make_unique<Orvik::LocaleManager>()) {
  FuzzWorld::Get();
  mLocale->Load("strings.xml");
  if (Orvik::TextureManager* textures = Orvik::TextureManager::Instance()) textures->KeepReleased(true);
}

}  // namespace Fuzz

#include "tests/fuzz/FuzzLevel.h"

#include "engine/render/TextureManager.h"
#include "tests/fuzz/FuzzWorld.h"

namespace Fuzz {

FuzzLevel& FuzzLevel::Get() {
  // Never destroyed: the script cache it holds open is the thread's, and the
  // thread's storage goes before the statics at exit.
  static FuzzLevel* world = new FuzzLevel;
  return *world;
}

FuzzLevel::FuzzLevel() : mLocale(std::make_unique<Orvik::LocaleManager>()) {
  FuzzWorld::Get();
  mLocale->Load("strings.xml");
  if (Orvik::TextureManager* textures = Orvik::TextureManager::Instance()) textures->KeepReleased(true);
}

}  // namespace Fuzz

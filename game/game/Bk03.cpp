/*
 * Builds, moves and draws a background with two waters, a turning wheel, birds and animals. Load
 * makes the parts through the base helpers, pins both waters to the picture and reads the animals
 * from a script. Draw works from back to front: water, sky, picture, wheel, birds, animals. The
 * base class releases the wheel and waters, while the animals and their sprites are released here.
 */
#include "game/game/Bk03.h"

#include "engine/log/LogManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderData.h"
#include "engine/render/SpriteManager.h"
#include "game/game/RotateMesh.h"

namespace {

constexpr uint16_t kWheelSize = 128;
constexpr int kWheelX = 248;
constexpr int kWheelY = 302;

// Each entry is row, column, x, y, and each row's two columns are the two sides of the river. Row
// 0 spans x 325 to 358 at y 291; row 7 spans 178 to 519. Rows 1 and 2 share their first point, so
// the strip turns there.
const std::vector<Background::Pin> kRiverPins = {
    {0, 0, 325, 291}, {0, 1, 358, 291}, {1, 0, 331, 391}, {1, 1, 376, 393}, {2, 0, 331, 391}, {2, 1, 341, 409},
    {3, 0, 225, 395}, {3, 1, 178, 417}, {4, 0, 220, 429}, {4, 1, 178, 417}, {5, 0, 183, 450}, {5, 1, 468, 414},
    {6, 0, 180, 462}, {6, 1, 516, 462}, {7, 0, 178, 616}, {7, 1, 519, 618},
};
// Two rows that stretch the pond across the picture, from y 520 down to 710, the height given to
// LoadPicture.
const std::vector<Background::Pin> kPondPins = {
    {0, 0, 0, 520}, {0, 1, 1023, 520}, {1, 0, 0, 710}, {1, 1, 1023, 710},
};

}  // namespace

Orvik::Vector2 Bk03::WheelHub() {
  // The corner plus half the size: (248 + 64, 302 + 64) = (312, 366). Moving the wheel's corner
  // moves this point with it.
  return Orvik::Vector2(static_cast<float>(kWheelX + kWheelSize / 2), static_cast<float>(kWheelY + kWheelSize / 2));
}

Bk03::~Bk03() {
  Orvik::LogManager::LogAlways("Bk03::~Bk03()");
  // The animals' sprites were made for this level; left to the sprite
  // manager they would pile up level after level.
  if (!mAnimals.empty()) {
    if (Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager()) {
      for (AnimatedObject* animal : mAnimals) sprites->DeleteSprite(animal->mSprite);
    }
  }
  // Must follow the loop above, which still reads each animal's sprite pointer.
  DeleteAnimatedObjects(mAnimals);
}

void Bk03::Load() {
  LoadSky("bk03_sky.lua");
  LoadBirdSprite("bk03_birds.lua", 1.0f);
  LoadPicture("bk3.jpg", 710);
  mWheel = LoadTurningPart("bk03_whell.png", kWheelSize);
  LoadBirds("bk03_birds.lua");
  // The river is loaded before the pond, so the pond is drawn over it.
  if (Orvik::Mesh* river = LoadWater("bk03_water.lua", "river_1", 0.01f)) PinGrid(*river, kRiverPins);
  if (Orvik::Mesh* pond = LoadWater("bk03_water.lua", "pond", 0.005f)) PinGrid(*pond, kPondPins);
  LoadAnimatedObjects("bk03_animal.lua", "AllObjects", mAnimals);
}

bool Bk03::Update(Real eltime) {
  UpdateBirds(eltime);
  // At -0.125 radians per second a full turn takes about 50 seconds; the sign sets the direction.
  if (mWheel) RotateMesh(*mWheel, kWheelSpeed, eltime, 0.5f, 0.5f);
  UpdateWater(eltime);
  UpdateSky(eltime);
  for (AnimatedObject* animal : mAnimals) animal->Update(eltime);
  return true;
}

void Bk03::Draw() {
  DrawWater();
  DrawSky();
  DrawPicture();
  if (mWheel) {
    mWheel->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
    mWheel->SetColour(1.0f, 1.0f, 1.0f, kWheelAlpha);
    mWheel->Draw(kWheelX, kWheelY, 1, 1);
  }
  DrawBirds();
  // The animals are drawn here rather than by themselves, one frame each.
  for (AnimatedObject* animal : mAnimals) {
    if (!animal->mActive || !animal->mSprite) continue;
    // Set before the playing check, so an active animal's sprite gets its alpha even while it is
    // not drawn.
    animal->mSprite->SetColour(1.0f, 1.0f, 1.0f, animal->mAlpha);
    if (!animal->mPlaying) continue;
    // A negative x scale flips the animal left to right: with mScale 0.5 and mNoMirror off, x is
    // scaled by -0.5 and y by 0.5.
    const float scaleX = animal->mNoMirror ? animal->mScale : -animal->mScale;
    // Clamped to the last frame; a sprite without frames draws nothing.
    animal->mSprite->DrawFrameTransformed(animal->mFrame, animal->mX, animal->mY, scaleX, animal->mScale, 0.0f, 0.0f,
                                          0.0f);
  }
}

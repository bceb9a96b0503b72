/*
 * Builds, moves and draws the background with three sails over a painted picture. Load makes the
 * parts through the base helpers, then bends each sail's corners and pins the water's vertices to
 * the picture. Update turns the sails along with the birds, water and sky. Draw goes from back to
 * front: water, sky, picture, birds, sails. The sail pointers are shared with the base class,
 * which releases them.
 */
#include "game/game/Bk01.h"

#include "engine/log/LogManager.h"
#include "engine/render/Mesh.h"
#include "game/game/RotateMesh.h"

namespace {

struct SailShape {
  Orvik::Vector2 topLeft, topRight, bottomLeft, bottomRight;  // corner moves
  int x, y;                                                   // where it is drawn
};

// In load order: first, second, third; each turns about its tower's top in
// "bk1.jpg" (x + 32, y + 32).
const SailShape kSails[3] = {
    {{5, -5}, {-10, 5}, {5, 5}, {-10, -5}, 398, 78},
    {{10, 10}, {-10, 15}, {10, -10}, {-10, -15}, 148, 95},
    {{15, 10}, {-15, 15}, {15, -10}, {-15, -15}, 268, 85},
};
constexpr int kSailDrawOrder[3] = {2, 0, 1};
constexpr uint16_t kSailSize = 64;

// "Wat1" by grid index, row by row.
const Orvik::Vector2 kWaterPins[] = {{377, 306}, {410, 306}, {500, 449}, {577, 447},
                                     {451, 589}, {559, 570}, {578, 721}, {1007, 721}};

// Pushes the four corners of a square sail by the shape's moves, giving it a slant. The moves add
// to the present position, so a second call on the same mesh would bend it twice as far.
void Bend(Orvik::Mesh& sail, const SailShape& shape) {
  if (!sail.HasGrid()) return;
  const Orvik::Vector2* moves[4] = {&shape.topLeft, &shape.topRight, &shape.bottomLeft, &shape.bottomRight};
  for (uint16_t corner = 0; corner < 4; ++corner) {
    // The order of moves must match this count: corner 2 gives column 0, row 1, the bottom left.
    Orvik::RenderVertex& vertex = sail.GridVertex(corner % 2, corner / 2);
    vertex.x += moves[corner]->x;
    vertex.y += moves[corner]->y;
  }
}

}  // namespace

Orvik::Vector2 Bk01::SailHub(int i) {
  // An index outside 0 to 2 is held to the nearest sail. Sail 0 gives (398 + 32, 78 + 32) = (430,
  // 110).
  const SailShape& sail = kSails[i < 0 ? 0 : i > 2 ? 2 : i];
  return Orvik::Vector2(static_cast<float>(sail.x + kSailSize / 2), static_cast<float>(sail.y + kSailSize / 2));
}

Bk01::~Bk01() { Orvik::LogManager::LogAlways("Bk01::~Bk01()"); }

void Bk01::Load() {
  LoadSky("bk01_sky.lua");
  LoadBirdSprite("bk01_birds.lua", 0.5f);
  LoadPicture("bk1.jpg", 722);
  Orvik::Mesh* water = LoadWater("bk01_water.lua", "Wat1", 0.01f);
  LoadBirds("bk01_birds.lua");
  for (int i = 0; i < 3; ++i) {
    mSails[i] = LoadTurningPart("Mill01.png", kSailSize);
    if (mSails[i]) Bend(*mSails[i], kSails[i]);
  }
  if (water) {
    const std::size_t vertices = static_cast<std::size_t>(water->mNumsCellX) * water->mNumsCellY;
    // Three limits, as the grid comes from a script and may be smaller than the pin list, or hold
    // no vertices; pins left over are ignored.
    for (std::size_t i = 0; i < std::size(kWaterPins) && i < vertices && i < water->mGrid.size(); ++i) {
      water->mGrid[i].x = kWaterPins[i].x;
      water->mGrid[i].y = kWaterPins[i].y;
    }
  }
}

bool Bk01::Update(Real eltime) {
  UpdateBirds(eltime);
  UpdateWater(eltime);
  for (Orvik::Mesh* sail : mSails) {
    // The pivot (0.5, 0.5) is the middle of the sail, which SailHub gives in screen terms.
    if (sail) RotateMesh(*sail, kSailSpeed, eltime, 0.5f, 0.5f);
  }
  UpdateSky(eltime);
  return true;
}

void Bk01::Draw() {
  DrawWater();
  DrawSky();
  DrawPicture();
  DrawBirds();
  for (int i : kSailDrawOrder) {
    if (mSails[i]) mSails[i]->Draw(kSails[i].x, kSails[i].y, 1, 1);
  }
}

/*
 * Builds, moves and draws a background with one river and two birds. Load pins the river's grid to
 * the picture, and Draw goes from back to front: water, sky, picture, birds. Release is left to
 * the base class.
 */
#include "game/game/Bk04.h"

#include "engine/log/LogManager.h"
#include "engine/render/Mesh.h"

namespace {

// Fifteen rows of two points, one for each side of the river. It runs right as far as x 987 in row
// 4, turns back left to x 31 in row 11, then right again.
const std::vector<Background::Pin> kRiverPins = {
    {0, 0, 708, 461},  {0, 1, 720, 420},  {1, 0, 773, 479},  {1, 1, 790, 434},  {2, 0, 825, 487},
    {2, 1, 871, 452},  {3, 0, 831, 520},  {3, 1, 928, 490},  {4, 0, 801, 544},  {4, 1, 987, 546},
    {5, 0, 770, 562},  {5, 1, 915, 668},  {6, 0, 799, 595},  {6, 1, 812, 754},  {7, 0, 596, 625},
    {7, 1, 598, 793},  {8, 0, 428, 619},  {8, 1, 380, 756},  {9, 0, 261, 611},  {9, 1, 190, 720},
    {10, 0, 213, 570}, {10, 1, 68, 646},  {11, 0, 216, 563}, {11, 1, 31, 585},  {12, 0, 227, 547},
    {12, 1, 94, 498},  {13, 0, 253, 523}, {13, 1, 185, 464}, {14, 0, 305, 515}, {14, 1, 289, 432},
};

}  // namespace

Bk04::~Bk04() { Orvik::LogManager::LogAlways("Bk04::~Bk04()"); }

void Bk04::Load() {
  LoadSky("bk04_sky.lua");
  LoadBirdSprite("bk04_birds.lua", 1.0f);
  LoadPicture("bk4.jpg", 768);
  LoadBirds("bk04_birds.lua");
  // Pinned only if the mesh was made; PinGrid skips rows the script's grid lacks.
  if (Orvik::Mesh* river = LoadWater("bk04_water.lua", "river_1", 0.01f)) PinGrid(*river, kRiverPins);
}

bool Bk04::Update(Real eltime) {
  UpdateBirds(eltime);
  UpdateWater(eltime);
  UpdateSky(eltime);
  return true;
}

void Bk04::Draw() {
  DrawWater();
  DrawSky();
  DrawPicture();
  DrawBirds();
}

/*
 * Loads, steps and draws a background made of just a sky and a picture over it.
 */
#include "game/game/Bk02.h"

#include "engine/log/LogManager.h"

Bk02::~Bk02() { Orvik::LogManager::LogAlways("Bk02::~Bk02()"); }

void Bk02::Load() {
  LoadSky("bk02_sky.lua");
  LoadPicture("bk2.jpg", 678);
}

bool Bk02::Update(Real eltime) {
  UpdateSky(eltime);
  return true;
}

void Bk02::Draw() {
  DrawSky();
  DrawPicture();
}

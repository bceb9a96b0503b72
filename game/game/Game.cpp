#include "game/game/Game.h"

#include "engine/app/TimerManager.h"
#include "engine/particle/ParticleManager.h"
#include "game/game/GameParticleManager.h"
#include "game/gui/GamePanel.h"

Game::Game() : mParticles(new GameParticleManager()) {}

Game::~Game() {
  BlankList::Clear();
  delete mParticles;
  mParticles = nullptr;
}

void Game::Load() {
  if (mParticles) mParticles->Load();
  // The HUD is drawn after the level.
  if (!Find("GamePanel")) Add("GamePanel", new GamePanel(), true);
}

bool Game::Update(Real) {
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  // Effects keep running on the timer's own step while a dialog pauses the level.
  if (particles && mParticles) particles->UpdateQueue(mParticles->mQueue);
  return true;
}

void Game::Draw() {
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (particles && mParticles) particles->DrawQueue(mParticles->mQueue);
}

#pragma once
// The level screen. A stand-in until levels are built: it owns its list of
// level objects and the game's particle effects, loads the effects, and
// draws nothing else yet.
#include "game/main/Blank.h"
#include "game/main/BlankList.h"

class GameParticleManager;

class Game : public Blank, public BlankList {
 public:
  Game();
  ~Game() override;

  void Load() override;
  void Start() override {}
  bool Update(Real eltime) override;
  void Draw() override;

  GameParticleManager* mParticles = nullptr;  // owned
};

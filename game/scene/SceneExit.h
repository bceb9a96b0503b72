#pragma once
// What the cut-scene player asks of the screens above it when a scene
// ends: a level to start, the main menu, and the music the ending leaves
// playing into the menu. The game installs its shell at start; until then
// a silent one does nothing.
#include <cstdint>

namespace Orvik {
class Sound;
}

class SceneExit {
 public:
  virtual ~SceneExit() = default;

  // The level starts as the start dialog starts it: the buyer kind it
  // brings introduced, then its task.
  virtual void StartLevelIntroduced(uint16_t) {}
  virtual void ShowMainMenu() {}
  // The menu takes over a music already playing as its own.
  virtual void AdoptMenuMusic(Orvik::Sound*) {}
};

// The installed exit, or the silent one.
SceneExit& _GetSceneExit();
// Null puts the silent one back.
void SetSceneExit(SceneExit* exit);

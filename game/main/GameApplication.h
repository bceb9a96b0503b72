#pragma once
// The game's application: fills the engine's hooks.
#include <string>

#include "engine/app/Application.h"

class GameApplication : public Orvik::Application {
 public:
  void Configure() override;
  // The window title: the string "game_name".
  std::string GetTitle() const;
  bool Init() override;
  void OnDestroy() override;
  void Render() override;
  bool Update() override;
  bool mFirstFrameDone = false;
  // Volumes of a user without settings, from "config.cfg".
  float mDefaultMusicVolume = 1.0f;
  float mDefaultSoundVolume = 1.0f;

  intptr_t WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam,
                   intptr_t lparam) override;
};

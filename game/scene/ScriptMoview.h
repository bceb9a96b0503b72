#pragma once
// The cut-scene player, screen 3: plays one of the six scenes under a Skip
// button, then starts level 1 (after the first scene), the level the map
// chose (pending), or goes back to the main menu (pending -1).
#include <cstdint>
#include <memory>

#include "engine/util/Singleton.h"
#include "game/scene/ClipScene.h"
#include "game/util/Blank.h"
#include "game/util/LoaderThread.h"

namespace Orvik {
class GuiContainer;
}


class ScriptMoview : public Blank, public Orvik::Singleton<ScriptMoview> {
 public:
  static constexpr const char* kSkipButton = "CLIP_SKIP_BUTTON";
  static constexpr int32_t kNoLevel = -1;

  ScriptMoview() = default;
  ~ScriptMoview() override;

  // The Skip button's container from "clip_gui.lua", hidden.
  void Load() override;
  void Start() override {}
  // Skip or the scene's end finishes it; always true.
  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  // Clips 1 to 6; any other number plays nothing. The scene loads on a
  // loader thread while the window keeps answering; closed meanwhile, the
  // scene is dropped unplayed and the frame ends the game.
  void Play(int32_t clip);
  // Ends the scene and moves on; nothing without a scene.
  void Finish();
  // The scene class of a clip; null outside 1..6.
  static std::unique_ptr<ClipScene> MakeScene(int32_t clip);

  int32_t mClip = 0;
  // The level (from 1) to start when the scene ends; -1: the main menu.
  int32_t mPendingLevel = kNoLevel;
  std::unique_ptr<ClipScene> mScene;
  Orvik::GuiContainer* mGui = nullptr;  // owned by the GUI manager

 private:
  void ShowGui(bool shown);

  LoaderThread mLoader;
};

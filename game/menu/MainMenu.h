#pragma once
// The main menu. A stand-in until the menus are built: a background, the
// game's title, the menu music, a button that plays (the introduction for
// a player who never started, else the level map) and one that opens
// the exit dialog. No options or profile buttons yet.
#include <cstdint>
#include <memory>

#include "game/util/Blank.h"

namespace Orvik {
class GuiContainer;
class Sprite;
class Text;
}  // namespace Orvik

class MainMenu : public Blank {
 public:
  static constexpr uint16_t kMapScreen = 1;
  static constexpr uint16_t kSceneScreen = 3;
  // With VERDALIA_DEBUG=1, F1 to F6 play the cut-scenes.
  static constexpr int kKeyFirstScene = 0x70;
  static constexpr int kSceneKeys = 6;

  MainMenu();
  ~MainMenu() override;

  // The background, the title and the buttons from "MainMenu.gui"; then the
  // user list and every file of the current user.
  void Load() override;
  // Plays the menu music unless it already plays.
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;
  // "Play": false, since another screen takes over.
  bool Play();
  // The developer keys of the scenes; true when one started.
  bool PlaySceneKeys();

  Orvik::Sprite* mBackground = nullptr;  // owned by the sprite manager
  std::unique_ptr<Orvik::Text> mTitle;
  Orvik::GuiContainer* mButtons = nullptr;  // owned by the GUI manager
};

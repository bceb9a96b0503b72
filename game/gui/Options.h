#pragma once
// The options: music and sound volumes act while their sliders move; full
// screen, the farm cursor and the tips act on OK, which also writes the
// settings file. Opened from the pause menu, closing goes back to it.
#include <cstdint>

#include "game/gui/GameDialog.h"

namespace Orvik {
class GuiCheckBox;
class GuiSlider;
}  // namespace Orvik

class Options : public GameDialog {
 public:
  Options() : GameDialog("Options", "Options.gui") {}

  void Start() override;
  bool Update(Real eltime) override;
  void SetEnabled(bool en) override;

  Orvik::GuiSlider* Slider(const char* name) const;
  Orvik::GuiCheckBox* CheckBox(const char* name) const;
  // Puts the volumes as they are now on the sliders.
  void ShowVolumes();

  // Closing goes back to the pause menu.
  uint8_t mReturnToMenu = 0;

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;
};

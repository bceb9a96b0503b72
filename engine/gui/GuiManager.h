#pragma once
// The top of the GUI: its children are the top-level containers, which it
// feeds the mouse and updates each frame (the game draws the ones it shows).
// The first click of a frame becomes the frame's one message; the frame
// removes it after the GUI update.
#include <deque>
#include <string>

#include "engine/gui/GuiContainer.h"
#include "engine/util/Singleton.h"

namespace Orvik {

class GuiManager : public GuiContainer, public Singleton<GuiManager> {
 public:
  GuiManager();
  ~GuiManager() override;

  // Builds a container from the global table of a Lua file and adds it to
  // the parent as a "main" element.
  GuiContainer* CreateContainer(const std::string& file, const std::string& table, GuiContainer* parent);
  void AddContainer(GuiContainer* container, GuiContainer* parent);
  // Queues the clicked element unless this frame already has its message.
  void SetMessages(GuiElement* element);

  void ProcessInput() override;
  void Update() override;
  void Draw() override {}

  // An edit box that updates marks the frame, so that typed text is
  // collected only while one is shown.
  void NoteEditShown() { mEditShown = true; }

  std::deque<GuiElement*> mMessages;

 private:
  bool mEditShown = false;
  int mTextInputOn = -1;  // unknown until the first update
};

inline GuiManager* _GetGuiManager() {
  return Singleton<GuiManager>::Get("Orvik.dll", "Source\\Gui\\GuiManager", 14, "GuiManager");
}

}  // namespace Orvik

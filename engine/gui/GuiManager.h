#pragma once
// The GUI manager's frame duties: the input pass, the update pass and the
// frame's click message (the element clicked, at most one per frame).
#include <deque>

#include "engine/util/Singleton.h"

namespace Orvik {

class GuiElement;

class GuiManager : public Singleton<GuiManager> {
 public:
  void ProcessInput();
  void Update();

  std::deque<GuiElement*> mMessages;
};

inline GuiManager* _GetGuiManager() {
  return Singleton<GuiManager>::Get("Orvik.dll", "Source\\Gui\\GuiManager", 14, "GuiManager");
}

}  // namespace Orvik

#include "engine/gui/GuiManager.h"

namespace Orvik {

void GuiManager::ProcessInput() {}

void GuiManager::Update() {}

}  // namespace Orvik

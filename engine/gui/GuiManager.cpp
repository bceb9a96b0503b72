/*
 * Passes input and updates on to the top-level containers and holds the clicked element as the
 * pending message. A container joins its given parent, or the manager itself when there is none.
 * During an update the children may raise a shared flag, which then decides whether platform text
 * input is on.
 */
#include "engine/gui/GuiManager.h"

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/platform/TextInput.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"

namespace Orvik {

GuiManager::GuiManager() = default;

GuiManager::~GuiManager() {
  mMessages.clear();
  if (mTextInputOn == 1) Platform::TextInput::SetEnabled(false);
}

GuiContainer* GuiManager::CreateContainer(const std::string& file, const std::string& table,
                                          GuiContainer* parent) {
  ScriptFileCache::Read(file, true, [&](LuaScript& script) {
    if (!script.GetGlobal(table).IsTable()) {
      Verify(false, "Orvik.dll", "Source\\Gui\\GuiManager", MissingTableReport(table, file), 41);
    }
  });
  auto* container = new GuiContainer(file, table);
  AddGuiElement(container, "main", parent ? parent : this, container->mName);
  return container;
}

void GuiManager::AddContainer(GuiContainer* container, GuiContainer* parent) {
  if (!container) return;
  AddGuiElement(container, "main", parent ? parent : this, container->mName);
}

void GuiManager::SetMessages(GuiElement* element) {
  if (!mMessages.empty() || !element) return;
  LogManager::LogAlways("SetMessages %s", element->mName.c_str());
  mMessages.push_back(element);
}

void GuiManager::ProcessInput() {
  for (GuiElement* child : mChildren) child->ProcessInput();
}

void GuiManager::Update() {
  // Cleared before the children run, since they raise it again through NoteEditShown; clearing it
  // later would lose their marks.
  mEditShown = false;
  for (GuiElement* child : mChildren) child->Update();
  const int wanted = mEditShown ? 1 : 0;
  // The platform is called only on a change; the initial -1 matches neither 0 nor 1, so the first
  // update always sets it.
  if (wanted != mTextInputOn) {
    Platform::TextInput::SetEnabled(mEditShown);
    mTextInputOn = wanted;
  }
}

}  // namespace Orvik

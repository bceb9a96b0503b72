/*
 * Shows a character's introduction before a level and passes on to the level's task window. Load
 * reads the map settings into mDescriptions, where a level without an introduction holds null.
 * SetLevel looks its level up there and either fills the window's text and pictures or opens the
 * task window directly. OK closes the window, and OnClosed then opens the same task window, so
 * both ways end there. Load has to run before SetLevel, or no level has an introduction.
 */
#include "game/gui/NewCharacterGui.h"

#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiText.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/gui/GuiWindow.h"

void NewCharacterGui::Load() {
  GameDialog::Load();
  Orvik::LuaScript script;
  script.DoFile(kSettingsFile, true);
  // Declared after the script, so it is destroyed before it.
  Orvik::LuaStackGuard guard(script);
  LoadDescriptions(script.GetGlobal("MapSettings"));
}

void NewCharacterGui::LoadDescriptions(const Orvik::LuaObject& settings) {
  mDescriptions.clear();
  // Read as an array, as the map reads its levels, so slot i is level i.
  settings.ForEachItem([this](int, const Orvik::LuaObject& level) {
    // An item that is not a table takes no slot: table, number, table fills slots 0 and 1.
    if (!level.IsTable()) return;
    const Orvik::LuaObject entry = level.GetField("newCharacter");
    if (!entry.IsTable()) {
      // The null slot keeps the later levels at their own index.
      mDescriptions.push_back(nullptr);
      return;
    }
    auto description = std::make_unique<NewCharacterDescription>();
    entry.ReadString("description", description->description);
    entry.ReadRect("iconRect", description->iconRect);
    entry.ReadRect("walkTypeRect", description->walkTypeRect);
    entry.ReadRect("maxStuffRect", description->maxStuffRect);
    mDescriptions.push_back(std::move(description));
  });
}

const NewCharacterDescription* NewCharacterGui::GetDescription(int levelIndex) const {
  if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= mDescriptions.size()) return nullptr;
  return mDescriptions[static_cast<std::size_t>(levelIndex)].get();
}

void NewCharacterGui::SetLevel(int levelIndex) {
  const NewCharacterDescription* description = GetDescription(levelIndex);
  // A level without an introduction, or one the settings do not know, goes
  // to its task: never another level's introduction.
  if (!description) {
    ShowDialog(GMT_TASK_LEVEL);
    return;
  }
  if (!mWindow) return;
  if (auto* text = dynamic_cast<Orvik::GuiText*>(mWindow->GetByName("NC_DESCRIPTION_TEXT")))
    text->mText.mCaption = description->description;
  // The rects point into the entry mDescriptions owns, so the list must not be reloaded while they
  // are in use.
  const std::pair<const char*, const Orvik::Rect*> images[] = {{"NC_CHARACTER", &description->iconRect},
                                                               {"NC_MAXSTUFF", &description->maxStuffRect},
                                                               {"NC_WALK_TYPE", &description->walkTypeRect}};
  for (const auto& [name, rect] : images)
    if (auto* image = dynamic_cast<Orvik::GuiImage*>(mWindow->GetByName(name))) image->SetSrcRect(*rect);
}

void NewCharacterGui::OnClick(const std::string& name) {
  if (name != "NC_OK_BUTTON") return;
  PlayClick();
  Close(0);
}

bool NewCharacterGui::OnClosed(int) {
  ShowDialog(GMT_TASK_LEVEL);
  return true;
}

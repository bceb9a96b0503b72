#pragma once
// The new-character window: before a level that brings a character in for
// the first time, its description and three pictures (the character, what
// it carries, how it walks). Closing it opens the level's task window; a
// level without a new character goes to the task window at once. The
// entries come from the map settings, one slot per level.
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Rect.h"
#include "engine/util/Singleton.h"
#include "game/gui/GameDialog.h"

namespace Orvik {
class LuaObject;
}

struct NewCharacterDescription {
  std::string description;
  Orvik::Rect iconRect;
  Orvik::Rect walkTypeRect;
  Orvik::Rect maxStuffRect;
};

class NewCharacterGui : public GameDialog, public Orvik::Singleton<NewCharacterGui> {
 public:
  static constexpr const char* kSettingsFile = "MapSettings.lua";

  NewCharacterGui() : GameDialog("NewCharacterGui", "NewCharacterGui.gui") {}

  // The window, then one slot per level of the map settings.
  void Load() override;
  // One slot per entry of the table that is a table, in array order: its
  // "newCharacter" table, or none.
  void LoadDescriptions(const Orvik::LuaObject& settings);
  // Fills the window for the 0-based level, or hands over to the task
  // window when the level brings no one new.
  void SetLevel(int levelIndex);
  // The level's introduction; null for none.
  const NewCharacterDescription* GetDescription(int levelIndex) const;

  std::vector<std::unique_ptr<NewCharacterDescription>> mDescriptions;

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;
};

#pragma once
// The pause menu's "are you sure?": leave the level for the main menu or
// the map, or restart it. "No" goes back to the pause menu. It also asks,
// once for each, about a save file that was damaged with no good copy
// (the progress, the player list, the settings, the achievements, the
// shop, the best times, the level in progress): where the damaged file is
// kept, and whether to go on with it afresh; "No" closes the game with
// nothing saved in its place. And it tells, once a run for each trouble,
// of files that could not be read or saved (a file the system does not
// let the game read, a folder in a file's place, a save folder the game
// may not write in, a full disk): the game goes on, trying every save
// again; "No" closes it.
#include <cstdint>

#include "game/gui/GameDialog.h"
#include "game/records/SaveFile.h"

class GameGuiManager;
namespace Orvik {
class Text;
}

class YesNoAlertGui : public GameDialog {
 public:
  static constexpr int32_t kToMainMenu = 0;
  static constexpr int32_t kToMap = 1;
  static constexpr int32_t kRestart = 2;
  static constexpr int32_t kBackToMenu = 3;
  // A damaged save file, the first the profile has to tell of.
  static constexpr int32_t kDamagedProgress = 4;
  static constexpr int32_t kLeaveForDamagedProgress = 5;
  // The first trouble with the save files the profile has to tell of.
  static constexpr int32_t kSaveTrouble = 6;
  static constexpr int32_t kLeaveForSaveTrouble = 7;
  static constexpr const char* kLeaveText = "YESNO_LEAVE_LEVEL_WARNING_TEXT";
  // The leave text's captions, the level saved or not.
  static constexpr const char* kLeaveSaved = "yesno_leave";
  static constexpr const char* kLeaveUnsaved = "yesno_leave_unsaved";
  static constexpr const char* kRestartText = "YESNO_RESTART_LEVEL_WARNING_TEXT";
  // Its caption, one for each kind of file, holds "%s" where the damaged
  // file's folder and name go.
  static constexpr const char* kDamagedText = "YESNO_DAMAGED_PROGRESS_TEXT";

  YesNoAlertGui() : GameDialog("YesNoAlertGui", "YesNoAlertGui.gui") {}

  // Asks about the first damaged save file the player is yet to be told
  // of; false when there is none.
  static bool AskAboutDamage(GameGuiManager& dialogs);
  // Asks about a damaged file, else tells of the first trouble with the
  // save files the player is yet to hear of; false when there is neither.
  static bool AskAboutSaves(GameGuiManager& dialogs);

  // Shows the warning of the mode.
  void SetEnabled(bool en) override;

  // Written by the pause menu before it opens the dialog.
  int32_t mMode = -1;
  // The level to be left could not be saved: the question says that what
  // was done in it is lost, never that it is kept.
  bool mLevelUnsaved = false;
  uint8_t mAnswered = 0;
  // The trouble told while the mode is kSaveTrouble.
  SaveFile::Trouble mTrouble = SaveFile::Trouble::kNone;

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;

 private:
  // Glyphs of a notice are made no smaller than this part of the layout's.
  static constexpr float kSmallestNotice = 0.7f;
  static constexpr float kNoticeShrinkStep = 0.05f;
  // The notice of a file into the box, its path broken into lines that
  // fit, the glyphs smaller where the lines would not fit its height.
  void ShowNotice(Orvik::Text& box, const std::string& path);

  // The notice's glyph size in the layout; negative until read.
  float mLayoutSizeW = -1.0f;
  float mLayoutSizeH = -1.0f;
};

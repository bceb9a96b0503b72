/*
 * Asks the player to confirm leaving or restarting a level, and tells him of damaged or unsaved
 * files. mMode carries the question through: it must be set before the dialog is enabled,
 * SetEnabled picks the visible text by it, OnClick may change it to the matching refusal, and
 * OnClosed acts on it. For file notices ShowNotice builds the text and shrinks its glyphs until it
 * fits the box or reaches the smallest size.
 */
#include "game/gui/YesNoAlertGui.h"

#include <algorithm>
#include <string>

#include "engine/gui/Glyph.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/TextLayout.h"
#include "engine/log/LogManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/TextConversion.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/PathLines.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"

namespace {
constexpr uint16_t kMainMenuScreen = 2;
}

namespace {

// The caption with the file in place of its "%s": the folder and the name
// each on lines of their own, broken to fit the box, as a path has no
// space to wrap at.
std::u16string DamagedNotice(const Orvik::Text& box, const std::string& caption, const std::string& path) {
  std::u16string text = Orvik::getStringByNameAsUtf16(caption);
  const std::size_t slash = path.rfind('/');
  // The slash stays with the folder: saves/ann.dat becomes saves/ and ann.dat. A path without a
  // slash gives an empty folder.
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::u16string where = u"\n" + PathLines::Break(box, Orvik::AnsiToUtf16(folder)) + u"\n" +
                               PathLines::Break(box, Orvik::AnsiToUtf16(file)) + u"\n";
  // The mark is replaced as text, not through a format call, so a percent sign in a path stays as
  // it is. A caption without the mark gets the file at its end.
  const std::size_t mark = text.find(u"%s");
  if (mark == std::u16string::npos) return text + where;
  return text.replace(mark, 2, where);
}

// Whether the text, laid out as the box draws it, stays within the box's
// height.
bool FitsTall(const Orvik::Text& box, const std::u16string& text) {
  // Without a font nothing can be measured, and a text that places no glyphs has no height; both
  // count as fitting.
  if (!box.mFont) return true;
  float top = 0.0f, bottom = 0.0f;
  bool any = false;
  Orvik::TextLayout::PlaceArea(*box.mFont, box.mTextArea, text, box.mSizeW, box.mSizeH, box.mAlign, box.mSRatio,
                               box.mHRatio, [&](const Orvik::GlyphQuad& glyph) {
                                 // The first glyph sets both bounds, since starting from 0 would
                                 // give a false top for a box lower on the screen.
                                 top = any ? std::min(top, glyph.y) : glyph.y;
                                 bottom = any ? std::max(bottom, glyph.y + glyph.h) : glyph.y + glyph.h;
                                 any = true;
                               });
  return !any || (top >= box.mTextArea.top && bottom <= box.mTextArea.bottom);
}

// What the player is told of each damaged file, in the order of its kinds.
constexpr const char* kDamagedCaptions[DamagedSaves::kKinds] = {
    "yesno_damaged_users", "yesno_damaged_progress",   "yesno_damaged_settings", "yesno_damaged_achievements",
    "yesno_damaged_shop",  "yesno_damaged_best_times", "yesno_damaged_level"};

// What the player is told of each trouble, in the order of the troubles.
constexpr const char* kTroubleCaptions[static_cast<int>(SaveFile::Trouble::kTroubles)] = {
    "", "yesno_unreadable_save", "yesno_folder_in_save", "yesno_unsaved_not_allowed", "yesno_unsaved_disk_full",
    "yesno_unsaved_disk_failed"};

}  // namespace

bool YesNoAlertGui::AskAboutSaves(GameGuiManager& dialogs) {
  // Damage is told before troubles, one notice at a time; true means that a dialog was asked for.
  if (AskAboutDamage(dialogs)) return true;
  const Profile* profile = Profile::Instance();
  if (!profile || profile->GetSaveTroubles().First() == SaveFile::Trouble::kNone) return false;
  // Set before Show, since SetEnabled reads mMode to choose its text.
  if (auto* ask = dynamic_cast<YesNoAlertGui*>(dialogs.Get(GMT_YES_NO))) ask->mMode = kSaveTrouble;
  dialogs.Show(GMT_YES_NO);
  return true;
}

bool YesNoAlertGui::AskAboutDamage(GameGuiManager& dialogs) {
  const Profile* profile = Profile::Instance();
  if (!profile || profile->GetDamagedSaves().First() == DamagedSaves::kKinds) return false;
  if (auto* ask = dynamic_cast<YesNoAlertGui*>(dialogs.Get(GMT_YES_NO))) ask->mMode = kDamagedProgress;
  dialogs.Show(GMT_YES_NO);
  return true;
}

void YesNoAlertGui::SetEnabled(bool en) {
  if (mWindow) {
    Orvik::GuiElement* leave = mWindow->GetByName(kLeaveText);
    Orvik::GuiElement* restart = mWindow->GetByName(kRestartText);
    auto* damaged = dynamic_cast<Orvik::GuiText*>(mWindow->GetByName(kDamagedText));
    if (leave) {
      leave->mVisible = mMode == kToMainMenu || mMode == kToMap;
      if (auto* words = dynamic_cast<Orvik::GuiText*>(leave); words && en)
        words->mText.mCaption = mLevelUnsaved ? kLeaveUnsaved : kLeaveSaved;
    }
    if (restart) restart->mVisible = mMode == kRestart;
    if (damaged) {
      damaged->mVisible = mMode == kDamagedProgress || mMode == kSaveTrouble;
      const Profile* profile = Profile::Instance();
      const DamagedSaves::Kind kind = profile ? profile->GetDamagedSaves().First() : DamagedSaves::kKinds;
      const SaveFile::Trouble trouble = profile ? profile->GetSaveTroubles().First() : SaveFile::Trouble::kNone;
      if (en && mMode == kDamagedProgress && kind != DamagedSaves::kKinds) {
        damaged->mText.mCaption = kDamagedCaptions[kind];
        ShowNotice(damaged->mText, profile->GetDamagedSaves().KeptAs(kind));
      } else if (en && mMode == kSaveTrouble && trouble != SaveFile::Trouble::kNone) {
        // Remembered because OnClosed must report this very trouble as told, even if another has
        // become the first meanwhile.
        mTrouble = trouble;
        damaged->mText.mCaption = kTroubleCaptions[static_cast<int>(trouble)];
        ShowNotice(damaged->mText, profile->GetSaveTroubles().Where(trouble));
      }
    }
  }
  // A fresh question has no answer yet; an old one left here would make a plain close act on
  // mMode.
  mAnswered = 0;
  GameDialog::SetEnabled(en);
}

void YesNoAlertGui::ShowNotice(Orvik::Text& box, const std::string& path) {
  // The layout's glyph size, smaller only while the lines of a long path
  // make the notice taller than its box.
  if (mLayoutSizeW < 0.0f) {
    mLayoutSizeW = box.mSizeW;
    mLayoutSizeH = box.mSizeH;
  }
  for (int step = 0;; ++step) {
    const float scale = 1.0f - kNoticeShrinkStep * static_cast<float>(step);
    box.mSizeW = mLayoutSizeW * scale;
    box.mSizeH = mLayoutSizeH * scale;
    // Rebuilt at each step, after the glyph size is set, since the path's line breaks are fitted
    // to the box.
    box.mText = DamagedNotice(box, box.mCaption, path);
    // Stops when the text fits or when the next step would go below kSmallestNotice; the last size
    // is then used however tall the text is. With a step of 0.1 and a limit of 0.5, for instance,
    // a scale of 0.6 still goes on to 0.5, and the 0.001 absorbs rounding in that comparison.
    if (scale - kNoticeShrinkStep < kSmallestNotice - 0.001f || FitsTall(box, box.mText)) break;
  }
  Orvik::LogManager::LogAlways("The player is told %s: %s", box.mCaption.c_str(), path.c_str());
}

void YesNoAlertGui::OnClick(const std::string& name) {
  if (name == "YESNO_OK") {
    PlayClick();
    mAnswered = 1;
    Close(mMode);
  } else if (name == "YESNO_CANCEL") {
    PlayClick();
    // Cancel means something else for a notice: there it leads to quitting the game, and for the
    // other questions back to the game menu.
    if (mMode == kDamagedProgress) {
      mMode = kLeaveForDamagedProgress;
    } else if (mMode == kSaveTrouble) {
      mMode = kLeaveForSaveTrouble;
    } else {
      mMode = kBackToMenu;
    }
    mAnswered = 1;
    Close(mMode);
  }
}

bool YesNoAlertGui::OnClosed(int) {
  // Closed without OK or cancel: nothing that was asked is done, whatever mMode says.
  if (!mAnswered) {
    ShowDialog(GMT_NONE);
    return true;
  }
  Game* game = Game::Instance();
  switch (mMode) {
    case kToMainMenu:
      ShowDialog(GMT_NONE);
      if (Main* main = Main::Instance()) main->SetCurrent(kMainMenuScreen);
      return true;
    case kToMap:
      ShowDialog(GMT_NONE);
      if (game) game->ReturnToMap();
      return true;
    case kRestart: {
      const LevelTaskInfo* task = LevelTaskInfo::Instance();
      // Level 0 stands for no task, and then the dialog just closes.
      const uint16_t level = task ? task->mLevel : 0;
      Orvik::LogManager::LogAlways("YesNoAlertGui::Update %i", level);
      if (game && level > 0) {
        game->StartLevelUnderTask(level);
      } else {
        ShowDialog(GMT_NONE);
      }
      return false;
    }
    case kBackToMenu:
      ShowDialog(GMT_GAME_MENU);
      return true;
    case kDamagedProgress:
      // The damage is accepted only on OK; the refusal below quits without this call.
      if (Profile* profile = Profile::Instance()) profile->AcceptDamage();
      ShowDialog(GMT_NONE);
      return true;
    case kLeaveForDamagedProgress:
      // The window closes as when the player closes it: the other files
      // are saved, the progress is not.
      ShowDialog(GMT_NONE);
      gQuit = 1;
      return true;
    case kSaveTrouble:
      if (Profile* profile = Profile::Instance()) profile->TroubleTold(mTrouble);
      ShowDialog(GMT_NONE);
      return true;
    case kLeaveForSaveTrouble:
      // Closed as the window's close does, which tries every save again.
      if (Profile* profile = Profile::Instance()) profile->TroubleTold(mTrouble);
      ShowDialog(GMT_NONE);
      gQuit = 1;
      return true;
    default:
      ShowDialog(GMT_NONE);
      return true;
  }
}

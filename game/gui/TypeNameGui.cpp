/*
 * Takes a new player's name through one of two windows and enters it in the profile's user list.
 * SetEnabled picks the window and clears what the last visit left; from then on GetEdit and
 * GetHint find their elements through mWindow and its suffix. Update looks for OK and Enter
 * itself, since both must take their turn among typed keys, and TakeName then checks and adds the
 * name. Success or cancel goes through Close, and OnClosed picks the next dialog.
 */
#include "game/gui/TypeNameGui.h"

#include "engine/app/InputManager.h"
#include "engine/gui/GuiEdit.h"
#include "engine/gui/GuiText.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/gui/GuiWindow.h"
#include "game/profile/Profile.h"

namespace {
constexpr const char* kModule = "Game.exe";
constexpr const char* kSource = "Source\\GUI\\TypeNameGui";
}  // namespace

void TypeNameGui::Load() {
  if (!mNormalWindow) mNormalWindow = MakeWindow("TypeNameGui", "TypeNameGui.gui");
  if (!mFirstWindow) mFirstWindow = MakeWindow("TypeNameFirstRunGui", "TypeNameFirstRunGui.gui");
  mWindow = mNormalWindow;
  // GetHint looks in mWindow, so that must be set first. The key read from the normal window
  // serves both windows afterwards.
  if (Orvik::GuiText* hint = GetHint()) mHintKey = hint->mText.mCaption;
  Orvik::LuaScript script;
  script.DoFile("TypeNameGui.gui", true);
  Orvik::LuaStackGuard guard(script);
  const Orvik::LuaObject wrong = script.GetGlobal("WrongUserText");
  if (wrong.IsString()) mWrongKey = wrong.ToString();
  const Orvik::LuaObject full = script.GetGlobal("FullListText");
  if (full.IsString()) mFullKey = full.ToString();
}

void TypeNameGui::Start() { Update(0.0); }

Orvik::GuiEdit* TypeNameGui::GetEdit() const {
  return mWindow ? dynamic_cast<Orvik::GuiEdit*>(mWindow->GetByName("TYPENAME_PLAYER_EDIT" + Suffix())) : nullptr;
}

Orvik::GuiText* TypeNameGui::GetHint() const {
  return mWindow ? dynamic_cast<Orvik::GuiText*>(mWindow->GetByName("TYPENAME_MAXCHAR_TEXT" + Suffix())) : nullptr;
}

void TypeNameGui::SetEnabled(bool en) {
  Orvik::LogManager::LogAlways("TypeNameGui::SetEnabled %s", en ? "true" : "false");
  Profile* profile = Profile::Instance();
  // Without a profile the normal window is used.
  GuiWindow* chosen = profile && profile->mUserList.Count() == 0 ? mFirstWindow : mNormalWindow;
  if (chosen != mWindow && mWindow) {
    mWindow->mVisible = 0;
    mWindow->SetDisabled(true);
  }
  mWindow = chosen;
  // GetEdit and GetHint look in the window just chosen, so these calls must come after the switch.
  if (Orvik::GuiEdit* edit = GetEdit()) edit->SetText(u"");
  if (Orvik::GuiText* hint = GetHint()) hint->mText.mCaption = mHintKey;
  mHasRejected = false;
  mOkWaiting = false;
  GameDialog::SetEnabled(en);
}

bool TypeNameGui::TakeName() {
  Orvik::GuiEdit* edit = GetEdit();
  Orvik::GuiText* hint = GetHint();
  Profile* profile = Profile::Instance();
  if (!edit || !hint || !profile) return false;
  const std::u16string name = edit->mText;
  // An empty name and one of spaces alone both give npos here and are ignored without a message.
  if (name.find_first_not_of(u' ') == std::u16string::npos) return false;
  UserList& users = profile->mUserList;
  for (const UserList::Item& item : users.Items()) {
    if (item.mName != name) continue;
    mRejected = name;
    mHasRejected = true;
    hint->mText.mCaption = mWrongKey;
    return false;
  }
  users.AddItem(name, profile->mNextUserId);
  // The new entry is taken to be the last, so with four names listed index 3 is selected.
  // CreateUser runs after that and has the final word.
  users.Select(static_cast<int>(users.Count()) - 1);
  if (profile->CreateUser()) return true;
  // Refused (the list is full): the window stays and says why, where it
  // used to close as if the player had been made.
  mRejected = name;
  mHasRejected = true;
  hint->mText.mCaption = mFullKey.empty() ? mWrongKey : mFullKey;
  return false;
}

bool TypeNameGui::Update(Real eltime) {
  if (!mWindow) return true;
  if (mWindow->mState == GuiWindow::kShowing) {
    if (!GetDialog(GMT_PROFILES)) {
      Orvik::Verify(false, kModule, kSource, "PlayerSelectGui access error: null gui.", 93);
      return true;
    }
    Orvik::GuiEdit* edit = GetEdit();
    Orvik::GuiText* hint = GetHint();
    if (!edit || !hint) {
      Orvik::Verify(false, kModule, kSource, "PlayerSelectGui access error: null controller.", 101);
      return true;
    }
    // The hint comes back as soon as the player changes a refused name.
    if (mHasRejected && edit->mText != mRejected) {
      hint->mText.mCaption = mHintKey;
      mHasRejected = false;
    }
    // The edit takes the frame's press after this update: Enter's turn
    // comes once the keys typed before it are in, and a click waits until
    // no key is left for the edit.
    const Orvik::InputManager* input = Orvik::InputManager::Instance();
    const bool enter = input && input->mPressedKey == kEnterKey;
    // For example, the player types the last letter and clicks OK in the same frame. The letter is
    // still pending, so mOkWaiting holds the click, and a later update with no keys left takes the
    // whole name.
    const bool keysPending = input && (input->mPressedKey != 0 || input->mPressedCharacter != 0 ||
                                       input->KeyPressesWaiting());
    if (ClickedName() == "TYPENAME_OK" + Suffix()) {
      PlayClick();
      mOkWaiting = true;
    }
    if (enter || (mOkWaiting && !keysPending)) {
      if (enter) PlayClick();
      // Cleared for Enter too, so a click that was still waiting does not take the name a second
      // time.
      mOkWaiting = false;
      if (TakeName()) Close(kCreated);
    }
  }
  return GameDialog::Update(eltime);
}

void TypeNameGui::OnClick(const std::string& name) {
  // OK is not answered here, as Update looks for it by name.
  if (name == "TYPENAME_CANCEL") {
    PlayClick();
    Close(kBack);
  }
}

bool TypeNameGui::OnClosed(int choice) {
  if (mWindow) {
    mWindow->mVisible = 0;
    mWindow->SetDisabled(true);
  }
  ShowDialog(choice == kBack ? GMT_PROFILES : GMT_NONE);
  return true;
}

/*
 * Lets the player pick, create or delete a profile, with the list element mirroring the profile's
 * user list. SyncList runs on enabling, on each update and on each draw, carrying a picked row to
 * the user list and then the user list's state back to the element. A pick therefore changes the
 * selection before OK is pressed, which is why Cancel has to put the old one back. The buttons
 * close with a choice that OnClosed turns into the next dialog.
 */
#include "game/gui/PlayerSelectGui.h"

#include "engine/gui/GuiList.h"
#include "engine/log/LogManager.h"
#include "game/gui/GuiWindow.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"

Orvik::GuiList* PlayerSelectGui::GetList() const {
  return mWindow ? dynamic_cast<Orvik::GuiList*>(mWindow->GetByName("PROFILES_LIST")) : nullptr;
}

void PlayerSelectGui::SyncList() {
  Orvik::GuiList* list = GetList();
  Profile* profile = Profile::Instance();
  if (!list || !profile) return;
  UserList& users = profile->mUserList;
  // A row differing from the one last shown is the player's pick: shown 0, now 2, selects user 2.
  // Without this test, a selection changed elsewhere would be overwritten by the element's old
  // row.
  if (list->mSelected != mShownSelection && list->mSelected >= 0 &&
      static_cast<std::size_t>(list->mSelected) < users.Count())
    users.Select(list->mSelected);
  const auto& items = users.Items();
  // Rows are rebuilt only when the count, a name or an id differs.
  bool same = list->mItems.size() == items.size();
  for (std::size_t i = 0; same && i < items.size(); ++i)
    same = list->mItems[i].mText == items[i].mName && list->mItems[i].mValue == static_cast<int32_t>(items[i].mId);
  if (!same) {
    while (list->GetItemCount() > 0) list->RemoveItem(list->GetItemCount() - 1);
    for (const UserList::Item& item : items) list->AddItem(item.mName, static_cast<int>(item.mId));
  }
  // With no user selected the element shows row 0. Remembering that row keeps the next sync from
  // taking it for a pick.
  list->mSelected = users.GetSelected() < 0 ? 0 : users.GetSelected();
  mShownSelection = list->mSelected;
}

void PlayerSelectGui::SetEnabled(bool en) {
  Orvik::LogManager::LogAlways("PlayerSelectGui::SetEnabled %s", en ? "true" : "false");
  GameDialog::SetEnabled(en);
  if (en) SyncList();
}

bool PlayerSelectGui::Update(Real eltime) {
  SyncList();
  return GameDialog::Update(eltime);
}

void PlayerSelectGui::Draw() {
  SyncList();
  GameDialog::Draw();
}

void PlayerSelectGui::OnClick(const std::string& name) {
  Profile* profile = Profile::Instance();
  if (name == "Profiles_OK") {
    PlayClick();
    if (profile) {
      // The state in memory is written before LoadAll reads.
      profile->SaveAll();
      profile->LoadAll();
    }
    Close(kDone);
  } else if (name == "Profiles_Cancel") {
    PlayClick();
    const GameInfo* info = GameInfo::Instance();
    if (profile && info) {
      UserList& users = profile->mUserList;
      const UserList::Item* selected = users.GetSelectedItem();
      // The player in GameInfo is found again by name; if no row carries it, the selection stays
      // as it is.
      if (!selected || selected->mName != info->mPlayerName) {
        const auto& items = users.Items();
        for (std::size_t i = 0; i < items.size(); ++i)
          if (items[i].mName == info->mPlayerName) {
            users.Select(static_cast<int>(i));
            break;
          }
      }
      SyncList();
    }
    Close(kDone);
  } else if (name == "Profiles_Create") {
    PlayClick();
    Close(kCreate);
  } else if (name == "Profiles_Delete") {
    PlayClick();
    Close(kDelete);
  }
}

bool PlayerSelectGui::OnClosed(int choice) {
  ShowDialog(choice == kCreate ? GMT_TYPE_NAME : choice == kDelete ? GMT_DELETE_USER : GMT_NONE);
  return true;
}

/*
 * Keeps the selected index at -1 or inside the list while items are removed and selected.
 */
#include "game/profile/UserList.h"

void UserList::RemoveItem(std::size_t index) {
  if (index >= mItems.size()) return;
  mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
  // With three items and index 2 selected, removing one leaves two, so 2 is out of range and
  // becomes -1.
  if (mSelected >= static_cast<int>(mItems.size())) mSelected = -1;
}

void UserList::Clear() {
  mItems.clear();
  mSelected = -1;
}

void UserList::Select(int index) {
  mSelected = index >= 0 && index < static_cast<int>(mItems.size()) ? index : -1;
}

const UserList::Item* UserList::GetSelectedItem() const {
  return mSelected >= 0 && mSelected < static_cast<int>(mItems.size()) ? &mItems[static_cast<std::size_t>(mSelected)]
                                                                       : nullptr;
}

UserList::Item* UserList::GetSelectedItem() {
  return const_cast<Item*>(static_cast<const UserList*>(this)->GetSelectedItem());
}

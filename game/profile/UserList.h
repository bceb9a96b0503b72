#pragma once
// The players as the user-selection dialog lists them: a name and an id per
// item and one selected item. The profile reads and writes "Users.dat"
// from it; the dialog's list element shows it.
#include <cstdint>
#include <string>
#include <vector>

class UserList {
 public:
  struct Item {
    std::u16string mName;
    uint32_t mId = 0;
  };

  void AddItem(std::u16string name, uint32_t id) { mItems.push_back({std::move(name), id}); }
  void RemoveItem(std::size_t index);
  void Clear();
  // An index outside the list selects nothing.
  void Select(int index);
  int GetSelected() const { return mSelected; }
  const Item* GetSelectedItem() const;
  Item* GetSelectedItem();
  std::size_t Count() const { return mItems.size(); }
  const std::vector<Item>& Items() const { return mItems; }

 private:
  std::vector<Item> mItems;
  int mSelected = -1;
};

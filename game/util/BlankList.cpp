#include "game/util/BlankList.h"

#include <algorithm>
#include <set>

BlankList::~BlankList() { Clear(); }

void BlankList::Add(const std::string& name, Blank* obj, bool draw) {
  mNames.emplace(name, obj);
  mUpdateList.push_back(obj);
  if (draw) AddToDrawList(obj);
}

void BlankList::AddToDrawList(Blank* obj) { mDrawList.push_back(obj); }

Blank* BlankList::Find(const std::string& name) const {
  const auto found = mNames.find(name);
  return found == mNames.end() ? nullptr : found->second;
}

Blank* BlankList::Get(uint16_t index) const {
  if (index >= Count()) return nullptr;
  return mUpdateList[index];
}

void BlankList::EraseFromLists(Blank* obj) {
  std::erase(mUpdateList, obj);
  std::erase(mDrawList, obj);
}

void BlankList::Remove(Blank* obj) {
  EraseFromLists(obj);
  // Every name of the object goes with it: a name left behind would point
  // at a deleted object.
  const std::size_t names = std::erase_if(mNames, [obj](const auto& e) { return e.second == obj; });
  if (names > 0) delete obj;
}

void BlankList::Remove(const std::string& name) {
  const auto found = mNames.find(name);
  if (found == mNames.end()) return;
  if (!found->second) {
    mNames.erase(found);
    return;
  }
  // Takes every name of the object, this one included, and deletes it.
  Remove(found->second);
}

void BlankList::Replace(const std::string& name, Blank* newObj) {
  const auto found = mNames.find(name);
  if (found == mNames.end()) return;
  Blank* old = found->second;
  found->second = newObj;
  std::replace(mUpdateList.begin(), mUpdateList.end(), old, newObj);
  std::replace(mDrawList.begin(), mDrawList.end(), old, newObj);
}

int BlankList::Count() const { return static_cast<int>(mUpdateList.size()); }

void BlankList::LoadList() {
  for (std::size_t i = 0; i < mUpdateList.size(); ++i) mUpdateList[i]->Load();
}

void BlankList::StartList() {
  for (std::size_t i = 0; i < mUpdateList.size(); ++i) mUpdateList[i]->Start();
}

bool BlankList::UpdateList(Real eltime) {
  for (std::size_t i = 0; i < mUpdateList.size(); ++i) {
    Blank* obj = mUpdateList[i];
    if (obj->mEnabled && !obj->Update(eltime)) return false;
  }
  return true;
}

void BlankList::DrawList() {
  for (Blank* obj : mUpdateList)
    if (obj->mEnabled) obj->mDrawPass = 0;
  for (std::size_t i = 0; i < mDrawList.size(); ++i) {
    Blank* obj = mDrawList[i];
    if (!obj->mEnabled) continue;
    obj->Draw();
    ++obj->mDrawPass;
  }
}

void BlankList::Clear() {
  // Taken out first, so that a destructor reaching back into the list finds
  // nothing half-deleted.
  std::map<std::string, Blank*> owned;
  owned.swap(mNames);
  mDrawList.clear();
  mUpdateList.clear();
  // One object held under two names is deleted once.
  std::set<Blank*> deleted;
  for (auto& [name, obj] : owned)
    if (deleted.insert(obj).second) delete obj;
}

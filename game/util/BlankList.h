#pragma once
// A named list of scene objects. The name map alone decides ownership: an
// object added under a name already taken is updated and drawn but never
// deleted by the list.
#include <cstdint>
#include <map>
#include <string>

#include "engine/util/SafeVector.h"
#include "game/util/Blank.h"

class BlankList {
 public:
  BlankList() = default;
  virtual ~BlankList();
  BlankList(const BlankList&) = delete;
  BlankList& operator=(const BlankList&) = delete;

  virtual void Add(const std::string& name, Blank* obj, bool draw);
  virtual void AddToDrawList(Blank* obj);
  virtual Blank* Find(const std::string& name) const;
  virtual Blank* Get(uint16_t index) const;
  virtual void Remove(Blank* obj);
  virtual void Remove(const std::string& name);
  virtual void Replace(const std::string& name, Blank* newObj);
  virtual int Count() const;
  virtual void LoadList();
  virtual void StartList();
  virtual bool UpdateList(Real eltime);
  virtual void DrawList();

  // Deletes the owned objects; the list is not used afterwards.
  void Clear();

 protected:
  void EraseFromLists(Blank* obj);

  Orvik::SafeVector<Blank*> mUpdateList;
  std::map<std::string, Blank*> mNames;
  Orvik::SafeVector<Blank*> mDrawList;
};

#pragma once
// The saved objects of one level, in the order they were built: their
// records are written and read in that order, each followed by its length,
// which is how a save from another layout is caught.
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/util/Singleton.h"
#include "game/records/SaveLoadObject.h"

class SaveLoadManager : public Orvik::Singleton<SaveLoadManager> {
 public:
  SaveLoadManager() = default;
  ~SaveLoadManager();

  // Not owned: the level owns its objects.
  void Register(SaveLoadObject* object);
  // An object that goes before the level leaves; one not here is ignored.
  void Unregister(SaveLoadObject* object);
  // Each record, then its byte count as an i32.
  void SaveAll(Orvik::BinaryWriter& file);
  // False at the first record whose length does not match what its object
  // read, or that runs past the end; the objects after it are not loaded.
  // The caller abandons the save: the manager belongs to the level that
  // will be rebuilt, so it must not restart the level itself.
  bool LoadAll(Orvik::BinaryReader& file);

  std::size_t GetCount() const { return mObjects.size(); }
  const std::vector<SaveLoadObject*>& GetObjects() const { return mObjects; }

 private:
  std::vector<SaveLoadObject*> mObjects;
};

SaveLoadManager* _GetSaveLoadManager();

// The user's application-data folder; false, out untouched, when there is
// none.
bool GetAppDataFolder(std::string& out);

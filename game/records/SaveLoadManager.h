#pragma once
// The saved objects of one level, in the order they were built: their
// records are written and read in that order, each followed by its length,
// which is how a save from another layout is caught. The tutorial's record,
// when the level has a tutorial, goes after all the others: a level is
// built with or without its tutorial, and a save says which.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/util/Singleton.h"
#include "game/records/SaveLoadObject.h"

class SaveLoadManager : public Orvik::Singleton<SaveLoadManager> {
 public:
  // The layouts of the records. Layout 0, the first, leaves out the
  // gardener's errand flag; layout 1 keeps it; layout 2 holds the
  // tutorials' groups from the rope's on, which came with it; layout 3
  // those from the way back's on; layout 4 those from the way back after a
  // hire on. A record whose layout changes reads the layout of the stream
  // being read (GetLayout).
  static constexpr uint32_t kFirstLayout = 0;
  static constexpr uint32_t kGardenerErrandLayout = 1;
  static constexpr uint32_t kTutorialRopeLayout = 2;
  static constexpr uint32_t kTutorialWayBackLayout = 3;
  static constexpr uint32_t kTutorialHireWayBackLayout = 4;
  // The layout written.
  static constexpr uint32_t kLayout = 4;

  SaveLoadManager() = default;
  ~SaveLoadManager();

  // Not owned: the level owns its objects.
  void Register(SaveLoadObject* object);
  // The level's tutorial, saved last; null takes it away.
  void SetTutorial(SaveLoadObject* tutorial);
  // An object that goes before the level leaves; one not here is ignored.
  void Unregister(SaveLoadObject* object);
  // Each record, then its byte count as an i32.
  void SaveAll(Orvik::BinaryWriter& file);
  // Reads records of the layout given. False at the first record whose
  // length does not match what its object read, or that runs past the end;
  // the objects after it are not loaded. The caller abandons the save: the
  // manager belongs to the level that will be rebuilt, so it must not
  // restart the level itself.
  bool LoadAll(Orvik::BinaryReader& file, uint32_t layout = kLayout);
  // The layout of the records being read; kLayout outside LoadAll.
  uint32_t GetLayout() const { return mLayout; }
  // The records the last LoadAll read whole, from the first.
  std::size_t GetLoadedCount() const { return mLoaded; }

  // The records a save holds, the tutorial's included.
  std::size_t GetCount() const { return mObjects.size() + (mTutorial ? 1 : 0); }
  // The objects before the tutorial.
  const std::vector<SaveLoadObject*>& GetObjects() const { return mObjects; }
  SaveLoadObject* GetTutorial() const { return mTutorial; }

 private:
  std::vector<SaveLoadObject*> mObjects;
  SaveLoadObject* mTutorial = nullptr;
  uint32_t mLayout = kLayout;
  std::size_t mLoaded = 0;
};

SaveLoadManager* _GetSaveLoadManager();

// The user's application-data folder; false, out untouched, when there is
// none.
bool GetAppDataFolder(std::string& out);

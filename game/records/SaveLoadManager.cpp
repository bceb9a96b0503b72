/*
 * Writes and reads a level's records in registration order, the tutorial's last. The stream holds
 * no names, only lengths, so LoadAll needs the same objects registered in the same order as
 * SaveAll had.
 */
#include "game/records/SaveLoadManager.h"

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/platform/UserFolders.h"

SaveLoadManager::~SaveLoadManager() {
  mObjects.clear();
  mTutorial = nullptr;
}

void SaveLoadManager::Register(SaveLoadObject* object) { mObjects.push_back(object); }

void SaveLoadManager::SetTutorial(SaveLoadObject* tutorial) { mTutorial = tutorial; }

void SaveLoadManager::Unregister(SaveLoadObject* object) {
  mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
  if (mTutorial == object) mTutorial = nullptr;
}

void SaveLoadManager::SaveAll(Orvik::BinaryWriter& file) {
  const auto save = [&file](SaveLoadObject* object) {
    // The stream may hold data already, so the length is a difference: a record from byte 100 to
    // 140 stores 40, without the length's own bytes.
    const std::size_t start = file.Size();
    object->Save(file);
    file.WriteI32(static_cast<int32_t>(file.Size() - start));
  };
  for (SaveLoadObject* object : mObjects) save(object);
  if (mTutorial) save(mTutorial);
}

bool SaveLoadManager::LoadAll(Orvik::BinaryReader& file, uint32_t layout) {
  mLayout = layout;
  mLoaded = 0;
  const std::size_t count = GetCount();
  for (; mLoaded < count; ++mLoaded) {
    // GetCount adds one only when a tutorial is set, so an index past mObjects never meets a null
    // mTutorial.
    SaveLoadObject* object = mLoaded < mObjects.size() ? mObjects[mLoaded] : mTutorial;
    const std::size_t start = file.Position();
    object->Load(file);
    const std::size_t consumed = file.Position() - start;
    const int32_t stored = file.ReadI32();
    if (file.Failed() || stored < 0 || static_cast<std::size_t>(stored) != consumed) {
      Orvik::LogManager::LogAlways("SaveLoadManager: record %zu of %zu does not match its length (read %zu, stored %d)",
                                   mLoaded, count, consumed, stored);
      break;
    }
  }
  // Reached after a failed record too; mLoaded then stays at that record's index.
  mLayout = kLayout;
  return mLoaded == count;
}

SaveLoadManager* _GetSaveLoadManager() {
  return Orvik::Singleton<SaveLoadManager>::Get("Game.exe", "Source\\Game\\SaveLoad", 115, "SaveLoadManager");
}

bool GetAppDataFolder(std::string& out) { return Orvik::Platform::UserFolders::GetDataHome(out); }

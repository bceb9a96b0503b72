#include "game/records/SaveLoadManager.h"

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/platform/UserFolders.h"

SaveLoadManager::~SaveLoadManager() { mObjects.clear(); }

void SaveLoadManager::Register(SaveLoadObject* object) { mObjects.push_back(object); }

void SaveLoadManager::Unregister(SaveLoadObject* object) {
  mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
}

void SaveLoadManager::SaveAll(Orvik::BinaryWriter& file) {
  for (SaveLoadObject* object : mObjects) {
    const std::size_t start = file.Size();
    object->Save(file);
    file.WriteI32(static_cast<int32_t>(file.Size() - start));
  }
}

bool SaveLoadManager::LoadAll(Orvik::BinaryReader& file) {
  for (std::size_t i = 0; i < mObjects.size(); ++i) {
    const std::size_t start = file.Position();
    mObjects[i]->Load(file);
    const std::size_t consumed = file.Position() - start;
    const int32_t stored = file.ReadI32();
    if (file.Failed() || stored < 0 || static_cast<std::size_t>(stored) != consumed) {
      Orvik::LogManager::LogAlways("SaveLoadManager: record %zu of %zu does not match its length (read %zu, stored %d)",
                                   i, mObjects.size(), consumed, stored);
      return false;
    }
  }
  return true;
}

SaveLoadManager* _GetSaveLoadManager() {
  return Orvik::Singleton<SaveLoadManager>::Get("Game.exe", "Source\\Game\\SaveLoad", 115, "SaveLoadManager");
}

bool GetAppDataFolder(std::string& out) { return Orvik::Platform::UserFolders::GetDataHome(out); }

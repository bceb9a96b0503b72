#pragma once
// An object whose state is part of a saved level. It registers with the
// level's SaveLoadManager when it is built; Save and Load must read exactly
// the bytes they write, in the same order.
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"

class SaveLoadObject {
 public:
  virtual ~SaveLoadObject() = default;
  virtual void Save(Orvik::BinaryWriter&) {}
  virtual void Load(Orvik::BinaryReader&) {}
};

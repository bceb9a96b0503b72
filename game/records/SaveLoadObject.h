#pragma once
// An object whose state is part of a saved level. It registers with the
// level's SaveLoadManager when it is built; Save and Load must read exactly
// the bytes they write, in the same order.
#include <cstddef>
#include <cstdint>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"

class SaveLoadObject {
 public:
  virtual ~SaveLoadObject() = default;
  virtual void Save(Orvik::BinaryWriter&) {}
  virtual void Load(Orvik::BinaryReader&) {}
};

// How a saved object's record goes both ways. The object has a plain
// Record with one ReadWrite template over the reader and the writer, and
// MakeRecord, FitsRecord and ApplyRecord. Saving writes the record made
// from the object; loading reads a whole record, checks all of it against
// the object and applies it only then: a refused record fails the reader
// and changes nothing. A record whose layout the object shapes (counts
// that are not in the bytes) is passed in ready to be read over.
template <class Object>
void SaveRecord(Object& object, Orvik::BinaryWriter& file) {
  auto record = object.MakeRecord();
  record.ReadWrite(file);
}

template <class Object>
bool LoadRecord(Object& object, Orvik::BinaryReader& file, typename Object::Record record = {}) {
  record.ReadWrite(file);
  if (!file.Check(file.Ok() && object.FitsRecord(record))) return false;
  object.ApplyRecord(record);
  return true;
}

// Whether count items of itemBytes each, then tailBytes more, are still in
// what is being read: a count from a file is checked before anything is
// kept for it. What is written always fits.
template <class Stream>
bool CountFits(Stream& s, int64_t count, std::size_t itemBytes, std::size_t tailBytes = 0) {
  if constexpr (Stream::kReading) {
    const std::size_t left = s.Remaining();
    return s.Check(count >= 0 && tailBytes <= left &&
                   static_cast<uint64_t>(count) <= (left - tailBytes) / itemBytes);
  } else {
    return s.Check(count >= 0);
  }
}

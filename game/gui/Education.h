#pragma once
// A level's tutorial: its tips, grouped by situation, read from a tutorial
// file. A stand-in: it reads and saves the tips, and shows none yet.
#include <cstdint>
#include <map>
#include <string>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/profile/SaveLoadObject.h"
#include "game/util/Blank.h"

struct EducationEvent {
  int32_t eventType = 0;
  Orvik::Vector2 hintPos;
  std::string hintName;
  float startTime = 0.0f;
  int32_t lock = 0;
};

class Education : public Blank, public SaveLoadObject {
 public:
  struct TipGroup {
    Orvik::SafeVector<EducationEvent> events{"EducationEvent"};
    int32_t mILocal = 0;
    uint8_t done = 0;
  };

  // Registers with the level's save registry when there is one.
  explicit Education(std::string fileName);

  // Reads the tips of the file's global "Education".
  void Load() override;
  void Start() override {}
  bool Update(Real) override { return true; }
  void Draw() override {}

  // Per tip its state, per group its place, then the group and three bytes;
  // the counts come from the file, so a changed file changes the length. A
  // record is read over a copy of the tips as loaded, which it leaves as
  // they were when it does not fit.
  struct Record {
    std::map<int32_t, TipGroup> mGroups;
    int32_t mIGroup = 0;
    uint8_t mReserved1 = 0;
    uint8_t mEnabledByte = 0;
    uint8_t mReserved2 = 0;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  std::map<int32_t, TipGroup> mGroups;
  int32_t mIGroup = 0;
  std::string mFileName;
  uint8_t mReserved1 = 0;
  uint8_t mEnabledByte = 1;
  uint8_t mReserved2 = 0;
};

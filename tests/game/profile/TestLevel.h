#pragma once
// A level of two saved objects, each a 9-byte record, with its manager.
#include <cstdint>

#include "game/records/SaveLoadManager.h"

namespace ProfileTest {

class Crate : public SaveLoadObject {
 public:
  explicit Crate(SaveLoadManager& manager, bool readsShort = false) : mReadsShort(readsShort) {
    manager.Register(this);
  }
  void Save(Orvik::BinaryWriter& file) override {
    file.WriteU8(mKind);
    file.WriteI32(mMoney);
    file.WriteF32(mTime);
  }
  void Load(Orvik::BinaryReader& file) override {
    mKind = file.ReadU8();
    mMoney = file.ReadI32();
    if (mReadsShort) {
      file.Skip(3);  // a layout one byte shorter than the one saved
    } else {
      mTime = file.ReadF32();
    }
  }

  uint8_t mKind = 0;
  int32_t mMoney = 0;
  float mTime = 0;
  bool mReadsShort;
};

struct TestLevel {
  explicit TestLevel(bool firstReadsShort = false) : mFirst(mManager, firstReadsShort), mSecond(mManager) {}
  SaveLoadManager mManager;
  Crate mFirst;
  Crate mSecond;
};

}  // namespace ProfileTest

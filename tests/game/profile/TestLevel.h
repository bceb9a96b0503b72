#pragma once
// A level of two saved objects, each a 9-byte record, with its manager, and
// a third in the tutorial's place when the level has its tutorial.
#include <cstdint>
#include <memory>

#include "game/records/SaveLoadManager.h"

namespace ProfileTest {

class Crate : public SaveLoadObject {
 public:
  // A tutorial crate is saved last, as a level's tutorial is.
  explicit Crate(SaveLoadManager& manager, bool readsShort = false, bool tutorial = false) : mReadsShort(readsShort) {
    if (tutorial) {
      manager.SetTutorial(this);
    } else {
      manager.Register(this);
    }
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
  explicit TestLevel(bool firstReadsShort = false, bool tutorial = false)
      : mFirst(mManager, firstReadsShort), mSecond(mManager) {
    SetTutorial(tutorial);
  }
  // A third crate in the tutorial's place, or none.
  void SetTutorial(bool on) {
    mManager.SetTutorial(nullptr);
    mTutorial.reset();
    if (on) mTutorial = std::make_unique<Crate>(mManager, false, true);
  }
  SaveLoadManager mManager;
  Crate mFirst;
  Crate mSecond;
  std::unique_ptr<Crate> mTutorial;
};

}  // namespace ProfileTest

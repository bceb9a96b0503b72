#pragma once
// The walking figure that stands in for the gardener, the worker boys,
// buyers and thieves until each has its own character. It plays
// its type's first animation set and walks where its home object sends
// it; where the walk ends, the home object does the errand's work on its
// behalf (Entity::RunErrand): a building's worker fetches the inputs, takes
// the order in and carries each product to the storehouse; a gardener
// sows, fetches water, waters, harvests and stores the crop. A buyer
// stands at the counter until the seller serves it; a thief stays away.
#include <cstdint>

#include "game/pers/PersErrand.h"
#include "game/pers/PersRun.h"

class PersStandIn : public PersRun {
 public:
  // The gardener's level code.
  static constexpr uint8_t kGardenerCode = 5;
  // How long a worker stays inside its building to bring out a product.
  static constexpr float kInsideTime = 1.0f;
  // False (tests): a walk lands at once, on the target cell, and the
  // errand is done at the next update.
  static bool sWalks;

  // The character for a level code: 5 the gardener, a building kind its
  // worker, 136 a thief, any other a buyer of that kind.
  explicit PersStandIn(uint8_t code);

  // Its type's set (a buyer's kind's) and its "ObjList", then "stand".
  void Load() override;
  void SetActive(bool active) override;
  bool IsBusy() const override { return PersRun::IsBusy() || mErrand != PersErrand::None; }
  // On the target cell the errand is done at once; otherwise it walks.
  bool GoTo(const TargetCell& target, int32_t mode) override;
  // 0 at its door: in through it, out again with a product; 1 and 2 at
  // the counter: a buyer served or sent away leaves.
  void DoAction(int32_t action) override;
  bool Update(float dt) override;
  void EndPathAnimation(int32_t column, int32_t row) override;
  // The carried good in the hand; a worker at its door behind the door.
  void Draw() override;
  // A buyer's wish is a good; its bubble shows the good's picture.
  void SetFrameIndexDream(int32_t dream) override;
  int32_t GetFrameIndexDream() const override;
  uint8_t GetMode() const override { return mMode; }
  bool WalkOn() override;

  // The set a character of this type and kind plays, and its list file.
  static int32_t SetIdOf(uint8_t type, uint8_t kind);
  static const char* ListFileOf(uint8_t type, uint8_t kind);

  // The walking record, then the errand, the target's mode, the time left
  // of a wait, and the gardener's two flags. An errand past the last kind
  // fails the reader.
  struct Record {
    PersRun::Record mRun;
    uint8_t mErrand = 0;
    uint8_t mMode = 0;
    float mTimeLeft = 0.0f;
    uint8_t mWorking = 0;
    uint8_t mReturn = 0;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  PersErrand mErrand = PersErrand::None;
  float mErrandLeft = 0.0f;
  uint8_t mMode = 0;

 private:
  bool IsWorker() const { return mTypeCode == kWorkerBoy; }
  // Notes where a walk takes it, and so what its home does there.
  void SetErrand(const TargetCell& target, int32_t mode);
  // The errand's work, done by the home object; a refused one is tried
  // again next frame.
  void Arrive();
};

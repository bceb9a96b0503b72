#pragma once
// A thief: he comes out of his bush at his start time, hidden and out of
// the player's reach until he is on his way, then walks from one place to
// rob to the next, stealing where there is something to take. Clicked
// again and again he is caged; a full cage takes him off the field and
// leaves a bag of money where he stood.
#include <cstdint>
#include <memory>

#include "game/pers/PersRun.h"
#include "game/pers/ThiefCage.h"

class PersThiefManager;

class PersRunThief : public PersRun {
 public:
  static constexpr int32_t kSetId = 136;
  // One click's worth of cage.
  static constexpr float kClickFill = 0.7f;
  // Ways to a place to rob ask the target for this mode plus the side.
  static constexpr uint8_t kTargetMode = 50;

  // Hidden, no side, the cage made; no cost record.
  PersRunThief();
  ~PersRunThief() override;

  // Nothing while hidden.
  bool HitTest(const Orvik::Vector2& point) override;
  // While not hidden, the base click, "Cage" and one click's worth of cage.
  bool OnClick() override;
  // His set, the walking base's, "stand", the cage.
  void Load() override;
  void Start() override;
  // Both ways: the cage empty and the thief hidden again.
  void SetActive(bool active) override;
  void DoAction(int32_t) override {}
  void Idle(float) override {}
  // Out of the bush step by step, then robbing.
  bool EndAnimation() override;
  // Drains the cage, then walks.
  bool Update(float dt) override;
  // The cage's back, the thief, the cage's bars.
  void Draw() override;
  void EndPathAnimation(int32_t column, int32_t row) override;

  // A click's fill: a theft in progress stops; a full cage catches him.
  void Catch();
  // A place to rob drawn from the manager's pool, and the walk there.
  void ChooseTarget();

  // The walking record, then hidden, side and the cage's fill.
  struct Record {
    PersRun::Record mRun;
    uint8_t mHidden = 1;
    uint8_t mSide = 0;
    float mFill = 0.0f;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  uint8_t mHidden = 1;
  uint8_t mSide = 0;
  std::unique_ptr<ThiefCage> mCage;

 private:
  static PersThiefManager* Manager();
};

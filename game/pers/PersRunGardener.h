#pragma once
// The gardener of one garden. The garden decides where he goes; where he
// arrives he works: at a well he draws the bucket ordered, at the garden he
// waters a dry bed with it, sows the first seed ordered into a free bed or
// picks a ripe crop, at the storehouse he stores the crop. Each piece of
// work is one animation whose key frames change the garden: the seed goes
// in, the bed gets wet, the crop comes off. He shows the seed bag, the
// bucket filling up or the crop in his hand, idles while nothing is to be
// done and grumbles while the storehouse is full, no water is ordered or
// no way leads where he must go.
#include <cstdint>

#include "game/pers/PersRun.h"

class EntityGarden;
class EntityStorehouse;
class GameField;

class PersRunGardener : public PersRun {
 public:
  static constexpr int32_t kSet = 132;
  static constexpr const char* kList = "gardenerlist.lua";
  static constexpr float kSpeeds[3] = {2.4f, 3.5f, 4.0f};
  static constexpr float kIdlePeriod = 0.025f;
  static constexpr float kNoPeriod = 11.0f;
  static constexpr float kFullWater = 7.0f;
  static constexpr int32_t kStoreDream = 0;
  static constexpr int32_t kFullDream = 7;
  static constexpr int32_t kWaterDream = 8;
  static constexpr int32_t kNoWayDream = 33;
  static constexpr uint8_t kFirstCrop = 84;
  static constexpr uint8_t kLastCrop = 88;
  static constexpr uint8_t kFirstBucket = 126;
  static constexpr uint8_t kLastBucket = 128;
  // The work under way.
  enum WorkState : uint8_t { kNone = 0, kSowing = 1, kTakingWater = 2, kWatering = 3, kPicking = 4, kIdling = 122 };

  // One row of the picking table: the animation, the picture in the hand
  // and the frame after which the crop comes off, by portions left 3, 2, 1.
  struct Pick {
    const char* animation;
    uint16_t picture;
    uint32_t frame;
  };
  static Pick PickOf(uint8_t crop, uint8_t portions);

  PersRunGardener();
  ~PersRunGardener() override;

  bool OnClick() override;
  // The burst, his set, the walking base, the hats, "stand", the hand's
  // table.
  void Load() override;
  void SetActive(bool active) override;
  bool Upgrade() override;
  // Notes a sowing trip (mode 1); every walk is a plain one.
  bool GoTo(const TargetCell& target, int32_t mode) override;
  void Idle(float dt) override;
  bool EndAnimation() override;
  bool Update(float dt) override;
  void EndPathAnimation(int32_t column, int32_t row) override;
  void Draw() override;
  // Sent away before pouring it: the bucket he draws or carries, taken
  // from him (its well free again); 0 when he has none.
  uint8_t DropBucket();

  // The walking record, then work state, pick frame, picture, task good,
  // water, the plant's two flags, the idle's flag, the sowing trip, the
  // grumble's clock and whether he is on the garden's errand; saves of the
  // first layout end before the errand, which then stays as it is.
  struct Record {
    PersRun::Record mRun;
    uint8_t mWorkState = 0;
    uint32_t mPickFrame = 0;
    uint16_t mCropPicture = 0;
    uint8_t mTaskGood = 0;
    float mWaterLevel = 0.0f;
    uint8_t mPlantInFront = 0;
    uint8_t mPlantDrawn = 0;
    uint8_t mIdlePlaying = 0;
    uint8_t mSowTrip = 0;
    float mNoTimer = 0.0f;
    uint8_t mWorking = 0;
    bool mHasErrand = true;  // shaped by the layout, not read

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  uint8_t mWorkState = kNone;
  uint32_t mPickFrame = 0;
  uint16_t mCropPicture = 0;
  uint8_t mTaskGood = 0;
  float mWaterLevel = 0.0f;
  std::unique_ptr<Orvik::ParticleSystem> mMagicPS;
  int32_t mHat01Bone = -1;
  int32_t mHat02Bone = -1;
  uint8_t mPlantInFront = 0;
  uint8_t mPlantDrawn = 0;
  GameField* mField = nullptr;
  uint8_t mIdlePlaying = 0;
  uint8_t mSowTrip = 0;
  float mNoTimer = 0.0f;

 private:
  EntityGarden* Garden() const;
  static EntityStorehouse* Storehouse();
  static bool IsBucket(uint8_t good) { return good >= kFirstBucket && good <= kLastBucket; }
  static bool IsCrop(uint8_t good) { return good >= kFirstCrop && good <= kLastCrop; }
  int FrameIndex() const;
  void ArriveAtWell(Entity& well);
  void ArriveAtStorehouse();
  void ArriveAtGarden(EntityGarden& garden);
  // The seed goes into the ground; the drawn bucket goes into his hand.
  // At their key frames, or at the animation's end when a step passed them.
  void Sow();
  void FillBucket();
  // The crop comes off its bed, if the bed still holds it.
  void TakeCrop();
  void Progress(float dt);
  void DrawPlantOnCell();
};

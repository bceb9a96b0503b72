#pragma once
// The water well: its queue holds the buckets the player ordered (one to
// three portions each). It winds the first one up; a gardener with a dry
// bed takes it and waters. Upgrades add slots and larger buckets; a thief
// may take the first bucket.
#include <array>
#include <cstdint>
#include <string>

#include "game/entity/Entity.h"

namespace Orvik {
class AnimatedSprite;
}
class AniMeshContainer;

class EntityWaterwell : public Entity {
 public:
  static constexpr uint8_t kWater1 = 126;
  static constexpr uint8_t kWater3 = 128;
  static constexpr int kLevels = 3;
  static constexpr uint8_t kStartBuckets = 3;
  static constexpr float kWindRate = 7.0f;
  static constexpr float kWound = 17.0f;
  static constexpr float kStealing = 0.0f;

  EntityWaterwell();
  ~EntityWaterwell() override;
  EntityWaterwell(const EntityWaterwell&) = delete;
  EntityWaterwell& operator=(const EntityWaterwell&) = delete;

  using Entity::Load;
  void Load() override;
  // A level begins with three one-portion buckets ordered free of charge.
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;
  bool Upgrade() override;
  bool NothingToSteal(uint8_t side, int32_t column, int32_t row) override;
  bool Steal(uint8_t side, int32_t column, int32_t row) override;
  void DrawHintArrow() override;

  // Emptying the queue lets the winding down.
  bool RemoveOrder(uint8_t index, bool refund) override;
  // The gardener takes the first bucket: busy until it has drawn the water.
  // False, and nothing changes, with no bucket ordered.
  bool TakeOrder();
  // The gardener has drawn its water.
  void Release();

  void ChangeGui() override;
  void OnPanelButton() override;
  bool OnPanelElement(const std::string& name);
  bool HitTest(const Orvik::Vector2& point) override;
  bool OnClick() override;

  // The base record, then busy, bucket, winding and a spare word.
  struct Record {
    Entity::Record mBase;
    uint8_t mBusy = 0;
    uint8_t mBucket = 0;
    float mProgress = 0.0f;
    uint32_t mReserved = 0;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  // The bucket size the pail shows: the taken one while busy.
  int PailIndex() const;

  std::array<Orvik::AnimatedSprite*, kLevels> mWellSprites{};  // the sprite manager's list owns them
  std::array<Orvik::AnimatedSprite*, kLevels> mPailSprites{};
  uint8_t mBusy = 0;
  uint8_t mBucket = 0;
  float mProgress = 0.0f;
  AniMeshContainer* mHintArrow = nullptr;  // owned
  uint32_t mReserved = 0;
};

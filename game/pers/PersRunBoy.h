#pragma once
// A worker boy: he works for one mill, juicer, tomato building, bakery, oil
// building or packing building. His building decides where he goes; he
// walks and climbs there and does the work at both ends: at the storehouse
// he stores the product he carries and takes the input of the next order,
// at his door he goes in with the input, which starts the production, and
// later comes out with the product. He first shows up at his door in a
// burst of magic, idles while nothing is to be done and grumbles while the
// storehouse is full or lacks his input.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/pers/PersRun.h"

class EntityBuilding;
class EntityStorehouse;

class PersRunBoy : public PersRun {
 public:
  static constexpr int32_t kNormalSet = 133;
  static constexpr const char* kNormalList = "boy_normal_list.lua";
  static constexpr float kSpeeds[3] = {3.0f, 4.2f, 6.0f};
  static constexpr float kIdlePeriod = 0.025f;
  static constexpr float kNoPeriod = 10.5f;
  static constexpr int32_t kFullDream = 7;
  static constexpr int32_t kFirstInputDream = 22;
  static constexpr int32_t kLastInputDream = 32;
  static constexpr int32_t kNoWayDream = 33;
  // Flour: the mill boy carrying it plays his "2" animations.
  static constexpr uint8_t kFlour = 98;

  // The building kinds that hire boys, their sets and the input fetched.
  static bool IsBoyKind(uint8_t kind) { return ListFile(kind) != nullptr; }
  // The kind's own set, null for a kind without one.
  static const char* ListFile(uint8_t kind);
  static uint8_t InputGood(uint8_t kind);

  explicit PersRunBoy(uint8_t kind);
  ~PersRunBoy() override;

  // The burst, the hired boy's set and his building's, the walking base,
  // "stand".
  void Load() override;
  // Hired: speed 3.0, the grumble's clock from 0.
  void SetActive(bool active) override;
  bool Upgrade() override;
  // "2" for the mill boy with flour, "1" with anything else carried.
  std::string_view GetAnimationName(std::string_view base) override;
  // Hired and already on the cell: there, he shows up at his next
  // animation's end.
  bool GoTo(const TargetCell& target, int32_t mode) override;
  // 0: out of the door with the product.
  void DoAction(int32_t mode) override;
  void Idle(float dt) override;
  bool EndAnimation() override;
  bool Update(float dt) override;
  void EndPathAnimation(int32_t column, int32_t row) override;
  // The good in his hand, the figure, the burst, his building's front while
  // he passes its door.
  void Draw() override;

  // The walking record, then the grumble's clock.
  struct Record {
    PersRun::Record mRun;
    float mNoTimer = 0.0f;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  std::unique_ptr<Orvik::ParticleSystem> mMagicPS;
  float mNoTimer = 0.0f;

 private:
  EntityBuilding* Home() const;
  static EntityStorehouse* Storehouse();
  bool OnDoorCell() const;
  void Appear();
  void FaceDoor();
  void SetDoorFlag(uint8_t on);
  // Off to the storehouse with the product; already there, it is stored
  // at once. Without a storehouse he stands.
  void WalkToStorehouse();
  void ArriveAtStorehouse(EntityStorehouse& storehouse);
  float LevelSpeed() const;

  std::string mName;
};

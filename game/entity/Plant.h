#pragma once
// The crop of one garden bed: its kind, whether it was sown, the water it
// got and how far each of its up to three growing units has come. It grows
// by itself once watered, says when it is ripe, gives one portion per
// harvest and then empties or withers. Only its garden runs and draws it.
#include <array>
#include <cstdint>

#include "game/entity/Entity.h"

namespace Orvik {
class AnimatedSprite;
}

class Plant : public Entity {
 public:
  static constexpr uint8_t kNone = 0;
  static constexpr uint8_t kCarrot = 84;
  static constexpr uint8_t kTomato = 85;
  static constexpr uint8_t kPotatoes = 86;
  static constexpr uint8_t kSunflower = 87;
  static constexpr uint8_t kWheat = 88;
  static constexpr int kUnits = 3;
  static constexpr uint8_t kMaxPortions = 3;
  static constexpr int kSprites = 15;
  static constexpr float kStartDelay = 4.0f;
  static constexpr float kDelayFall = 1.5f;
  static constexpr float kGrowth = 7.0f;
  // Tomato and sunflower; wheat grows in state 4 and cuts sheaf state - 1.
  static constexpr uint8_t kGrowing = 0;
  static constexpr uint8_t kRipe = 1;
  static constexpr uint8_t kWithering = 2;
  static constexpr uint8_t kWheatGrowing = 4;

  static bool IsCrop(uint8_t kind) { return kind >= kCarrot && kind <= kWheat; }

  Plant();
  ~Plant() override;
  Plant(const Plant&) = delete;
  Plant& operator=(const Plant&) = delete;

  using Entity::Load;
  void Load() override;
  void Start() override {}
  bool Update(Real eltime) override;
  void Draw() override;
  void ChangeGui() override {}
  void OnPanelButton() override {}

  // A fresh crop (or none): no water, the delay wound up, the units at
  // their staggered starts; the sown byte stays unless the kind is 0.
  void SetType(uint8_t kind) override;
  bool IsRipe() const;
  // One portion off; the last one empties or withers the bed.
  void Harvest();
  // The seeds lying on a sown bed until the delay after watering runs out.
  void DrawSeeds();

  // The frame the tomato or the sunflower stem shows now.
  int StemFrame() const;
  // The frame of a sequence at a progress, or -1 past what the table holds.
  static int SequenceFrame(int sequence, float progress);
  static float LastIndex(int list, int entry);

  // The base record with the crop as its type, then the plant's own state;
  // a value the crop never has fails the reader and changes nothing.
  struct Record {
    Entity::Record mBase;
    uint8_t mSown = 0;
    uint8_t mPortions = 0;
    std::array<float, kUnits> mProgress{};
    std::array<float, kUnits> mProgress2{};
    float mDelay = 0.0f;
    float mSway = 0.0f;
    float mShake = 0.0f;
    uint8_t mState = 0;

    template <class Stream>
    void ReadWrite(Stream& s);
    bool operator==(const Record&) const = default;
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  uint8_t Kind() const { return mTypeCode; }
  // Set by the garden when it has read this bed's copy inside its own
  // record: the bed's own record that follows must be the same.
  bool mReadByGarden = false;

  std::array<Orvik::AnimatedSprite*, kSprites> mSprites{};  // the sprite manager's list owns them
  Orvik::AnimatedSprite* mSeeds = nullptr;
  uint8_t mSown = 0;
  uint8_t mPortions = 0;
  std::array<float, kUnits> mProgress{};
  std::array<float, kUnits> mProgress2{};
  float mDelay = kStartDelay;
  float mSway = 0.0f;
  float mShake = 0.0f;
  uint8_t mState = 0;

 private:
  void GrowUnits(int list);
  void UpdateTomato(float step, float dt);
  void UpdatePotatoes(float step);
  void UpdateSunflower(float step, float dt);
  void UpdateWheat(float step);
  bool Wither(float step, int list, int entry);
  bool FitsCrop(uint8_t kind, uint8_t portions, uint8_t state, const std::array<float, kUnits>& progress,
                const std::array<float, kUnits>& progress2) const;
  void DrawUnit(int sprite, int frame, float x, float y);
};

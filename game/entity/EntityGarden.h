#pragma once
// A garden of two beds side by side and its gardener (the worker link). The
// player buys the plot, raises its level, hires and sells the gardener and
// orders seeds; every 0.3 s the garden looks at its beds, its seed queue,
// the wells and the storehouse and sends the gardener where work waits. The
// gardener calls back when it arrives: it sows, waters and harvests.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Vector2.h"
#include "game/entity/Entity.h"
#include "game/entity/Plant.h"
#include "game/game/IJ.h"

namespace Orvik {
class AnimatedSprite;
class Font;
class ParticlePrototype;
}  // namespace Orvik
class AniMeshContainer;

class EntityGarden : public Entity {
 public:
  static constexpr int kBeds = 2;
  static constexpr int kLevels = 5;
  static constexpr uint8_t kFirstSeed = 84;
  static constexpr uint8_t kLastSeed = 88;
  static constexpr float kDecisionPeriod = 0.3f;
  static constexpr float kSaleRate = 0.33f;
  static constexpr uint16_t kCharacterPage = 8;
  // The gardener's thought bubbles.
  static constexpr int kDreamNone = -1;
  static constexpr int kDreamStorehouse = 0;
  static constexpr int kDreamFull = 7;
  static constexpr int kDreamWater = 8;
  static constexpr int kDreamNoWay = 33;
  // Where a well counts as farther than any path.
  static constexpr std::size_t kNoWell = 500;

  EntityGarden();
  ~EntityGarden() override;
  EntityGarden(const EntityGarden&) = delete;
  EntityGarden& operator=(const EntityGarden&) = delete;

  using Entity::Load;
  void Load() override;
  // The level the file placed it at stays.
  void Start() override;
  bool Update(Real eltime) override;
  // Pass 0 the garden and its crops, pass 1 the sale board or the sign and
  // the seeds.
  void Draw() override;
  bool NothingToSteal(uint8_t side, int32_t column, int32_t row) override;
  bool Steal(uint8_t side, int32_t column, int32_t row) override;
  // 0 the stand cell, 1 an empty bed, 2 a dry bed, 3 a ripe bed, 4 the
  // storehouse with the carried crop, 50 a bed with a crop.
  bool GetTargetCell(TargetCell* out, uint8_t mode) override;
  void DrawHintArrow() override;

  void ChangeGui() override;
  void OnPanelButton() override;
  // What a click on the named panel element does; false when nothing did.
  bool OnPanelElement(const std::string& name);
  bool HitTest(const Orvik::Vector2& point) override;
  bool OnClick() override;

  // The base record, the garden's state, then both beds' full records;
  // the beds' own records follow in the level save and must repeat them.
  struct Record {
    Entity::Record mBase;
    float mUpdateTimer = 0.0f;
    uint8_t mForSale = 0;
    float mSaleProgress = 0.0f;
    uint8_t mConstructing = 0;
    uint8_t mNoGardener = 0;
    uint32_t mCurrentBed = 0;
    uint8_t mArtLoop = 0;
    std::array<Plant::Record, kBeds> mBeds;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord();
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  // The bed tiles under the beds: with or without gardener; clearing also
  // empties their object codes.
  void MarkBedTiles(bool noGardener, bool clear);
  void SetNoGardener(bool none);
  // The 0.3 s choice of the gardener's next job.
  void UpdateTask(float dt);

  // The gardener's calls, on the beds in order. False when no bed waits
  // for water.
  bool WaterBed(uint8_t portions);
  // A bucket that found nothing to water: its price back, with a coin.
  void RefundBucket(uint8_t bucket, const Orvik::Vector2& where);
  void SowBed();
  uint8_t GetRipeCrop(uint8_t& portions);
  void HarvestCurrentBed();
  // The nearest well with water ordered; a reachable one wins. False when no
  // well has water ordered.
  bool FindWell(int32_t column, int32_t row, TargetCell& target);

  bool HasGardener() const;
  Plant& Bed(int index) { return *mBeds[index]; }

  std::array<std::unique_ptr<AniMeshContainer>, kLevels> mMeshes;
  std::unique_ptr<AniMeshContainer> mUpArt;
  std::array<std::unique_ptr<Plant>, kBeds> mBeds;
  float mUpdateTimer = 0.0f;
  uint8_t mForSale = 0;  // the plot must be bought first
  std::unique_ptr<AniMeshContainer> mSign;
  std::array<Orvik::AnimatedSprite*, kLevels> mSprites{};  // the sprite manager's list owns them
  Orvik::AnimatedSprite* mBoard = nullptr;
  Orvik::Vector2 mBoardOffset;
  Orvik::Font* mFont = nullptr;
  float mSaleProgress = -1.0f;
  uint8_t mConstructing = 0;
  AniMeshContainer* mHintArrow = nullptr;  // owned
  const Orvik::ParticlePrototype* mBuildingUpPS = nullptr;  // the particle manager's
  const Orvik::ParticlePrototype* mUpgradePS = nullptr;
  uint8_t mNoGardener = 0;
  uint32_t mCurrentBed = 0;

 private:
  // The ways FindWell plans, kept between searches.
  std::vector<IJ> mWellPath;
  AniMeshContainer* CurrentMeshes();
  void UpdateSale(float dt);
  void UpdateSaleBar();
  void UpdateArt(float dt);
  void DrawBoard(bool highlighted);
  void ShowGardenPage();
  void ShowGardenerPage();
};

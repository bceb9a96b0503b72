#pragma once
// The level's one rope object: every climbing place of the field. Rope
// points for sale show a price board; buying one builds a rope down its run
// of object code 1, and each upgrade turns the device into the next kind:
// rope ladder, wooden ladder, teleport. The kind of a device lives in the
// ground codes of its cells.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/particle/ParticleQueue.h"
#include "game/entity/Entity.h"

namespace Orvik {
class Font;
class ParticlePrototype;
class Sprite;
}  // namespace Orvik
class AniMeshContainer;
class GameField;

class EntityRope : public Entity {
 public:
  struct RopeTable {
    float x = 0.0f;
    float y = 0.0f;
    uint8_t arrow = 0;
  };
  static constexpr uint8_t kLastKind = 4;
  // A point's board stands this far above its cell.
  static constexpr float kPointRise = 62.0f;

  EntityRope();
  ~EntityRope() override;
  EntityRope(const EntityRope&) = delete;
  EntityRope& operator=(const EntityRope&) = delete;

  using Entity::Load;
  void Load() override;
  void Start() override {}
  bool Update(Real eltime) override;
  void Draw() override;
  // No level of its own: each device is upgraded on its own.
  bool Upgrade() override { return true; }

  void ResetHover() override;
  void ResetClick() override;
  void ChangeGui() override;
  void OnPanelButton() override;
  bool OnPanelElement(const std::string& name);
  bool HitTest(const Orvik::Vector2& point) override;
  bool OnClick() override;

  // The walking characters mark the points on their planned path.
  void SetHintArrow(int32_t column, int32_t row);
  bool HasPointAt(int32_t column, int32_t row) const;
  static void PointCell(const RopeTable& point, int32_t& column, int32_t& row);

  // Writes a rope down the run from (column, top): what buying a point
  // does to the field.
  static void BuildRun(GameField& field, int32_t column, int32_t top);
  // One kind up for the run from (column, top).
  static void UpgradeRun(GameField& field, int32_t column, int32_t top);
  // The top row of the run of object code 1 through (column, row).
  static int32_t RunTop(const GameField& field, int32_t column, int32_t row);

  // A device on the field: the top of its run and its kind, 0 unbuilt.
  struct Device {
    int32_t column = 0;
    int32_t top = 0;
    int32_t kind = 0;
  };
  // The base record, the points, then the devices found on the field. A
  // record whose points or devices do not fit the field as the level file
  // built it fails the reader and changes neither the rope nor the field.
  struct Record {
    Entity::Record mBase;
    std::vector<RopeTable> mPoints;
    std::vector<Device> mDevices;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  std::vector<RopeTable> mPoints;
  Orvik::Sprite* mBoard = nullptr;  // the sprite manager's list owns it
  Orvik::Font* mFont = nullptr;
  std::array<std::string, 3> mNames;
  const Orvik::ParticlePrototype* mRopeUpPS = nullptr;  // the particle manager's
  Orvik::ParticleQueue mQueue;
  AniMeshContainer* mHintArrow = nullptr;  // owned

 private:
  // The kind of the selected device minus one; 0 with none.
  int SelectedLevel() const;
};

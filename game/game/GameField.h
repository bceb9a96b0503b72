#pragma once
// The level's play field: the ground and object grids of the level file, the
// background tile layers and animated backgrounds drawn behind everything,
// the floor and climb classes of ground tiles, the gardener's wet marks and
// the two path finders the characters ask for their routes.
//
// Floors and climbs are pure functions of (ground code, background type), so
// the level validator can use them without a field.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/SafeVector.h"
#include "game/game/FieldGrid.h"
#include "game/game/IJ.h"
#include "game/game/PathFinder.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedMesh;
class AnimatedSprite;
}  // namespace Orvik
class CellOccupancy;
class Pers;

class GameField : public Blank {
 public:
  struct SBackField {
    float x = 0.0f;
    float y = 0.0f;
    uint16_t tile = 0;
  };
  struct WetMark {
    float x = 0.0f;
    float y = 0.0f;
    float alpha = 1.0f;
  };
  // One animated background as the level file lists it.
  struct AnimBackgroundInfo {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    uint8_t meshFlag = 0;
    int32_t layer = 0;
  };
  struct AnimBackground {
    float x = 0.0f;
    float y = 0.0f;  // already 40 above the listed y
    std::string name;
    uint8_t meshFlag = 0;
    int32_t layer = 0;
    Orvik::AnimatedSprite* sprite = nullptr;  // mesh flag 0; the sprite manager owns it
    Orvik::AnimatedMesh* mesh = nullptr;      // mesh flag not 0
  };

  static constexpr int kBackLayers = 3;
  static constexpr int kAnimLayers = 4;
  static constexpr uint8_t kBackgroundTypes = 4;
  static constexpr uint16_t kTileBedFront = 98;
  static constexpr uint16_t kTileBedFrontBelow = 114;
  static constexpr uint16_t kTileWetMark = 100;

  GameField();
  ~GameField() override;

  // A type the four backgrounds do not know counts as the first.
  static uint8_t NormaliseBackground(uint8_t type);
  static int FloorTypeOf(uint16_t ground, uint8_t backgroundType);
  static uint8_t ClimbTypeOf(uint16_t ground);
  // The glowing form of a climbable tile.
  static uint16_t HighlightTile(uint16_t ground);

  void Load() override {}
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;

  uint16_t GetObjectCode(int column, int row) const;
  uint16_t GetGroundTile(int column, int row) const;
  void SetGroundTile(int column, int row, uint16_t code);
  int GetFloorType(int column, int row) const;
  uint8_t GetClimbType(int column, int row) const;
  bool IsStandCell(int column, int row) const;
  bool FindFreeCellInRow(IJ& cell, Pers* self) const;
  void FindPath(std::vector<IJ>& path, const IJ& from, const IJ& to);
  void FindPathAllRopes(std::vector<IJ>& path, const IJ& from, const IJ& to);
  void AddWaterGround(int column, int row);
  void DrawFrontTiles(int column, int row);
  void SetBackground(uint8_t type);
  void AddBackTile(int layer, int column, int row, uint16_t tile);
  void AddAnimBackground(const AnimBackgroundInfo& info);
  // A level's records at once: the list is put in layer order once, after
  // the last, instead of after each.
  void AddAnimBackgrounds(const std::vector<AnimBackgroundInfo>& infos);
  void DrawAnimBackgrounds(int32_t layer);
  void DrawClimbHighlight(const IJ& slot);

  // The character manager's answer to "is someone standing there"; none
  // means nobody is.
  void SetOccupancy(const CellOccupancy* occupancy) { mOccupancy = occupancy; }

  std::unique_ptr<PathFinder> mPathFinder;
  std::unique_ptr<PathFinder> mAllRopesPathFinder;
  Orvik::SafeVector<Orvik::SafeVector<SBackField>> mBackFields;
  std::array<uint16_t, kFieldCells> mGround{};
  std::array<uint16_t, kFieldCells> mObjects{};
  Orvik::AnimatedSprite* mTiles = nullptr;
  uint8_t mPathDirty = 1;
  uint8_t mAllRopesDirty = 1;
  std::vector<WetMark> mDrawWaterGroundList;
  std::vector<AnimBackground> mAnimBackgrounds;
  std::size_t mAnimCursor = 0;
  uint8_t mBackgroundType = 0;
  std::array<IJ, 2> mHighlight{IJ{-1, -1}, IJ{-1, -1}};

 private:
  void RebuildPathGrid();
  void RebuildAllRopesGrid();
  void DrawTile(uint16_t tile, float x, float y);
  void DrawBackPass();
  void DrawGroundPass();

  // Appends a record; the list is out of layer order until sorted.
  void AppendAnimBackground(const AnimBackgroundInfo& info);
  void SortAnimBackgrounds();

  const CellOccupancy* mOccupancy = nullptr;
  // The first record of each name, whose image, flag and layer the others
  // of that name share.
  std::map<std::string, std::size_t> mFirstAnimOfName;
};

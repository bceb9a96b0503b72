#pragma once
// The grid of cells in which the storehouse and the shop's shelf keep their
// goods, one unit a cell: putting goods in, finding, taking and stealing
// them, and the small animation of a unit arriving or leaving. Not a scene
// object: its owner loads, saves, updates and draws it.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/entity/StoreCell.h"

namespace Orvik {
class AnimatedSprite;
class Sprite;
}  // namespace Orvik

class StoreCellManager {
 public:
  static constexpr float kTravelPixels = 20.0f;  // how far a unit rises into its cell

  StoreCellManager() = default;
  ~StoreCellManager();
  StoreCellManager(const StoreCellManager&) = delete;
  StoreCellManager& operator=(const StoreCellManager&) = delete;

  // For the owner's constructor: the grid's size and columns x rows new
  // cells (empty, usable), row by row.
  void SetGrid(int32_t columns, int32_t rows);

  // Whether no empty, ready, open cell is left.
  bool IsFull() const;
  // Whether no ready, open cell holds a good.
  bool IsEmpty() const;
  // Whether a ready cell, open or not, holds the good.
  bool HasItem(uint8_t good) const;

  // The unit rises into the first empty, ready, open cell.
  bool AddItem(uint8_t good);
  // The unit is placed at rest at once.
  bool PutItem(uint8_t good);
  // The first ready unit of the good is gone at once.
  bool RemoveItem(uint8_t good);
  // The first ready unit of the good starts to leave.
  bool PickItemAnimatedById(uint8_t good);
  // The unit of that cell starts to leave (the seller's reserved units).
  bool PickItemAnimatedByNum(uint32_t index);
  // A thief takes a ready unit at random; its cell's place goes to position.
  bool StealItem(Orvik::Vector2& position);
  // Ready units by good, open cells or not.
  std::map<uint8_t, int32_t> GetItemCounts() const;

  // The back door and the goods pictures.
  void Load();
  // The record: columns, rows, count, then each cell. A record that does not
  // fit this grid (sizes, count, a good without a picture, a rate, progress
  // or position out of range, a flag other than 0 or 1) fails the reader and
  // leaves the cells as they were.
  struct Record {
    int32_t mColumns = 0;
    int32_t mRows = 0;
    std::vector<StoreCell> mCells;

    // A count other than columns x rows, or past the bytes left, fails the
    // reader before any cell is kept.
    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void SaveCells(Orvik::BinaryWriter& out);
  void LoadCells(Orvik::BinaryReader& in);
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  void Update(float dt);
  void DrawBackDoors();
  // clip: the rectangle a unit shows in, relative to its cell's goods point.
  void DrawGoods(const Orvik::Rect& clip);

  Orvik::SafeVector<StoreCell> mCells;
  Orvik::Sprite* mBackDoor = nullptr;              // the sprite manager owns it
  Orvik::AnimatedSprite* mGoodsSprite = nullptr;   // the sprite manager owns it
  int32_t mColumns = 0;
  int32_t mRows = 0;
  float mAnimLength = 0.5f;
  float mHalfLength = 0.25f;

 private:
  bool StartLeaving(StoreCell& cell);
};

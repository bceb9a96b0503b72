#pragma once
// One level as its file "lev%02d.lev" holds it: little-endian, no header.
// The same routine reads and writes every field in file order, so the
// authoring tool and the loader cannot disagree on the layout.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/game/FieldGrid.h"

class LevelFile {
 public:
  static constexpr int kGoals = 6;
  static constexpr int kTileLayers = 3;
  static constexpr std::size_t kAnimNameBytes = 60;
  static constexpr std::size_t kAnimRecordBytes = 73;

  struct Goal {
    uint8_t code = 0;  // 0: no goal; 1..20 through GoodFromLevelCode
    uint32_t amount = 0;
    bool operator==(const Goal&) const = default;
  };
  struct Thief {
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t column = 0;
    uint8_t row = 0;
    bool operator==(const Thief&) const = default;
  };
  struct AnimBackground {
    std::string name;  // at most 59 bytes survive the file
    float x = 0.0f;
    float y = 0.0f;
    uint8_t meshFlag = 0;
    uint32_t layer = 0;
    bool operator==(const AnimBackground&) const = default;
  };
  // 16 x 26 cells, column by column (CellIndex).
  using Grid = std::array<uint16_t, kFieldCells>;

  // Reads the whole record. False when the bytes end before its last field
  // or a count promises more records than the bytes left can hold; what was
  // read stays, the rest is zero.
  bool Read(Orvik::BinaryReader& file);
  void Write(Orvik::BinaryWriter& file) const;

  // The code of a grid cell; 0 outside the field.
  static uint16_t At(const Grid& grid, int column, int row);

  uint8_t mBackground = 0;
  uint8_t mGoldMinutes = 0;
  uint8_t mGoldSeconds = 0;
  uint8_t mSilverMinutes = 0;
  uint8_t mSilverSeconds = 0;
  uint32_t mMoney = 0;
  std::array<Goal, kGoals> mGoals{};
  std::vector<Thief> mThieves;
  std::vector<uint8_t> mOffered;  // good codes, 0 skipped
  std::vector<uint8_t> mBuyers;   // buyer codes, 0 skipped
  std::array<Grid, kTileLayers> mTiles{};
  Grid mGround{};
  Grid mUnused{};  // read and written back, never used
  Grid mObjects{};
  std::vector<AnimBackground> mAnims;

  bool operator==(const LevelFile&) const = default;
};

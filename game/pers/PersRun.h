#pragma once
// A character that walks the field: it plans a way of cells with the
// field's path finder and plays it cell by cell as runs and climbs, whose
// completed cycles move it; a teleport is crossed at once. Clicked, it
// shows its planned way as a trail of sparks with hint arrows on the rope
// points it would need. Worker boys, buyers, the gardener and thieves walk.
#include <cstdint>
#include <vector>

#include "game/game/IJ.h"
#include "game/pers/Pers.h"

class GameField;

class PersRun : public Pers {
 public:
  // How much faster than its speed a character climbs each device.
  static constexpr float kRopeFactor = 0.8f;
  static constexpr float kRopeLadderFactor = 1.2f;
  static constexpr float kLadderFactor = 1.6f;
  static constexpr float kDefaultOffsetUp = 12.0f;

  explicit PersRun(uint8_t type);
  ~PersRun() override;

  // The base's, then "OffsetUp" of the skeleton file.
  void Load() override;
  void ShowPath() override;
  // Also cancels any walk and stands.
  void SetActive(bool active) override;
  // The feet on the cell: x = column x 64 + 35, y = row x 24 + 40 less
  // the offset up; GetIJ is its exact inverse.
  void SetIJ(int32_t column, int32_t row) override;
  void GetIJ(int32_t& column, int32_t& row) const override;
  bool IsBusy() const override { return mBusy != 0 || !mPath.empty(); }
  // "moveup" and "movedown" become the climb of the device in the way.
  void SetAnimation(std::string_view name, uint8_t direction) override;
  // Plans the way; false, after stepping off a cell no one may stand on,
  // when there is nothing to walk (also on the target cell itself).
  bool GoTo(const TargetCell& target, int32_t mode) override;
  bool Update(float dt) override;
  // The walk ended on this cell.
  virtual void EndPathAnimation(int32_t, int32_t) {}

  // The base record, then the offset up, the three flags, the way and the
  // way last shown. A way must lie in the field, step to a neighbour each
  // time and, for the way being walked, begin at or beside the character.
  struct Record {
    Pers::Record mBase;
    float mOffsetUp = kDefaultOffsetUp;
    uint8_t mUseEndAnimation = 0;
    uint8_t mSteppedAside = 0;
    uint8_t mPaused = 0;
    std::vector<IJ> mPath;
    std::vector<IJ> mHintPath;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  std::vector<IJ> mPath;
  std::vector<IJ> mHintPath;
  float mOffsetUp = 0.0f;
  uint8_t mUseEndAnimation = 0;
  uint8_t mSteppedAside = 0;
  uint8_t mPaused = 0;

 protected:
  static GameField* Field();
  // Steps off a storehouse or shop cell once per walk; false when it has
  // done so already or is busy.
  bool MoveToFreeCell();

 private:
  // Crosses the teleport column at once, eating the way's cells of it.
  void Teleport(bool up, int32_t column, int32_t row);
};

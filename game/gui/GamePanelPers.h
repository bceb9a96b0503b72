#pragma once
// The buyers' portrait strip of the HUD: the level's buyer kinds in file
// order, walked round by the buyer manager. A stand-in: it keeps the kinds
// and lays out the four portraits, and draws nothing yet.
#include <cstdint>
#include <vector>

class GamePanelPers {
 public:
  struct Portrait {
    uint32_t kind = 0;  // kind code - 139
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
  };
  struct Slot {
    float x, y, scaleX, scaleY;
  };
  static constexpr uint8_t kFirstBuyerKind = 139;
  static constexpr int kPortraits = 4;

  void Reset();
  void Clear() { mKinds.clear(); }
  // Appends a buyer kind; the fourth lays out the portraits.
  void AddBuyer(uint8_t kind);

  std::vector<uint32_t> mKinds;
  std::vector<Portrait> mPortraits;
  bool mMoving = false;
  float mMoveTime = 0.0f;
  int32_t mCursor = 0;
  float mFade = 1.0f;
};

#pragma once
// The rival's money: one bar and "gathered / target". The target is the
// number its layout's caption key spells; every completed level adds a
// growing sum (148, 296, 444, ...) up to it.
#include <cstdint>

#include "engine/util/Rect.h"
#include "game/map/ProgressBoard.h"

namespace Orvik {
class GuiContainer;
}

class VoskProgressGui : public ProgressBoard {
 public:
  static constexpr uint32_t kStepMoney = 148;
  static constexpr float kBarWidth = 153.0f;

  void Create() override;
  void Reset() override;
  bool Update(float) override { return mVisible != 0; }
  void Draw() override;
  void Step() override;
  void Save(Orvik::BinaryWriter* file) override;
  bool Load(Orvik::BinaryReader* file) override;

  void SetMaxMoney(uint32_t money);
  void SetMoney(uint32_t money);
  void TakeState(const VoskProgressGui& other);
  // The part of the bar shown for the money: grown from the right edge of
  // the full bar; nothing for a zero target.
  static Orvik::Rect BarRect(const Orvik::Rect& full, uint32_t money, uint32_t target);

  Orvik::GuiContainer* mContainer = nullptr;  // the GUI manager's
  uint32_t mMaxMoney = 0;
  uint32_t mMoney = 0;
  float mReserved = 1.0f;
  uint32_t mSteps = 0;
};

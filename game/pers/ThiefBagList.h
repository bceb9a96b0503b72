#pragma once
// The money bags caught thieves drop: each jumps up out of the thief,
// falls to the first floor below, opens, lies five seconds (blinking for
// the last two) and goes. A click pays every bag under the mouse, more
// while it is still falling than once it lies. The list is never the
// selected object: it sees every point and click and passes them on.
#include <cstdint>
#include <list>

#include "engine/util/Vector2.h"
#include "game/entity/Clickable.h"
#include "game/records/SaveLoadObject.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedSprite;
}
class GameField;

class ThiefBagList : public Blank, public Clickable, public SaveLoadObject {
 public:
  static constexpr uint8_t kType = 137;
  // The speed that marks a bag lying on a floor.
  static constexpr float kLying = -999999.0f;
  static constexpr float kJumpSpeed = -420.0f;
  static constexpr float kGravity = 900.0f;
  static constexpr float kLongestFall = 23.0f;
  static constexpr float kOpeningRate = 20.0f;
  static constexpr float kLyingSeconds = 5.0f;
  static constexpr float kBlinkAfter = 3.0f;
  static constexpr int32_t kAirMoney = 75;
  static constexpr int32_t kFloorMoney = 50;
  // The opening's frame sequence.
  static constexpr int kOpening = 40;
  // The clickable box from the bag's corner, and its foot.
  static constexpr float kWidth = 60.0f;
  static constexpr float kTop = 22.0f;
  static constexpr float kBottom = 64.0f;
  static constexpr float kFoot = 46.0f;

  struct Bag {
    uint8_t hovered = 0;
    float speed = kJumpSpeed;
    float x = 0.0f;
    float y = 0.0f;
    float frame = 0.0f;
    float lyingTime = 0.0f;
    bool operator==(const Bag&) const = default;
    bool Lying() const { return speed == kLying; }
  };

  // Registers for saving; finds the level's field.
  ThiefBagList();
  ~ThiefBagList() override;

  // The bag sprite and the opening's length.
  void Load() override;
  void Start() override {}
  // Flight, landing, opening and lying; a bag below the field's last row
  // is gone.
  bool Update(Real eltime) override;
  void Draw() override;
  void ResetHover() override;
  void ChangeGui() override {}
  void OnPanelButton() override {}
  // Marks the falling and lying bags under the point; always false.
  bool HitTest(const Orvik::Vector2& point) override;
  // On a fresh press, pays and removes every marked bag; always false.
  bool OnClick() override;

  // A bag jumping up out of a thief caught at the position.
  void AddBag(const Orvik::Vector2& position);

  // The number of bags, then 21 bytes a bag. Every bag must be a state the
  // motion can reach, near the field; nothing is applied unless all hold.
  struct Record {
    std::list<Bag> mBags;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  Orvik::AnimatedSprite* mBagSprite = nullptr;  // the sprite manager's
  std::list<Bag> mBags;
  int32_t mLastFrame = 12;
  GameField* mField = nullptr;

 private:
  // The sprite frame of the opening at the bag's frame.
  uint16_t SpriteFrame(const Bag& bag) const;
  void Pay(const Bag& bag);
};

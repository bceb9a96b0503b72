#pragma once
// A fairy: the worker of a roaster, a confectionery, a sandwich bar, a
// dough kitchen or a fried-potato stall. It does not walk: it flies over
// the field along a bowed curve, from its building to the storehouse with
// the product and back with both inputs of the next order, which it takes
// in through the door to start the work. It bobs while it waits, enters
// with a burst of magic, and thinks of a full storehouse. Its building
// decides where it goes next; the fairy flies there, does its errand on
// arrival and when its animations end, and works the building's own
// fields (the door flag, the order in work, the work's start values and
// the decision clock).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/pers/Pers.h"

namespace Orvik {
class AnimatedSprite;
}  // namespace Orvik
class EntityBuilding;
class EntityStorehouse;

class PersFairy : public Pers {
 public:
  // The building kinds whose workers are fairies, with their sets and the
  // key frames that take it through the door.
  struct Kind {
    uint8_t kind;
    const char* setFile;
    const char* wingsFile;
    uint8_t inFrames;   // of "in_fairy1"
    uint8_t outFrames;  // of "out_fairy"
  };
  static const Kind* FindKind(uint8_t kind);
  static bool IsFairyKind(uint8_t kind) { return FindKind(kind) != nullptr; }

  static constexpr int32_t kSetId = 134;
  static constexpr float kStartSpeed = 35.0f;
  static constexpr float kHiredSpeed = 90.0f;
  // Speed and parameter speed of the running flight at levels 1 and 2.
  static constexpr float kLevelSpeeds[2] = {130.0f, 200.0f};
  static constexpr float kLevelFlySpeeds[2] = {0.329442f, 0.530734f};
  // How far a flight bows from the straight line: mostly downwards, else.
  static constexpr float kSideDown = 250.0f;
  static constexpr float kSide = 150.0f;
  static constexpr float kBobHeight = 10.0f;
  // A flight shorter than this is already there.
  static constexpr float kShortestFlight = 0.001f;
  // The building decides at its next update when its clock shows this.
  static constexpr float kDecideNow = 21335.0f;
  static constexpr float kNoSoundPeriod = 10.0f;
  static constexpr float kIdlePeriod = 0.025f;
  static constexpr int32_t kFullDream = 7;
  // Hovering, going in at the end of this bob, coming out likewise.
  enum State : int32_t { kHovering = 0, kGoingIn = 1, kComingOut = 2 };

  // Of a building kind: its sets, its speed before it is hired, its cost.
  explicit PersFairy(uint8_t kind);
  ~PersFairy() override;

  // The effect of its entrance, the hired fairy's set and wings, then its
  // building's; the base's; the "body" bone; "run".
  void Load() override;
  // Hired at 90, level 0; always: nothing carried, hovering where it is,
  // the next target new whatever it is.
  void SetActive(bool active) override;
  bool Upgrade() override;
  // Above the cell, then the arrival there.
  void SetIJ(int32_t column, int32_t row) override;
  // The inverse of SetIJ, from the point it hovers round.
  void GetIJ(int32_t& column, int32_t& row) const override;
  bool IsBusy() const override { return mBusy != 0 || mFlying == 1; }
  // The base name, with "2" while it carries both inputs, "1" with one.
  std::string_view GetAnimationName(std::string_view base) override;
  // A curve to the target cell; the current target starts nothing (false
  // in mode 2 only).
  bool GoTo(const TargetCell& target, int32_t mode) override;
  // 0: the work is done, out through the door at the end of this bob.
  void DoAction(int32_t mode) override;
  // One of three waits, cross while the storehouse is full.
  void Idle(float dt) override;
  bool EndAnimation() override;
  bool Update(float dt) override;
  // The wings behind the body, the figure, the building's front while it
  // passes the door, the entrance's sparks.
  void Draw() override;

  // The base record, then the flight, the rest point, the state, two flags,
  // the sound's clock and the curve's points. A flight's parameter must lie
  // in 0..1, a bob's phase in 0..2 pi, the rest point on the screen widened
  // by 128, the curve's four points near it; every float a number.
  struct Record {
    Pers::Record mBase;
    float mFlyT = 0.0f;
    float mFlySpeed = 0.0f;
    uint8_t mFlying = 0;
    float mRestX = 0.0f;
    float mRestY = 0.0f;
    int32_t mState = kHovering;
    uint8_t mTwoInputs = 0;
    uint8_t mIdling = 0;
    float mNoTimer = 0.0f;
    std::vector<Orvik::Vector2> mCurve;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  static constexpr std::size_t kCurvePoints = 4;
  Orvik::SafeVector<Orvik::Vector2> mCurve{"PersFairy::mCurve"};
  float mFlyT = 0.0f;
  float mFlySpeed = 0.0f;
  uint8_t mFlying = 0;
  Orvik::Vector2 mRestPos;
  std::unique_ptr<Orvik::ParticleSystem> mMagic;
  // One a set, in the order of the players; the sprite manager's.
  Orvik::SafeVector<Orvik::AnimatedSprite*> mWings{"PersFairy::mWings"};
  float mWingTime = 0.0f;
  int32_t mBodyBone = -1;
  int32_t mState = kHovering;
  uint8_t mTwoInputs = 0;
  uint8_t mIdling = 0;
  float mNoTimer = 0.0f;

 private:
  // What happens where a flight ends: the entrance on the first arrival,
  // else, while busy, going in with the inputs at its own door, or at the
  // storehouse storing what it carries and taking the next order's inputs.
  void Arrive();
  void ArriveAtStorehouse(EntityBuilding* home, EntityStorehouse& storehouse);
  // The entrance as it is seen: its building's set, "magic", the burst and
  // its sound.
  void Enter();
  // Ends a flight: at its end point, resting, the building told to decide.
  void Land();
  // The bob round the rest point; at the end of one, through the door when
  // it is due.
  void Hover(float dt);
  // Faces the way the building's worker faces in its door.
  void FaceDoor();
  // Keeps the building's door flag while it passes the door.
  void PassDoor();
  // To the storehouse with what it carries; already there, the delivery is
  // tried again at once. Without a storehouse it is left free.
  void FlyToStorehouse();
  EntityBuilding* Home() const;
  static EntityStorehouse* Storehouse();
  const Kind* mFairyKind = nullptr;
  // The entrance is due but not yet seen.
  uint8_t mEntrancePending = 0;
  // The name GetAnimationName builds, kept so that it never allocates.
  std::string mName;
};

#pragma once
// A character of the level: gardener, worker boy, fairy, buyer or thief.
// The base holds what all of them share: the animation players that pose
// its skeleton, its position and direction, the thought bubble, the ring
// under it while it is pointed at or clicked, its trail and upgrade effects,
// its in-level upgrade and cost record, where it is going, and the first
// part of its record in a level save. A click on a worker selects the
// object it works for. Only the character manager makes characters.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particle/ParticleSystem.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/entity/Clickable.h"
#include "game/entity/TargetCell.h"
#include "game/pers/PersAnimatedManager.h"
#include "game/records/CostInfo.h"
#include "game/records/SaveLoadObject.h"

namespace Orvik {
class AnimatedSprite;
class Sprite;
}  // namespace Orvik
class CorrectionDataTable;
class Entity;

class Pers : public Clickable, public SaveLoadObject {
 public:
  // Directions; 200 keeps the current one.
  static constexpr uint8_t kLeft = 0;
  static constexpr uint8_t kRight = 1;
  static constexpr uint8_t kUp = 2;
  static constexpr uint8_t kDown = 3;
  static constexpr uint8_t kKeepDirection = 200;
  // Bubble frames: -1 none, up to the buyers' last fear.
  static constexpr int32_t kNoDream = -1;
  static constexpr int32_t kLastDreamFrame = 37;

  // Registers with the level's save registry: characters are saved in the
  // order they are made.
  explicit Pers(uint8_t type);
  ~Pers() override;
  Pers(const Pers&) = delete;
  Pers& operator=(const Pers&) = delete;

  // A worker's or gardener's panel is its home's.
  void ChangeGui() override;
  void OnPanelButton() override;
  // The root bone's box: 32 either side, 64 above, 32 below, edges in.
  bool HitTest(const Orvik::Vector2& point) override;
  // Shows the way it goes; a worker's click opens its page of its home.
  bool OnClick() override;

  using SaveLoadObject::Load;
  // Mark, bubble, trail and end marker, the "obj_right" bone, the head's
  // offset from the skeleton file and the upgrade effect; the concrete
  // character makes its players first.
  virtual void Load();
  virtual void Start() {}
  virtual void ShowPath() {}
  // Hires or dismisses; the character stays in its manager's list.
  virtual void SetActive(bool active);
  // One level up, as far as the map shop has bought; false otherwise.
  virtual bool Upgrade();
  virtual void SetIJ(int32_t column, int32_t row);
  virtual void GetIJ(int32_t& column, int32_t& row) const;
  // Busy with an action or on its way.
  virtual bool IsBusy() const { return false; }
  virtual void SetFrameIndexDream(int32_t frame) { mDreamFrame = frame; }
  virtual int32_t GetFrameIndexDream() const { return mDreamFrame; }
  // The base name, with "1" while it carries something. The view stays
  // good until the next call.
  virtual std::string_view GetAnimationName(std::string_view base);
  // Switches the current player; direction 200 keeps the direction.
  virtual void SetAnimation(std::string_view name, uint8_t direction);
  // Starts toward the target; false when there is nothing to walk.
  virtual bool GoTo(const TargetCell& target, int32_t mode);
  virtual void DoAction(int32_t) {}
  virtual void Idle(float) {}
  // The current animation ended a cycle; false stops the update.
  virtual bool EndAnimation() { return true; }
  virtual bool Update(float dt);
  // The bubble beside the head, in the level's overlay pass.
  virtual void DrawDream();
  virtual void Draw();

  void SetPersAnimated(uint16_t index);
  // The in-level price of the next step; 0 without steps.
  uint16_t GetNextUpgradePrice() const;
  void SetDirection(uint8_t direction);
  // Shows a picture frame on a bone, held as the correction table says
  // for the current animation and that frame; nothing without a record.
  void ApplyCorrection(uint32_t frame, int32_t bone, uint8_t mirrored, uint8_t scaleOnly);
  // The ring and the trail's effects.
  void DrawMark();
  // The current animation's name; empty without a player.
  std::string_view CurrentAnimation() const;
  const TargetCell& GetTarget() const { return mTarget; }
  // A buyer's units the shop has promised it.
  uint16_t GetObjBuyCount() const { return mObjBuyCount; }
  // The root bone's position, or the feet without a skeleton.
  Orvik::Vector2 RootPosition() const;
  // The box around the root that takes the mouse.
  Orvik::Rect BodyRect() const;

  // The base record: 33 bytes of fields, selectable and type, the current
  // player's record, the target's cell and its object's id. Nothing at all
  // while the character has no player. Each value is checked against the
  // character before any is applied.
  struct Record {
    bool mPresent = false;
    uint16_t mCurAnimatedIndex = 0;
    uint8_t mDirection = 0;
    uint16_t mUpgrade = 0;
    uint8_t mIsActive = 0;
    int32_t mDreamFrame = kNoDream;
    uint8_t mBusy = 0;
    int32_t mObjRightBone = -1;
    uint8_t mCarriedGood = 0;
    float mAnimSpeed = 1.0f;
    float mSpeed = 1.0f;
    uint8_t mNewlyActive = 0;
    float mAnimTime = 0.0f;
    uint16_t mObjBuyCount = 0;
    uint8_t mKind = 0;
    uint8_t mClickedOnce = 0;
    uint8_t mSelectable = 0;
    uint8_t mType = 0;
    PersAnimatedManager::Record mPlayer;
    int32_t mTargetI = 0;
    int32_t mTargetJ = 0;
    int32_t mTargetId = -1;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  PersAnimatedManager* mCurAnimated = nullptr;
  Orvik::SafeVector<PersAnimatedManager*> mAnimatedList{"Pers::mAnimatedList"};  // owned
  uint16_t mCurAnimatedIndex = 0;
  uint16_t mUpgrade = 0;
  Orvik::Vector2 mPos;
  Entity* mHome = nullptr;
  TargetCell mTarget;
  uint8_t mDirection = 0;
  uint8_t mIsActive = 0;
  Orvik::Sprite* mMark = nullptr;               // the sprite manager's
  Orvik::AnimatedSprite* mDream = nullptr;  // the sprite manager's
  int32_t mDreamFrame = kNoDream;
  uint8_t mBusy = 0;
  int32_t mObjRightBone = -1;
  uint8_t mCarriedGood = 0;
  float mAnimSpeed = 1.0f;
  float mSpeed = 1.0f;
  uint8_t mNewlyActive = 1;
  float mAnimTime = 0.0f;
  // [0] the trail, [1] its end marker.
  std::vector<std::unique_ptr<Orvik::ParticleSystem>> mParticles;
  uint16_t mObjBuyCount = 0;
  uint8_t mKind = 0;
  std::unique_ptr<CorrectionDataTable> mCorrection;
  uint8_t mClickedOnce = 0;
  Orvik::Vector2 mHeadOffset{0.0f, -40.0f};
  Orvik::Vector2 mDreamPos;
  std::unique_ptr<Orvik::ParticleSystem> mUpgradePS;
  int32_t mIndex = 0;
  uint8_t mDreamHidden = 0;
  int32_t mSerial = 0;
  CostInfo mCost;

  // What the farm objects read and write of the gardener until it is a
  // character of its own: on its way to a job the garden gave, and sent to
  // its stand cell first; the last action a farm object asked for.
  uint8_t mWorking = 0;
  uint8_t mReturn = 0;
  int mLastAction = -1;

 protected:
  // The bones in their draw order.
  void DrawBones();
  // A running effect the character plays itself, its emitters off until
  // it starts them. Null without the managers.
  static std::unique_ptr<Orvik::ParticleSystem> MakeOwnEffect(const char* file, const char* table);

 private:
  // The name GetAnimationName builds, kept so that it never allocates.
  std::string mNameBuffer;
};

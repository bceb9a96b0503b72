#pragma once
// A buyer: sent in at the entry arrow with a wish the shop has promised it,
// it walks to the end of the queue, moves up place by place, is served at
// the counter by the seller and walks out by the exit arrow carrying the
// good, or grumbling when it got nothing. Some kinds stop once on the way
// for a little scene of their own; timid kinds give up at a feared climb
// and go back. A buyer that has left is inactive and may be sent again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game/IJ.h"
#include "game/pers/PersRun.h"

namespace Orvik {
class AnimatedSprite;
}

class PersRunBuyer : public PersRun {
 public:
  static constexpr uint8_t kFirstKind = 139;
  static constexpr uint8_t kLastKind = 152;
  static constexpr uint8_t kPeasant = 139;
  static constexpr uint8_t kSleeper = 142;
  static constexpr uint8_t kProfessor = 145;
  static constexpr uint8_t kMusician = 146;
  static constexpr uint8_t kFatB = 147;
  static constexpr uint8_t kPrincess = 148;
  static constexpr uint8_t kFat = 150;
  static constexpr uint8_t kCountess = 151;
  static constexpr int32_t kMonsterSet = 153;
  static constexpr float kBuyerSpeed = 2.0f;
  static constexpr float kSleepTime = 5.0f;
  static constexpr float kNotSleeping = -5.0f;
  static constexpr float kTurnWait = 0.25f;
  static constexpr float kFingerRate = 8.0f;
  // The professor's particle comes once his scene is past this frame.
  static constexpr uint16_t kProfessorParticleFrame = 18;
  // Climbs begun in one walk can never be more than the field's cells.
  static constexpr uint16_t kMaxClimbCount = 416;
  // Queue positions below the places: to the counter, handed over.
  static constexpr int32_t kToCounter = -1;
  static constexpr int32_t kHandedOver = -2;
  // Dreams that are not goods.
  static constexpr int32_t kDreamPrincess = -2;
  static constexpr int32_t kDreamFear1 = -3;
  static constexpr int32_t kDreamFear3 = -5;
  static constexpr int32_t kDreamAngry = -6;

  static bool IsKind(uint8_t kind) { return kind >= kFirstKind && kind <= kLastKind; }
  // The kind's set list; null for no kind.
  static const char* ListFile(uint8_t kind);
  // A dream's bubble frame, or -2 for no dream code.
  static int32_t DreamToFrame(int32_t dream);
  // A bubble frame's dream; other frames come back as they are.
  static int32_t FrameToDream(int32_t frame);
  static bool IsDreamCode(int32_t dream) { return DreamToFrame(dream) != -2; }
  static uint32_t WishCountOf(uint8_t kind);
  static uint8_t ClimbFearOf(uint8_t kind);
  // Whether the kind stops once on its way to the queue.
  static bool Stops(uint8_t kind);
  // Whether the kind goes up and down a rope ladder hand over hand, as on
  // a rope, rather than by its rungs.
  static bool ClimbsRopeLadderAsRope(uint8_t kind) { return kind == kFatB || kind == kPrincess; }

  explicit PersRunBuyer(uint8_t kind);
  ~PersRunBuyer() override;

  // The professor cannot be pointed at during his scene.
  bool HitTest(const Orvik::Vector2& point) override;
  // A buyer stopped on its way runs on; a sleeper asleep refuses to wake.
  bool OnClick() override;
  // The numbers and the finger, the kind's set (and the professor's
  // monster), the walking base, then "stand".
  void Load() override;
  void Start() override;
  void SetActive(bool active) override;
  void SetFrameIndexDream(int32_t dream) override;
  int32_t GetFrameIndexDream() const override;
  // "1" while carrying; an angry buyer runs with "run2".
  std::string_view GetAnimationName(std::string_view base) override;
  // The walking base's, then the fear of climbing.
  void SetAnimation(std::string_view name, uint8_t direction) override;
  // 0 to the end of the queue, 1 the hand-over, 2 sent away unserved.
  void DoAction(int32_t mode) override;
  // Turns about now and then while it waits.
  void Idle(float dt) override;
  bool EndAnimation() override;
  bool Update(float dt) override;
  void EndPathAnimation(int32_t column, int32_t row) override;
  // None while the professor plays his scene.
  void DrawDream() override;
  void Draw() override;

  void BuyerClickSound();
  void BuyerAnglySound();
  // The stop of the walk just begun, one of the cells inside a straight
  // stretch of it; only the kinds that stop keep it.
  void ChooseStopCell();
  Orvik::Vector2 GetFingerOffset() const;
  // The finger's frames; 0 without it.
  uint32_t FingerFrames() const;

  // The walking record, the monster's player (the professor's only), the
  // stop cell and the buyer's own fields. Values that cannot be this
  // buyer's fail the reader.
  struct Record {
    PersRun::Record mRun;
    bool mHasMonster = false;
    PersAnimatedManager::Record mMonster;
    std::vector<IJ> mStopCells;
    uint32_t mBuyerId = 0;
    int32_t mSavedDream = 0;
    int32_t mQueueIndex = 0;
    float mSavedSpeed = 0.0f;
    float mFingerFrame = 0.0f;
    uint32_t mWishCount = 0;
    uint8_t mClimbFear = 0;
    uint16_t mClimbCount = 0;
    uint8_t mClimbCounted = 0;
    int32_t mClimbSavedDream = -1;
    uint8_t mExtraParticleShown = 0;
    float mSleepTimer = kNotSleeping;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  std::vector<IJ> mStopCandidates;
  float mPulseDelay = 1.0f;
  float mPulsePhase = 0.0f;
  Orvik::AnimatedSprite* mDreamNum = nullptr;   // the sprite manager's
  Orvik::AnimatedSprite* mDreamNum1 = nullptr;  // the sprite manager's
  std::vector<IJ> mStopCells;
  uint32_t mBuyerId = 0;
  int32_t mSavedDream = 0;
  int32_t mQueueIndex = 0;
  float mSavedSpeed = kBuyerSpeed;
  float mSleepTimer = kNotSleeping;
  std::unique_ptr<PersAnimatedManager> mMonster;
  Orvik::Vector2 mMonsterPos;
  Orvik::AnimatedSprite* mFinger = nullptr;  // the sprite manager's
  float mFingerFrame = 0.0f;
  uint32_t mWishCount = 1;
  uint8_t mClimbFear = 0;
  uint16_t mClimbCount = 0;
  uint8_t mClimbCounted = 0;
  int32_t mClimbSavedDream = -1;
  uint8_t mExtraParticleShown = 0;

 private:
  bool StandsOn(const IJ& cell) const;
  // The stop once it is reached: false stops the update.
  bool BeginStop();
  // The walk given up at a feared climb: back to the entry arrow.
  void GiveUp();
  void QueueStep();
  void LeavingStep(std::string_view ended);
  void WalkToArrow(uint8_t kind);
  void ApplyFear();
  void UpdatePulse(float dt);
  void UpdateProfessor(float dt);
  void PlaySound(bool click);

  std::string mBuyerName;
};

#pragma once
// The race of the rival's five helpers: a row of face and bar each. Every
// completed level moves each one on by its own speed; one that overtakes
// the row above swaps with it in a short animation; twice the last rows
// drop out (five to three, three to two).
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"
#include "game/map/ProgressBoard.h"

namespace Orvik {
class AnimatedSprite;
class Sprite;
}  // namespace Orvik

// Steps since the speeds were last exchanged; not saved.
inline int32_t gCompeteStepCounter = 0;

class CompeteBoard : public ProgressBoard {
 public:
  static constexpr std::size_t kRecordBytes = 45;
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kFadeIn = 1;
  static constexpr int32_t kMoving = 2;
  static constexpr int32_t kBlinkOut = 3;
  static constexpr int32_t kGone = 4;

  class Competitor {
   public:
    virtual ~Competitor() = default;
    bool Update(float dt);
    template <class Stream>
    void ReadWrite(Stream& s);

    int32_t mId = 15;
    int32_t mState = kIdle;
    float mSpeed = 0.0f;
    float mProgress = 0.0f;
    float mX = 0.0f, mY = 0.0f;
    uint8_t mFlag = 1;
    float mAlpha = 1.0f;
    float mVelocity = 0.0f;
    float mTargetX = 0.0f, mTargetY = 0.0f;
    float mPulse = 0.0f;
  };

  CompeteBoard();
  ~CompeteBoard() override;

  void Create() override;
  void Reset() override;
  bool Update(float dt) override;
  void Draw() override;
  void Step() override;
  void Save(Orvik::BinaryWriter* file) override;
  bool Load(Orvik::BinaryReader* file) override;

  void Clear();
  // Cut 3 (five to three) or 2 (three to two); anything else does nothing.
  void StartCut(int32_t kind);
  void RestartProgress();
  // The frame of "EmulousIcons" of a face.
  static uint16_t IconFrame(int32_t id);
  // Takes another board's story, keeping its own pictures.
  void TakeState(CompeteBoard& other);

  int32_t mPhase = 0;
  Orvik::AnimatedSprite* mMount = nullptr;  // pictures: the sprite manager's
  Orvik::AnimatedSprite* mIcons = nullptr;
  Orvik::Sprite* mJointBorder = nullptr;
  Orvik::Sprite* mProgressBar = nullptr;
  Orvik::Sprite* mProgressMount = nullptr;
  std::deque<std::unique_ptr<Competitor>> mCompetitors;
  Orvik::Vector2 mPos{10.0f, 10.0f};
  uint8_t mSwitching = 0;
  float mSwitchAlpha = 1.0f;
  int32_t mSwapFirst = -1;
  int32_t mSwapSecond = -1;
  int32_t mFinishCount = 0;
  int32_t mPendingCut = -1;

 private:
  // Shown flag, phase, the rows, then the board's place and the swap, fade
  // and cut in hand; the rows read or written.
  template <class Stream>
  uint32_t ReadWrite(Stream& s);
  // Back to the start of its story, hidden.
  void ToStart();
  // Whether a record read from a file can be played on.
  bool Holds(uint32_t rows) const;
  Orvik::Rect mBarRect;  // the bar's full source rectangle
};

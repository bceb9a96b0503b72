#pragma once
// The reward window: a completed achievement's picture bounces in with
// sparkles, then a window with its description fades in; OK sends both
// flying up and the next reward follows. Rewards wait in a queue, the
// newest shown first, which is saved at the end of the level save. The
// dialog manager asks it every frame whether something new is to be shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"
#include "game/gui/GameDialog.h"
#include "game/gui/SeenWhole.h"

namespace Orvik {
class AnimatedSprite;
class GuiContainer;
}  // namespace Orvik

class RewardAlertSystemGui : public GameDialog, public Orvik::Singleton<RewardAlertSystemGui> {
 public:
  // More rewards than there are achievements is a damaged file.
  static constexpr uint32_t kMaxQueued = 1024;
  // The ending's achievement has the final scene for its reward.
  static constexpr uint32_t kNoWindowAchievement = 6;
  // Every level won with gold: the main menu shows its reward once taken.
  static constexpr uint32_t kMainMenuAchievement = 12;
  static constexpr float kStartX = 510.0f;
  static constexpr float kStartY = 590.0f;
  static constexpr float kBounceMiddle = 305.0f;
  static constexpr float kBounceHeight = 250.0f;
  static constexpr float kBounceEnd = -5.9f;
  static constexpr float kBounceSpeed = 6.0f;
  static constexpr float kPictureFade = 0.7f;
  static constexpr float kEffectsFrom = 1.0f;
  static constexpr float kWindowFrom = 1.5f;
  static constexpr float kWindowFade = 0.8f;
  static constexpr float kFlySpeed = 3000.0f;
  static constexpr float kFadeOut = 4.0f;
  static constexpr const char* kFile = "RewardSystem.lua";

  RewardAlertSystemGui() = default;

  void Load() override;
  // Empties the queue and queues what the player has completed and not yet
  // taken.
  void Start() override;
  bool Update(Real dt) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  // Opens the window for new or waiting rewards.
  void CheckNewRewards();
  // Queues an achievement once.
  void AddReward(uint32_t id);
  void QueueCompletedAchievements();
  // Starts the presentation of the newest reward afresh.
  void PrepareReward();

  // A u32 count and that many u32 reward ids, oldest first.
  struct Record {
    std::vector<uint32_t> mQueue;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void SaveQueue(Orvik::BinaryWriter& file) const;
  // Reads the same layout; on a bad count the queue is left as it was and
  // the reader fails. Ids no achievement has are dropped.
  void LoadQueue(Orvik::BinaryReader& file);
  Record MakeRecord() const { return Record{mQueue}; }
  bool FitsRecord(const Record&) const { return true; }
  void ApplyRecord(const Record& record);

  Orvik::GuiContainer* mRewardWindow = nullptr;  // the GUI manager's
  Orvik::AnimatedSprite* mPictures = nullptr;     // the sprite manager's
  std::unique_ptr<Orvik::ParticleSystem> mRewardEffect;
  std::unique_ptr<Orvik::ParticleSystem> mFrameEffect;
  Orvik::Vector2 mPicturePos;
  Orvik::Vector2 mWindowAnchor;
  Orvik::Vector2 mWindowPos;
  float mPictureAlpha = 0.0f;
  float mWindowAlpha = 0.0f;
  float mPictureScale = 0.0f;
  float mAngle = 0.0f;
  float mAppearTime = 0.0f;
  // The back is the newest, the one shown.
  std::vector<uint32_t> mQueue;
  uint8_t mShown = 0;
  uint8_t mAppearing = 0;
  uint8_t mWindowSound = 0;
  // OK answers: the window was on the screen whole, with the button up
  // since, on an earlier frame.
  uint8_t mTakesClicks = 0;
  SeenWhole mSeen;

 private:
  static void RestartEffect(Orvik::ParticleSystem* effect);
  static void PlaySound(const char* name);
  static bool InPlay();
  void Dismissed();
};

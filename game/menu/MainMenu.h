#pragma once
// The title screen: a living picture (sky, a girl who sways and blinks, a
// windmill the mouse can stir, a thief running by, leaves, butterflies),
// the shelf where the rewards of completed achievements appear one by one,
// the menu box with its five buttons and the greeting, a link to the user
// selection and a sparkle over Play now and then. While no user exists it
// keeps asking for a name.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"
#include "game/game/AniMeshContainer.h"
#include "game/gui/TextButton.h"
#include "game/util/FlyBody.h"
#include "game/menu/Leaves.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedSprite;
class GuiContainer;
class GuiText;
class Mesh;
class ParticleSystem;
class Sprite;
}  // namespace Orvik

class MainMenu : public Blank {
 public:
  static constexpr uint16_t kMapScreen = 1;
  static constexpr uint16_t kSceneScreen = 3;
  // With VERDALIA_DEBUG=1, F1 to F6 play the cut-scenes.
  static constexpr int kKeyFirstScene = 0x70;
  static constexpr int kSceneKeys = 6;
  static constexpr int kSwayGrid = 4;
  static constexpr float kMillBaseSpeed = 0.4f;
  static constexpr float kThiefRun = 10.0f;
  static constexpr float kBlinkPeriods = 43.0f;
  // The square where the mouse stirs the branch.
  static constexpr float kBranchLeft = 900, kBranchTop = 520, kBranchRight = 1000, kBranchBottom = 620;
  static constexpr uint32_t kThiefReward = 2;
  static constexpr uint32_t kAllGoldAchievement = 12;

  // A reward's place in the picture.
  struct MenuReward {
    Orvik::Vector2 mPos;
    Orvik::ParticleSystem* mAdd = nullptr;  // running effects, owned by mEffects
    Orvik::ParticleSystem* mSelect = nullptr;
    Orvik::ParticleSystem* mShine = nullptr;
    uint32_t mPicture = 0;
    float mRevealTime = 1.5707964f;
    // A revealed reward glints at once, then again after each pause.
    float mShinePause = 4.0f;
    float mShineWait = 0.0f;
    float mHoverTime = 0.0f;
    float mPreviewAlpha = 0.0f;
    bool mHovered = false;
    Orvik::Rect mHitRect;
  };
  // An earned reward on the shelf.
  struct ShelfItem {
    uint32_t mId = 0;
    MenuReward* mReward = nullptr;
    float mClock = 0.0f;
    bool mStarted = false;
  };

  MainMenu();
  ~MainMenu() override;

  void Load() override;
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;
  // "Play": false, since another screen takes over.
  bool Play();
  // The developer keys of the scenes; true when one started.
  bool PlaySceneKeys();

  void LoadRewards();
  // False when a completed achievement has no reward (the shelf then holds
  // the ones before it).
  bool RebuildShelf();
  void UpdateRewards(float dt);
  void DrawRewards();
  // The scene changes a revealed reward brings.
  void Decorate(uint32_t id);
  // One step of the windmill: the mouse's stir, then the pull back to the
  // base speed, which never carries it past that speed.
  void StirMill(const Orvik::Vector2& point, const Orvik::Vector2& previous, bool stir, float dt);
  void SwayGirl();
  void UpdatePlayGlow(float dt);
  void SetMenuBoxDisabled(bool disabled);

  // The menu's clock and the mouse points: the menu lives as long as the
  // program, so they are never reset.
  float mTime = 0.0f;
  Orvik::Vector2 mMouse;
  Orvik::Vector2 mPrevMouse;

  Orvik::Sprite* mBackground = nullptr;  // the sprite manager owns the pictures
  Orvik::AnimatedSprite* mSky = nullptr;
  Orvik::GuiContainer* mMenuBox = nullptr;  // the GUI manager's
  // The greeting's two texts, found once: a look-up by name every frame
  // would allocate.
  Orvik::GuiText* mHello = nullptr;
  Orvik::GuiText* mHelloUser = nullptr;
  Leaves mBranch;
  Leaves mTree;
  Orvik::Sprite* mLeftHide = nullptr;
  Orvik::Sprite* mRightHide = nullptr;
  Orvik::Sprite* mBottomLeftHide = nullptr;
  Orvik::Sprite* mBottomRightHide = nullptr;
  Orvik::Mesh* mSkirt = nullptr;
  Orvik::Mesh* mApron = nullptr;
  Orvik::Sprite* mHead = nullptr;
  Leaves mHairPap;
  Orvik::AnimatedSprite* mTail1 = nullptr;
  Orvik::AnimatedSprite* mTail2 = nullptr;
  Orvik::Sprite* mFlower = nullptr;
  Orvik::Mesh* mBody = nullptr;
  Orvik::AnimatedSprite* mEyes = nullptr;
  Orvik::Sprite* mMill = nullptr;
  float mMillAngle = 0.0f;
  float mMillBaseSpeed = kMillBaseSpeed;
  float mMillSpeed = kMillBaseSpeed;
  float mMillPush = 1.0f;
  float mMillDamping = 0.1f;
  AniMeshContainer mThief;
  bool mThiefPlaying = true;
  bool mThiefStopAtEnd = false;
  float mThiefTime = 0.0f;
  FlyFlock mButterflies;
  uint16_t mEyesFrame = 0;
  Orvik::AnimatedSprite* mRewardSprite = nullptr;
  std::vector<std::unique_ptr<ShelfItem>> mShelf;
  std::map<uint32_t, MenuReward> mRewards;
  // The running effects of the rewards.
  std::vector<std::unique_ptr<Orvik::ParticleSystem>> mEffects;
  std::unique_ptr<Orvik::ParticleSystem> mPlayGlow;
  float mPlayGlowTime = 0.0f;
  float mPlayGlowInterval = 5.0f;
  TextButton mUserLink;
  // Rest positions of the first 4 x 4 vertices of the skirt, apron, body.
  Orvik::Vector2 mRest[3][kSwayGrid][kSwayGrid];
  // The greeting, made again only when the name changes.
  std::u16string mGreetingName;
  bool mGreetingMade = false;
};
